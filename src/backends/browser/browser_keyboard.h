// The page's keyboard as the tutor's: each key event of the page — its key and code names and
// the modifiers held — gives the codes the desktop window gives for the same key, and says
// whether the page is to leave the key to the tutor alone (no browser shortcut, no navigation).
#pragma once

#include <string_view>

#include "backends/keyboard/key_translator.h"

namespace tutor {

// What a page's key event says of the key (KeyboardEvent's key, code and modifiers).
struct PageKey {
    std::string_view key;   // "a", "ש", " ", "Enter", "F1", "ArrowUp", "Alt", "Dead" …
    std::string_view code;  // the key's place on the keyboard: "KeyA", "Numpad7", "AltLeft" …
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool repeat = false;
};

// The codes for the tutor's key queue; keep: the page does nothing else with the key.
using PageKeyResult = KeyResult;

class PageKeyboard {
public:
    PageKeyResult KeyDown(const PageKey& key);
    PageKeyResult KeyUp(const PageKey& key);
    // The page lost the keyboard: an Alt code half typed is dropped.
    void Reset() { translator_.Reset(); }

private:
    KeyTranslator translator_;
};

}  // namespace tutor
