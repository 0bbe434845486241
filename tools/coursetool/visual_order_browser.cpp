// The visual order in the browser: the page's implementation of the Unicode Bidirectional
// Algorithm (studio-engine.js hands the program one as Module.studioVisualOrder), which gives each
// character's embedding level, reverses the runs the levels say and mirrors the brackets of the
// right-to-left runs, as FriBidi does natively.
#include <emscripten.h>

#include "visual_order.h"

// The characters, as many as `count`, into `out` in visual order.
// clang-format off
EM_JS(void, page_visual_order, (const char32_t* text, int count, int right_to_left, char32_t* out), {
    const visual = Module.studioVisualOrder(HEAPU32.slice(text >> 2, (text >> 2) + count), right_to_left !== 0);
    HEAPU32.set(visual, out >> 2);
});
// clang-format on

namespace coursetool {

std::u32string VisualOrder(const std::u32string& logical, ParagraphDirection direction) {
    if (logical.empty()) return logical;
    std::u32string visual(logical.size(), U' ');
    page_visual_order(logical.data(), static_cast<int>(logical.size()),
                      direction == ParagraphDirection::kRightToLeft ? 1 : 0, visual.data());
    return visual;
}

}  // namespace coursetool
