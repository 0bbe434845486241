// One chapter: five questions, each on a fresh question screen, then the chapter grade.
#pragma once

#include <cstdint>

namespace tutor {

// Runs chapter `chapter` of subject `subject` and returns its grade, 0 when the pupil left it.
std::int16_t RunChapter(std::int16_t subject, std::int16_t chapter);

// A chapter is running: what a start again would lose (the web page asks first then).
bool ChapterInProgress();

// The question screen's background with its border; leaves the drawing colour at 2.
void DrawQuestionFrame();

// The five text lines of question q at the question's place, 10 pixels apart from y = 20, or 8
// apart from y = 18 in the compact layout.
void ShowQuestionText(std::int16_t q, bool compact);

}  // namespace tutor
