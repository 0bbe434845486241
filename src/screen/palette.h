// How the four-colour screen looks: palette 0 in its bright form, 0 black, 1 light green, 2 light
// red, 3 yellow. A colour number above 3 shows as its two lowest bits select, as on the
// four-colour screen, where every pixel held two bits.
#pragma once

#include <cstdint>

namespace tutor {

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr Rgb kScreenColours[4] = {{0, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}};

constexpr Rgb ShownColour(std::uint8_t colour_number) { return kScreenColours[colour_number & 3]; }

}  // namespace tutor
