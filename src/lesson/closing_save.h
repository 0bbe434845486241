// The grade book kept when the program is ended from outside while the pupil is in a subject (the
// window closed, SIGTERM or SIGINT, the display lost, the page closed or hidden): the subject
// grade formed as the subject report forms it, and the grade book saved, as leaving the subject
// would, with nothing drawn. Elsewhere — the title, the introduction, the subject menu, a report
// or the end picture — there is nothing to keep that is not saved already.
#pragma once

#include <cstdint>

namespace tutor {

// Where the pupil is, as the main loop tells it: the chapter menu of subject s in use; chapter c
// running (0 when none); the running chapter's grade formed, shown before the main loop stores it.
void SubjectEntered(std::int16_t s);
void ChapterRunning(std::int16_t c);
void ChapterGradeFormed(std::int16_t grade);
// The subject is left: its grade is formed and the grade book is about to be saved.
void SubjectLeft();

// The save of a stop from outside. A chapter not finished keeps the grade this run gave it
// before (none, or its last run's); one whose grade is formed counts with it. Nothing is saved
// when the grade book holds just what this run saved last (a page hidden twice over).
void SaveOnClosing();

// No subject entered, nothing saved: as at the start of a run.
void ResetClosingSave();

}  // namespace tutor
