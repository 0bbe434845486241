// Every menu of the tutor: one screen drawn from CurrentMenu, answered with a single key.
#pragma once

#include <cstdint>

namespace tutor {

// Draws the title, the rule and items 1 to n of CurrentMenu; returns n.
std::int16_t ShowMenu();

// The menu over its picture, one key, the chosen item framed for two seconds. Returns the
// digit's value 0-9, or -1 for any other key.
std::int16_t ChooseFromMenu();

// The value of a key as a one-character decimal number: 0-9 for the digits, otherwise -1.
std::int16_t MenuValue(std::uint8_t key);

}  // namespace tutor
