// The grade book read beside the course's names, as text and as CSV.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_course.h"
#include "grade_book_text.h"
#include "screen_text_layout.h"

namespace coursetool {
namespace {

using tutor::testing::FixtureCourse;
using tutor::testing::TempDir;
namespace cf = tutor::course_files;

// The fixture course ("1 Alpha" ... "5 Echo", chapters "1 one" ... "4 four"), with subject 3 and
// its first chapter named in Hebrew as the course tool builds them, subject 4 numbered "4) ",
// and a chapter name a CSV field must quote. Subject 5's menu lists one chapter.
struct GradeBookCourse {
    // Each course has its own folder, which starts without a grades file; only WriteGrades puts
    // one there.
    TempDir dir;
    GradeBookCourse() {
        FixtureCourse course;
        // The items count from 0, so items[2] is subject 3, and chapter_menus[2] below is that
        // subject's menu.
        course.subject_menu.items[2] = Stored("3. גאומטריה ומשולשים");
        // The number before a name may be written "4) ", "3. " or "2 "; the grade book has to drop
        // each form, since it prints its own numbers.
        course.subject_menu.items[3] = "4) Delta";
        course.chapter_menus[2].items[0] = Stored("1. זוויות, צלעות");
        // Both the quotes and the comma matter to the CSV: the field must be quoted and its own
        // quotes doubled.
        course.chapter_menus[1].items[1] = "2 \"two\", too";
        // The last item of a chapter menu leads back and is no chapter, so two items make one
        // chapter.
        course.chapter_menus[4].items = {"1 one", "2 back"};
        course.WriteTo(dir.path());
    }
    static std::string Stored(const std::string& utf8) {
        // The Hebrew names go through the same layout, at the menu item's width, as the course
        // tool's own. The grade book must turn these screen bytes back into the UTF-8 the tests
        // expect.
        LayoutOptions options;
        options.width = kMenuItemWidth;
        return LayOut(utf8, options).bytes;
    }
    // Takes raw bytes, not grades, so that a test can write a file that is empty or stops in the
    // middle of a word.
    void WriteGrades(const cf::Bytes& bytes) const { tutor::testing::WriteBytes(dir.file("grades"), bytes); }
};

std::array<std::int16_t, tutor::GradeTable::kCells> NoGrades() {
    std::array<std::int16_t, tutor::GradeTable::kCells> words;
    // A std::array declared like this starts with undefined values, and zeros would not do either:
    // 0 is a real grade, distinct from none.
    words.fill(tutor::NoGrade);
    return words;
}

std::vector<GradeBookRow> Read(const GradeBookCourse& course) {
    std::vector<GradeBookRow> rows;
    std::string problem;
    // EXPECT, because googletest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the caller goes on with whatever rows there are.
    EXPECT_TRUE(ReadGradeBook(course.dir.path(), rows, problem)) << problem;
    return rows;
}

TEST(GradeBook, PrintedAndAsCsvBesideTheCoursesNames) {
    GradeBookCourse course;
    // A row of five words for each subject: its own grade, then those of chapters 1 to 4. Subject
    // s, chapter c is word (s - 1) * 5 + c, so subject 3, chapter 2 is 2 * 5 + 2 = 12.
    auto words = NoGrades();
    // Subject 1: its grade, chapter 1 full marks, 2 none, 3 a value no grade can be, 4 zero.
    words[0] = 63, words[1] = 100, words[3] = 150, words[4] = 0;
    words[2 * 5 + 2] = 80;  // subject 3, chapter 2
    words[4 * 5 + 0] = 70;  // subject 5
    words[4 * 5 + 2] = 55;  // subject 5, chapter 2: the menu lists only one chapter
    words[5 * 5 + 0] = 90;  // the sixth row, which no menu lists
    course.WriteGrades(cf::GradesBytes(words));
    const std::vector<GradeBookRow> rows = Read(course);

    // The menus decide the rows, so the 55 of chapter 5.2 and the 90 of the sixth row appear
    // nowhere. The 150 prints as a dash like a missing grade, while 0 prints as a grade.
    EXPECT_EQ(GradeBookText(rows), " 63  1    Alpha\n"
                                   "100  1.1  one\n"
                                   "  -  1.2  two\n"
                                   "  -  1.3  three\n"
                                   "  0  1.4  four\n"
                                   "\n"
                                   "  -  2    Bravo\n"
                                   "  -  2.1  one\n"
                                   "  -  2.2  \"two\", too\n"
                                   "  -  2.3  three\n"
                                   "  -  2.4  four\n"
                                   "\n"
                                   "  -  3    גאומטריה ומשולשים\n"
                                   "  -  3.1  זוויות, צלעות\n"
                                   " 80  3.2  two\n"
                                   "  -  3.3  three\n"
                                   "  -  3.4  four\n"
                                   "\n"
                                   "  -  4    Delta\n"
                                   "  -  4.1  one\n"
                                   "  -  4.2  two\n"
                                   "  -  4.3  three\n"
                                   "  -  4.4  four\n"
                                   "\n"
                                   " 70  5    Echo\n"
                                   "  -  5.1  one\n");

    const std::string csv = GradeBookCsv(rows);
    // The three bytes at the start are the UTF-8 byte order mark, by which spreadsheets know the
    // encoding. A subject's own row has chapter 0, and no grade is an empty field, not a dash. The
    // name "two", too comes out as """two"", too".
    const std::string expected_start = "\xEF\xBB\xBF"
                                       "subject,chapter,name,grade\r\n"
                                       "1,0,Alpha,63\r\n"
                                       "1,1,one,100\r\n"
                                       "1,2,two,\r\n"
                                       "1,3,three,\r\n"
                                       "1,4,four,0\r\n"
                                       "2,0,Bravo,\r\n"
                                       "2,1,one,\r\n"
                                       "2,2,\"\"\"two\"\", too\",\r\n"
                                       "2,3,three,\r\n"
                                       "2,4,four,\r\n"
                                       "3,0,גאומטריה ומשולשים,\r\n"
                                       "3,1,\"זוויות, צלעות\",\r\n"
                                       "3,2,two,80\r\n";
    EXPECT_EQ(csv.substr(0, expected_start.size()), expected_start);
    const std::string expected_end = "4,4,four,\r\n5,0,Echo,70\r\n5,1,one,\r\n";
    EXPECT_EQ(csv.substr(csv.size() - expected_end.size()), expected_end);
}

TEST(GradeBook, AMissingOrShortGradesFileIsReadAsTheTutorReadsIt) {
    struct Case {
        const char* what;
        // Tells a missing file from an empty one, as both have no bytes.
        bool write;
        cf::Bytes bytes;
        std::vector<int> grades;  // of the rows in order, -1 for none; the rest none
    };
    // Words are stored low byte first, so 85, 0 is 85. The lone 7 becomes 0xFF07, which is -249 as
    // a signed word and so no grade; the lone 1 of the last case becomes 0xFF01, -255, likewise.
    const std::vector<Case> cases = {
        {"missing", false, {}, {}},
        {"empty", true, {}, {}},
        // One word whole, then one byte of the next: its high byte is missing and reads as 0xFF.
        {"three bytes", true, {85, 0, 7}, {85, -1}},
        {"a word and a half into chapter 1", true, {40, 0, 60, 0, 1}, {40, 60, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new course for each case, so that no grades file is left over from the case before.
        GradeBookCourse course;
        if (c.write) course.WriteGrades(c.bytes);
        const std::vector<GradeBookRow> rows = Read(course);
        // Four subjects with four chapters make 4 * 5 = 20 rows, and subject 5 with its one
        // chapter adds 2.
        ASSERT_EQ(rows.size(), 22u);
        // Rows past the end of the case's list must have no grade: words wholly missing from the
        // file read as none, not as 0.
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].grade, i < c.grades.size() ? c.grades[i] : -1) << "row " << i;
        EXPECT_EQ(tutor::testing::Exists(course.dir.file("grades")), c.write) << "the folder is only read";
        if (c.write) {
            // A short file must not be filled up to its full size by reading it.
            EXPECT_EQ(tutor::testing::ReadBytes(course.dir.file("grades")), c.bytes);
        }
    }
}

TEST(GradeBook, AMissingOrShortMenuTableIsExplained) {
    GradeBookCourse course;
    std::vector<GradeBookRow> rows;
    std::string problem;
    // Replaces the whole table the fixture wrote. Six menus of 275 bytes take 1650, so 1000 bytes
    // end inside the fourth.
    tutor::testing::WriteBytes(course.dir.file("f_tab.dat"), cf::Bytes(1000, 0));
    EXPECT_FALSE(ReadGradeBook(course.dir.path(), rows, problem));
    EXPECT_NE(problem.find("f_tab.dat holds 1000 bytes; six menus take 1650"), std::string::npos) << problem;
    // The folder itself does not exist here; the reason in the message is the system's own text
    // for that error.
    EXPECT_FALSE(ReadGradeBook(course.dir.file("nothing here"), rows, problem));
    EXPECT_NE(problem.find("f_tab.dat cannot be read: No such file or directory"), std::string::npos) << problem;
}

}  // namespace
}  // namespace coursetool
