// Course texts between the form a teacher types (UTF-8, logical order, formulas between
// backquotes) and the form the screen shows (code page 862, visual order, right-aligned with
// leading blanks).
#pragma once

#include <string>
#include <string_view>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "screen/reading_order.h"
#include "screen/screen_places.h"

namespace coursetool {

// What a record holds of a menu text and of a chapter line.
inline constexpr int kMenuCapacity = tutor::MenuLine::capacity;
inline constexpr int kLineCapacity = tutor::ChapterLine::capacity;

// The width of a place where the tutor draws a course text: the characters it has room for
// before the right edge of the screen, no more than the record holds.
constexpr int PlaceWidth(int room, int capacity) { return room < capacity ? room : capacity; }
inline constexpr int kMenuTitleWidth = PlaceWidth(tutor::VisibleWidth(tutor::kMenuTitleX), kMenuCapacity);
inline constexpr int kMenuItemWidth = PlaceWidth(tutor::VisibleWidth(tutor::kMenuItemX), kMenuCapacity);
inline constexpr int kQuestionWidth = PlaceWidth(tutor::VisibleWidth(tutor::kQuestionX), kLineCapacity);
// The hint shares its line with its label.
inline constexpr int kHintWidth =
    PlaceWidth(tutor::VisibleWidth(tutor::kHintX) - tutor::kHintLabelLength, kLineCapacity);

struct LayoutOptions {
    bool bidi = true;   // lay a line with a Hebrew letter out right to left
    bool align = true;  // right-align with leading blanks
    int width = 0;      // the visible width of the place where the line is drawn
};

struct LaidOutText {
    std::string bytes;  // code page 862, visual order
    bool ok = true;
    int error_column = 0;  // 1-based, in characters of the source text
    std::string error;
};

// The typed text as the screen stores it.
LaidOutText LayOut(std::string_view utf8, const LayoutOptions& options);

// The stored text back in the form a teacher types, with the options that build it again to the
// same bytes.
struct TypedText {
    std::string utf8;
    LayoutOptions options;
};
TypedText Untangle(std::string_view cp862, int width);

// The stored bytes as UTF-8 characters, without reordering (the pi sign as π).
std::string ScreenBytesToUtf8(std::string_view cp862);
// Code page 862 bytes of UTF-8 text, without reordering (π as the pi sign); false at a missing character.
bool Utf8ToScreenBytes(std::string_view utf8, std::string& out, int& bad_column);

using tutor::HasHebrewLetter;

// That a character is not in the screen's character set, and what to write instead (^7 for ⁷,
// 1/3 for ⅓, * for ×).
std::string UnshownCharacter(char32_t c);
// The text with each character the screen lacks written in the form UnshownCharacter offers (a
// run of superscripts as one power: x¹² as x^12); empty when one of them has none.
std::string WrittenText(std::string_view utf8);

}  // namespace coursetool
