/*
 * Turns a chapter's counts of correct answers, questions and hints into a grade and shows the
 * outcome. ChapterScore runs the two halves in turn: ChapterGrade only computes, and
 * ShowChapterScore draws whatever grade it is given, so either can be used alone. The lines shown
 * are fixed texts whose # marks WithNumbers fills in.
 */
#include "gradebook/chapter_score.h"

#include <initializer_list>

#include "gradebook/number_text.h"
#include "screen/code_page_862.h"
#include "screen/graphics.h"
#include "system/console.h"

namespace tutor {
namespace {

// The score lines as the screen shows them, each # standing for a number.
constexpr auto kCountsLine = Cp862<40>(".תולאש # ךותמ # לע תינע");
constexpr auto kGradeLine = Cp862<40>("# :  אוה הז אשונל ןויצה");
constexpr auto kNoReturn = Cp862<16>("NO <ret> !");

// The line with its #s replaced, in order, by the numbers' decimal text.
ScreenText<80> WithNumbers(const ScreenText<40>& line, std::initializer_list<int> numbers) {
    ScreenText<80> text;
    const int* next = numbers.begin();
    for (int i = 1; i <= line.size(); ++i) {
        if (line.at(i) == '#' && next != numbers.end())
            text.append(NumberText(*next++));
        else
            text.append(line.at(i));
    }
    return text;
}

}  // namespace

std::int16_t ChapterGrade(std::int16_t correct, std::int16_t questions, std::int16_t hints) {
    // questions must not be 0. The division drops the fraction: 2 of 3 correct with 1 hint gives
    // 200 / 3 = 66, less 5, so 61.
    const auto grade = static_cast<std::int16_t>(static_cast<std::int16_t>(correct * 100) / questions -
                                                 static_cast<std::int16_t>(hints * 5));
    return grade < 0 ? std::int16_t{0} : grade;
}

void ShowChapterScore(std::int16_t correct, std::int16_t questions, std::int16_t grade) {
    ScreenText<47> blanks;
    for (int i = 0; i < 47; ++i) blanks.append(' ');
    outtextxy(6, 170, blanks);
    // The Hebrew is stored as it stands on screen, left to right, so the first # is the number of
    // questions and the second the correct answers.
    outtextxy(110, 170, WithNumbers(kCountsLine, {questions, correct}));
    outtextxy(10, 185, kNoReturn);
    outtextxy(110, 180, WithNumbers(kGradeLine, {grade}));

    PauseMs(1500);
}

std::int16_t ChapterScore(std::int16_t correct, std::int16_t questions, std::int16_t hints) {
    const std::int16_t grade = ChapterGrade(correct, questions, hints);
    ShowChapterScore(correct, questions, grade);
    return grade;
}

}  // namespace tutor
