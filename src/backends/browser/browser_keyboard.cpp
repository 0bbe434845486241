#include "backends/browser/browser_keyboard.h"

#include "screen/code_page_862.h"

namespace tutor {
namespace {

struct PageName {
    std::string_view key;
    Key named;
};

// The page's names of the keys known by name. Older browsers' names too.
// clang-format off
constexpr PageName kPageNames[] = {
    {"Enter", Key::kEnter},     {"Backspace", Key::kBackspace}, {"Tab", Key::kTab},
    {"Escape", Key::kEsc},      {"Esc", Key::kEsc},             {"Alt", Key::kAlt},
    {"ArrowUp", Key::kUp},      {"Up", Key::kUp},               {"ArrowDown", Key::kDown},
    {"Down", Key::kDown},       {"ArrowLeft", Key::kLeft},      {"Left", Key::kLeft},
    {"ArrowRight", Key::kRight}, {"Right", Key::kRight},        {"Home", Key::kHome},
    {"End", Key::kEnd},         {"PageUp", Key::kPgUp},         {"PageDown", Key::kPgDn},
    {"Insert", Key::kIns},      {"Delete", Key::kDel},          {"Del", Key::kDel},
    {"F1", Key::kF1},           {"F2", Key::kF2},               {"F3", Key::kF3},
    {"F4", Key::kF4},           {"F5", Key::kF5},               {"F6", Key::kF6},
    {"F7", Key::kF7},           {"F8", Key::kF8},               {"F9", Key::kF9},
    {"F10", Key::kF10},
};
// clang-format on

Key KeyNamed(std::string_view key) {
    for (const PageName& name : kPageNames)
        if (name.key == key) return name.named;
    return Key::kOther;
}

// The digit of a keypad key, whether Num Lock is on ("7") or off ("Home").
int KeypadDigit(std::string_view code) {
    constexpr std::string_view kPrefix = "Numpad";
    if (code.size() != kPrefix.size() + 1 || code.substr(0, kPrefix.size()) != kPrefix) return -1;
    const char c = code.back();
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The Latin letter of a key, 'a'-'z', for Ctrl letters and Alt+P: by its character, or by its
// place on a layout without Latin letters or where Alt changes the character (π for Alt+P).
char LetterOf(const PageKey& key) {
    if (key.key.size() == 1) {
        const char c = key.key[0];
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    if (key.code.size() == 4 && key.code.substr(0, 3) == "Key" && key.code[3] >= 'A' && key.code[3] <= 'Z')
        return static_cast<char>(key.code[3] - 'A' + 'a');
    return 0;
}

// A key that types one character ("a", "ש", " "), as against a named key ("Shift", "Dead").
bool IsOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const Utf8Step step = DecodeUtf8(key, 0);
    return static_cast<std::size_t>(step.bytes) == key.size() && step.code_point >= 0x20;
}

KeyEvent EventOf(const PageKey& key) {
    KeyEvent event;
    event.key = KeyNamed(key.key);
    event.keypad_digit = KeypadDigit(key.code);
    event.letter = LetterOf(key);
    if (IsOneCharacter(key.key)) event.text = key.key;
    event.ctrl = key.ctrl;
    event.alt = key.alt;
    event.repeat = key.repeat;
    return event;
}

}  // namespace

PageKeyResult PageKeyboard::KeyDown(const PageKey& key) {
    if (key.meta) return {};  // the system's and the browser's own shortcuts
    return translator_.KeyDown(EventOf(key));
}

PageKeyResult PageKeyboard::KeyUp(const PageKey& key) { return translator_.KeyUp(EventOf(key)); }

}  // namespace tutor
