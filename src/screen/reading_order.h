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

// The reading of a right-to-left visual line. With mark_formulas, each formula that holds more
// than letters and digits stands between backquotes, and a backquote of the text itself is
// doubled, as a course's source writes them; `formulas` lists the formulas in the order read.
struct RightToLeftReading {
    std::u32string logical;
    std::vector<std::u32string> formulas;
};
RightToLeftReading ReadRightToLeft(std::u32string_view visual, bool mark_formulas);

}  // namespace tutor
