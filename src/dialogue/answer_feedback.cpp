/*
 * Draws the response to a judged reply, picking one of four praise or four rebuke lines with a
 * single shared generator, so each judged answer moves the sequence one step. After a wrong
 * answer, the correct answer, hint and solution are read from CurrentChapter, which must still
 * hold the chapter being asked. Only that path waits for a key.
 */
#include "dialogue/answer_feedback.h"

#include "course/question_bank.h"
#include "screen/code_page_862.h"
#include "screen/graphics.h"
#include "screen/screen_places.h"
#include "system/console.h"

namespace tutor {
namespace {

constexpr ScreenText<15> kPraiseTexts[4] = {
    Cp862<15>("** דואמ הפי **"),
    Cp862<15>("** דובכה לכ **"),
    Cp862<15>("**  יטסטנפ  **"),
    Cp862<15>("** דואמ בוט **"),
};

constexpr ScreenText<25> kRebukeTexts[4] = {
    Cp862<25>("   **  ןוכנ אל  **"),
    Cp862<25>("   **   .תיעט   **"),
    Cp862<25>("   **    ספוא   **"),
    Cp862<25>("   **  תיעט,לבח **"),
};

constexpr auto kCorrectAnswerIs = Cp862<38>(": איה הנוכנה הבושתה");
constexpr auto kHintLabel = Cp862<8>(" : זמר");
constexpr auto kPressReturn = Cp862<38>("< RETURN שקה >");
static_assert(kHintLabel.size() == kHintLabelLength);

}  // namespace

std::uint32_t RandomState = 0;

// The state is stepped before n is tested, so a call with 0 still moves the sequence. From state 0
// the first two steps give 1 and 134775814, whose high halves are 0 and 2056, so RandomBelow(4)
// returns 0 both times.
std::uint16_t RandomBelow(std::uint16_t n) {
    RandomState = RandomState * 134775813u + 1u;
    if (n == 0) return 0;
    return static_cast<std::uint16_t>((RandomState >> 16) % n);
}

void PraiseCorrectAnswer(std::int16_t& CorrectCount) {
    ++CorrectCount;
    const std::uint16_t r = RandomBelow(4);
    outtextxy(150, 90, kPraiseTexts[r]);
}

ScreenText<38> HintLineWithLabel(std::int16_t QuestionNo) {
    ScreenText<38> text = CopyText<38>(CurrentChapter.HintLine(QuestionNo));
    text.append(kHintLabel);
    return text;
}

void ShowCorrection(std::int16_t QuestionNo, bool CompactLayout) {
    const std::uint16_t r = RandomBelow(4);
    MoveTextCursor(20, 17);
    outtextxy(150, 90, kRebukeTexts[r]);
    // The answer line is cut in place to what the screen has room for.
    ChapterLine& answer = CurrentChapter.AnswerLine(QuestionNo);
    // CurrentChapter itself is changed, so the line stays cut until the record is next
    // overwritten.
    answer.truncate(kShownAnswerLength);
    outtextxy(kShownAnswerX, kShownAnswerY, answer);
    outtextxy(160, kShownAnswerY, kCorrectAnswerIs);
    // Wiping works by redrawing the very same text, hence the shared HintLineWithLabel; it is done
    // whether or not the hint was shown.
    DrawInColour(0, [&] { outtextxy(kHintX, kHintY, HintLineWithLabel(QuestionNo)); });
    ShowSolutionText(QuestionNo, CompactLayout);
    outtextxy(20, 90, kPressReturn);
    WaitForKey();
}

void ShowSolutionText(std::int16_t QuestionNo, bool CompactLayout) {
    for (int i = 1; i <= 4; ++i)
        outtextxy(kQuestionX, SolutionLineY(i, CompactLayout), CurrentChapter.SolutionLine(QuestionNo, i));
}

void ResetRandomState() { RandomState = 0; }

}  // namespace tutor
