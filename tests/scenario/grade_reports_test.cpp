// The grade book through whole runs: the chapter score lines, the subject and overall reports
// with the previous run's grades beside the present ones, and what the grades file holds after
// the roads a pupil can take.
#include <gtest/gtest.h>

#include "lesson_scenario.h"

namespace tutor::testing::lesson {
namespace {

// The chapter score's texts, as stored (visual order).
const char* const kQuestionsWord = ".תולאש ";
const char* const kOutOf = " ךותמ ";
const char* const kYouAnswered = " לע תינע";
const char* const kGradeIs = " :  אוה הז אשונל ןויצה";
const char* const kNoReturn = "NO <ret> !";

// The score lines over the fifth question's screen, in colour 2.
Canvas ScoreLines(int correct, int grade) {
    Canvas k;
    k.Text(110, 170, Cp(kQuestionsWord) + "5" + Cp(kOutOf) + std::to_string(correct) + Cp(kYouAnswered), 2);
    k.Text(10, 185, kNoReturn, 2);
    return k.Text(110, 180, std::to_string(grade) + Cp(kGradeIs), 2);
}

TEST(ChapterScoreScreen, ShowsCountAndGradeForOneAndAHalfSecondsAndStoresTheGrade) {
    struct Case {
        const char* plan;
        int correct, grade;
        // clang-format off
    } const cases[] = {
        {"RRRRR", 5, 100},  // 20 points a right answer
        {"HRRRW", 4, 75},   // less 5 a hint, also on a right answer
        {"HHRWW", 3, 50},
        {"HHHRR", 5, 85},
        {"HhWWW", 1, 10},
        {"Hhhhh", 1, 0},  // not -5
        {"WWWWW", 0, 0},
    };
    // clang-format on
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        const auto lesson =
            RunLesson(course, std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 2, c.plan) + "5 6  ");
        EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
        // After the fifth question's pause, the score's pause; then the chapter menu.
        const int score = EventOf(lesson->run, "pause 1500");
        ASSERT_GT(score, 0);
        EXPECT_EQ(score, EventOf(lesson->run, "pause 1000", 5) + 1);
        EXPECT_EQ(EventOf(lesson->run, "pause 1500", 2), 0);
        EXPECT_EQ(lesson->trace_from(score + 1).at(1), "pause 2000") << "the chapter menu follows";
        EXPECT_TRUE(ShowsIn(lesson->screen(score), ScoreLines(c.correct, c.grade), 0, 160, 319, 199));
        // A subject whose only grade is 0 has no subject grade.
        EXPECT_EQ(lesson->grades(), Words(GradeTable({{1, 2, c.grade}, {1, 0, c.grade == 0 ? -1 : c.grade}})));
    }
}

TEST(SubjectReport, ListsPreviousAndPresentChapterGradesAndTheRoundedSubjectGrade) {
    const FixtureCourse course;
    const cf::Bytes start = cf::GradesBytes(GradeTable({{1, 0, 77}, {1, 1, 90}, {1, 3, 101}, {1, 4, 0}, {2, 1, 66}}));
    // Chapter 1: 80, chapter 2: 75, chapter 3 not run, chapter 4 left: 0.
    const std::string keys = std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 1, "RRRRW") +
                             ChapterKeys(1, 2, "HRRRW") + ChapterKeys(1, 4, "Q") + "5";
    const auto lesson = RunLesson(course, keys, start);
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
    // (80 + 75 + 0) / 3 = 51.67, shown as 52; previous grades outside 0-100 show "-".
    EXPECT_TRUE(
        Shows(lesson->last(), ReportScreen(course.chapter_menus[0], false, {80, 75, -1, 0}, {90, -1, -1, 0}, 52)));
    // Saved before the report waits: the present run's table with the new subject grade.
    EXPECT_EQ(lesson->grades(), Words(GradeTable({{1, 0, 52}, {1, 1, 80}, {1, 2, 75}, {1, 4, 0}})));
}

TEST(SubjectReport, FormsTheSubjectGradeFromThePresentChapterGradesOnly) {
    struct Case {
        const char* name;
        std::array<const char*, 4> plans;  // chapters 1-4; "" for a chapter not run
        int subject_grade;
        // clang-format off
    } const cases[] = {
        {"85 and 90 give 87.5, rounded up", {"HHHRR", "HHRRR", "", ""}, 88},
        {"100 and a left chapter", {"", "RRRRR", "", "Q"}, 50},
        {"one chapter of 100", {"", "", "", "RRRRR"}, 100},
        {"only zeros give no grade", {"Q", "WWWWW", "", ""}, -1},
        {"no chapter run", {"", "", "", ""}, -1},
    };
    // clang-format on
    const FixtureCourse course;
    // Grades of an earlier run do not count.
    const cf::Bytes start = cf::GradesBytes(GradeTable({{3, 0, 20}, {3, 1, 20}, {3, 2, 20}, {3, 3, 20}, {3, 4, 20}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string keys = std::string(kThroughIntroduction) + "3";
        std::vector<int> present;
        for (int chapter = 1; chapter <= 4; ++chapter) {
            const std::string plan = c.plans[static_cast<std::size_t>(chapter - 1)];
            if (!plan.empty()) keys += ChapterKeys(3, chapter, plan);
        }
        const auto lesson = RunLesson(course, keys + "5", start);
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        const std::vector<std::int16_t> saved = lesson->grades();
        ASSERT_EQ(saved.size(), 30u);
        EXPECT_EQ(saved[10], c.subject_grade);
        Canvas total;
        total.Utf8Text(140, 170, texts::kOverallGrade, 3).Text(130, 170, GradeText(c.subject_grade), 3);
        EXPECT_TRUE(ShowsIn(lesson->last(), total, 0, 170, 319, 177));
    }
}

TEST(Reports, ThePreviousColumnKeepsTheStartUpGradesAfterASave) {
    const FixtureCourse course;
    const cf::Bytes start =
        cf::GradesBytes(GradeTable({{1, 0, 40}, {1, 1, 45}, {1, 2, 50}, {1, 4, 30}, {2, 0, 66}, {5, 0, 100}}));
    const std::string first_visit = std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 1, "RRRRR") + "5 ";

    // The second report of subject 1: the file now holds this run's table, the report still the old one.
    const auto second = RunLesson(course, first_visit + "15", start);
    ASSERT_EQ(second->run.exit_status, 120) << second->run.err;
    EXPECT_TRUE(
        Shows(second->last(), ReportScreen(course.chapter_menus[0], false, {100, -1, -1, -1}, {45, 50, -1, 30}, 100)));
    EXPECT_EQ(second->grades(), Words(GradeTable({{1, 0, 100}, {1, 1, 100}})));

    const auto overall = RunLesson(course, first_visit + "6", start);
    ASSERT_EQ(overall->run.exit_status, 120) << overall->run.err;
    EXPECT_TRUE(Shows(overall->last(),
                      ReportScreen(course.subject_menu, true, {100, -1, -1, -1, -1}, {40, 66, -1, -1, 100}, 100)));
}

TEST(OverallReport, ListsTheSubjectGradesAndTheirRoundedMean) {
    const FixtureCourse course;
    // Row 6 is in the file but is no subject of the report.
    const cf::Bytes start =
        cf::GradesBytes(GradeTable({{1, 0, 50}, {2, 0, -1}, {3, 0, 101}, {4, 0, 0}, {5, 0, 100}, {6, 0, 60}}));
    const std::vector<int> previous = {50, -1, -1, 0, 100};
    struct Case {
        const char* name;
        std::string keys;
        std::vector<int> present;
        int overall;
        // clang-format off
    } const cases[] = {
        {"no subject visited", "6", {-1, -1, -1, -1, -1}, -1},
        {"80 and 65 give 72.5, rounded up",
         "1" + ChapterKeys(1, 1, "RRRRW") + "5 " + "2" + ChapterKeys(2, 4, "HHHRW") + "5 " + "6",
         {80, 65, -1, -1, -1},
         73},
        {"a visited subject without grade does not count",
         "1" + ChapterKeys(1, 1, "RRRRW") + "5 " + "45 " + "6",
         {80, -1, -1, -1, -1},
         80},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lesson = RunLesson(course, std::string(kThroughIntroduction) + c.keys, start);
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        EXPECT_TRUE(Shows(lesson->last(), ReportScreen(course.subject_menu, true, c.present, previous, c.overall)));
    }
}

TEST(GradesFile, HoldsWhatTheRoadLeftInIt) {
    cf::Bytes earlier = cf::GradesBytes(GradeTable({{1, 0, 70}, {1, 1, 70}, {3, 2, 55}, {6, 0, 90}, {6, 4, 12}}));
    earlier.insert(earlier.end(), {1, 2, 3, 4});  // bytes behind the table
    cf::Bytes no_grades(60, 0xFF);
    cf::Bytes no_grades_and_tail = no_grades;
    no_grades_and_tail.insert(no_grades_and_tail.end(), {1, 2, 3, 4});
    auto table = [](std::initializer_list<Cell> cells) { return cf::GradesBytes(GradeTable(cells)); };

    struct Case {
        const char* name;
        std::optional<cf::Bytes> start;
        std::string keys;  // after the introduction; every road ends the program
        cf::Bytes saved;
        // clang-format off
    } const cases[] = {
        {"no file: created without grades", std::nullopt, "6  ", no_grades},
        {"no subject entered: the file is left as it was", earlier, "6  ", earlier},
        {"a subject entered and left at once: the present table, row 6 too, bytes behind it kept", earlier,
         "15 6  ", no_grades_and_tail},
        {"a chapter left early stores 0", std::nullopt, "1" + ChapterKeys(1, 1, "RQ") + "5 6  ", table({{1, 1, 0}})},
        {"a chapter run again keeps the later grade", std::nullopt,
         "1" + ChapterKeys(1, 3, "RRRRR") + ChapterKeys(1, 3, "RRRWW") + "5 6  ", table({{1, 0, 60}, {1, 3, 60}})},
        {"a chapter left on its second run keeps 0", std::nullopt,
         "1" + ChapterKeys(1, 3, "RRRRR") + ChapterKeys(1, 3, "Q") + "5 6  ", table({{1, 3, 0}})},
        {"each report saves the whole present table", earlier,
         "1" + ChapterKeys(1, 1, "RRRRR") + "5 " + "5" + ChapterKeys(5, 4, "RRRRW") + "5 " + "6  ",
         [&] {
             cf::Bytes b = table({{1, 0, 100}, {1, 1, 100}, {5, 0, 80}, {5, 4, 80}});
             b.insert(b.end(), {1, 2, 3, 4});
             return b;
         }()},
    };
    // clang-format on
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lesson = RunLesson(course, std::string(kThroughIntroduction) + c.keys, c.start);
        EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
        EXPECT_EQ(lesson->run.out, "No error");
        EXPECT_EQ(lesson->grade_bytes(), c.saved);
    }
}

// A chapter menu of more than four chapters: the fifth runs as any other, but the grade book has
// no cell for it. Its grade is kept nowhere and shows as none; no cell of another subject changes.
TEST(GradesFile, AFifthChapterChangesNoCellOfAnotherSubject) {
    FixtureCourse course;
    course.chapter_menus[1].items = {"1 one", "2 two", "3 three", "4 four", "5 five", "6 back"};
    cf::Chapter fifth = course.banks[1][0];
    for (int q = 1; q <= 5; ++q) fifth[static_cast<std::size_t>(q - 1)].answer = FixtureCourse::Answer(2, 5, q);
    const cf::Bytes start = cf::GradesBytes(GradeTable({{2, 1, 40}, {3, 0, 77}, {3, 1, 60}}));

    auto lesson = std::make_unique<Lesson>();
    course.WriteTo(lesson->dir.path());
    cf::Bytes bank = ReadBytes(lesson->dir.file("ftx2.que"));
    const cf::Bytes fifth_record = cf::ChapterRecordBytes(fifth);
    bank.insert(bank.end(), fifth_record.begin(), fifth_record.end());
    WriteBytes(lesson->dir.file("ftx2.que"), bank);
    WriteBytes(lesson->dir.file("grades"), start);
    RunOptions options;
    options.screens = true;
    // Subject 2, its chapter 5 answered right throughout, then its report (kept waiting).
    lesson->run = RunTutor(
        lesson->dir.path(),
        std::string(kThroughIntroduction) + "2" + ChapterKeys(2, 5, "RRRRR") + ChapterKeys(2, 1, "RRRRW") + "6",
        options);
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
    EXPECT_EQ(EventOf(lesson->run, "pause 1500"), EventOf(lesson->run, "pause 1000", 5) + 1) << "the fifth is scored";
    // The report lists the fifth chapter without a grade, in both columns.
    EXPECT_TRUE(Shows(lesson->last(),
                      ReportScreen(course.chapter_menus[1], false, {80, -1, -1, -1, -1}, {40, -1, -1, -1, -1}, 80)));
    // Saved: subject 2's own cells; subject 3's row is this run's (no grades), not the fifth's 100.
    EXPECT_EQ(lesson->grade_bytes(), cf::GradesBytes(GradeTable({{2, 0, 80}, {2, 1, 80}})));
}

}  // namespace
}  // namespace tutor::testing::lesson
