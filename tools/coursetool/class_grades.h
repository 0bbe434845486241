// The grades of a class in one table: one folder a pupil, named as the pupil, each holding the
// course's files and the pupil's grades file; a row a pupil, a column a subject and each of its
// chapters, as text, as a spreadsheet's text file and as an .xlsx workbook.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "grade_book_text.h"

namespace coursetool {

struct PupilGrades {
    std::string name;             // the folder's own name
    std::vector<int> grades;      // one a column, -1 for none
    bool has_grades_file = false;
    std::time_t written = 0;      // when the grades file was last written
};

struct ClassGrades {
    std::vector<GradeBookRow> columns;  // the subjects and chapters, the grade unused
    std::vector<PupilGrades> pupils;
};

// Reads the pupils' folders. All must hold the same course (the same menu table); a folder
// without a grades file is a pupil without grades. False with the problem, in a teacher's words.
bool ReadClassGrades(const std::vector<std::string>& dirs, ClassGrades& grades, std::string& problem);

// The table as text: a line a pupil under a line of the columns' places, then what each place is.
std::string ClassGradesText(const ClassGrades& grades);

// The table as a spreadsheet's text file that LibreOffice and Excel both open as it stands:
// UTF-16 (little-endian, with its byte order mark), fields between tabs, lines ending in CR LF.
// Hebrew headers.
std::string ClassGradesCsv(const ClassGrades& grades);

// The table as an .xlsx workbook: one sheet, right to left, Hebrew headers, the grades as
// numbers and the date each grades file was written as a date. "" or what went wrong.
std::string WriteClassGradesXlsx(const ClassGrades& grades, const std::string& path);

// The moment as the grades columns give it, local time: "2027-01-01 09:30".
std::string GradesDateText(std::time_t written);

}  // namespace coursetool
