// The key script parser: any bytes as a script. A script that parses writes back, key code by
// key code as --record writes it, to a script that parses to the same codes; one that does not
// parse is refused with a line and a column of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/keyboard/key_script.h"
#include "fuzz_support.h"

using namespace tutor;
using namespace tutor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeyScript script = ParseKeyScript(text);
    if (!script.ok) {
        if (!script.codes.empty()) Broken("a refused script kept key codes");
        if (script.error.line < 1 || script.error.column < 1) Broken("a refusal without its line and column");
        if (script.error.message.empty()) Broken("a refusal without a message");
        int lines = 1;
        for (char c : text) lines += c == '\n';
        if (script.error.line > lines) Broken("a refusal at a line the script does not have");
        return 0;
    }
    if (script.codes.size() > size) Broken("more key codes than characters");
    std::string written;
    for (std::uint8_t code : script.codes) written += KeyScriptText(code);
    const KeyScript again = ParseKeyScript(written);
    if (!again.ok) Broken("a recorded script does not parse");
    if (again.codes != script.codes) Broken("a recorded script does not give the same key codes");
    return 0;
}
