// The 8 x 8 font: one glyph of eight rows per code page 862 code, bit 7 of a row its leftmost
// pixel. The table is made at build time from the readable font8x8.txt beside this file.
#pragma once

#include <cstdint>

namespace tutor {

extern const std::uint8_t kFont8x8[256][8];

}  // namespace tutor
