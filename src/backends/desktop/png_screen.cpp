/*
 * Writes a block of colour numbers as a palette PNG through libpng. WriteScreenPng passes the
 * framebuffer's pixels and size to WriteIndexedPng, which does the work. libpng reports an error
 * by jumping back to the setjmp point, so the file and both libpng structures are made before it
 * and released there.
 */
#include "backends/desktop/png_screen.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace tutor {

std::string WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return path + ": " + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return path + ": out of memory";
    }
    // setjmp gives 0 at first and the drawing goes on; a later libpng failure returns here with
    // another value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return path + ": the PNG could not be written";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        const Rgb c = ShownColour(static_cast<std::uint8_t>(i));
        palette[i] = png_color{c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    // Rows lie one after another without padding, a byte a pixel: at width 320, row 2 starts at
    // byte 640.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::ptrdiff_t>(y) * width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(file) != 0) return path + ": " + std::strerror(errno);
    return {};
}

std::string WriteScreenPng(const std::string& path, const Framebuffer& frame) {
    return WriteIndexedPng(path, frame.pixels, Framebuffer::kWidth, Framebuffer::kHeight);
}

}  // namespace tutor
