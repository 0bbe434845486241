// The texts on the screen as a person reads them, for a reader of the screen beside its pixels
// (the web page's text of the screen, which a screen reader speaks). The graphics layer keeps each
// text it draws, with its place, size and colour; a character counts as shown while its pixels
// stand as drawn, in a colour that stands out from its cell, and no later character is drawn over
// it. Nothing here changes what the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tutor {

// How a drawn text is read: as the screen stores the course's and the program's texts (visual
// order, a line with a Hebrew letter read right to left), or in the order of its characters, as a
// pupil typed them.
enum class TextOrder { kScreen, kTyped };

// The graphics layer's side: a text drawn at (x, y) at text size `size` in `colour`.
void KeepDrawnText(int x, int y, int size, int colour, const std::uint8_t* text, int length, TextOrder order);
void ForgetDrawnTexts();
// A bar filled over [left, right] x [top, bottom]: the characters whose cells it covers are gone,
// whatever the bar's colours (a picture drawn after it may repeat a character's pixels).
void ForgetTextsUnder(int left, int top, int right, int bottom);

// One line of the screen, top to bottom: its texts in the order they are read (right to left on
// a line with a Hebrew letter of the screen's own texts), joined by blanks, in UTF-8. `typed` when
// it holds a typed text (the answer line).
struct ShownLine {
    int y = 0;
    bool right_to_left = false;
    bool typed = false;
    std::string text;
    std::string isolated;  // the text with each formula of a right-to-left text isolated (reading_order.h)
};
std::vector<ShownLine> ShownLines();

}  // namespace tutor
