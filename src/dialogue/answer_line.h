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
// typed characters followed by blanks, 34 characters in all. `commands`: the reply is one the
// question takes as a command when it begins with one (CurrentAnswerLine says so).
AnswerText ReadAnswerLine(int x, int y, bool commands = false);

// The answer line while it is read, for a keyboard that offers the question's commands as keys of
// their own (the web page's hint and leave keys, which erase what is typed, then give the command
// on the empty line): the characters typed so far, and whether a command is taken now.
struct AnswerLineState {
    bool reading = false;
    bool takes_commands = false;
    int typed = 0;
};
AnswerLineState CurrentAnswerLine();

}  // namespace tutor
