/*
 * Joins the names in the menu table with the numbers in the grades file into one flat list of
 * rows, then renders that list as text or CSV. ReadGradeBook loads both files, walks the subject
 * menu and, under each subject, its chapter menu. The renderers touch no file; GradeBookText
 * relies on a row with chapter 0 opening each subject.
 */
#include "grade_book_text.h"

#include <cstdint>
#include <cstdio>

#include "course/menu_table.h"
#include "gradebook/grade_tables.h"
#include "menu_table_file.h"
#include "screen_text_layout.h"
#include "system/name_in_any_case.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

// The grades file, missing or of any length, as the tutor reads it.
tutor::GradeTable ReadGrades(const std::string& dir) {
    std::string bytes, two;
    const std::string path = tutor::PathInAnyCase(dir, tutor::kGradesFile, two);
    // When `two` is set or the read fails, the table is filled from zero bytes and no problem is
    // reported.
    if (!two.empty() || !tutor::ReadDiskFile(path, bytes).empty()) bytes.clear();
    tutor::GradeTable table;
    tutor::GradesFromFileStart(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<long>(bytes.size()),
                               table);
    return table;
}

// The menu's rows as the reports list them: every item but the leave item.
int ReportRows(const tutor::MenuRecord& menu) { return menu.ItemCount() > 1 ? menu.ItemCount() - 1 : 0; }

// Item i in logical order, without blanks around it nor the number the menu gives it ("3. ").
std::string ItemName(const tutor::MenuRecord& menu, int i) {
    std::string name = Untangle(menu.Item(i).view(), kMenuItemWidth).utf8;
    const std::size_t first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string number = std::to_string(i);
    // For item 3, "3. Fractions" becomes "Fractions". The number goes only when a blank and more
    // text follow it, so "3.5 litres", "30 days" and a bare "3" stay whole.
    if (name.compare(0, number.size(), number) == 0) {
        std::size_t end = number.size();
        if (end < name.size() && (name[end] == '.' || name[end] == ')')) ++end;
        const std::size_t after = name.find_first_not_of(' ', end);
        if (after != end && after != std::string::npos) name.erase(0, after);
    }
    return name;
}

int GradeOrNone(int value) { return tutor::IsGrade(value) ? value : tutor::NoGrade; }

std::string CsvField(const std::string& text) {
    // A field holding a comma, quote or line end is wrapped in quotes and its own quotes doubled:
    // say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

bool ReadGradeBook(const std::string& dir, std::vector<GradeBookRow>& rows, std::string& problem) {
    MenuTable menus;
    problem = ReadMenuTable(dir, menus);
    if (!problem.empty()) return false;
    const tutor::GradeTable grades = ReadGrades(dir);
    // Record numbers count from 1 and the table from 0: subject s has its chapter menu at s - 1.
    const tutor::MenuRecord& subjects = menus[tutor::kSubjectMenuRecord - 1];
    rows.clear();
    for (int s = 1; s <= ReportRows(subjects); ++s) {
        // A skipped subject still uses up its number, so those after it keep matching their own
        // grades and chapter menus.
        if (s <= tutor::kCourseSubjects && IsAbsentSubject(menus, s)) continue;
        rows.push_back({s, 0, ItemName(subjects, s), GradeOrNone(grades.at(s, 0))});
        const tutor::MenuRecord& chapters = menus[s - 1];
        for (int c = 1; c <= ReportRows(chapters); ++c)
            rows.push_back({s, c, ItemName(chapters, c), GradeOrNone(grades.at(s, c))});
    }
    return true;
}

std::string GradeBookText(const std::vector<GradeBookRow>& rows) {
    std::string out;
    for (const GradeBookRow& row : rows) {
        if (row.chapter == 0 && !out.empty()) out += "\n";
        char line[32];
        const std::string grade = row.grade == tutor::NoGrade ? "-" : std::to_string(row.grade);
        std::string place = std::to_string(row.subject);
        if (row.chapter != 0) place += '.' + std::to_string(row.chapter);
        // The buffer holds just the two short columns, as in "100  2.3  "; the name is appended
        // outside it, so a long name is not cut.
        std::snprintf(line, sizeof line, "%3s  %-5s", grade.c_str(), place.c_str());
        out += line + row.name + "\n";
    }
    return out;
}

std::string GradeBookCsv(const std::vector<GradeBookRow>& rows) {
    // The byte order mark lets a spreadsheet recognise UTF-8 instead of assuming a local code
    // page.
    std::string out = "\xEF\xBB\xBF"
                      "subject,chapter,name,grade\r\n";
    for (const GradeBookRow& row : rows) {
        out += std::to_string(row.subject) + "," + std::to_string(row.chapter) + "," + CsvField(row.name) + ",";
        if (row.grade != tutor::NoGrade) out += std::to_string(row.grade);
        out += "\r\n";
    }
    return out;
}

}  // namespace coursetool
