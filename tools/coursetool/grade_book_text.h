// The grade book of a course folder for a person to read: each subject and chapter the menus list,
// by its name, with its grade, as text or as CSV for a spreadsheet.
#pragma once

#include <string>
#include <vector>

namespace coursetool {

struct GradeBookRow {
    int subject = 0;
    int chapter = 0;   // 0: the subject's own grade
    std::string name;  // UTF-8, logical order, without the menu's number
    int grade = -1;    // a grade 0-100, or -1 for none
};

// The rows of the grade book in DIR: per subject of the subject menu, its row, then one per
// chapter of its chapter menu, as the reports list them (every item but the last, the leave item).
// The grades file is read as the tutor reads it (missing, short: the words it lacks are no grade)
// and is not touched; a value outside 0-100 is no grade. False with the problem when the menu
// table cannot be read.
bool ReadGradeBook(const std::string& dir, std::vector<GradeBookRow>& rows, std::string& problem);

// One line a row: the grade ("-" for none), the place ("2" a subject, "2.3" a chapter), the name;
// a blank line between subjects.
std::string GradeBookText(const std::vector<GradeBookRow>& rows);

// UTF-8 with a byte order mark, lines ending in CR LF, the header subject,chapter,name,grade, the
// grade empty for none, fields quoted where they hold a comma, a quote or a line end.
std::string GradeBookCsv(const std::vector<GradeBookRow>& rows);

}  // namespace coursetool
