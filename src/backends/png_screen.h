// Screens as PNG files: 320 x 200, 8-bit palette, each pixel's index the colour number in the
// framebuffer. The palette shows the four-colour screen as a person sees it: 0 black, 1 light
// green, 2 light red, 3 yellow; a number above 3 shows as its two lowest bits select, as on the
// four-colour screen.
#pragma once

#include <cstdint>
#include <string>

#include "screen/platform.h"

namespace tutor {

struct Rgb {
    std::uint8_t r, g, b;
};
inline constexpr Rgb kScreenColours[4] = {{0, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}};

constexpr Rgb ShownColour(std::uint8_t colour_number) { return kScreenColours[colour_number & 3]; }

// Returns an empty string on success, otherwise what went wrong.
std::string WriteScreenPng(const std::string& path, const Framebuffer& frame);

// An indexed PNG of any size (the font sheet, pictures); the same palette.
std::string WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height);

}  // namespace tutor
