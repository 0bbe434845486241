// The menu screen: what it shows while it waits for the key, the frame around the chosen item
// during its two-second pause, and the drawing colour it hands back.
#include <gtest/gtest.h>

#include "lesson_scenario.h"

namespace tutor::testing::lesson {
namespace {

TEST(MenuScreen, ShowsTitleRuleItemsAndPromptWhileWaiting) {
    const FixtureCourse course;
    const auto lesson = RunLesson(course, std::string(kThroughIntroduction) + "1");
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;

    // Events: title, two introduction screens, the subject menu (4), its pause, the chapter menu (6).
    EXPECT_TRUE(Shows(lesson->screen(4), MenuScreen(course.subject_menu)));
    EXPECT_TRUE(Shows(lesson->screen(6), MenuScreen(course.chapter_menus[0])));
    EXPECT_EQ(ScreenNames(lesson->run).size(), 6u);
}

TEST(MenuScreen, FramesTheChosenItemOrTheLeaveItemDuringTheTwoSecondPause) {
    struct Case {
        const char* name;
        const char* keys;  // after the introduction
        bool chapter_menu;
        int framed_item;
        int left_side;
    } const cases[] = {
        {"subject 1", "1", false, 1, 85},
        {"subject 3", "3", false, 3, 85},
        {"subject 5", "5", false, 5, 85},
        {"the leave item 6", "6", false, 6, 100},
        {"digit 0", "0", false, 6, 100},
        {"digit 9", "9", false, 6, 100},
        {"Enter", "<Enter>", false, 6, 100},
        {"a letter", "a", false, 6, 100},
        {"an extended key", "<F1>", false, 6, 100},
        {"chapter 1", "11", true, 1, 85},
        {"chapter 4", "14", true, 4, 85},
        {"the chapter menu's leave item 5", "15", true, 5, 100},
        {"digit 7 at a chapter menu", "17", true, 5, 100},
        {"digit 0 at a chapter menu", "10", true, 5, 100},
        {"Escape at a chapter menu", "1<Esc>", true, 5, 100},
    };
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lesson = RunLesson(course, std::string(kThroughIntroduction) + c.keys);
        const int pause = EventOf(lesson->run, "pause 2000", c.chapter_menu ? 2 : 1);
        ASSERT_GT(pause, 0) << "no two-second pause after the menu key";
        // The pause follows the key at once.
        EXPECT_EQ(lesson->run.trace[static_cast<std::size_t>(pause - 2)].rfind("key ", 0), 0u);

        const int v = c.framed_item;
        Canvas expected = MenuScreen(c.chapter_menu ? course.chapter_menus[0] : course.subject_menu);
        // The right side at x = 350 lies beyond the screen: a top and a bottom line to the edge
        // and a left side, 11 rows from 2 pixels above the item's text to 1 below it.
        expected.Rectangle(c.left_side, 15 * v + 8, 350, 15 * v + 18, 2);
        const Screen framed = lesson->screen(pause);
        EXPECT_TRUE(Shows(framed, expected));
        EXPECT_EQ(framed.count(319, 15 * v + 9, 319, 15 * v + 17, 2), 0) << "a right side is drawn";
    }
}

// The menu draws its prompt and frame in colour 2 and then sets the colour it found again: with a
// plain picture that has no coloured run (and so sets no colour), the report that follows a menu
// is drawn in the menu picture's colour 1, not in 2.
TEST(MenuScreen, HandsBackTheDrawingColourItFound) {
    FixtureCourse course;
    course.plain_picture = std::vector<std::uint8_t>(128, 0x00);
    struct Case {
        const char* name;
        const char* keys;
        const cf::Menu& menu;
    } const cases[] = {
        {"subject report after a chapter menu", "15", course.chapter_menus[0]},
        {"overall report after the subject menu", "6", course.subject_menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lesson = RunLesson(course, std::string(kThroughIntroduction) + c.keys);
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        const Screen report = lesson->last();
        Canvas heading;
        heading.Text(10, 10, c.menu.title, 1).Utf8Text(5, 10, texts::kPrevious, 1).Utf8Text(40, 10, texts::kPresent, 1);
        heading.Text(5, 15, std::string(41, '-'), 1);
        EXPECT_TRUE(ShowsIn(report, heading, 0, 0, 319, 22));
        EXPECT_EQ(report.count(0, 0, 319, 199, 2), 0);
    }
}

}  // namespace
}  // namespace tutor::testing::lesson
