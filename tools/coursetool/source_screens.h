// The screens of a course source and the lines of the source that each one shows, named as
// `coursetool preview` takes them ("title", "menu 2", "question 1.2.3", "correction 1.2.3" …):
// what the studio draws while a teacher edits a line.
#pragma once

#include <string>
#include <vector>

#include "course_source.h"

namespace coursetool {

struct SourceScreen {
    std::string words;  // as the preview takes them, the words apart by blanks
    int line = 0;       // the line of the source it shows first; 0 when none does
};

// Every screen the course has, in the order a pupil meets them: the title, the introduction, the
// subject menu, each subject's chapter menu, each question's screen, correction and hint, each
// subject's report, and the report of the whole course.
std::vector<SourceScreen> CourseScreens(const Course& course);

// The screen that shows the line of the source: a subject's name stands in the subject menu, its
// title and leave item in its chapter menu with the chapters' names; a question's text and answer
// in its question, its solution in its correction, its hint in its hint. A line between two
// values belongs to the one above it. Empty when no screen shows the line.
std::string ScreenAtLine(const Course& course, int line);

}  // namespace coursetool
