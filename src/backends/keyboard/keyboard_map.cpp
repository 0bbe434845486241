/*
 * Looks up named keys and turns keys and UTF-8 text into key codes.
 */
#include "backends/keyboard/keyboard_map.h"

#include "screen/code_page_862.h"

namespace tutor {

const NamedKey* NamedKeyCalled(std::string_view name) {
    for (const NamedKey& named : kNamedKeys)
        if (named.name == name) return &named;
    return nullptr;
}

// A negative scan means a one-code key; otherwise the scan code follows the key's code, in that
// order.
std::vector<std::uint8_t> CodesOf(const NamedKey& named) {
    if (named.scan < 0) return {named.code};
    return {named.code, static_cast<std::uint8_t>(named.scan)};
}

std::vector<std::uint8_t> CodesOfText(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Step step = DecodeUtf8(utf8, i);
        i += static_cast<std::size_t>(step.bytes);
        const int code = CodeOfTyped(step.code_point);
        // Characters without a code are passed over and the rest kept, where ParseKeyScript would
        // fail.
        if (code >= 0) codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

}  // namespace tutor
