// Key scripts: UTF-8 text, one key per character, line breaks ignored. ASCII characters give
// their codes, π the course's pi sign 0xEF, and every other character its code page 862 code;
// named keys stand in angle brackets (<Enter>, <F1>, <Up>, <lt> for "<", <N> for the raw code N).
// Written back code by code, a script parses to the same codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tutor {

struct KeyScriptError {
    int line = 0;
    int column = 0;  // in characters, 1-based
    std::string message;
};

struct KeyScript {
    std::vector<std::uint8_t> codes;
    bool ok = true;
    KeyScriptError error;
};

KeyScript ParseKeyScript(std::string_view text);

// A key code as a key script writes it: the name of a one-code named key, an ASCII character,
// π for the pi sign, a character of code page 862 that types the code, or else the raw <N> (the
// code page's own pi is <227>).
std::string KeyScriptText(int code);

// How to play a lesson where there is no screen to be had.
inline constexpr std::string_view kKeyScriptAdvice =
    "run with --headless and --keys FILE to play a lesson from a key script";

}  // namespace tutor
