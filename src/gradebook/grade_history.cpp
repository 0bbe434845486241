/*
 * Writes a save of the grades as one comma-separated line and reads such lines back.
 * AppendGradeHistory takes the time from the platform, has GradeHistoryLine format it with the
 * table, and hands line and header to AppendLine. ParseGradeHistoryLine goes the other way. The
 * header, the writer and the parser walk the table in the same order, subject by subject with the
 * subject grade first, so a change of order in one must be made in all three.
 */
#include "gradebook/grade_history.h"

#include <cstdio>
#include <ctime>

#include "system/line_file.h"
#include "system/platform.h"

namespace tutor {
namespace {

// The header, made once from the table's shape.
struct Header {
    // For each subject, ",subject 1" takes 10 characters and each ",chapter 1.1" takes 12; the
    // last 8 have room for "saved" and the closing zero.
    char text[kHistorySubjects * (10 + 4 * 12) + 8] = {};
    Header() {
        int at = std::snprintf(text, sizeof text, "saved");
        for (int s = 1; s <= kHistorySubjects; ++s) {
            at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), ",subject %d", s);
            for (int c = 1; c <= kChapterGrades; ++c)
                at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), ",chapter %d.%d", s, c);
        }
    }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "YYYY-MM-DD HH:MM:SS", each digit a digit.
bool IsTime(std::string_view text) {
    constexpr std::string_view kForm = "0000-00-00 00:00:00";
    if (text.size() != kForm.size()) return false;
    for (std::size_t i = 0; i < kForm.size(); ++i)
        if (kForm[i] == '0' ? !IsDigit(text[i]) : text[i] != kForm[i]) return false;
    return true;
}

// A cell: empty for no grade, else a grade 0-100 in its shortest decimal form.
bool ParseCell(std::string_view text, std::int16_t& grade) {
    if (text.empty()) {
        grade = NoGrade;
        return true;
    }
    // Three digits at most keep the value below 1000, so it fits 16 bits. "0" passes, "07" does
    // not.
    if (text.size() > 3 || (text.size() > 1 && text[0] == '0')) return false;
    int value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    grade = static_cast<std::int16_t>(value);
    return IsGrade(value);
}

}  // namespace

std::string_view GradeHistoryHeader() {
    static const Header header;
    return header.text;
}

HistoryLine GradeHistoryLine(long long seconds, const GradeTable& grades) {
    HistoryLine line;
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted is written as 1900-01-00 00:00:00, which still has the form
    // IsTime asks for.
    if (::localtime_r(&when, &local) == nullptr) local = std::tm{};
    std::size_t at = std::strftime(line.text, sizeof line.text, "%Y-%m-%d %H:%M:%S", &local);
    for (int s = 1; s <= kHistorySubjects; ++s)
        for (int c = 0; c < kGradeColumns; ++c) {
            const int grade = grades.at(s, c);
            // A cell takes at most four characters, ",100", the room HistoryLine gives it; without
            // a grade the comma stands alone.
            const int n = IsGrade(grade) ? std::snprintf(line.text + at, sizeof line.text - at, ",%d", grade)
                                         : std::snprintf(line.text + at, sizeof line.text - at, ",");
            at += static_cast<std::size_t>(n);
        }
    return line;
}

bool ParseGradeHistoryLine(std::string_view line, HistoryEntry& entry) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a spreadsheet's save
    HistoryEntry parsed;
    // Row 6 has no cells in a line, so it keeps this value.
    for (auto& cell : parsed.grades.cells) cell = NoGrade;
    std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || !IsTime(line.substr(0, comma))) return false;
    // copy adds no closing zero; the array was zeroed and has one character to spare for it.
    line.substr(0, comma).copy(parsed.saved, kHistoryTimeLength);
    for (int s = 1; s <= kHistorySubjects; ++s)
        for (int c = 0; c < kGradeColumns; ++c) {
            // comma is the separator before the next cell; none left here means the line has too
            // few cells.
            if (comma == std::string_view::npos) return false;
            line.remove_prefix(comma + 1);
            comma = line.find(',');
            if (!ParseCell(line.substr(0, comma), parsed.grades.at(s, c))) return false;
        }
    if (comma != std::string_view::npos) return false;  // more cells than the table has
    // Set only once the whole line has passed, so a refused line leaves the caller's entry
    // untouched.
    entry = parsed;
    return true;
}

void AppendGradeHistory(const GradeTable& grades) {
    Platform& platform = CurrentPlatform();
    const HistoryLine line = GradeHistoryLine(platform.SecondsNow(), grades);
    if (const char* problem = AppendLine(kGradeHistoryFile, GradeHistoryHeader(), line.text)) {
        char said[400];
        // The message says the grades were saved, so the grades file must be written before this
        // function is called.
        std::snprintf(said, sizeof said, "tutor: the grades were saved, but not added to the grade history: %s",
                      problem);
        platform.Diagnostic(said);
    }
}

}  // namespace tutor
