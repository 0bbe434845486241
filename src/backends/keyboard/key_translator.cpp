/*
 * Turns key events into key codes, the earlier cases in KeyDown taking precedence over the later
 * ones. An Alt code is gathered over several KeyDown calls and delivered by KeyUp when Alt is
 * released. Text must know what KeyDown did, so that characters belonging to an Alt code or to
 * Alt+P are not typed as well.
 */
#include "backends/keyboard/key_translator.h"

namespace tutor {
namespace {

KeyResult Kept(std::vector<std::uint8_t> codes = {}) {
    KeyResult result;
    result.codes = std::move(codes);
    result.keep = true;
    return result;
}

}  // namespace

KeyResult KeyTranslator::KeyDown(const KeyEvent& event) {
    pi_typed_ = false;
    if (event.alt && event.key == Key::kEnter) {
        KeyResult result = Kept();
        result.switch_full_screen = !event.repeat;
        return result;
    }
    if (event.keypad_digit >= 0) {
        if (event.alt && !event.ctrl) {
            if (!composing_) composed_ = 0;
            composing_ = true;
            // 2, 2, 7 gives 227; 3, 0, 0 gives 3, 30, then 300 & 0xFF = 44.
            composed_ = (composed_ * 10 + event.keypad_digit) & 0xFF;  // only the lowest eight bits count
            return Kept();
        }
        // The digit is left to the later Text call; giving its code here too would type it twice.
        if (event.digit_comes_as_text) return Kept();
        return Kept({static_cast<std::uint8_t>('0' + event.keypad_digit)});
    }
    if (const NamedKey* named = NamedKeyOf(event.key)) return Kept(CodesOf(*named));
    if (event.ctrl && !event.alt) {  // Ctrl with Alt is AltGr, which types text
        if (event.letter < 'a' || event.letter > 'z') return {};
        // Ctrl+A gives 1, Ctrl+C 3 and Ctrl+Z 26.
        return Kept({static_cast<std::uint8_t>(1 + event.letter - 'a')});
    }
    if (event.alt && !event.ctrl && event.letter == kPiLetter) {
        pi_typed_ = true;
        return Kept({kPiSign});
    }
    return Text(event.text);
}

KeyResult KeyTranslator::KeyUp(const KeyEvent& event) {
    pi_typed_ = false;
    // Alt released without keypad digits before it gives no code and is left to the backend.
    if (event.key != Key::kAlt || !composing_) return {};
    composing_ = false;
    return Kept({static_cast<std::uint8_t>(composed_)});  // and no menu bar
}

KeyResult KeyTranslator::Text(std::string_view utf8) {
    KeyResult result;
    // The mark is used up by one call, so only the text that comes with Alt+P is swallowed.
    if (pi_typed_) {
        pi_typed_ = false;
        return Kept();
    }
    if (composing_) return result;
    result.codes = CodesOfText(utf8);
    result.keep = !result.codes.empty();
    return result;
}

}  // namespace tutor
