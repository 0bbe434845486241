// 16-bit words as the course and grade files hold them: signed, the low byte first.
#pragma once

#include <cstdint>

namespace tutor {

inline constexpr int kWordBytes = 2;

constexpr std::int16_t LittleEndianWord(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

constexpr void PutLittleEndianWord(std::uint8_t* bytes, std::int16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace tutor
