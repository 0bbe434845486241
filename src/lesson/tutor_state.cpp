/*
 * Returns shared state to its starting values, through each owner's reset or, for the grade
 * tables, by assignment.
 */
#include "lesson/tutor_state.h"

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "dialogue/answer_feedback.h"
#include "gradebook/grade_tables.h"
#include "lesson/closing_save.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "system/record_file.h"

namespace tutor {

void ResetTutorState() {
    ResetGraphics();
    ResetFileService();
    ResetPictures();
    ResetCurrentMenu();
    ResetCurrentChapter();
    ResetRandomState();
    // Cells become 0, not NoGrade; MainProgram fills both tables afresh.
    PreviousGrades = GradeTable{};
    CurrentGrades = GradeTable{};
    ResetClosingSave();
}

}  // namespace tutor
