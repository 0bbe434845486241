#include "dialogue/ask_question.h"

#include "dialogue/answer_feedback.h"
#include "dialogue/answer_line.h"
#include "dialogue/normal_form.h"
#include "screen/graphics.h"
#include "screen/screen_places.h"

namespace tutor {
namespace {

constexpr int kAnswerX = 155;
constexpr int kAnswerY = 80;
constexpr int kFirstCellX = EchoX(kAnswerX, 1);

// The reply as the command test sees it: its first character position, which holds a blank
// when the normal form is empty, so that an empty reply is never a command.
struct Reply {
    WorkingText text;
    std::uint8_t first = ' ';

    void Read(bool commands) {
        first = ' ';
        text = CopyText<255>(NormalForm(ReadAnswerLine(kAnswerX, kAnswerY, commands)));
        if (!text.empty()) first = text.chars[0];
    }
};

void EraseRequestLetter() {
    const std::uint8_t lower = kHintCommand + ('a' - 'A');
    const std::uint8_t upper = kHintCommand;
    DrawInColour(0, [&] {
        outtextxy(kFirstCellX, kAnswerY, &lower, 1);
        outtextxy(kFirstCellX, kAnswerY, &upper, 1);
    });
}

}  // namespace

bool AskQuestion(std::int16_t& CorrectCount, ScreenText<38> ExpectedAnswer, std::int16_t QuestionNo,
                 std::int16_t& HintCount, bool CompactLayout) {
    const AnswerText expected = ExpectedAnswer;
    Reply reply;
    reply.Read(true);

    if (reply.first == kLeaveCommand) return false;
    if (reply.first == kHintCommand) {
        outtextxy(kHintX, kHintY, HintLineWithLabel(QuestionNo));
        ++HintCount;
        EraseRequestLetter();
        // The second reply is judged as it stands; it is not taken as a command.
        reply.Read(false);
    }

    if (SameText(reply.text, NormalForm(expected)))
        PraiseCorrectAnswer(CorrectCount);
    else
        ShowCorrection(QuestionNo, CompactLayout);
    return true;
}

}  // namespace tutor
