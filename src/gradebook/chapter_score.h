// The chapter grade: 100 points shared among the questions, less 5 per hint, never below 0;
// shown at the foot of the last question screen.
#pragma once

#include <cstdint>

namespace tutor {

// Shows the chapter's outcome, pauses, and returns its grade.
std::int16_t ChapterScore(std::int16_t correct, std::int16_t questions, std::int16_t hints);

// Its two halves: the grade alone, and the outcome shown with the grade given, then the pause.
std::int16_t ChapterGrade(std::int16_t correct, std::int16_t questions, std::int16_t hints);
void ShowChapterScore(std::int16_t correct, std::int16_t questions, std::int16_t grade);

}  // namespace tutor
