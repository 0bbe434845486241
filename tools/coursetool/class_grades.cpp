/*
 * Gathers the grades of a class from one folder for each pupil and lays them out as a plain table,
 * as tab-separated UTF-16 text or as an Excel workbook. ReadClassGrades takes the columns from the
 * first folder and refuses a folder whose columns differ; the writers rely on this, since they
 * match a pupil's grades to the columns by position alone. A missing grade is kept as
 * tutor::NoGrade until it is written: the table shows a dash for it, the other two leave its place
 * empty.
 */
#include "class_grades.h"

#include <sys/stat.h>
#include <xlsxwriter.h>

#include <cstdio>

#include "gradebook/grade_tables.h"
#include "screen/code_page_862.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

// The headers, in Hebrew: the class's teacher reads them.
constexpr char kPupilHeader[] = "תלמיד";
constexpr char kWrittenHeader[] = "הציונים נכתבו";

// A folder's own name, as the pupil's: "classes/dana/" gives "dana".
std::string FolderName(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // These two hold no name of their own, so the full path is asked for and its last part taken.
    // If that fails, the dots themselves stay as the name. The buffer has to hold PATH_MAX bytes,
    // 4096 on Linux.
    if (dir == "." || dir == "..") {
        char here[4096];
        std::string path = dir;
        if (::realpath(dir.c_str(), here) != nullptr) path = here;
        dir = path;
    }
    const std::size_t slash = dir.find_last_of('/');
    // A lone "/" is returned as it is, since cutting after its slash would leave an empty name.
    return slash == std::string::npos || dir.size() == 1 ? dir : dir.substr(slash + 1);
}

// Gives "2.3" for chapter 3 of subject 2, and just "2" when the chapter is 0.
std::string Place(const GradeBookRow& column) {
    return std::to_string(column.subject) + (column.chapter == 0 ? "" : "." + std::to_string(column.chapter));
}

std::string Header(const GradeBookRow& column) { return Place(column) + " " + column.name; }

// Compares what the columns are, in their order, and leaves out the grades, which differ from
// pupil to pupil.
bool SameColumns(const std::vector<GradeBookRow>& a, const std::vector<GradeBookRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].subject != b[i].subject || a[i].chapter != b[i].chapter || a[i].name != b[i].name) return false;
    return true;
}

std::string GradeText(int grade) { return grade == tutor::NoGrade ? "" : std::to_string(grade); }

// Writes the low byte of each unit first, as the mark at the head of the text announces. The two
// must change together.
void AppendUtf16(std::string& out, const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(utf8, i);
        i += static_cast<std::size_t>(step.bytes);
        char32_t c = step.code_point;
        auto unit = [&out](char32_t u) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>((u >> 8) & 0xFF);
        };
        if (c < 0x10000) {
            unit(c);
        } else {
            // A character above U+FFFF takes two units. For U+1F600 the rest is 0xF600: its upper
            // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        }
    }
}

// A field of the text file: tabs and line ends, which would part it, become blanks.
std::string Field(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

// A text's width in characters (a Hebrew letter is two bytes of UTF-8).
std::size_t Letters(const std::string& utf8) {
    // Counts the bytes that begin a character, passing over those of the form 10xxxxxx, so three
    // Hebrew letters in six bytes give 3.
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Uses the computer's own time zone. A year of four digits gives 16 characters, the width
// ClassGradesText keeps for this column.
std::string GradesDateText(std::time_t written) {
    std::tm local{};
    localtime_r(&written, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// On false `problem` tells why, and `grades` may already hold the pupils read before the failure,
// so it must not be used as a whole class. An empty list of folders gives true and no pupils.
bool ReadClassGrades(const std::vector<std::string>& dirs, ClassGrades& grades, std::string& problem) {
    grades = {};
    std::string first;
    for (const std::string& dir : dirs) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            problem = dir + " is not a folder: name each pupil's folder, which holds the course's files and the "
                            "pupil's grades file";
            return false;
        }
        std::vector<GradeBookRow> rows;
        if (!ReadGradeBook(dir, rows, problem)) {
            problem += ": a pupil's folder holds the course's files beside the grades file (tutor --course puts "
                       "them there)";
            return false;
        }
        PupilGrades pupil;
        pupil.name = FolderName(dir);
        for (const GradeBookRow& row : rows) pupil.grades.push_back(row.grade);
        struct stat file {};
        // A missing grades file is no failure here: the pupil is still listed, with no date.
        pupil.has_grades_file = ::stat((dir + "/" + tutor::kGradesFile).c_str(), &file) == 0;
        if (pupil.has_grades_file) pupil.written = file.st_mtime;
        if (grades.pupils.empty()) {
            // These rows also carry the first pupil's grades. The writers use only their subject,
            // chapter and name, and take grades from each pupil.
            grades.columns = rows;
            first = dir;
        } else if (!SameColumns(rows, grades.columns)) {
            problem = dir + " holds another course than " + first +
                      " (its subjects and chapters differ): give the folders of one course";
            return false;
        }
        grades.pupils.push_back(std::move(pupil));
    }
    return true;
}

std::string ClassGradesText(const ClassGrades& grades) {
    // Starts at the length of "pupil" and grows to the longest name, so taking a name's letters
    // from it below cannot go under zero.
    std::size_t width = 5;
    for (const PupilGrades& p : grades.pupils) width = std::max(width, Letters(p.name));
    // Counts bytes, which suits the plain digits and English words given to it; names are padded
    // by Letters instead. A text longer than `to` gets no blanks, and the min keeps the unsigned
    // subtraction from wrapping round.
    auto padded = [](const std::string& text, std::size_t to) { return text + std::string(to - std::min(to, text.size()), ' '); };
    std::string out = padded("pupil", width) + "  " + padded("written", 16);
    for (const GradeBookRow& column : grades.columns) out += "  " + padded(Place(column), 3);
    out += "\n";
    for (const PupilGrades& p : grades.pupils) {
        out += p.name + std::string(width - Letters(p.name), ' ') + "  " +
               padded(p.has_grades_file ? GradesDateText(p.written) : "-", 16);
        for (std::size_t i = 0; i < grades.columns.size(); ++i) {
            const std::string grade = p.grades[i] == tutor::NoGrade ? "-" : std::to_string(p.grades[i]);
            // The same width as in the header: at least 3, enough for "100", or more when the
            // place is longer, as "1.10" with 4.
            out += "  " + padded(grade, std::max<std::size_t>(3, Place(grades.columns[i]).size()));
        }
        out.erase(out.find_last_not_of(' ') + 1);
        out += "\n";
    }
    out += "\n";
    // The table's header has room only for the places, so their names follow in a list below it.
    for (const GradeBookRow& column : grades.columns) out += padded(Place(column), 5) + column.name + "\n";
    return out;
}

std::string ClassGradesCsv(const ClassGrades& grades) {
    // The byte order mark of little-endian UTF-16, by which a spreadsheet program can tell the
    // encoding. Despite the function's name the fields are parted by tabs, and they are not
    // quoted, so each must pass through Field.
    std::string out = "\xFF\xFE";
    auto line = [&out](const std::vector<std::string>& fields) {
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) text += (i > 0 ? "\t" : "") + Field(fields[i]);
        AppendUtf16(out, text + "\r\n");
    };
    std::vector<std::string> header = {kPupilHeader, kWrittenHeader};
    for (const GradeBookRow& column : grades.columns) header.push_back(Header(column));
    line(header);
    for (const PupilGrades& p : grades.pupils) {
        std::vector<std::string> fields = {p.name, p.has_grades_file ? GradesDateText(p.written) : ""};
        // A missing grade still adds an empty field; leaving it out would move the later grades
        // under the wrong headers.
        for (int grade : p.grades) fields.push_back(GradeText(grade));
        line(fields);
    }
    return out;
}

// Returns an empty string on success, otherwise the problem.
std::string WriteClassGradesXlsx(const ClassGrades& grades, const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (book == nullptr) return "cannot write " + path;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "ציונים");
    worksheet_right_to_left(sheet);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    format_set_align(bold, LXW_ALIGN_CENTER);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd hh:mm");
    worksheet_write_string(sheet, 0, 0, kPupilHeader, bold);
    worksheet_write_string(sheet, 0, 1, kWrittenHeader, bold);
    // The first two columns hold the name and the date, so grade column i stands at i + 2, here
    // and in the rows below.
    for (std::size_t i = 0; i < grades.columns.size(); ++i)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i + 2), Header(grades.columns[i]).c_str(), bold);
    worksheet_set_column(sheet, 0, 0, 16, nullptr);
    worksheet_set_column(sheet, 1, 1, 17, nullptr);
    worksheet_set_column(sheet, 2, static_cast<lxw_col_t>(grades.columns.size() + 1), 12, nullptr);
    worksheet_freeze_panes(sheet, 1, 1);
    for (std::size_t r = 0; r < grades.pupils.size(); ++r) {
        const PupilGrades& p = grades.pupils[r];
        const auto row = static_cast<lxw_row_t>(r + 1);
        worksheet_write_string(sheet, row, 0, p.name.c_str(), nullptr);
        if (p.has_grades_file) {
            std::tm local{};
            localtime_r(&p.written, &local);
            // std::tm counts years from 1900 and months from 0, while the library wants the full
            // year and months from 1. A spreadsheet date has no time zone, so the local time is
            // stored, as in the text outputs.
            lxw_datetime when = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour,        local.tm_min,     static_cast<double>(local.tm_sec)};
            worksheet_write_datetime(sheet, row, 1, &when, date);
        }
        // The cell of a missing grade is left unwritten and not set to 0, which would pull down an
        // average taken in the sheet.
        for (std::size_t i = 0; i < p.grades.size(); ++i)
            if (p.grades[i] != tutor::NoGrade)
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(i + 2), p.grades[i], nullptr);
    }
    // The library writes the file only now, so a path that cannot be written shows up here. The
    // call also frees the workbook with its sheet and formats; none of them may be used
    // afterwards.
    const lxw_error error = workbook_close(book);
    return error == LXW_NO_ERROR ? "" : "cannot write " + path + ": " + lxw_strerror(error);
}

}  // namespace coursetool
