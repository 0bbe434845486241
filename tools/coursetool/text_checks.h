// The checks of one course text, shared by the build of a course source and the check of built
// files: each says what is wrong in a teacher's words, and where in the text when it can.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen_text_layout.h"

namespace coursetool {

struct Finding {
    bool error = false;
    std::string message;
    int column = 0;  // the character of the text it concerns, 1-based; 0 for the text as a whole
};
using Findings = std::vector<Finding>;

// A stored text's length against what its record holds and the room where it is drawn. `added`
// is what the tool put before the teacher's text (the number "1. "), counted in the length.
void CheckLength(int length, int width, int capacity, const std::string& what, const std::string& added, Findings& out);

// The first visible character of a stored text drawn at x must stand at or after x_free, clear
// of `of` ("the grade columns").
void CheckClearOf(std::string_view stored, int x, int x_free, const std::string& what, const char* of, Findings& out);

// Tabs and other control characters: the screen draws each as a junk glyph. The text is UTF-8
// as typed, or stored code page 862 bytes; the control codes are the same in both.
void CheckControlCharacters(std::string_view text, const std::string& what, Findings& out);

// Formulas outside backquotes that the bidirectional layout moves: the finding shows the line as
// it will stand on the screen and the formula between backquotes.
void CheckFormulas(std::string_view utf8, const LayoutOptions& options, const std::string& what, Findings& out);

// The expected answer as stored: that a reply can match it (its normal form not empty, not longer
// than the answer line takes), what the first try takes it for, how much of it the correction
// screen shows, and how the pupil types each of its characters.
void CheckAnswer(std::string_view stored, Findings& out);

// The parts of a question that a pupil would meet empty: its text, its worked solution, its hint.
void CheckQuestionParts(bool has_text, bool has_solution, bool has_hint, Findings& out);

// A line of a question that reads right to left (`right_to_left`: one of its lines holds a Hebrew
// letter) without a Hebrew letter of its own stands left to right, so a full stop or another sign
// that ends it lands at the right edge, where the Hebrew lines begin. `aligned`: the line stands at
// the right edge of its place.
void CheckLineEnd(std::string_view stored, bool right_to_left, bool aligned, const std::string& what, Findings& out);

// In a menu whose items carry their own numbers, item `number` is picked with that digit: after
// blanks the item must begin with it, in the order the pupil reads (right to left in a Hebrew
// line). `reading` is the text in that order.
void CheckItemNumber(std::u32string_view reading, int number, const std::string& what, Findings& out);

// A stored text in the order the pupil reads it: a line with a Hebrew letter right to left.
std::u32string ReadingOrder(std::string_view stored);
// A typed text (UTF-8) in that order: as typed when the layout reorders it, else as ReadingOrder.
std::u32string ReadingOrderOfTyped(std::string_view utf8, bool bidi);

// The stored text as the screen shows it, in UTF-8: each code as a source writes it (the pi sign
// π, the code page's own pi ϖ), a control code as its picture.
std::string ShownText(std::string_view stored);

}  // namespace coursetool
