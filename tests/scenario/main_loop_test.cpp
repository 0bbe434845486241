// The lesson's spine: the title and introduction screens, what each key does at the subject menu
// and at a chapter menu, and how keys of two codes are shared between waits.
#include <gtest/gtest.h>

#include "lesson_scenario.h"

namespace tutor::testing::lesson {
namespace {

ExpectedTrace ThroughIntroduction() { return ExpectedTrace().Keys("   "); }

// A grades file the run must leave alone, or replace as a whole when it saves.
cf::Bytes SomeGrades() { return cf::GradesBytes(GradeTable({{1, 0, 70}, {1, 1, 70}, {2, 3, 45}, {6, 0, 90}})); }

TEST(Introduction, TitleAndBothScreensEachEndOnOneKeyCode) {
    const FixtureCourse course;
    // An extended key ends the title with its 0 and the first introduction screen with its scan code.
    const auto lesson = RunLesson(course, "<F1> ");
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
    EXPECT_EQ(lesson->run.trace, (std::vector<std::string>{"key 0", "key 59", "key 32"}));

    Canvas title;  // the title picture's first row, 60 pixels to the right
    title.HLine(61, 63, 1, 1);
    EXPECT_TRUE(Shows(lesson->screen(1), title));

    const texts::Line* screens[2] = {texts::kIntroduction1, texts::kIntroduction2};
    const std::size_t lines[2] = {std::size(texts::kIntroduction1), std::size(texts::kIntroduction2)};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE("introduction screen " + std::to_string(n + 1));
        Canvas expected;
        expected.ExamplePicture(0, 0);
        for (std::size_t i = 0; i < lines[n]; ++i) expected.Utf8Text(10, screens[n][i].y, screens[n][i].text, 3);
        EXPECT_TRUE(Shows(lesson->screen(2 + n), expected));
    }
    // The composed line of the second screen: the sign 0xEF at x = 10, and all 36 characters.
    EXPECT_EQ(Cp(texts::kIntroduction2[2].text).size(), 36u);
    EXPECT_EQ(static_cast<unsigned char>(Cp(texts::kIntroduction2[2].text)[0]), 0xEF);

    EXPECT_TRUE(Shows(lesson->screen(4), MenuScreen(course.subject_menu)));
}

TEST(MainLoop, KeysThatAreNoSubjectEndTheProgram) {
    struct Case {
        const char* key;
        int code;
        // clang-format off
    } const cases[] = {
        {"6", '6'}, {"7", '7'}, {"8", '8'}, {"9", '9'}, {"<Enter>", 13}, {"<Esc>", 27},
        {"a", 'a'}, {"<Space>", ' '}, {"+", '+'}, {"-", '-'},
    };
    // clang-format on
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto lesson = RunLesson(course, std::string(kThroughIntroduction) + c.key + "  ", SomeGrades());
        EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
        EXPECT_EQ(lesson->run.out, "No error");
        EXPECT_EQ(lesson->run.err, "");
        // The overall report and the end picture take one key each.
        EXPECT_EQ(lesson->run.trace, ThroughIntroduction().Key(c.code).Pause(2000).Keys("  ").lines);
        EXPECT_TRUE(Shows(lesson->screen(6),
                          ReportScreen(course.subject_menu, true, {-1, -1, -1, -1, -1}, {70, -1, -1, -1, -1}, -1)));
        EXPECT_TRUE(Shows(lesson->screen(7), EndScreen()));
        // Nothing saves at the end of the program.
        EXPECT_EQ(lesson->grade_bytes(), SomeGrades());
    }
}

TEST(MainLoop, TheEndPictureWaitsForOneLastKey) {
    const FixtureCourse course;
    const auto short_of_it = RunLesson(course, std::string(kThroughIntroduction) + "6 ");
    EXPECT_EQ(short_of_it->run.exit_status, 120);
    EXPECT_TRUE(Shows(short_of_it->last(), EndScreen()));

    // An extended key ends it with its first code; its scan code is never read.
    const auto extended = RunLesson(course, std::string(kThroughIntroduction) + "6 <F1>");
    EXPECT_EQ(extended->run.exit_status, 0) << extended->run.err;
    EXPECT_EQ(extended->run.out, "No error");
    EXPECT_EQ(extended->run.trace.back(), "key 0");
}

TEST(MainLoop, ZeroShowsTheSameMenuAgain) {
    const FixtureCourse course;
    const auto at_subjects = RunLesson(course, std::string(kThroughIntroduction) + "06  ", SomeGrades());
    EXPECT_EQ(at_subjects->run.exit_status, 0) << at_subjects->run.err;
    EXPECT_EQ(at_subjects->run.trace, ThroughIntroduction().Key('0').Pause(2000).Key('6').Pause(2000).Keys("  ").lines);
    EXPECT_TRUE(Shows(at_subjects->screen(6), MenuScreen(course.subject_menu)));
    EXPECT_EQ(at_subjects->grade_bytes(), SomeGrades()) << "no subject report, so no save";

    // At a chapter menu: the chapter menu again, no chapter run, no report.
    const auto at_chapters = RunLesson(course, std::string(kThroughIntroduction) + "100");
    EXPECT_EQ(at_chapters->run.exit_status, 120);
    EXPECT_EQ(at_chapters->run.trace,
              ThroughIntroduction().Key('1').Pause(2000).Key('0').Pause(2000).Key('0').Pause(2000).lines);
    EXPECT_TRUE(Shows(at_chapters->screen(8), MenuScreen(course.chapter_menus[0])));
    EXPECT_TRUE(Shows(at_chapters->last(), MenuScreen(course.chapter_menus[0])));
}

TEST(MainLoop, KeysThatAreNoChapterLeaveTheSubjectThroughItsSavedReport) {
    struct Case {
        const char* key;
        std::vector<int> codes;  // the codes the key delivers
        // clang-format off
    } const cases[] = {
        {"5", {'5'}}, {"6", {'6'}}, {"9", {'9'}}, {"<Enter>", {13}}, {"<Esc>", {27}}, {"x", {'x'}},
        {"<Up>", {0, 72}},  // the zero leaves, the scan code ends the report
    };
    // clang-format on
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string keys = std::string(kThroughIntroduction) + "2" + c.key;
        if (c.codes.size() == 1) keys += " ";  // the report's key
        keys += "6  ";
        const auto lesson = RunLesson(course, keys, SomeGrades());
        EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
        ExpectedTrace expected = ThroughIntroduction().Key('2').Pause(2000).Key(c.codes[0]).Pause(2000);
        expected.Key(c.codes.size() == 2 ? c.codes[1] : ' ');
        expected.Key('6').Pause(2000).Keys("  ");
        EXPECT_EQ(lesson->run.trace, expected.lines);
        EXPECT_TRUE(Shows(lesson->screen(8),
                          ReportScreen(course.chapter_menus[1], false, {-1, -1, -1, -1}, {-1, -1, 45, -1}, -1)));
        EXPECT_TRUE(Shows(lesson->screen(9), MenuScreen(course.subject_menu)));
        // The report saved the present run's table, in which nothing has a grade.
        EXPECT_EQ(lesson->grades(), Words(GradeTable({})));
    }
}

TEST(MainLoop, AKeyOfTwoCodesServesTwoWaits) {
    const FixtureCourse course;
    struct Case {
        const char* name;
        const char* keys;
        std::vector<std::string> trace;
        // clang-format off
    } const cases[] = {
        {"at the subject menu: the zero ends the program, the scan code ends the overall report",
         "   <F1> ", ThroughIntroduction().Key(0).Pause(2000).Key(59).Key(' ').lines},
        {"at the subject report: the zero ends it, the scan code is no subject at the subject menu",
         "   15<Down>  ",
         ThroughIntroduction().Key('1').Pause(2000).Key('5').Pause(2000).Key(0).Key(80).Pause(2000).Keys("  ").lines},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lesson = RunLesson(course, c.keys);
        EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
        EXPECT_EQ(lesson->run.trace, c.trace);
    }
}

}  // namespace
}  // namespace tutor::testing::lesson
