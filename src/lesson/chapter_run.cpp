#include "lesson/chapter_run.h"

#include "course/question_bank.h"
#include "dialogue/ask_question.h"
#include "gradebook/chapter_score.h"
#include "lesson/closing_save.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "screen/screen_places.h"
#include "system/console.h"

namespace tutor {
namespace {

bool g_in_chapter = false;

// The chapter runs while it stands, whichever way it ends.
struct InChapter {
    InChapter() { g_in_chapter = true; }
    ~InChapter() { g_in_chapter = false; }
    InChapter(const InChapter&) = delete;
    InChapter& operator=(const InChapter&) = delete;
};

}  // namespace

bool ChapterInProgress() { return g_in_chapter; }

std::int16_t RunChapter(std::int16_t subject, std::int16_t chapter) {
    const InChapter running;
    LoadChapter(subject, chapter);
    std::int16_t CorrectCount = 0;
    std::int16_t HintCount = 0;
    std::int16_t QuestionNo = 1;
    bool going_on = true;
    // Chapters 3 and 4 of subject 3 have their lines closer together.
    const bool CompactLayout = subject == 3 && chapter >= 3;

    while (going_on && QuestionNo <= kQuestionsPerChapter) {
        DrawQuestionFrame();
        ShowQuestionText(QuestionNo, CompactLayout);
        DrawInColour(14, [&] {
            going_on = AskQuestion(CorrectCount, CopyText<38>(CurrentChapter.AnswerLine(QuestionNo)), QuestionNo,
                                   HintCount, CompactLayout);
        });
        PauseMs(1000);
        ++QuestionNo;
    }
    if (!going_on) return 0;
    // The grade counts from the moment it is formed: a stop while it is shown keeps it.
    const std::int16_t grade = ChapterGrade(CorrectCount, kQuestionsPerChapter, HintCount);
    ChapterGradeFormed(grade);
    ShowChapterScore(CorrectCount, kQuestionsPerChapter, grade);
    return grade;
}

void DrawQuestionFrame() {
    ShowPicture(kPlainPicture, 0, 50, 0);
    // bar paints with the fill colour, so this colour is for what is drawn afterwards, such as the
    // question lines.
    setcolor(2);
    bar(1, 1, 310, 10);
    bar(1, 1, 10, 190);
    bar(300, 1, 310, 190);
    bar(1, 180, 310, 190);
}

void ShowQuestionText(std::int16_t q, bool compact) {
    for (int j = 1; j <= 5; ++j) outtextxy(kQuestionX, QuestionLineY(j, compact), CurrentChapter.QuestionLine(q, j));
}

}  // namespace tutor
