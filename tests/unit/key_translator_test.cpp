// The one keyboard under every backend, fed as the window feeds it: keys without their text, and
// the text apart, as text input brings it.
#include <gtest/gtest.h>

#include <vector>

#include "backends/keyboard/key_translator.h"

namespace tutor {
namespace {

using Codes = std::vector<std::uint8_t>;

KeyEvent Named(Key key) {
    KeyEvent event;
    event.key = key;
    return event;
}

KeyEvent Keypad(int digit, bool alt = false, bool num_lock = false) {
    KeyEvent event;
    event.keypad_digit = digit;
    event.alt = alt;
    event.digit_comes_as_text = num_lock;
    return event;
}

// Alt held, the digits typed on the keypad, Alt released: the codes that gives.
Codes AltCode(KeyTranslator& keyboard, std::initializer_list<int> digits, bool num_lock = false) {
    for (int digit : digits) EXPECT_TRUE(keyboard.KeyDown(Keypad(digit, true, num_lock)).codes.empty());
    return keyboard.KeyUp(Named(Key::kAlt)).codes;
}

TEST(KeyTranslator, NamedKeysGiveTheirCodesAlsoWithCtrl) {
    struct Case {
        Key key;
        Codes codes;
        // clang-format off
    } const cases[] = {
        {Key::kEnter, {13}},  {Key::kEsc, {27}},    {Key::kBackspace, {8}}, {Key::kTab, {9}}, {Key::kF1, {0, 59}},
        {Key::kF10, {0, 68}}, {Key::kUp, {0, 72}},  {Key::kPgDn, {0, 81}},  {Key::kDel, {0, 83}},
    };
    // clang-format on
    KeyTranslator keyboard;
    for (const Case& c : cases) {
        KeyEvent event = Named(c.key);
        EXPECT_EQ(keyboard.KeyDown(event).codes, c.codes) << static_cast<int>(c.key);
        event.ctrl = true;
        event.letter = 'm';  // a key with a letter of its own, as Enter is Ctrl+M
        EXPECT_EQ(keyboard.KeyDown(event).codes, c.codes) << "with Ctrl: " << static_cast<int>(c.key);
    }
}

TEST(KeyTranslator, CtrlLettersButNotWithAlt) {
    KeyTranslator keyboard;
    KeyEvent q = Named(Key::kOther);
    q.letter = 'q';
    EXPECT_TRUE(keyboard.KeyDown(q).codes.empty()) << "its character comes as text";
    q.ctrl = true;
    EXPECT_EQ(keyboard.KeyDown(q).codes, Codes{17});
    q.alt = true;  // AltGr
    EXPECT_TRUE(keyboard.KeyDown(q).codes.empty());
    EXPECT_TRUE(keyboard.KeyDown(Named(Key::kAlt)).codes.empty());
}

TEST(KeyTranslator, KeypadDigitsComeOnceWhetherOrNotNumLockSendsThemAsText) {
    KeyTranslator keyboard;
    EXPECT_EQ(keyboard.KeyDown(Keypad(7)).codes, Codes{'7'});
    // With Num Lock the digit is the text that follows the key, not the key itself.
    EXPECT_TRUE(keyboard.KeyDown(Keypad(7, false, true)).codes.empty());
    EXPECT_EQ(keyboard.Text("7").codes, Codes{'7'});
}

TEST(KeyTranslator, AnAltCodeTakesNoTextAndEndsOnlyWithAlt) {
    KeyTranslator keyboard;
    keyboard.KeyDown(Keypad(6, true, true));
    EXPECT_TRUE(keyboard.Text("6").codes.empty()) << "the digit's own text";
    EXPECT_TRUE(keyboard.KeyUp(Named(Key::kOther)).codes.empty());
    keyboard.KeyDown(Keypad(5, true, true));
    EXPECT_EQ(keyboard.KeyUp(Named(Key::kAlt)).codes, Codes{65});
    EXPECT_EQ(keyboard.Text("\xD7\xA9").codes, Codes{0x99}) << "text again after the code";
    // Each code starts from nothing; long numbers keep their lowest eight bits.
    EXPECT_EQ(AltCode(keyboard, {6, 6}), Codes{66});
    EXPECT_EQ(AltCode(keyboard, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}), Codes{123456789012 % 256});
    EXPECT_EQ(AltCode(keyboard, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), Codes{255});
    // Ctrl with Alt on the keypad is no Alt code.
    KeyEvent ctrl_alt = Keypad(4, true);
    ctrl_alt.ctrl = true;
    EXPECT_EQ(keyboard.KeyDown(ctrl_alt).codes, Codes{'4'});
    EXPECT_TRUE(keyboard.KeyUp(Named(Key::kAlt)).codes.empty());
}

KeyEvent Letter(char letter, bool alt, bool ctrl = false) {
    KeyEvent event;
    event.letter = letter;
    event.alt = alt;
    event.ctrl = ctrl;
    return event;
}

TEST(KeyTranslator, PiTypedOrAltPGivesThePiSignOnce) {
    KeyTranslator keyboard;
    EXPECT_EQ(keyboard.Text("2\xCF\x80").codes, (Codes{'2', 0xEF})) << "a π from the layout";
    // Alt+P, whatever text the key brings after it: "p" (X11), "π" (macOS) or none (Windows).
    for (const char* brought : {"p", "P", "\xCF\x80", ""}) {
        SCOPED_TRACE(brought);
        const KeyResult pi = keyboard.KeyDown(Letter('p', true));
        EXPECT_EQ(pi.codes, Codes{0xEF});
        EXPECT_TRUE(pi.keep) << "no menu of the window";
        if (*brought != '\0') {
            EXPECT_TRUE(keyboard.Text(brought).codes.empty());
        }
        EXPECT_TRUE(keyboard.KeyUp(Letter('p', true)).codes.empty());
        // The next key types its text again.
        EXPECT_TRUE(keyboard.KeyDown(Letter('x', false)).codes.empty());
        EXPECT_EQ(keyboard.Text("x").codes, Codes{'x'});
    }
    // A key repeat types another one; P without Alt, and AltGr (Ctrl with Alt), type their text.
    KeyEvent held = Letter('p', true);
    held.repeat = true;
    EXPECT_EQ(keyboard.KeyDown(held).codes, Codes{0xEF});
    EXPECT_TRUE(keyboard.Text("p").codes.empty());
    EXPECT_TRUE(keyboard.KeyDown(Letter('p', false)).codes.empty());
    EXPECT_EQ(keyboard.Text("p").codes, Codes{'p'});
    EXPECT_TRUE(keyboard.KeyDown(Letter('p', true, true)).codes.empty());
    EXPECT_EQ(keyboard.Text("p").codes, Codes{'p'});
    EXPECT_TRUE(keyboard.KeyDown(Letter('o', true)).codes.empty()) << "Alt with another letter";
    EXPECT_EQ(keyboard.Text("o").codes, Codes{'o'}) << "types its text";
}

TEST(KeyTranslator, AltPAmongTheKeypadDigitsOfAnAltCodeLeavesTheCode) {
    KeyTranslator keyboard;
    EXPECT_EQ(AltCode(keyboard, {2, 2, 7}), Codes{0xE3}) << "the code page's own pi";
    keyboard.KeyDown(Keypad(2, true));
    EXPECT_EQ(keyboard.KeyDown(Letter('p', true)).codes, Codes{0xEF});
    EXPECT_EQ(AltCode(keyboard, {3, 9}), Codes{239});
}

TEST(KeyTranslator, TextGivesCodePage862CodesAndIsKeptOnlyWhenItGivesSome) {
    KeyTranslator keyboard;
    const KeyResult typed = keyboard.Text("x\xD7\x90\xE2\x82\xAC=");  // the euro sign is not in the code page
    EXPECT_EQ(typed.codes, (Codes{'x', 0x80, '='}));
    EXPECT_TRUE(typed.keep);
    const KeyResult euro = keyboard.Text("\xE2\x82\xAC");
    EXPECT_TRUE(euro.codes.empty());
    EXPECT_FALSE(euro.keep);
}

}  // namespace
}  // namespace tutor
