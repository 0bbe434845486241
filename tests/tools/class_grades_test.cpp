// The grades of a class in one table: one folder a pupil, as text, as a spreadsheet's text file
// and as a workbook.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "class_grades.h"
#include "fixture_course.h"
#include "gradebook/grade_tables.h"
#include "screen/code_page_862.h"

namespace coursetool {
namespace {

using tutor::testing::FixtureCourse;
using tutor::testing::TempDir;

// Builds a small class of pupils' folders on disk, reads it back as one grade table and checks
// that table as plain text, UTF-16 text and a workbook, first through the library calls and then
// through the command. Each test makes its own Class, so files it adds or changes stay out of the
// others. ReadClassGrades has to succeed before a table is rendered, since the writers work on the
// ClassGrades it fills. The refusal test instead checks the wording left in the problem string.
constexpr std::time_t kWritten = 1798794000;  // 2027-01-01 09:00 UTC

// Pupils' folders of the fixture course: "dana" with grades written at kWritten, "רותם" with
// others, and "yossi" without a grades file.
struct Class {
    TempDir dir;
    std::vector<std::string> folders;
    // The time zone is process-wide state. It is set to UTC before grades are read, so that
    // kWritten shows as 09:00 whatever zone the machine uses; tzset makes the C library take up
    // the new value.
    Class() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The order matters: the tests address dana, רותם and yossi as 0, 1 and 2 in both folders
        // and grades.pupils.
        for (const char* name : {"dana", "רותם", "yossi"}) {
            const std::string folder = dir.file(name);
            ::mkdir(folder.c_str(), 0755);
            FixtureCourse().WriteTo(folder);
            folders.push_back(folder);
        }
        // Each triple is subject, chapter, grade, with chapter 0 standing for the subject's own
        // grade.
        Grades(folders[0], {{1, 0, 90}, {1, 1, 100}, {3, 2, 45}});
        // A real grade of 0, with the subject's own cell left unset, shows that zero and "no
        // grade" stay apart.
        Grades(folders[1], {{1, 1, 0}});
    }
    static void Grades(const std::string& folder, const std::vector<std::array<int, 3>>& cells) {
        tutor::GradeTable table;
        // Cells not listed must read as missing, so the whole table is filled with NoGrade before
        // the given grades go in.
        for (auto& cell : table.cells) cell = tutor::NoGrade;
        for (const auto& [s, c, grade] : cells) table.at(s, c) = static_cast<std::int16_t>(grade);
        std::uint8_t bytes[tutor::kGradesFileBytes];
        tutor::GradesToBytes(table, bytes);
        tutor::testing::WriteBytes(folder + "/grades", std::vector<std::uint8_t>(bytes, bytes + sizeof bytes));
        // The time is set after the bytes are written, because writing the file would move its
        // modification time to now.
        const utimbuf times = {kWritten, kWritten};
        ::utime((folder + "/grades").c_str(), &times);
    }
};

// The UTF-16 little-endian text back in UTF-8.
std::string FromUtf16(const std::string& bytes) {
    std::string out;
    // Takes two bytes at a time, low byte first: EA 05 becomes 0x05EA, the letter ת. The casts to
    // unsigned char keep bytes above 7F from turning negative. Surrogate pairs are not joined, so
    // the text must stay within 16-bit characters.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        tutor::AppendUtf8(out, static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                                     static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

TEST(ClassGrades, ARowAPupilAColumnASubjectAndEachOfItsChapters) {
    Class pupils;
    ClassGrades grades;
    std::string problem;
    ASSERT_TRUE(ReadClassGrades(pupils.folders, grades, problem)) << problem;
    ASSERT_EQ(grades.columns.size(), 25u) << "five subjects of four chapters";
    EXPECT_EQ(grades.columns[0].name, "Alpha");
    EXPECT_EQ(grades.columns[1].name, "one");
    ASSERT_EQ(grades.pupils.size(), 3u);
    EXPECT_EQ(grades.pupils[1].name, "רותם");
    EXPECT_EQ(grades.pupils[0].grades[0], 90);
    EXPECT_EQ(grades.pupils[0].grades[1], 100);
    // Each subject takes five columns, its own and four chapters, so 3.2 is at (3 - 1) * 5 + 2 =
    // 12.
    EXPECT_EQ(grades.pupils[0].grades[2 * 5 + 2], 45);  // 3.2
    EXPECT_EQ(grades.pupils[1].grades[1], 0);
    EXPECT_EQ(grades.pupils[1].grades[0], tutor::NoGrade);
    EXPECT_FALSE(grades.pupils[2].has_grades_file);
    EXPECT_EQ(GradesDateText(grades.pupils[0].written), "2027-01-01 09:00");

    const std::string text = ClassGradesText(grades);
    EXPECT_EQ(text.substr(0, text.find('\n')).substr(0, 40), "pupil  written           1    1.1  1.2  ");
    // The leading line end ties the match to the start of a row; a missing grade shows as "-".
    EXPECT_NE(text.find("\ndana   2027-01-01 09:00  90   100  -    "), std::string::npos) << text;
    EXPECT_NE(text.find("\nyossi  -                 -    -    "), std::string::npos) << text;
    EXPECT_NE(text.find("\n3.2  two\n"), std::string::npos) << "what each place is";

    // For a spreadsheet: UTF-16 with its byte order mark, tabs, CR LF, Hebrew headers.
    const std::string csv = ClassGradesCsv(grades);
    ASSERT_EQ(csv.substr(0, 2), "\xFF\xFE");
    const std::string read = FromUtf16(csv.substr(2));
    EXPECT_EQ(read.substr(0, read.find("\t1.1")), "תלמיד\tהציונים נכתבו\t1 Alpha") << read;
    // Here a missing grade is an empty cell, not "-": 1.2 leaves two tabs in a row after 100.
    EXPECT_NE(read.find("\r\ndana\t2027-01-01 09:00\t90\t100\t\t"), std::string::npos) << read;
    EXPECT_NE(read.find("\r\nyossi\t\t\t"), std::string::npos) << read;
    EXPECT_EQ(read.substr(read.size() - 2), "\r\n");
}

TEST(ClassGrades, AWorkbookRightToLeftWithHebrewHeadersGradesAsNumbersAndTheDates) {
    Class pupils;
    ClassGrades grades;
    std::string problem;
    ASSERT_TRUE(ReadClassGrades(pupils.folders, grades, problem)) << problem;
    const std::string book = pupils.dir.file("class.xlsx");
    ASSERT_EQ(WriteClassGradesXlsx(grades, book), "");
    auto entry = [&](const char* name) {
        // unzip -p prints one entry of the workbook to standard output; if unzip cannot be
        // started, the text is empty and the searches below fail.
        return tutor::testing::RunProgram({"unzip", "-p", book, name}, pupils.dir.path()).out;
    };
    const std::string sheet = entry("xl/worksheets/sheet1.xml"), strings = entry("xl/sharedStrings.xml");
    EXPECT_NE(sheet.find("rightToLeft=\"1\""), std::string::npos) << sheet;
    for (const char* text : {"תלמיד", "הציונים נכתבו", "1.1 one", "רותם", "dana"})
        EXPECT_NE(strings.find(text), std::string::npos) << text;
    // dana's row: the date as a number of days (2027-01-01 09:00 is day 46388.375), 90 and 100.
    EXPECT_NE(sheet.find("<v>46388.375</v>"), std::string::npos) << sheet;
    // Row 1 holds the headers and columns A and B the name and date, so dana's grades begin at C2.
    EXPECT_NE(sheet.find("<c r=\"C2\"><v>90</v></c><c r=\"D2\"><v>100</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(WriteClassGradesXlsx(grades, pupils.dir.file("no/such/folder.xlsx")), "");
}

TEST(ClassGrades, FoldersThatAreNoPupilsOfOneCourseAreSaidSo) {
    Class pupils;
    ClassGrades grades;
    std::string problem;
    EXPECT_FALSE(ReadClassGrades({pupils.folders[0], pupils.folders[0] + "/f_tab.dat"}, grades, problem));
    EXPECT_EQ(problem, pupils.folders[0] + "/f_tab.dat is not a folder: name each pupil's folder, which holds the "
                                           "course's files and the pupil's grades file");
    FixtureCourse other;
    // One renamed chapter in subject 2 is enough to make it another course.
    other.chapter_menus[1].items[0] = "1 uno";
    ::mkdir(pupils.dir.file("other").c_str(), 0755);
    other.WriteTo(pupils.dir.file("other"));
    EXPECT_FALSE(ReadClassGrades({pupils.folders[0], pupils.dir.file("other")}, grades, problem));
    EXPECT_EQ(problem, pupils.dir.file("other") + " holds another course than " + pupils.folders[0] +
                           " (its subjects and chapters differ): give the folders of one course");
    ::mkdir(pupils.dir.file("empty").c_str(), 0755);
    EXPECT_FALSE(ReadClassGrades({pupils.dir.file("empty")}, grades, problem));
    EXPECT_NE(problem.find("a pupil's folder holds the course's files beside the grades file"), std::string::npos)
        << problem;
}

TEST(ClassGrades, TheCommandWritesTheTableOfSeveralFoldersAndTheBookOfOne) {
    Class pupils;
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {COURSETOOL, "grades"});
        return tutor::testing::RunProgram(args, pupils.dir.path());
    };
    const auto table = run(pupils.folders);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.rfind("pupil  written", 0), 0u) << table.out;
    const auto one = run({pupils.folders[0]});
    // A single folder without a format option gives that pupil's own book, not the class table.
    EXPECT_EQ(one.out.rfind(" 90  1    Alpha\n", 0), 0u) << one.out;
    EXPECT_EQ(run({pupils.folders[0], "--csv"}).out.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(run({pupils.folders[0], pupils.folders[1], "--xlsx", pupils.dir.file("c.xlsx")}).status, 0);
    EXPECT_TRUE(tutor::testing::Exists(pupils.dir.file("c.xlsx")));
    // The two output formats exclude each other, so asking for both is refused.
    EXPECT_EQ(run({pupils.folders[0], "--csv", "--xlsx", pupils.dir.file("d.xlsx")}).status, 64);
}

}  // namespace
}  // namespace coursetool
