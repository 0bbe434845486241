#include "gradebook/chapter_score.h"

#include "gradebook/number_text.h"
#include "screen/code_page_862.h"
#include "system/console.h"
#include "screen/graphics.h"

namespace tutor {
namespace {

constexpr auto kQuestionsWord = Cp862<16>(".תולאש ");
constexpr auto kOutOf = Cp862<16>(" ךותמ ");
constexpr auto kYouAnswered = Cp862<16>(" לע תינע");
constexpr auto kGradeIs = Cp862<32>(" :  אוה הז אשונל ןויצה");
constexpr auto kNoReturn = Cp862<16>("NO <ret> !");

}  // namespace

std::int16_t ChapterScore(std::int16_t correct, std::int16_t questions, std::int16_t hints) {
    std::int16_t grade = static_cast<std::int16_t>(static_cast<std::int16_t>(correct * 100) / questions -
                                                   static_cast<std::int16_t>(hints * 5));
    if (grade < 0) grade = 0;

    ScreenText<47> blanks;
    for (int i = 0; i < 47; ++i) blanks.append(' ');
    outtextxy(6, 170, blanks);

    ScreenText<80> counts = CopyText<80>(kQuestionsWord);
    counts.append(NumberText(questions));
    counts.append(kOutOf);
    counts.append(NumberText(correct));
    counts.append(kYouAnswered);
    outtextxy(110, 170, counts);

    outtextxy(10, 185, kNoReturn);

    ScreenText<40> total = CopyText<40>(NumberText(grade));
    total.append(kGradeIs);
    outtextxy(110, 180, total);

    PauseMs(1500);
    return grade;
}

}  // namespace tutor
