// Code page 862, the character set of every text on the tutor's screen: ASCII below 0x80, the
// Hebrew alphabet at 0x80-0x9A, and the signs of the classic PC set above.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen_text.h"

namespace tutor {

// Unicode code point of each code 0x80-0xFF.
// clang-format off
inline constexpr char32_t kCp862Upper[128] = {
    // 0x80-0x9A: alef ... tav, final forms in their places
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,
    0x05E8, 0x05E9, 0x05EA,
    // 0x9B-0x9F
    0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0-0xAF
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0-0xBF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0-0xCF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0-0xDF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0-0xFF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The course's sign of pi: code 0xEF, which the code page calls ∩ and the tutor's font draws as a
// pi. A teacher and a pupil type it as π; the code page's own pi at 0xE3 is another code (a teacher
// types it ϖ, a key script <227>).
inline constexpr std::uint8_t kPiSign = 0xEF;
inline constexpr char32_t kPi = 0x03C0;
inline constexpr std::uint8_t kCodePagePi = 0xE3;

// The code page 862 code of a Unicode character, or -1 when the code page lacks it.
constexpr int Cp862FromUnicode(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (int i = 0; i < 128; ++i)
        if (kCp862Upper[i] == c) return 0x80 + i;
    return -1;
}

constexpr char32_t UnicodeFromCp862(std::uint8_t code) {
    return code < 0x80 ? static_cast<char32_t>(code) : kCp862Upper[code - 0x80];
}

// The character a code of a course text stands for, as a teacher types it: the code page's, but π
// for the course's sign of pi and ϖ for the code page's own pi.
constexpr char32_t CourseCharacter(std::uint8_t code) {
    if (code == kPiSign) return kPi;
    if (code == kCodePagePi) return 0x03D6;
    return UnicodeFromCp862(code);
}
static_assert(Cp862FromUnicode(kPi) == kCodePagePi);

// One step of UTF-8 decoding. Returns the number of bytes taken (at least 1) and the code point,
// or U+FFFD for a malformed sequence.
struct Utf8Step {
    char32_t code_point;
    int bytes;
    bool valid = true;  // false for a malformed sequence (whose code point is then U+FFFD)
};
constexpr Utf8Step DecodeUtf8(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t b0 = byte(at);
    if (b0 < 0x80) return {b0, 1, true};
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else
        return {0xFFFD, 1, false};
    if (at + static_cast<std::size_t>(extra) >= s.size()) return {0xFFFD, 1, false};
    for (int i = 1; i <= extra; ++i) {
        const std::uint8_t b = byte(at + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    const char32_t min_for[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < min_for[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, extra + 1, false};
    return {cp, extra + 1, true};
}

// Appends the UTF-8 form of a code point.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A program text written in the source as UTF-8, already in visual order, turned into its code
// page 862 bytes when the program is compiled. A character outside code page 862 does not compile.
inline void CharacterMissingFromCodePage862() {}

template <int Capacity>
consteval ScreenText<Capacity> Cp862(std::string_view utf8) {
    ScreenText<Capacity> t;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Step step = DecodeUtf8(utf8, i);
        const int code = Cp862FromUnicode(step.code_point);
        if (code < 0) CharacterMissingFromCodePage862();  // not a constant expression: stops the build
        if (t.size() >= Capacity) CharacterMissingFromCodePage862();
        t.append(static_cast<std::uint8_t>(code));
        i += static_cast<std::size_t>(step.bytes);
    }
    return t;
}

}  // namespace tutor
