// A text of the screen as a person reads it. The screen holds every text in visual order (its
// first character leftmost); a line that holds a Hebrew letter is read right to left, the way its
// writer typed it: the Hebrew reversed, each formula (a stretch of Latin letters, digits and signs)
// kept as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tutor {

bool IsHebrewLetter(char32_t c);
bool HasHebrewLetter(std::u32string_view text);

// How a right-to-left line is read. With mark_formulas, each formula that holds more than letters
// and digits stands between backquotes, and a backquote of the text itself is doubled, as a
// course's source writes them. With part_formulas, a stretch of formulas is parted where a sign of
// the sentence stands between two of them ("a = 4, b = 7" stands as "b = 7 ,a = 4") and at a
// bracket that pairs with none inside it ("v = 20 (v = -25 ..."); without, it is one formula.
// With isolate_formulas, each formula stands between U+2066 and U+2069 (left-to-right isolate, pop
// directional isolate), so that a right-to-left line shows it as the screen does.
struct RightToLeftOptions {
    bool mark_formulas = false;
    bool part_formulas = true;
    bool isolate_formulas = false;
};
inline constexpr char32_t kLeftToRightIsolate = 0x2066;
inline constexpr char32_t kPopIsolate = 0x2069;

// The line in the order it is read, and its formulas in that order.
struct RightToLeftReading {
    std::u32string logical;
    std::vector<std::u32string> formulas;
};
RightToLeftReading ReadRightToLeft(std::u32string_view visual, RightToLeftOptions options = {});

}  // namespace tutor
