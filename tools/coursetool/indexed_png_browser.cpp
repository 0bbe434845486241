// Indexed PNG files in the browser: the page's PNG codec (studio-engine.js hands the program one
// as Module.studioReadPng and Module.studioWritePng).
#include <emscripten.h>

#include <cstdlib>

#include "file_output.h"
#include "indexed_png.h"
#include "screen/palette.h"

// clang-format off
// Decodes the PNG and keeps its pixels for page_png_pixels; returns how it reads (PngReading),
// its width and height.
EM_JS(int, page_read_png, (const unsigned char* bytes, int size, int widest, int* width, int* height), {
    const image = Module.studioReadPng(HEAPU8.slice(bytes, bytes + size), widest);
    HEAP32[width >> 2] = image.width;
    HEAP32[height >> 2] = image.height;
    return image.reading;
});
// The pixels of the PNG page_read_png decoded last, one palette index a byte.
EM_JS(void, page_png_pixels, (unsigned char* out), { Module.studioPngPixels(HEAPU8, out); });
// The pixels as an indexed PNG with the palette (256 colours, three bytes each), in a buffer of
// the program's memory that the caller frees; returns its size.
EM_JS(int, page_write_png, (const unsigned char* pixels, int width, int height, const unsigned char* palette,
                            unsigned char** png), {
    const bytes = Module.studioWritePng(HEAPU8.slice(pixels, pixels + width * height), width, height,
                                        HEAPU8.slice(palette, palette + 768));
    const at = _malloc(bytes.length);
    HEAPU8.set(bytes, at);
    HEAPU32[png >> 2] = at;
    return bytes.length;
});
// clang-format on

namespace coursetool {

PngReading ReadIndexedPng(std::string_view bytes, int widest, IndexedImage& image) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto reading = static_cast<PngReading>(
        page_read_png(data, static_cast<int>(bytes.size()), widest, &image.width, &image.height));
    if (reading != PngReading::kRead) return reading;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    page_png_pixels(image.pixels.data());
    return reading;
}

std::string WriteIndexedPngFile(const std::string& path, const std::uint8_t* pixels, int width, int height) {
    unsigned char palette[768];
    for (int i = 0; i < 256; ++i) {
        const tutor::Rgb c = tutor::ShownColour(static_cast<std::uint8_t>(i));
        palette[i * 3] = c.r;
        palette[i * 3 + 1] = c.g;
        palette[i * 3 + 2] = c.b;
    }
    unsigned char* png = nullptr;
    const int size = page_write_png(pixels, width, height, palette, &png);
    const tutor::course_files::Bytes bytes(png, png + size);
    std::free(png);
    std::string problem;
    return WriteOutputFile(path, bytes, problem) ? std::string() : problem;
}

}  // namespace coursetool
