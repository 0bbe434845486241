// The two grade reports: the previous run's grades beside the present run's, for the chapters
// of one subject or for the subjects.
#pragma once

#include <cstdint>

namespace tutor {

// Forms the subject grade of s from its chapters of the present run, into CurrentGrades row s,
// column 0: what leaving the subject does before its report is shown and the grade book saved.
void FormSubjectGrade(std::int16_t s);

// Lists the chapters of subject s (the chapter menu in CurrentMenu) with their grades and the
// subject grade as CurrentGrades holds it.
void DrawSubjectReport(std::int16_t s);

// Asks for RETURN at the foot of a report and waits for a key.
void WaitForReturn();

// Forms the subject grade of s from its chapters, shows the subject report, saves the grade book
// and waits for a key.
void ShowSubjectReport(std::int16_t s);

// Lists the subjects (the subject menu in CurrentMenu) and the overall grade; waits for a key.
void ShowOverallReport();

}  // namespace tutor
