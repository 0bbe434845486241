// Whole lessons along the typical road, judged by what the program writes and leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixture_course.h"

namespace tutor::testing {
namespace {

std::vector<std::int16_t> GradeWords(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::vector<std::int16_t> words;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return words;
}

class TypicalRoad : public ::testing::Test {
protected:
    void SetUp() override { course.WriteTo(dir.path()); }
    TempDir dir;
    FixtureCourse course;
};

TEST_F(TypicalRoad, AWholeLessonEndsWithExitZeroAndSavedGrades) {
    std::string keys = kThroughIntroduction;
    keys += "11";  // subject 1, chapter 1
    for (int q = 1; q <= 5; ++q) keys += FixtureCourse::Answer(1, 1, q) + "<Enter>";
    keys += "5 6  ";  // leave item, report key, leave the subjects, overall report, end picture
    const RunResult run = RunTutor(dir.path(), keys);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "No error");
    EXPECT_EQ(run.err, "");
    std::vector<std::int16_t> expected(30, -1);
    expected[0] = 100;  // subject 1
    expected[1] = 100;  // chapter 1
    EXPECT_EQ(GradeWords(dir.file("grades")), expected);

    // Title, two introduction screens, the menus with their two-second frames, five questions
    // each followed by one second, the score for 1.5 seconds.
    std::vector<std::string> trace(run.trace.begin(), run.trace.begin() + 7);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"key 32", "key 32", "key 32", "key 49", "pause 2000", "key 49", "pause 2000"}));
    int pauses_1000 = 0, pauses_1500 = 0;
    for (const std::string& line : run.trace) {
        pauses_1000 += line == "pause 1000";
        pauses_1500 += line == "pause 1500";
    }
    EXPECT_EQ(pauses_1000, 5);
    EXPECT_EQ(pauses_1500, 1);
    EXPECT_EQ(run.trace.back(), "key 32");
}

TEST(DemonstrationCourse, ItsTourPlaysAWholeLesson) {
    TempDir dir;
    const std::string make = std::string(DEMO_COURSE_TOOL) + " " + dir.path();
    ASSERT_EQ(std::system(make.c_str()), 0);
    RunOptions options;
    options.screens = true;
    const RunResult run = RunTutor(dir.path(), ReadFile(dir.file("tour.keys")), options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "No error");
    // Chapter 1 of algebra: four right, one hint (75); chapter 2 left (0); the subject 38.
    const std::vector<std::int16_t> words = GradeWords(dir.file("grades"));
    ASSERT_EQ(words.size(), 30u);
    EXPECT_EQ(words[0], 38);
    EXPECT_EQ(words[1], 75);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(ScreenNames(run).size(), run.trace.size()) << "one screen per wait";
}

}  // namespace
}  // namespace tutor::testing
