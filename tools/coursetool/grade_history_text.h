// The record of progress in a course folder (grades-history.csv, gradebook/grade_history.h) for a
// person to read: each save with its subjects' grades, as text, as CSV, or drawn as a chart of
// each subject's grade over time.
#pragma once

#include <string>
#include <vector>

#include "gradebook/grade_history.h"

namespace coursetool {

struct GradeHistory {
    std::vector<tutor::HistoryEntry> saves;  // in the file's order
    int skipped = 0;                         // lines that are no save, the columns' names not counted
};

// The history in DIR; a missing file is an empty history. False with the problem when it is
// there but cannot be read.
bool ReadGradeHistory(const std::string& dir, GradeHistory& history, std::string& problem);

// One line a save: its date and time, then the grade of each subject ("-" for none), under a line
// naming the subjects by number.
std::string GradeHistoryText(const GradeHistory& history);

// The saves as the file holds them, the columns' names first: only the lines that are saves.
std::string GradeHistoryCsv(const GradeHistory& history);

// Draws each subject's grade over time into FILE.png or FILE.svg: a line through the saves that
// give the subject a grade, placed by their time. Returns "" or the problem.
std::string DrawGradeHistory(const GradeHistory& history, const std::string& path);

}  // namespace coursetool
