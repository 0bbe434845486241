// Numbers on screen: decimal text in the shortest form; a grade outside 0-100 shows as "-".
#pragma once

#include <cstdint>

#include "screen/screen_text.h"

namespace tutor {

// Takes the decimal digits from the low end into a buffer and appends them in reverse after the
// sign, so 0 gives "0" and -40 gives "-40"; a grade passes a range check first.
constexpr ScreenText<8> NumberText(int value) {
    ScreenText<8> text;
    std::uint8_t digits[8] = {};
    int count = 0;
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest int has no positive counterpart.
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[count++] = static_cast<std::uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 7);
    if (negative) text.append('-');
    while (count > 0) text.append(digits[--count]);
    return text;
}

constexpr ScreenText<8> GradeText(int grade) {
    if (grade < 0 || grade > 100) {
        ScreenText<8> dash;
        dash.append('-');
        return dash;
    }
    return NumberText(grade);
}

}  // namespace tutor
