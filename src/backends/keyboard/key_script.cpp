#include "backends/keyboard/key_script.h"

#include <cstdio>
#include <cstring>

#include "screen/code_page_862.h"

namespace tutor {
namespace {

struct NamedKey {
    const char* name;
    int code;      // the character code, or 0 for a two-code key
    int scan;      // the second code of a two-code key, -1 for a one-code key
};

// The PC scan codes of the keys without a character code.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13, -1}, {"Esc", 27, -1},   {"Backspace", 8, -1}, {"Tab", 9, -1},   {"Space", 32, -1},
    {"lt", '<', -1},   {"F1", 0, 59},     {"F2", 0, 60},        {"F3", 0, 61},    {"F4", 0, 62},
    {"F5", 0, 63},     {"F6", 0, 64},     {"F7", 0, 65},        {"F8", 0, 66},    {"F9", 0, 67},
    {"F10", 0, 68},    {"Up", 0, 72},     {"Down", 0, 80},      {"Left", 0, 75},  {"Right", 0, 77},
    {"Home", 0, 71},   {"End", 0, 79},    {"PgUp", 0, 73},      {"PgDn", 0, 81},  {"Ins", 0, 82},
    {"Del", 0, 83},
};

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
    KeyScript script;
    int line = 1;
    int column = 1;
    auto fail = [&](int at_column, std::string message) {
        script.ok = false;
        script.codes.clear();
        script.error = KeyScriptError{line, at_column, std::move(message)};
        return script;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            column = 1;
            ++i;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t end_of_line = text.find('\n', i + 1);
            if (close == std::string_view::npos || (end_of_line != std::string_view::npos && close > end_of_line))
                return fail(column, "a \"<\" without its \">\" (write <lt> for the key \"<\")");
            const std::string_view name = text.substr(i + 1, close - i - 1);
            if (AllDigits(name)) {
                if (name.size() > 3 || std::stoi(std::string(name)) > 255)
                    return fail(column, "the key code <" + std::string(name) + "> is above 255");
                script.codes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(name))));
            } else {
                const NamedKey* found = nullptr;
                for (const NamedKey& key : kNamedKeys)
                    if (name == key.name) found = &key;
                if (found == nullptr) return fail(column, "unknown key name <" + std::string(name) + ">");
                script.codes.push_back(static_cast<std::uint8_t>(found->code));
                if (found->scan >= 0) script.codes.push_back(static_cast<std::uint8_t>(found->scan));
            }
            column += static_cast<int>(close - i + 1);
            i = close + 1;
            continue;
        }
        const Utf8Step step = DecodeUtf8(text, i);
        if (!step.valid) return fail(column, "this is not valid UTF-8");
        const int code = Cp862FromUnicode(step.code_point);
        if (code < 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(step.code_point));
            return fail(column, std::string("the character ") + hex + " is not in code page 862");
        }
        script.codes.push_back(static_cast<std::uint8_t>(code));
        ++column;
        i += static_cast<std::size_t>(step.bytes);
    }
    return script;
}

}  // namespace tutor
