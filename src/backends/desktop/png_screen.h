// Screens as PNG files: 320 x 200, 8-bit palette, each pixel's index the colour number in the
// framebuffer, the palette the screen's own (screen/palette.h).
#pragma once

#include <cstdint>
#include <string>

#include "screen/palette.h"
#include "system/platform.h"

namespace tutor {

// Returns an empty string on success, otherwise what went wrong.
std::string WriteScreenPng(const std::string& path, const Framebuffer& frame);

// An indexed PNG of any size (the font sheet, pictures); the same palette.
std::string WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height);

}  // namespace tutor
