#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "fixture_course.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "system/record_file.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::TestPlatform;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetWithOpenScreen();
        ASSERT_EQ(graphresult(), 0);
    }
    // The row of the frame from x1 to x2 (inclusive).
    std::vector<int> Row(int y, int x1, int x2) {
        std::vector<int> row;
        for (int x = x1; x <= x2; ++x) row.push_back(ScreenFrame().at(x, y));
        return row;
    }
    int Count(int y, int colour) {
        int n = 0;
        for (int x = 0; x < 320; ++x) n += ScreenFrame().at(x, y) == colour;
        return n;
    }
    TestPlatform platform;
};

TEST_F(PictureTest, WorkedExampleFromTheStartOfAPicture) {
    const std::uint8_t bytes[] = {0x45, 0x00, 0xBF, 0xFF, 0x3F, 0xC4};
    DrawPictureRuns(bytes, 6, 0, 0);
    const Framebuffer& f = ScreenFrame();
    EXPECT_EQ(f.at(0, 1), 0) << "screen column 0 keeps the background";
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(f.at(x, 1), 1) << x;
    EXPECT_EQ(f.at(7, 1), 0);
    for (int x = 8; x <= 71; ++x) EXPECT_EQ(f.at(x, 1), 2) << x;
    for (int x = 72; x <= 135; ++x) EXPECT_EQ(f.at(x, 1), 3) << x;
    for (int x = 136; x <= 199; ++x) EXPECT_EQ(f.at(x, 1), 0) << x;
    EXPECT_EQ(Row(2, 0, 7), (std::vector<int>{0, 0, 3, 3, 3, 3, 3, 0}));
    EXPECT_EQ(Count(0, 0), 320);
    EXPECT_EQ(getcolor(), 3) << "the colour of the last coloured run stays in force";
}

TEST_F(PictureTest, ARunSplitOverTwoRows) {
    // 0x3F x 2 and 0x3C take the pen to X 190 (64 + 64 + 61 = 189 pixels).
    const std::uint8_t bytes[] = {0x3F, 0x3F, 0x3C, 0x4F, 0x00};
    DrawPictureRuns(bytes, 5, 0, 0);
    EXPECT_EQ(Count(1, 1), 9);  // (190, 1)-(198, 1)
    EXPECT_EQ(ScreenFrame().at(190, 1), 1);
    EXPECT_EQ(ScreenFrame().at(198, 1), 1);
    EXPECT_EQ(ScreenFrame().at(199, 1), 0);
    EXPECT_EQ(Count(2, 1), 7);  // (1, 2)-(7, 2)
    EXPECT_EQ(ScreenFrame().at(7, 2), 1);
    EXPECT_EQ(ScreenFrame().at(8, 2), 0);
}

TEST_F(PictureTest, RowEndsAndStarts) {
    // A coloured run that ends exactly at column 198 draws nothing on the next row; a run that
    // starts at column 198 draws that column and goes on at column 1.
    const std::uint8_t ends_at_198[] = {0x3F, 0x3F, 0x3F, 0x45, 0xC0};  // 192 columns, then 193-198
    DrawPictureRuns(ends_at_198, 5, 0, 0);
    EXPECT_EQ(Count(1, 1), 6);
    EXPECT_EQ(ScreenFrame().at(198, 1), 1);
    EXPECT_EQ(Count(2, 1), 0);
    EXPECT_EQ(ScreenFrame().at(1, 2), 3) << "the next byte starts at column 1 of the next row";

    testing::ResetWithOpenScreen();
    const std::uint8_t starts_at_198[] = {0x3F, 0x3F, 0x3F, 0x04, 0x82};
    DrawPictureRuns(starts_at_198, 5, 0, 0);
    EXPECT_EQ(Count(1, 2), 1);
    EXPECT_EQ(ScreenFrame().at(198, 1), 2);
    EXPECT_EQ(Row(2, 0, 3), (std::vector<int>{0, 2, 2, 0}));
}

TEST_F(PictureTest, ShiftsAndClipping) {
    // dx = 40: picture column 40 lands on screen column 0; columns 1-39 are not shown.
    const std::uint8_t bytes[] = {0x27, 0x40};  // 40 pixels of colour 0, then one of colour 1 at column 41
    DrawPictureRuns(bytes, 2, 40, 0);
    EXPECT_EQ(ScreenFrame().at(1, 1), 1);
    EXPECT_EQ(Count(1, 1), 1);
    // Negative shifts move right and down; everything off the screen is clipped.
    testing::ResetWithOpenScreen();
    const std::uint8_t far_right[] = {0xFF, 0xFF, 0xFF};
    DrawPictureRuns(far_right, 3, -200, -10);
    EXPECT_EQ(Count(11, 3), 119);  // columns 201..319 of picture row 1
    EXPECT_EQ(Count(10, 3), 0);
}

// Found by fuzzing (fuzz_picture): shifts near the ends of their range overflowed the screen
// coordinates of the runs. Whatever the shifts, a picture is drawn where they put it and
// clipped; one that lands wholly off the screen draws nothing.
TEST_F(PictureTest, ShiftsAtTheEndsOfTheirRangeAreClippedLikeAnyOther) {
    const std::vector<std::uint8_t> bytes(256, 0xC0 | 0x3F);  // runs of 64 pixels of colour 3
    const int far = std::numeric_limits<int>::max();
    const int near = std::numeric_limits<int>::min();
    const int shifts[][2] = {{far, near},   {near, far}, {near, near}, {far, far},  {near + 1, 0},
                             {0, near + 1}, {far, 0},    {0, far},     {-far, -far}};
    for (const auto& shift : shifts) {
        SCOPED_TRACE(std::to_string(shift[0]) + ", " + std::to_string(shift[1]));
        testing::ResetWithOpenScreen();
        DrawPictureRuns(bytes.data(), static_cast<int>(bytes.size()), shift[0], shift[1]);
        for (int y = 0; y < 200; ++y) EXPECT_EQ(Count(y, 0), 320) << y;
    }
    // The same runs a little off the top left still show their part on the screen.
    testing::ResetWithOpenScreen();
    DrawPictureRuns(bytes.data(), static_cast<int>(bytes.size()), 100, 50);
    EXPECT_EQ(Count(0, 3), 99);  // picture row 50, columns 100-198
    // 256 runs of 64 pixels fill 82 rows of 198 and 148 pixels of row 83, at y 33.
    EXPECT_EQ(Count(33, 3), 49);  // its columns 100-148
    EXPECT_EQ(Count(34, 3), 0);
}

TEST_F(PictureTest, ZeroBytesMoveThePenOnly) {
    const std::uint8_t bytes[] = {0x00, 0x3F, 0x40};
    DrawPictureRuns(bytes, 3, 0, 0);
    EXPECT_EQ(ScreenFrame().at(66, 1), 1);  // 1 + 64 columns skipped
    EXPECT_EQ(Count(1, 1), 1);
    setcolor(7);
    const std::uint8_t blank_only[] = {0x00, 0x3F};
    DrawPictureRuns(blank_only, 2, 0, 0);
    EXPECT_EQ(getcolor(), 7) << "a picture without coloured runs leaves the colour as it was";
}

class PictureFileTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(::chdir("/"), 0); }
    testing::TempDir dir;
};

TEST_F(PictureFileTest, OnlyWholeRecordsAreRead) {
    std::vector<std::uint8_t> bytes(130, 0x00);
    bytes[128] = 0xFF;  // behind the last whole record: never drawn
    bytes[0] = 0x40;
    testing::WriteBytes(dir.file("p.pic"), bytes);
    ShowPicture("p", 0, 0, 0);
    EXPECT_EQ(ScreenFrame().at(1, 1), 1);
    int coloured = 0;
    for (std::uint8_t p : ScreenFrame().pixels) coloured += p != 0;
    EXPECT_EQ(coloured, 1);
}

TEST_F(PictureFileTest, MoreThanTwentyRecordsReadsTheFirstTwenty) {
    // 21 records: the 21st would overflow the buffer. Each record's first byte draws one pixel
    // of colour 1; records are 128 run bytes of which the rest move the pen by one.
    std::vector<std::uint8_t> bytes(21 * 128, 0x00);
    for (int r = 0; r < 21; ++r) bytes[static_cast<std::size_t>(r * 128)] = 0x40;
    testing::WriteBytes(dir.file("big.pic"), bytes);
    ShowPicture("big", 0, 0, 0);
    int coloured = 0;
    for (std::uint8_t p : ScreenFrame().pixels) coloured += p == 1;
    EXPECT_EQ(coloured, 20);
    EXPECT_EQ(PendingIoError(), 0);
}

TEST_F(PictureFileTest, EmptyFileDrawsNothing) {
    testing::WriteBytes(dir.file("e.pic"), {});
    setcolor(2);
    ShowPicture("e", 0, 0, 0);
    for (std::uint8_t p : ScreenFrame().pixels) ASSERT_EQ(p, 0);
}

TEST_F(PictureFileTest, FailuresStopWithTheirCode) {
    struct Case {
        const char* what;
        int pending_before;
        bool file_there;
        bool read_only;
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {"missing", 0, false, false, 2},
        {"read-only", 0, true, true, 5},
        {"an earlier error pending", 103, true, false, 103},
        {"missing with an earlier error", 100, false, false, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFileService();
        ::unlink("x.pic");
        if (c.file_there) testing::WriteBytes(dir.file("x.pic"), testing::ExamplePicture());
        if (c.read_only) testing::MarkReadOnly(dir.file("x.pic"));
        if (c.pending_before) SetPendingIoError(c.pending_before, "earlier");
        platform.console.clear();
        try {
            ShowPicture("x", 0, 0, 0);
            ADD_FAILURE() << "the picture load did not stop the program";
        } catch (const testing::ProgramEnded& e) {
            EXPECT_EQ(e.status, c.code);
            EXPECT_EQ(platform.console.rfind("Runtime error " + std::to_string(c.code) + " at ", 0), 0u)
                << platform.console;
            EXPECT_NE(platform.console.find("x.pic"), std::string::npos) << "the place names the picture";
            EXPECT_EQ(platform.console.back(), '\n');
        }
        ::chmod("x.pic", 0644);
    }
}

}  // namespace
}  // namespace tutor
