// One keyboard for every backend: a key event, told in terms of no particular library, gives the
// key codes of the PC keyboard — the named keys, the keypad's digits, Alt held while a decimal
// code is typed on the keypad, Ctrl letters, Alt+P for the course's pi sign, text by its code
// page 862 codes (π the pi sign) — and Alt+Enter asks for full screen. A backend maps its own
// events to KeyEvent and does what the result says.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "backends/keyboard/keyboard_map.h"

namespace tutor {

struct KeyEvent {
    Key key = Key::kOther;
    int keypad_digit = -1;  // 0-9 for a digit key of the keypad, whatever Num Lock says
    char letter = 0;        // 'a'-'z': the Latin letter the key stands for with Ctrl, or 0
    std::string_view text;  // what the key types, where the text comes with the key
    bool ctrl = false;
    bool alt = false;
    bool repeat = false;
    // The keypad digit comes as text of its own too (in the window, with Num Lock on).
    bool digit_comes_as_text = false;
};

struct KeyResult {
    std::vector<std::uint8_t> codes;  // for the tutor's key queue, in order
    bool keep = false;                // the key is the tutor's: nothing else is done with it
    bool switch_full_screen = false;  // Alt+Enter, once a press
};

class KeyTranslator {
public:
    KeyResult KeyDown(const KeyEvent& event);
    // Alt released ends an Alt code: its number, in eight bits.
    KeyResult KeyUp(const KeyEvent& event);
    // Characters typed; the digits of an Alt code are not text, nor is what Alt+P types.
    KeyResult Text(std::string_view utf8);
    // The keyboard went elsewhere: an Alt code half typed is dropped.
    void Reset() {
        composing_ = false;
        pi_typed_ = false;
    }

private:
    // Alt held while a decimal code is typed on the keypad.
    bool composing_ = false;
    int composed_ = 0;
    // Alt+P gave the pi sign; the text the key may also bring ("p", or "π" on some systems) is not
    // typed again. Until the next key.
    bool pi_typed_ = false;
};

}  // namespace tutor
