// The web page's keyboard gives the codes the desktop window gives for the same keys, and keeps
// from the browser the keys the tutor uses.
#include <gtest/gtest.h>

#include <vector>

#include "backends/browser/browser_keyboard.h"

namespace tutor {
namespace {

using Codes = std::vector<std::uint8_t>;

// The key is the character or name the layout gives, the code the key's place on the keyboard.
// Tests leave the code empty where the key alone must decide.
PageKey Key(std::string_view key, std::string_view code = "") {
    PageKey k;
    k.key = key;
    k.code = code;
    return k;
}

PageKey WithCtrl(PageKey k) {
    k.ctrl = true;
    return k;
}

// Takes and returns a copy, as WithCtrl does, so the two nest: AltGr is WithAlt(WithCtrl(key)).
PageKey WithAlt(PageKey k) {
    k.alt = true;
    return k;
}

TEST(PageKeyboard, CharactersByTheirCodePage862Codes) {
    PageKeyboard keyboard;
    EXPECT_EQ(keyboard.KeyDown(Key("a", "KeyA")).codes, Codes{'a'});
    EXPECT_EQ(keyboard.KeyDown(Key("X", "KeyX")).codes, Codes{'X'});
    EXPECT_EQ(keyboard.KeyDown(Key(" ", "Space")).codes, Codes{32});
    EXPECT_EQ(keyboard.KeyDown(Key("=", "Equal")).codes, Codes{'='});
    EXPECT_EQ(keyboard.KeyDown(Key("א", "KeyT")).codes, Codes{0x80});
    // Without Ctrl the character decides and the place is ignored: shin on the A key is the 26th
    // Hebrew code from 0x80, final forms counted, so 0x80 + 25 = 0x99.
    EXPECT_EQ(keyboard.KeyDown(Key("ש", "KeyA")).codes, Codes{0x99});
    EXPECT_EQ(keyboard.KeyDown(Key("ת", "Comma")).codes, Codes{0x9A});
    EXPECT_EQ(keyboard.KeyDown(Key("∩")).codes, Codes{0xEF});
    const PageKeyResult typed = keyboard.KeyDown(Key("/", "Slash"));
    EXPECT_TRUE(typed.keep) << "no quick find";
}

TEST(PageKeyboard, CharactersTheCodePageLacksAndNamedKeysGiveNothing) {
    PageKeyboard keyboard;
    for (std::string_view key : {"€", "😀", "Shift", "Control", "Alt", "CapsLock", "Dead", "Unidentified", "F11", "F12",
                                 "PrintScreen", "ContextMenu", ""}) {
        const PageKeyResult result = keyboard.KeyDown(Key(key));
        EXPECT_TRUE(result.codes.empty()) << key;
        EXPECT_FALSE(result.keep) << key << " is left to the browser";
    }
}

TEST(PageKeyboard, TheTutorsOwnKeysAreKeptFromTheBrowser) {
    PageKeyboard keyboard;
    EXPECT_EQ(keyboard.KeyDown(Key("Enter", "Enter")).codes, Codes{13});
    EXPECT_EQ(keyboard.KeyDown(Key("Enter", "NumpadEnter")).codes, Codes{13});
    EXPECT_EQ(keyboard.KeyDown(Key("Backspace", "Backspace")).codes, Codes{8});
    EXPECT_EQ(keyboard.KeyDown(Key("Tab", "Tab")).codes, Codes{9});
    EXPECT_EQ(keyboard.KeyDown(Key("Escape", "Escape")).codes, Codes{27});
    // The browser has uses of its own for some of these, such as Tab to move the focus and F5 to
    // reload the page, so they are kept even though they type no character.
    for (std::string_view key : {"Enter", "Backspace", "Tab", "Escape", "F1", "F5", "F10"})
        EXPECT_TRUE(keyboard.KeyDown(Key(key)).keep) << key;
}

// The leading zero tells a scan code from a character: Home is 0 then 71, while 71 alone is the
// letter G. F1 to F10 run from 59 to 68. Up and Del are second names of ArrowUp and Delete and
// must give the same codes.
TEST(PageKeyboard, KeysWithoutACharacterGiveZeroThenTheScanCode) {
    struct Case {
        std::string_view key;
        std::uint8_t scan;
        // clang-format off
    } const cases[] = {
        {"F1", 59},   {"F2", 60},     {"F5", 63},       {"F10", 68},       {"ArrowUp", 72}, {"ArrowDown", 80},
        {"ArrowLeft", 75}, {"ArrowRight", 77}, {"Home", 71}, {"End", 79}, {"PageUp", 73}, {"PageDown", 81},
        {"Insert", 82}, {"Delete", 83}, {"Up", 72}, {"Del", 83},
    };
    // clang-format on
    PageKeyboard keyboard;
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    for (const Case& c : cases) EXPECT_EQ(keyboard.KeyDown(Key(c.key)).codes, (Codes{0, c.scan})) << c.key;
}

// A letter with Ctrl gives its number in the alphabet, in either case: a is 1, r is 18, Z is 26.
TEST(PageKeyboard, CtrlLettersByCharacterOrByPlace) {
    PageKeyboard keyboard;
    EXPECT_EQ(keyboard.KeyDown(WithCtrl(Key("a", "KeyA"))).codes, Codes{1});
    EXPECT_EQ(keyboard.KeyDown(WithCtrl(Key("Z", "KeyZ"))).codes, Codes{26});
    EXPECT_TRUE(keyboard.KeyDown(WithCtrl(Key("r", "KeyR"))).keep) << "no reload";
    // A Hebrew layout: the key's place names the letter.
    EXPECT_EQ(keyboard.KeyDown(WithCtrl(Key("ש", "KeyA"))).codes, Codes{1});
    // Resh alone would type 0x98; with Ctrl the place KeyR gives 18, as on a Latin layout.
    EXPECT_EQ(keyboard.KeyDown(WithCtrl(Key("ר", "KeyR"))).codes, Codes{18});
    // Ctrl with anything else types nothing; Ctrl with Alt is AltGr, which types text.
    EXPECT_TRUE(keyboard.KeyDown(WithCtrl(Key("1", "Digit1"))).codes.empty());
    // Browsers can report AltGr as Ctrl and Alt together, so Ctrl must not swallow the character
    // when Alt is down too.
    EXPECT_EQ(keyboard.KeyDown(WithAlt(WithCtrl(Key("@", "KeyQ")))).codes, Codes{'@'});
    // Enter, Backspace and the scan keys stay what they are with Ctrl.
    EXPECT_EQ(keyboard.KeyDown(WithCtrl(Key("Enter", "Enter"))).codes, Codes{13});
    EXPECT_EQ(keyboard.KeyDown(WithCtrl(Key("Home", "Home"))).codes, (Codes{0, 71}));
}

// With Alt the P key is known by its place, so the letter the layout puts there does not matter. A
// typed π gives 0xEF, the code ∩ gives above, and not 0xE3, the code page's own pi. Ctrl held as
// well turns the rule off.
TEST(PageKeyboard, AltPTypesThePiSignOnAnyLayoutAsATypedPiDoes) {
    struct Case {
        const char* what;
        PageKey key;
        Codes codes;
    } const cases[] = {
        {"Alt+p", WithAlt(Key("p", "KeyP")), {0xEF}},
        {"Alt+Shift+P", WithAlt(Key("P", "KeyP")), {0xEF}},
        {"Option+P of macOS, which types π itself", WithAlt(Key("\xCF\x80", "KeyP")), {0xEF}},
        {"Alt+P on a Hebrew layout", WithAlt(Key("\xD7\x9E", "KeyP")), {0xEF}},
        {"π of a Greek layout", Key("\xCF\x80", "KeyP"), {0xEF}},
        {"p alone", Key("p", "KeyP"), {'p'}},
        {"AltGr (Ctrl with Alt) types its text", WithAlt(WithCtrl(Key("p", "KeyP"))), {'p'}},
        {"Alt with another letter types it", WithAlt(Key("o", "KeyO")), {'o'}},
    };
    PageKeyboard keyboard;
    for (const Case& c : cases) {
        const PageKeyResult result = keyboard.KeyDown(c.key);
        EXPECT_EQ(result.codes, c.codes) << c.what;
        EXPECT_EQ(result.keep, !c.codes.empty()) << c.what << ": kept from the browser when it types";
        // One keyboard serves all the rows, so each key is released before the next is pressed.
        keyboard.KeyUp(c.key);
    }
}

// The same key without Meta would type c; here it must neither type nor be kept, so that the
// browser's own copy still works.
TEST(PageKeyboard, MetaCombinationsAreTheSystems) {
    PageKeyboard keyboard;
    PageKey copy = Key("c", "KeyC");
    copy.meta = true;
    const PageKeyResult result = keyboard.KeyDown(copy);
    EXPECT_TRUE(result.codes.empty());
    EXPECT_FALSE(result.keep);
}

TEST(PageKeyboard, KeypadDigitsTypeDigitsWithOrWithoutNumLock) {
    PageKeyboard keyboard;
    EXPECT_EQ(keyboard.KeyDown(Key("7", "Numpad7")).codes, Codes{'7'});
    // With NumLock off the browser names the key by its other function. The place has to win, or
    // this would give 0 and 71 as the separate Home key does.
    EXPECT_EQ(keyboard.KeyDown(Key("Home", "Numpad7")).codes, Codes{'7'});
    EXPECT_EQ(keyboard.KeyDown(Key("Insert", "Numpad0")).codes, Codes{'0'});
    EXPECT_EQ(keyboard.KeyDown(Key(".", "NumpadDecimal")).codes, Codes{'.'});
    EXPECT_EQ(keyboard.KeyDown(Key("+", "NumpadAdd")).codes, Codes{'+'});
}

// The digits build one decimal number, 2, then 23, then 239, and only the release of Alt tells
// that it is complete.
TEST(PageKeyboard, AltAndAKeypadNumberGiveThatCodeWhenAltIsReleased) {
    PageKeyboard keyboard;
    for (std::string_view code : {"Numpad2", "Numpad3", "Numpad9"}) {
        // "Numpad" has six characters, so substr(6) leaves the digit. Such a press is kept from
        // the browser although it gives no codes yet.
        const PageKeyResult digit = keyboard.KeyDown(WithAlt(Key(code.substr(6), code)));
        EXPECT_TRUE(digit.codes.empty());
        EXPECT_TRUE(digit.keep);
    }
    EXPECT_TRUE(keyboard.KeyDown(WithAlt(Key("a", "KeyA"))).codes.empty()) << "no text while a code is typed";
    // Alt is no longer down in its own release, so the event carries no alt flag and is known by
    // the key's name.
    const PageKeyResult released = keyboard.KeyUp(Key("Alt", "AltLeft"));
    EXPECT_EQ(released.codes, Codes{239});
    EXPECT_TRUE(released.keep) << "no menu bar";
    // Alone, Alt gives nothing; a number above 255 keeps its lowest eight bits.
    EXPECT_TRUE(keyboard.KeyUp(Key("Alt", "AltLeft")).codes.empty());
    for (std::string_view code : {"Numpad3", "Numpad0", "Numpad0"})
        keyboard.KeyDown(WithAlt(Key(code.substr(6), code)));
    // 300 - 256 = 44, the comma. The number starts afresh after the last release, with no digits
    // of 239 left in it, and either Alt key ends it.
    EXPECT_EQ(keyboard.KeyUp(Key("Alt", "AltRight")).codes, Codes{300 & 0xFF});
    // A code half typed when the page loses the keyboard is dropped.
    keyboard.KeyDown(WithAlt(Key("6", "Numpad6")));
    keyboard.Reset();
    EXPECT_TRUE(keyboard.KeyUp(Key("Alt", "AltLeft")).codes.empty());
    // After the reset letters type again, so the hold on text during a code is dropped along with
    // its digits.
    EXPECT_EQ(keyboard.KeyDown(Key("b", "KeyB")).codes, Codes{'b'});
}

TEST(PageKeyboard, AltEnterSwitchesFullScreenOncePerPress) {
    PageKeyboard keyboard;
    const PageKeyResult press = keyboard.KeyDown(WithAlt(Key("Enter", "Enter")));
    EXPECT_TRUE(press.switch_full_screen);
    EXPECT_TRUE(press.codes.empty());
    PageKey held = WithAlt(Key("Enter", "Enter"));
    // A held key sends further presses marked as repeats; if they counted, full screen would flip
    // back and forth until the release.
    held.repeat = true;
    EXPECT_FALSE(keyboard.KeyDown(held).switch_full_screen);
}

// Repeats are held back for the full screen switch but not for typing: a held Backspace gives 8
// each time, even when no first press was seen.
TEST(PageKeyboard, RepeatsTypeAgain) {
    PageKeyboard keyboard;
    PageKey held = Key("Backspace", "Backspace");
    held.repeat = true;
    EXPECT_EQ(keyboard.KeyDown(held).codes, Codes{8});
}

}  // namespace
}  // namespace tutor
