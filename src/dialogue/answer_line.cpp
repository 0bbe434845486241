#include "dialogue/answer_line.h"

#include <cstdint>

#include "screen/graphics.h"
#include "system/console.h"

namespace tutor {
namespace {

AnswerLineState g_line;

void DrawCharacter(int x, int y, std::uint8_t code) { DrawTypedText(x, y, &code, 1); }

// The line is read while it stands, whichever way its reading ends.
struct Reading {
    explicit Reading(bool commands) { g_line = {true, commands, 0}; }
    ~Reading() { g_line = {}; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

}  // namespace

AnswerLineState CurrentAnswerLine() { return g_line; }

AnswerText ReadAnswerLine(int x, int y, bool commands) {
    const Reading reading(commands);
    const std::uint8_t prompt[2] = {'>', ' '};
    outtextxy(x - 2, y, prompt, 2);

    AnswerText AnswerBuffer;
    for (int i = 0; i < kAnswerBufferLength; ++i) AnswerBuffer.append(' ');
    int CursorIndex = 1;

    std::uint8_t key = 0;
    do {
        g_line.typed = CursorIndex - 1;
        key = WaitForKey();
        if (key == kEnterKey) {
            // nothing is stored or drawn
        } else if (key > kIgnoredKey) {
            AnswerBuffer.set(CursorIndex, key);
            DrawCharacter(EchoX(x, CursorIndex), y, key);
            ++CursorIndex;
        } else if (key < kIgnoredKey && CursorIndex > 1) {
            // An erase key: the last character is drawn again in colour 0, which wipes it.
            --CursorIndex;
            DrawInColour(0, [&] { DrawCharacter(EchoX(x, CursorIndex), y, AnswerBuffer.at(CursorIndex)); });
            AnswerBuffer.set(CursorIndex, ' ');
        }
    } while (key != kEnterKey && CursorIndex != kAnswerLineEnd);
    return AnswerBuffer;
}

}  // namespace tutor
