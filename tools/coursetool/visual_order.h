// The order in which a line of text stands on the screen: the Unicode Bidirectional Algorithm
// over the line as one paragraph, each mirrored character (a bracket in a right-to-left run)
// turned as the algorithm says. Natively FriBidi computes it; in the browser a JavaScript
// implementation of the same algorithm does (visual_order_browser.cpp).
#pragma once

#include <string>

namespace coursetool {

enum class ParagraphDirection {
    kRightToLeft,  // the screen's course texts
    kAuto,         // as the first letter of a strong direction says (left to right without one)
};

// The characters of `logical` in visual order, left to right; as many as it has.
std::u32string VisualOrder(const std::u32string& logical, ParagraphDirection direction);

}  // namespace coursetool
