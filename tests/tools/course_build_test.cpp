// Building, checking and dumping courses.
#include <gtest/gtest.h>

#include <string>

#include "course_build.h"
#include "course_dump.h"
#include "course_source.h"
#include "fixture_course.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

// A complete, correct course source of five subjects; `question` is the text of every question's
// fields, so a test can put a fault in one place.
std::string CourseSource(const std::string& last_question = "") {
    std::string s = "title = \"תפריט נושאים\"\nleave = \"סיום\"\n";
    for (int subject = 1; subject <= 5; ++subject) {
        s += "\n[[subject]]\nname = \"נושא " + std::to_string(subject) +
             "\"\ntitle = \"פרקי הנושא\"\nleave = \"חזרה\"\n";
        s += "[[subject.chapter]]\nname = \"פרק ראשון\"\n";
        for (int q = 1; q <= 5; ++q) {
            s += "[[subject.chapter.question]]\n";
            if (subject == 5 && q == 5 && !last_question.empty()) {
                s += last_question;
                continue;
            }
            s += "text = [\"פתרו `2x + " + std::to_string(q) + " = 11`\", \"כתבו x=...\"]\n";
            s += "solution = [\"`x = 4`\"]\nanswer = \"x=4\"\nhint = \"העבירו אגף\"\n";
        }
    }
    return s;
}

struct Built {
    Diagnostics diagnostics;
    CourseFiles files;
    std::string Messages() const {
        std::string all;
        for (const Problem& p : diagnostics.problems)
            all += std::to_string(p.place.line) + ":" + (p.error ? "error: " : "warning: ") + p.message + "\n";
        return all;
    }
};

Built Build(const std::string& source) {
    TempDir dir;
    tutor::testing::WriteText(dir.file("course.toml"), source);
    Built built;
    Course course;
    if (ReadCourse(dir.file("course.toml"), course, built.diagnostics))
        built.files = BuildCourse(course, built.diagnostics);
    return built;
}

int LineOf(const std::string& source, const std::string& text) {
    const std::size_t at = source.find(text);
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += source[i] == '\n';
    return line;
}

TEST(CourseBuild, ACorrectCourseBuildsWithoutProblems) {
    const Built built = Build(CourseSource());
    EXPECT_EQ(built.Messages(), "");
    EXPECT_EQ(built.files.menu_table.size(), 1650u);
    for (const auto& bank : built.files.banks) EXPECT_EQ(bank.size(), 1815u);
    // The subject menu: numbered items, aligned to the right edge; the leave item is item 6.
    const std::string item1(reinterpret_cast<const char*>(&built.files.menu_table[1375 + 41 + 1]), 35);
    EXPECT_EQ(item1, std::string(35 - 9, ' ') + tutor::course_files::Cp862FromUtf8("1 אשונ .1").value());
    EXPECT_EQ(built.files.menu_table[1375], 6);
    EXPECT_EQ(built.files.menu_table[0], 2) << "one chapter and the leave item";
}

TEST(CourseBuild, EachProblemIsExplainedAtItsPlace) {
    struct Case {
        std::string question;  // the fields of the last question
        bool error;
        std::string says;
    } const cases[] = {
        {"text = [\"מחיר 5€\"]\nanswer = \"5\"\n", true, "U+20AC"},
        {"text = [\"" + std::string(33, 'a') + "\"]\nanswer = \"5\"\n", true, "33 characters long; it holds 32"},
        {"text = [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\"]\nanswer = \"5\"\n", true, "at most 5"},
        {"text = [\"א\"]\nanswer = \" ( ) \"\n", true, "empty"},
        {"text = [\"א\"]\nanswer = \"(q+1)\"\n", false, "leave"},
        {"text = [\"א\"]\nanswer = \"cos x\"\n", false, "hint"},
        {"text = [\"א\"]\nanswer = \"y=2x+1+3x-4z+7+1\"\n", false, "first 14"},
        {"text = [\"פתרו `x+1\"]\nanswer = \"5\"\n", true, "backquote"},
        {"txet = [\"א\"]\nanswer = \"5\"\n", true, "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string source = CourseSource(c.question);
        const Built built = Build(source);
        ASSERT_FALSE(built.diagnostics.problems.empty()) << "no problem found";
        const Problem& p = built.diagnostics.problems.front();
        EXPECT_EQ(p.error, c.error) << built.Messages();
        EXPECT_NE(p.message.find(c.says), std::string::npos) << built.Messages();
        // The last question's header, then its first field; the answer is on the line after.
        const int header = LineOf(source, source.substr(source.rfind("[[subject.chapter.question]]")));
        const bool about_answer = c.says == "empty" || c.says == "leave" || c.says == "hint" || c.says == "first 14";
        EXPECT_EQ(p.place.line, header + (about_answer ? 2 : 1)) << built.Messages();
    }
}

TEST(CourseBuild, MenusThatDoNotFitTheGradeBookOrTheReports) {
    std::string source = CourseSource();
    // Five chapters in the first subject.
    std::string chapter = "[[subject.chapter]]\nname = \"פרק\"\n";
    for (int q = 0; q < 5; ++q) chapter += "[[subject.chapter.question]]\ntext = [\"א\"]\nanswer = \"1\"\n";
    std::string five = source;
    const std::size_t second_subject = five.find("[[subject]]", five.find("[[subject]]") + 1);
    for (int i = 0; i < 4; ++i) five.insert(second_subject, chapter);
    EXPECT_NE(Build(five).Messages().find("at most four chapters"), std::string::npos);

    // Four subjects.
    std::string four = source.substr(0, source.rfind("[[subject]]"));
    EXPECT_NE(Build(four).Messages().find("five subjects"), std::string::npos);

    // A subject name long enough to stand under the grade columns of the overall report.
    std::string wide = source;
    wide.replace(wide.find("נושא 1"), std::string("נושא 1").size(), "נושא ארוך מאוד מאוד מאוד מאוד");
    const std::string messages = Build(wide).Messages();
    EXPECT_NE(messages.find("warning: the subject's name stands under the grade columns"), std::string::npos)
        << messages;
}

TEST(CourseDump, AHandMadeCourseDumpsToReadableTextAndBuildsBack) {
    // A course written directly in visual-order bytes, as an old course is.
    tutor::testing::FixtureCourse fixture;
    auto visual = [](const char* utf8_visual, int width = 0) {
        return tutor::course_files::RightAligned(tutor::course_files::Cp862FromUtf8(utf8_visual).value(), width);
    };
    fixture.subject_menu.title = visual("םיאשונ טירפת", 37);
    fixture.subject_menu.items[0] = visual("הרבגלא .1", 35);
    tutor::course_files::Question& q = fixture.question(1, 1, 1);
    q.text[0] = visual("2x + 3 = 11 ורתפ", 32);
    q.text[1] = visual("x=... ובתכ");  // not aligned
    q.hint = visual("ףגא וריבעה", 32);
    TempDir dir;
    fixture.WriteTo(dir.path());

    std::string toml, problem;
    ASSERT_TRUE(DumpCourse(dir.path(), toml, problem)) << problem;
    EXPECT_NE(toml.find("title = \"תפריט נושאים\""), std::string::npos) << toml;
    EXPECT_NE(toml.find("name = \"1. אלגברה\""), std::string::npos);
    EXPECT_NE(toml.find("\"פתרו 2x + 3 = 11\""), std::string::npos);
    EXPECT_NE(toml.find("{ text = \"כתבו `x=...`\", align = false }"), std::string::npos);
    EXPECT_NE(toml.find("hint = \"העבירו אגף\""), std::string::npos);
    EXPECT_NE(toml.find("numbered = false"), std::string::npos);

    Built built = Build(toml);
    ASSERT_EQ(built.diagnostics.Errors(), 0) << built.Messages();
    EXPECT_EQ(built.files.menu_table, tutor::testing::ReadBytes(dir.file("f_tab.dat")));
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(built.files.banks[static_cast<std::size_t>(s - 1)],
                  tutor::testing::ReadBytes(dir.file("ftx" + std::to_string(s) + ".que")));
}

TEST(CourseDump, MissingOrShortFilesAreExplained) {
    TempDir dir;
    tutor::testing::FixtureCourse().WriteTo(dir.path());
    std::vector<std::uint8_t> bank = tutor::testing::ReadBytes(dir.file("ftx2.que"));
    bank.resize(1815 * 3);
    tutor::testing::WriteBytes(dir.file("ftx2.que"), bank);
    std::string toml, problem;
    EXPECT_FALSE(DumpCourse(dir.path(), toml, problem));
    EXPECT_NE(problem.find("ftx2.que holds 5445 bytes; chapter 4 needs 7260"), std::string::npos) << problem;
    ::unlink(dir.file("f_tab.dat").c_str());
    EXPECT_FALSE(DumpCourse(dir.path(), toml, problem));
    EXPECT_NE(problem.find("f_tab.dat"), std::string::npos);
}

}  // namespace
}  // namespace coursetool
