// The one-line answer editor of the question screen.
#pragma once

#include <cstdint>

#include "screen/graphics.h"
#include "screen/screen_text.h"

namespace tutor {

using AnswerText = ScreenText<38>;

inline constexpr int kAnswerBufferLength = 34;
// The codes the line takes as characters are those above kIgnoredKey; the codes below erase, and
// kIgnoredKey itself does nothing.
inline constexpr std::uint8_t kIgnoredKey = 30;
inline constexpr std::uint8_t kEnterKey = 13;  // ends the line
inline constexpr int kAnswerLineEnd = 30;      // the cursor position that ends the line (29 typed)

// Where the character at buffer position k of a line read at x is echoed.
constexpr int EchoX(int x, int k) { return x + kCharWidth * (k + 1); }

// Draws the prompt "> " at (x - 2, y), echoes each typed character at (EchoX(x, k), y) for
// buffer position k, erases backwards, and returns on Enter or after the 29th character: the
// typed characters followed by blanks, 34 characters in all.
AnswerText ReadAnswerLine(int x, int y);

}  // namespace tutor
