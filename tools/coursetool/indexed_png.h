// Indexed (palette) PNG files, the form of a course's pictures beside its source: read into
// their palette indices, and written from them with the screen's palette. Natively libpng does
// it; in the browser a JavaScript PNG codec (indexed_png_browser.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace coursetool {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices, a row after another
};

// (The numbers are the ones the browser's codec answers with.)
enum class PngReading {
    kRead = 0,
    kUnreadable = 1,  // not a PNG, or a damaged one
    kNotIndexed = 2,  // a PNG without a palette: width and height are set
    kTooWide = 3,     // wider than `widest`: width and height are set, the pixels are not read
    kNoMemory = 4,
};

PngReading ReadIndexedPng(std::string_view bytes, int widest, IndexedImage& image);

// Writes the pixels (colour numbers) as an indexed PNG of 8 bits a pixel with the screen's
// palette. Returns "" or what went wrong.
std::string WriteIndexedPngFile(const std::string& path, const std::uint8_t* pixels, int width, int height);

}  // namespace coursetool
