// The PC keyboard of the tutor's day on a modern keyboard: characters by their code page 862
// codes, whatever the layout, and keys without a character as two codes, 0 and the scan code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/code_page_862.h"

namespace tutor {

// Scan codes of the keys without a character code.
// clang-format off
enum ScanCode : std::uint8_t {
    kScanF1 = 59, kScanF10 = 68,
    kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
    kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
};
// clang-format on

// The keys known by name, in the order of kNamedKeys. Space and lt are names in key scripts
// only: a keyboard types them as text. Alt gives no code of its own; kOther is any other key.
// clang-format off
enum class Key : std::uint8_t {
    kEnter, kEsc, kBackspace, kTab, kSpace, kLt,
    kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
    kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
    kAlt, kOther,
};
// clang-format on

struct NamedKey {
    Key key;
    std::string_view name;  // in a key script, between angle brackets
    std::uint8_t code;      // the character code, or 0 for a two-code key
    int scan;               // the second code of a two-code key, -1 for a one-code key
};

inline constexpr NamedKey kNamedKeys[] = {
    {Key::kEnter, "Enter", 13, -1},        {Key::kEsc, "Esc", 27, -1},
    {Key::kBackspace, "Backspace", 8, -1}, {Key::kTab, "Tab", 9, -1},
    {Key::kSpace, "Space", ' ', -1},       {Key::kLt, "lt", '<', -1},
    {Key::kF1, "F1", 0, kScanF1},          {Key::kF2, "F2", 0, kScanF1 + 1},
    {Key::kF3, "F3", 0, kScanF1 + 2},      {Key::kF4, "F4", 0, kScanF1 + 3},
    {Key::kF5, "F5", 0, kScanF1 + 4},      {Key::kF6, "F6", 0, kScanF1 + 5},
    {Key::kF7, "F7", 0, kScanF1 + 6},      {Key::kF8, "F8", 0, kScanF1 + 7},
    {Key::kF9, "F9", 0, kScanF1 + 8},      {Key::kF10, "F10", 0, kScanF10},
    {Key::kUp, "Up", 0, kScanUp},          {Key::kDown, "Down", 0, kScanDown},
    {Key::kLeft, "Left", 0, kScanLeft},    {Key::kRight, "Right", 0, kScanRight},
    {Key::kHome, "Home", 0, kScanHome},    {Key::kEnd, "End", 0, kScanEnd},
    {Key::kPgUp, "PgUp", 0, kScanPgUp},    {Key::kPgDn, "PgDn", 0, kScanPgDn},
    {Key::kIns, "Ins", 0, kScanIns},       {Key::kDel, "Del", 0, kScanDel},
};

constexpr bool NamedKeysInOrder() {
    int index = 0;
    for (const NamedKey& named : kNamedKeys)
        if (static_cast<int>(named.key) != index++) return false;
    return index == static_cast<int>(Key::kAlt);
}
static_assert(NamedKeysInOrder(), "kNamedKeys holds every named key, in the order of Key");

// The named key of a key, or nullptr for Alt and any other key.
constexpr const NamedKey* NamedKeyOf(Key key) { return key < Key::kAlt ? &kNamedKeys[static_cast<int>(key)] : nullptr; }

// The named key of a key script's name, or nullptr.
const NamedKey* NamedKeyCalled(std::string_view name);

// The codes of a named key: its character code, or 0 and then its scan code.
std::vector<std::uint8_t> CodesOf(const NamedKey& named);

// The F key of a number, 1-10.
constexpr Key FunctionKey(int number) { return static_cast<Key>(static_cast<int>(Key::kF1) + number - 1); }

// The code a typed character gives: π the course's pi sign, any other character its code page 862
// code, or -1 when the code page lacks it. The code page's own pi, 0xE3, has no character then.
constexpr int CodeOfTyped(char32_t c) { return c == kPi ? kPiSign : Cp862FromUnicode(c); }

// The character that types a code, the inverse of CodeOfTyped, or 0 for a code no character types.
constexpr char32_t CharacterTyping(std::uint8_t code) {
    if (code == kPiSign) return kPi;
    const char32_t c = UnicodeFromCp862(code);
    return CodeOfTyped(c) == code ? c : 0;
}

// The codes of typed text: each character's CodeOfTyped; characters the code page lacks give
// nothing.
std::vector<std::uint8_t> CodesOfText(std::string_view utf8);

// Alt held with P types the course's pi sign, on any layout and without a keypad.
inline constexpr char kPiLetter = 'p';

// The characters a pupil types without an Alt code on the keypad: the printable ASCII ones, the
// Hebrew letters with a Hebrew layout, and the pi sign with Alt+P (or a π of the layout). Any other
// code comes from Alt held while its decimal number is typed on the keypad.
constexpr bool TypedWithoutAltCode(std::uint8_t code) {
    const char32_t c = UnicodeFromCp862(code);
    return (code >= ' ' && code < 0x7F) || (c >= 0x05D0 && c <= 0x05EA) || code == kPiSign;
}

}  // namespace tutor
