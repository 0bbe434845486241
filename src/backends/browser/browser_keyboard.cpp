#include "backends/browser/browser_keyboard.h"

#include "backends/keyboard/keyboard_map.h"
#include "screen/code_page_862.h"

namespace tutor {
namespace {

struct NamedScan {
    std::string_view key;
    int scan;
};

// Keys without a character: 0, then the scan code. Older browsers' names too.
constexpr NamedScan kScanKeys[] = {
    {"ArrowUp", kScanUp},     {"Up", kScanUp},       {"ArrowDown", kScanDown}, {"Down", kScanDown},
    {"ArrowLeft", kScanLeft}, {"Left", kScanLeft},   {"ArrowRight", kScanRight}, {"Right", kScanRight},
    {"Home", kScanHome},      {"End", kScanEnd},     {"PageUp", kScanPgUp},    {"PageDown", kScanPgDn},
    {"Insert", kScanIns},     {"Delete", kScanDel},  {"Del", kScanDel},
    {"F1", kScanF1},          {"F2", kScanF1 + 1},   {"F3", kScanF1 + 2},      {"F4", kScanF1 + 3},
    {"F5", kScanF1 + 4},      {"F6", kScanF1 + 5},   {"F7", kScanF1 + 6},      {"F8", kScanF1 + 7},
    {"F9", kScanF1 + 8},      {"F10", kScanF10},
};

int ScanCodeOf(std::string_view key) {
    for (const NamedScan& named : kScanKeys)
        if (named.key == key) return named.scan;
    return -1;
}

// The digit of a keypad key, whether Num Lock is on ("7") or off ("Home").
int KeypadDigit(std::string_view code) {
    constexpr std::string_view kPrefix = "Numpad";
    if (code.size() != kPrefix.size() + 1 || code.substr(0, kPrefix.size()) != kPrefix) return -1;
    const char c = code.back();
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The letter of a key held with Ctrl, 0-25: by its character, or on a layout without Latin
// letters by its place.
int CtrlLetter(const PageKey& key) {
    if (key.key.size() == 1) {
        const char c = key.key[0];
        if (c >= 'a' && c <= 'z') return c - 'a';
        if (c >= 'A' && c <= 'Z') return c - 'A';
    }
    if (key.code.size() == 4 && key.code.substr(0, 3) == "Key" && key.code[3] >= 'A' && key.code[3] <= 'Z')
        return key.code[3] - 'A';
    return -1;
}

// A key that types one character ("a", "ש", " "), as against a named key ("Shift", "Dead").
bool IsOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const Utf8Step step = DecodeUtf8(key, 0);
    return static_cast<std::size_t>(step.bytes) == key.size() && step.code_point >= 0x20;
}

PageKeyResult Codes(std::initializer_list<std::uint8_t> codes) {
    PageKeyResult result;
    result.codes.assign(codes);
    result.keep = true;
    return result;
}

}  // namespace

PageKeyResult PageKeyboard::KeyDown(const PageKey& key) {
    PageKeyResult none;
    if (key.meta) return none;  // the system's and the browser's own shortcuts
    if (key.alt && key.key == "Enter") {
        none.keep = true;
        none.switch_full_screen = !key.repeat;
        return none;
    }
    const int digit = KeypadDigit(key.code);
    if (digit >= 0) {
        if (key.alt && !key.ctrl) {
            if (!composing_) composed_ = 0;
            composing_ = true;
            composed_ = composed_ * 10 + digit;
            none.keep = true;
            return none;
        }
        return Codes({static_cast<std::uint8_t>('0' + digit)});
    }
    if (key.key == "Enter") return Codes({13});
    if (key.key == "Backspace") return Codes({8});
    if (key.key == "Tab") return Codes({9});
    if (key.key == "Escape" || key.key == "Esc") return Codes({27});
    const int scan = ScanCodeOf(key.key);
    if (scan >= 0) return Codes({0, static_cast<std::uint8_t>(scan)});
    if (key.ctrl && !key.alt) {  // Ctrl with Alt is AltGr, which types text
        const int letter = CtrlLetter(key);
        if (letter >= 0) return Codes({static_cast<std::uint8_t>(1 + letter)});
        return none;
    }
    if (composing_ || !IsOneCharacter(key.key)) return none;  // the digits of an Alt code are not text
    PageKeyResult text;
    text.codes = CodesOfText(key.key);
    text.keep = !text.codes.empty();
    return text;
}

PageKeyResult PageKeyboard::KeyUp(const PageKey& key) {
    PageKeyResult result;
    if (key.key == "Alt" && composing_) {
        composing_ = false;
        result.codes.push_back(static_cast<std::uint8_t>(composed_ & 0xFF));
        result.keep = true;  // and no menu bar
    }
    return result;
}

}  // namespace tutor
