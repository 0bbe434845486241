// The record of progress beside the grades file. The grades file holds the latest save only — a
// run that enters subject 2 writes "no grade" over the grades of subject 1 — so each save of the
// grade book also adds the grades it saved, with the date and time, as one line at the end of the
// history file. The file is only ever added to, never written over.
//
// grades-history.csv, plain text a spreadsheet reads (comma-separated, lines ending in LF, ASCII):
//   saved,subject 1,chapter 1.1,chapter 1.2,chapter 1.3,chapter 1.4,subject 2,...,chapter 5.4
//   2027-01-02 16:05:09,88,100,75,,,,,,,,...
// The first line names the columns. Each line after it is one save: the local date and time of the
// save (YYYY-MM-DD HH:MM:SS), then for subjects 1 to 5 the subject grade and the grades of chapters
// 1 to 4, as the grades file holds them at that moment; a cell without a grade is empty. (The
// grades file's sixth row never holds a grade and is left out.) A reader skips every line that is
// not of this form — the header, a line cut short, a line of anything else — and never stops on it.
#pragma once

#include <string_view>

#include "gradebook/grade_tables.h"

namespace tutor {

inline constexpr const char* kGradeHistoryFile = "grades-history.csv";
inline constexpr int kHistorySubjects = 5;
// The date and time as the lines write it, "YYYY-MM-DD HH:MM:SS".
inline constexpr int kHistoryTimeLength = 19;

// The first line of the file: the columns' names.
std::string_view GradeHistoryHeader();

// The line of one save (without its line end) made at `seconds` (since 1970, UTC), in local time.
struct HistoryLine {
    char text[kHistoryTimeLength + kHistorySubjects * kGradeColumns * 4 + 1];
};
HistoryLine GradeHistoryLine(long long seconds, const GradeTable& grades);

// One save as a line gives it back: false for a line that is not one (it is then skipped).
struct HistoryEntry {
    char saved[kHistoryTimeLength + 1] = {};
    GradeTable grades = {};  // no grade wherever the line has none; row 6 none
};
bool ParseGradeHistoryLine(std::string_view line, HistoryEntry& entry);

// Adds the table's line, dated now, to the history in the current directory. A history that
// cannot be added to stops nothing: the person at the machine is told, and the program goes on.
void AppendGradeHistory(const GradeTable& grades);

}  // namespace tutor
