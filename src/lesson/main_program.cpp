/*
 * Runs the tutor from title to end picture through two nested menu loops that share CurrentMenu.
 * Chapter grades land in CurrentGrades, which is saved as each subject is left. The closing-save
 * calls track the pupil's place for a stop from outside.
 */
#include "lesson/main_program.h"

#include <cstdint>

#include "course/menu_table.h"
#include "gradebook/grade_reports.h"
#include "gradebook/grade_tables.h"
#include "lesson/chapter_run.h"
#include "lesson/closing_save.h"
#include "lesson/introduction.h"
#include "lesson/menu_screen.h"
#include "screen/graphics_start.h"
#include "screen/picture.h"
#include "system/console.h"
#include "system/platform.h"

namespace tutor {
namespace {

constexpr std::int16_t kSubjects = 5;

// The chapter menu of subject s, until the pupil leaves it; then the subject grade, its report,
// and the grade book written to its file.
void RunSubject(std::int16_t s) {
    LoadMenu(s);
    SubjectEntered(s);
    const std::int16_t n = CurrentMenu.ItemCount();
    std::int16_t c;
    do {
        c = ChooseFromMenu();
        // With n = 5, keys 1-4 run chapters, 0 shows the menu again, and 5-9 or a non-digit (-1)
        // leaves.
        if (c >= 1 && c <= n - 1) {
            ChapterRunning(c);
            CurrentGrades.at(s, c) = RunChapter(s, c);
            ChapterRunning(0);
        }
    } while (c >= 0 && c <= n - 1);
    FormSubjectGrade(s);
    // Comes after FormSubjectGrade because it copies CurrentGrades as the state already saved.
    SubjectLeft();
    DrawSubjectReport(s);
    SaveGrades();
    WaitForReturn();
}

}  // namespace

int MainProgram() {
    SetClosingSave(&SaveOnClosing);
    StartGraphics();
    ShowPicture(kTitlePicture, 0, -60, 0);
    WaitForKey();
    ClearCurrentGrades();
    LoadGrades();
    ShowIntroduction();

    std::int16_t s;
    do {
        // Loaded again every round, since RunSubject leaves its own menu in CurrentMenu.
        LoadMenu(6);
        s = ChooseFromMenu();
        if (s >= 1 && s <= kSubjects) RunSubject(s);
    } while (s >= 0 && s <= kSubjects);

    ShowOverallReport();
    ShowPicture(kEndPicture, 0, -40, 0);
    StopGraphics();
    return 0;
}

}  // namespace tutor
