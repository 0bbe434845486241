// A course of one to five subjects: the subjects it leaves out stay harmless to the pupil who
// presses their digits, and every reader of the built files leaves them out again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "course/menu_table.h"
#include "binary_check.h"
#include "course_build.h"
#include "course_dump.h"
#include "course_source.h"
#include "fixture_course.h"
#include "gradebook/grade_tables.h"
#include "grade_book_text.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

// A course source of `subjects` subjects of one chapter each; question q of subject s answers "sq".
std::string Source(int subjects) {
    std::string s = "title = \"נושאים\"\nleave = \"סיום\"\n";
    for (int subject = 1; subject <= subjects; ++subject) {
        s += "[[subject]]\nname = \"נושא " + std::to_string(subject) +
             "\"\ntitle = \"פרקים\"\nleave = \"חזרה\"\n[[subject.chapter]]\nname = \"פרק\"\n";
        for (int q = 1; q <= 5; ++q)
            s += "[[subject.chapter.question]]\ntext = [\"חשבו\"]\nsolution = [\"פתרון\"]\nanswer = \"" +
                 std::to_string(subject) + std::to_string(q) + "\"\nhint = \"רמז\"\n";
    }
    return s;
}

struct Built {
    Diagnostics diagnostics;
    CourseFiles files;
};

Built Build(const TempDir& dir, const std::string& source) {
    tutor::testing::WriteText(dir.file("course.toml"), source);
    Built built;
    Course course;
    if (ReadCourse(dir.file("course.toml"), course, built.diagnostics))
        built.files = BuildCourse(course, built.diagnostics);
    return built;
}

tutor::MenuRecord MenuOf(const CourseFiles& files, int n) {
    tutor::MenuRecord menu;
    std::memcpy(static_cast<void*>(&menu), files.menu_table.data() + (n - 1) * sizeof menu, sizeof menu);
    return menu;
}

TEST(FewerSubjects, ACourseOfOneToFiveSubjectsBuildsAndTheOthersAreLeftOutHarmlessly) {
    for (int subjects = 1; subjects <= 5; ++subjects) {
        SCOPED_TRACE(subjects);
        TempDir dir;
        const Built built = Build(dir, Source(subjects));
        EXPECT_TRUE(built.diagnostics.problems.empty()) << built.diagnostics.Summary();
        ASSERT_EQ(built.files.menu_table.size(), 1650u) << "the six menus, always";
        // The leave item stays item 6: the tutor enters any subject 1 to 5 and ends above 5.
        const tutor::MenuRecord menu = MenuOf(built.files, tutor::kSubjectMenuRecord);
        EXPECT_EQ(menu.ItemCount(), 6);
        for (int s = 1; s <= 5; ++s) {
            const bool absent = s > subjects;
            EXPECT_EQ(menu.Item(s).size() == 0, absent) << s;
            const tutor::MenuRecord chapters = MenuOf(built.files, s);
            // A subject left out: no chapter, one item that leads back, the subject menu's title.
            EXPECT_EQ(chapters.ItemCount(), absent ? 1 : 2) << s;
            if (absent) {
                EXPECT_EQ(std::string(chapters.Title.view()), std::string(menu.Title.view()));
                EXPECT_NE(std::string(chapters.Item(1).view()).find(".1"), std::string::npos) << "numbered 1";
            }
            EXPECT_EQ(built.files.banks[static_cast<std::size_t>(s - 1)].size(), absent ? 0u : 1815u) << s;
        }
        // The built files check clean, and dump back to a source of the same subjects that builds
        // to the same files.
        std::string problem;
        ASSERT_TRUE(WriteCourseFiles(built.files, dir.file("built"), problem)) << problem;
        Diagnostics check;
        CheckBuiltCourse(built.files, "built", check);
        EXPECT_TRUE(check.problems.empty()) << check.problems.front().message;
        std::string dumped;
        ASSERT_TRUE(DumpCourse(dir.file("built"), dumped, problem, dir.file("dumped/course.toml"))) << problem;
        tutor::testing::WriteText(dir.file("dumped/course.toml"), dumped);
        Course again;
        Diagnostics d;
        ASSERT_TRUE(ReadCourse(dir.file("dumped/course.toml"), again, d));
        EXPECT_EQ(static_cast<int>(again.subjects.size()), subjects);
        const CourseFiles rebuilt = BuildCourse(again, d);
        EXPECT_EQ(d.Errors(), 0);
        EXPECT_EQ(rebuilt.menu_table, built.files.menu_table);
        EXPECT_EQ(rebuilt.banks, built.files.banks);
        // The grade book lists the course's own subjects only.
        std::vector<GradeBookRow> rows;
        ASSERT_TRUE(ReadGradeBook(dir.file("built"), rows, problem)) << problem;
        EXPECT_EQ(static_cast<int>(rows.size()), 2 * subjects);
    }
}

TEST(FewerSubjects, NoSubjectOrMoreThanFiveIsAnErrorThatSaysWhatToDo) {
    for (const auto& [source, says] : {std::pair<std::string, std::string>{"title = \"א\"\nleave = \"ב\"\n",
                                                                            "this one 0: write its first subject"},
                                       {Source(6), "this one 6: make two of them one, or make a second course"}}) {
        TempDir dir;
        const Built built = Build(dir, source);
        ASSERT_EQ(built.diagnostics.Errors(), 1) << built.diagnostics.Summary();
        EXPECT_NE(built.diagnostics.problems.front().message.find("a course has one to five subjects ([[subject]]), " +
                                                                   says),
                  std::string::npos)
            << built.diagnostics.problems.front().message;
    }
}

TEST(FewerSubjects, APupilWhoPressesTheDigitOfASubjectLeftOutIsLedBackAndNothingIsStored) {
    TempDir dir;
    const Built built = Build(dir, Source(3));
    std::string problem;
    ASSERT_TRUE(WriteCourseFiles(built.files, dir.path(), problem)) << problem;
    // Subject 4: its menu, 1 back to an empty subject report, a key. Subject 5: 0 shows its menu
    // again, 9 leads back too. Then subject 3's chapter answered right, and the end.
    const std::string keys = std::string(tutor::testing::kThroughIntroduction) + "41<Enter>509<Enter>" +
                             "3131<Enter>32<Enter>33<Enter>34<Enter>35<Enter>2<Enter>6<Enter><Enter>";
    const tutor::testing::RunResult run = tutor::testing::RunTutor(dir.path(), keys);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::vector<GradeBookRow> rows;
    ASSERT_TRUE(ReadGradeBook(dir.path(), rows, problem)) << problem;
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4].grade, 100);  // 3, the subject
    EXPECT_EQ(rows[5].grade, 100);  // 3.1
    // The grades file keeps no grade for the subjects left out.
    const std::vector<std::uint8_t> bytes = tutor::testing::ReadBytes(dir.file("grades"));
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(tutor::kGradesFileBytes));
    std::uint8_t words[tutor::kGradesFileBytes];
    std::memcpy(words, bytes.data(), sizeof words);
    tutor::GradeTable grades;
    tutor::GradesFromBytes(words, grades);
    for (int s = 4; s <= 5; ++s)
        for (int c = 0; c <= 4; ++c) EXPECT_EQ(grades.at(s, c), tutor::NoGrade) << s << "." << c;
}

}  // namespace
}  // namespace coursetool
