// The grade history: three runs of the tutor leave three saves, which coursetool grades --history
// prints and --plot draws; lines that are no save are skipped and said so, never fatal.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture_course.h"
#include "grade_history_text.h"

namespace coursetool {
namespace {

using tutor::testing::FixtureCourse;
using tutor::testing::TempDir;

// The keys of chapter c of subject s from its chapter menu: each answer right, or for 'W' wrong.
std::string Chapter(int s, int c, const std::string& plan) {
    // The chapter's digit comes first and opens it from the chapter menu; the keys for its
    // questions follow in order.
    std::string keys = std::to_string(c);
    // The place in the plan is the question's number less one, and every letter but W counts as
    // right. "WRRRR" for chapter 1 gives "1", then "x<Enter> " for question 1, then the true
    // answers to questions 2 to 5. The wrong answer takes one more key, the space, without which
    // the next answer would lose its first key.
    for (std::size_t q = 0; q < plan.size(); ++q)
        keys += plan[q] == 'W' ? "x<Enter> " : FixtureCourse::Answer(s, c, static_cast<int>(q) + 1) + "<Enter>";
    return keys;
}

// An 8-bit RGB picture read back from a PNG file; empty when it cannot be read.
struct Rgb {
    // Three bytes a pixel, red, green, blue, row after row with no padding between rows.
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    int count(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        int n = 0;
        // Adding 2 on the left keeps an empty picture out of the loop; taking 2 from the unsigned
        // size would wrap round instead.
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
            n += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b;
        return n;
    }
};
Rgb ReadPng(const std::string& path) {
    Rgb picture;
    png_image image;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // The format must be set before the size is taken, as PNG_IMAGE_SIZE works from it. It also
    // makes libpng convert whatever the file holds to 8-bit RGB, so count() can compare plain
    // bytes.
    image.format = PNG_FORMAT_RGB;
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed tight. On failure a new empty Rgb is returned, because
    // this one's pixels are already sized; width and height are set only after success.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

TEST(GradeHistory, ThreeRunsLeaveThreeSavesThatArePrintedAndDrawn) {
    TempDir dir;
    FixtureCourse().WriteTo(dir.path());
    // Each question is worth 20 here, so one wrong answer of five gives 80. After the chapter, 5
    // leaves a menu of four chapters and 6 ends the run from the subject menu.
    const std::string runs[] = {
        "   1" + Chapter(1, 1, "RRRRR") + "5 6  ",  // subject 1: 100
        "   1" + Chapter(1, 1, "WRRRR") + "5 6  ",  // subject 1: 80
        "   2" + Chapter(2, 1, "RRRRR") + "5 6  ",  // subject 2: 100, and no grade over subject 1's
    };
    // All the runs share one folder, so each adds its save below those before it. The order
    // matters: the lines are checked by their place further down.
    for (const std::string& keys : runs) {
        const tutor::testing::RunResult run = tutor::testing::RunTutor(dir.path(), keys);
        ASSERT_EQ(run.exit_status, 0) << run.err;
    }
    const std::vector<std::string> lines = tutor::testing::ReadLines(dir.file(tutor::kGradeHistoryFile));
    ASSERT_EQ(lines.size(), 4u) << "the columns' names and three saves";
    EXPECT_EQ(lines[0], tutor::GradeHistoryHeader());
    EXPECT_EQ(lines[0].rfind("saved,subject 1,chapter 1.1,chapter 1.2,chapter 1.3,chapter 1.4,subject 2,", 0), 0u);
    // The time takes the first 19 characters and differs at each run, so only the rest is
    // compared. 25 grade cells follow, a subject's grade and its four chapters' for five subjects:
    // two are filled here and 23 are empty.
    EXPECT_EQ(lines[1].substr(19), ",100,100" + std::string(23, ','));
    // Five empty cells for subject 1, then 100 for subject 2 and chapter 2.1, then 18 empty: 5 + 2
    // + 18 = 25. The save holds nothing of the grades the earlier runs gave subject 1.
    EXPECT_EQ(lines[3].substr(19), ",,,,,,100,100" + std::string(18, ','));

    const tutor::testing::ProgramRun printed =
        tutor::testing::RunProgram({COURSETOOL, "grades", dir.path(), "--history"}, dir.path());
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    // The printed table shows the subjects' grades only, not the chapters', with a dash for no
    // grade. The times are taken from the file, since the test cannot know them beforehand.
    const std::vector<std::string> rows = {
        "saved                   1    2    3    4    5", lines[1].substr(0, 19) + "   100    -    -    -    -",
        lines[2].substr(0, 19) + "    80    -    -    -    -", lines[3].substr(0, 19) + "     -  100    -    -    -"};
    std::string expected;
    for (const std::string& row : rows) expected += row + "\n";
    EXPECT_EQ(printed.out, expected);

    const std::string chart = dir.file("chart.png");
    const tutor::testing::ProgramRun drawn =
        tutor::testing::RunProgram({COURSETOOL, "grades", dir.path(), "--plot", chart}, dir.path());
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.out, "") << "--plot alone prints nothing";
    const Rgb picture = ReadPng(chart);
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 450);
    // count() takes exact colours only, so pixels blended at the edge of a line are left out.
    EXPECT_GT(picture.count(0, 114, 178), 100) << "subject 1's line";
    EXPECT_GT(picture.count(213, 94, 0), 20) << "subject 2's dot and legend";
    // Subject 3 has no grade in any save, so nothing of it is plotted and its count can be exact:
    // a mark of 10 by 18 is 180 pixels.
    EXPECT_EQ(picture.count(0, 158, 115), 10 * 18) << "subject 3: its legend's mark only";

    const tutor::testing::ProgramRun svg =
        tutor::testing::RunProgram({COURSETOOL, "grades", dir.path(), "--plot", dir.file("chart.svg")}, dir.path());
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(tutor::testing::ReadFile(dir.file("chart.svg")).find("<svg"), std::string::npos);
    // The ending of the name chooses the format; one that is neither of the two is refused with
    // status 1 and a message naming both.
    const tutor::testing::ProgramRun other =
        tutor::testing::RunProgram({COURSETOOL, "grades", dir.path(), "--plot", dir.file("chart.pdf")}, dir.path());
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("FILE.png or FILE.svg"), std::string::npos) << other.err;
}

TEST(GradeHistory, LinesThatAreNoSaveAreSkippedAndCounted) {
    TempDir dir;
    // A whole save: the time, two grades and 23 empty cells, the 25 cells a line must have.
    const std::string save = "2027-01-02 10:00:00,90,90" + std::string(23, ',');
    // Two lines are kept, the first save and the one ending in "\r\n". Five are skipped: foreign,
    // cut short, 101, a cell too many, and the unfinished end. For the 101, the first 20
    // characters are the time and its comma, so characters 20 and 21, the "90", are replaced.
    const std::string text = std::string(tutor::GradeHistoryHeader()) + "\n" + save + "\n" +
                             "a line of something else\n" +                                      // foreign
                             "2027-01-02 10:05:00,90,90\n" +                                     // cut short
                             save.substr(0, 20) + "101" + save.substr(22) + "\n" +               // no grade is 101
                             save + ",\n" +                                                      // a cell too many
                             "\n" +                                                              // empty: not counted
                             "2027-01-03 09:30:00,,,,,,55,55" + std::string(18, ',') + "\r\n" +  // a spreadsheet's
                             "2027-01-03 09:3";                                                  // the end cut off
    tutor::testing::WriteText(dir.file(tutor::kGradeHistoryFile), text);
    GradeHistory history;
    std::string problem;
    ASSERT_TRUE(ReadGradeHistory(dir.path(), history, problem)) << problem;
    ASSERT_EQ(history.saves.size(), 2u);
    // Chapter 0 stands for the subject's own grade.
    EXPECT_EQ(history.saves[0].grades.at(1, 0), 90);
    EXPECT_EQ(history.saves[1].grades.at(2, 0), 55);
    EXPECT_EQ(history.skipped, 5);
    // Written out again, the history holds only the saves, each ended by a plain "\n": the skipped
    // lines and the spreadsheet's "\r" are gone.
    EXPECT_EQ(GradeHistoryCsv(history), std::string(tutor::GradeHistoryHeader()) + "\n" + save + "\n" +
                                            "2027-01-03 09:30:00,,,,,,55,55" + std::string(18, ',') + "\n");

    const tutor::testing::ProgramRun run =
        tutor::testing::RunProgram({COURSETOOL, "grades", dir.path(), "--history"}, dir.path());
    EXPECT_EQ(run.status, 0);
    // The skipped lines get one message with their count, on standard error, so the table on
    // standard output stays free of it; the status is still 0.
    EXPECT_EQ(run.err, "coursetool: 5 lines of " + dir.path() + "/grades-history.csv skipped: not a save\n");

    // No history yet: only the heading, and a chart that says so.
    TempDir fresh;
    // The same history object still holds the two saves read above, so finding it empty also shows
    // that reading starts it afresh. A missing file counts as success.
    ASSERT_TRUE(ReadGradeHistory(fresh.path(), history, problem));
    EXPECT_TRUE(history.saves.empty());
    EXPECT_EQ(DrawGradeHistory(history, fresh.file("chart.png")), "");
}

}  // namespace
}  // namespace coursetool
