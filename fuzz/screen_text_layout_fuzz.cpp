// The course tool's layout of one text line: the first byte of the input chooses the options
// (bit 0 right to left, bit 1 right-aligned), the second the width, the rest is the text, any
// bytes. A line laid out is read back as the dump does, and laying that out again gives the
// same stored bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "screen_text_layout.h"

using namespace tutor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    coursetool::LayoutOptions options;
    options.bidi = (data[0] & 1) != 0;
    options.align = (data[0] & 2) != 0;
    options.width = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const coursetool::LaidOutText laid = coursetool::LayOut(text, options);
    if (!laid.ok) {
        if (laid.error.empty()) Broken("a line refused without a reason");
        if (laid.error_column < 1) Broken("a line refused without a column");
        return 0;
    }
    std::string back;
    int bad_column = 0;
    if (!coursetool::Utf8ToScreenBytes(coursetool::ScreenBytesToUtf8(laid.bytes), back, bad_column) ||
        back != laid.bytes)
        Broken("stored bytes do not come back from their characters");
    const coursetool::TypedText typed = coursetool::Untangle(laid.bytes, options.width);
    const coursetool::LaidOutText again = coursetool::LayOut(typed.utf8, typed.options);
    if (!again.ok || again.bytes != laid.bytes) Broken("a line read back does not lay out to the same bytes");
    return 0;
}
