// Indexed PNG files by libpng.
#include <png.h>

#include <cstring>

#include "backends/desktop/png_screen.h"
#include "indexed_png.h"

namespace coursetool {
namespace {

// libpng's complaints become the tool's own message.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Ignores warnings, so a PNG that libpng merely grumbles about is still read and nothing is
// printed.
void QuietWarning(png_structp, png_const_charp) {}

// The PNG's bytes as libpng reads them; reading past the end is a damaged file.
struct PngInput {
    // A view, not a copy: the caller's bytes must stay in place until the read is over.
    std::string_view bytes;
    std::size_t at = 0;
};

// `at` never passes the end, so the subtraction cannot wrap: with 10 bytes and `at` 8, a request
// for 4 fails because 4 > 2. png_error does not return; through QuietError it jumps back to the
// setjmp in ReadIndexedPng.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (size > input->bytes.size() - input->at) png_error(png, "cut short");
    std::memcpy(out, input->bytes.data() + input->at, size);
    input->at += size;
}

}  // namespace

PngReading ReadIndexedPng(std::string_view bytes, int widest, IndexedImage& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null `info` covers both failures, since it is also null when `png` could not be made.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngReading::kNoMemory;
    }
    // Must be set before the first read: a later libpng error lands here with a nonzero value, and
    // the PNG counts as unreadable. By then `image` may be partly filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngReading::kUnreadable;
    }
    PngInput input{bytes};
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    const int colour_type = png_get_color_type(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    PngReading reading = PngReading::kRead;
    // The palette is tested before the width, so a wide PNG without a palette is reported as not
    // indexed.
    if (colour_type != PNG_COLOR_TYPE_PALETTE) {
        reading = PngReading::kNotIndexed;
    } else if (image.width > widest) {
        reading = PngReading::kTooWide;
    } else {
        // Spreads indices of 1, 2 or 4 bits over a byte each without changing them: five pixels of
        // 2 bits become five bytes. The buffer below counts on one byte a pixel, and the request
        // has to come before png_read_update_info.
        if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
        // An interlaced PNG comes in passes, each filling in more pixels of the same rows.
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < image.height; ++y)
                png_read_row(png,
                             image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                             nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return reading;
}

std::string WriteIndexedPngFile(const std::string& path, const std::uint8_t* pixels, int width, int height) {
    return tutor::WriteIndexedPng(path, pixels, width, height);
}

}  // namespace coursetool
