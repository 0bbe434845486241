// The visual order by FriBidi.
#include <fribidi.h>

#include <vector>

#include "visual_order.h"

namespace coursetool {

// An empty line returns at once. FRIBIDI_PAR_ON leaves the direction to the first strong letter.
// FriBidi writes the direction it settled on back into base, and the spare last element of out is
// not returned.
std::u32string VisualOrder(const std::u32string& logical, ParagraphDirection direction) {
    if (logical.empty()) return logical;
    std::vector<FriBidiChar> in(logical.begin(), logical.end());
    std::vector<FriBidiChar> out(in.size() + 1);
    FriBidiParType base = direction == ParagraphDirection::kRightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, out.data(), nullptr, nullptr, nullptr);
    return std::u32string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(in.size()));
}

}  // namespace coursetool
