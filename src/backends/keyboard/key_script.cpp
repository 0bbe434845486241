/*
 * Turns key scripts into key codes and codes back into script text. ParseKeyScript walks the text
 * once, taking line breaks, bracketed keys and single characters in that order, and at the first
 * error gives up with its line and column. KeyScriptText does the reverse for one code at a time,
 * choosing the most readable form that stands for it.
 */
#include "backends/keyboard/key_script.h"

#include <cstdio>
#include <cstring>

#include "backends/keyboard/keyboard_map.h"
#include "screen/code_page_862.h"

namespace tutor {
namespace {

// A named key or a raw code as a key script writes it.
std::string InBrackets(std::string_view name) {
    std::string text = "<";
    text += name;
    text += '>';
    return text;
}

// Empty is no number, so "<>" is looked up as a name and stoi is never given an empty string.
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
    // Codes gathered so far are dropped, so a failed script never yields part of its keys. The
    // line is the one reached at the moment of the call.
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
        // Only a carriage return just before a line feed is dropped; elsewhere it is handled as a
        // character.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '<') {
            // The bracket must close on its own line; otherwise a forgotten ">" would swallow text
            // up to one further down.
            const std::size_t close = text.find('>', i + 1);
            const std::size_t end_of_line = text.find('\n', i + 1);
            if (close == std::string_view::npos || (end_of_line != std::string_view::npos && close > end_of_line))
                return fail(column, "a \"<\" without its \">\" (write <lt> for the key \"<\")");
            const std::string_view name = text.substr(i + 1, close - i - 1);
            if (AllDigits(name)) {
                // The length is tested first, so stoi never meets a number too large for an int.
                if (name.size() > 3 || std::stoi(std::string(name)) > 255)
                    return fail(column, "the key code " + InBrackets(name) + " is above 255");
                script.codes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(name))));
            } else {
                const NamedKey* found = NamedKeyCalled(name);
                if (found == nullptr) return fail(column, "unknown key name " + InBrackets(name));
                for (std::uint8_t code : CodesOf(*found)) script.codes.push_back(code);
            }
            // The brackets count too: "<Up>" moves on by 4 columns.
            column += static_cast<int>(close - i + 1);
            i = close + 1;
            continue;
        }
        const Utf8Step step = DecodeUtf8(text, i);
        if (!step.valid) return fail(column, "this is not valid UTF-8");
        const int code = CodeOfTyped(step.code_point);
        if (code < 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(step.code_point));
            return fail(column, std::string("the character ") + hex + " is not in code page 862");
        }
        script.codes.push_back(static_cast<std::uint8_t>(code));
        // Columns count characters while `i` counts bytes: π is two bytes but one column.
        ++column;
        i += static_cast<std::size_t>(step.bytes);
    }
    return script;
}

std::string KeyScriptText(int code) {
    // A key with a scan code stands for two codes, so one code alone cannot name it. Names come
    // before plain characters, which is how "<" is written as <lt> and not as an opening bracket.
    for (const NamedKey& named : kNamedKeys)
        if (named.scan < 0 && named.code == code) return InBrackets(named.name);
    // 32 is left out, so a space is written in brackets, where it can be seen.
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
    if (code >= 128 && code <= 255) {
        const char32_t c = CharacterTyping(static_cast<std::uint8_t>(code));
        if (c != 0) {
            std::string out;
            AppendUtf8(out, c);
            return out;
        }
    }
    // Reached when no name or character stands for the code, as with 227, written <227>.
    return InBrackets(std::to_string(code));
}

}  // namespace tutor
