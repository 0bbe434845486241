/*
 * Draws on the 320 x 200 screen and checks the result in the frame itself, by reading single
 * pixels or counting those of one colour. The drawing tests share a fixture that opens the screen
 * before each of them, so their counts start from a known state. The tests of starting and
 * stopping go without it, because they need the screen closed at first, and they follow the
 * console text and the keys instead. The last test leaves the screen aside and examines the font's
 * bytes directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backends/desktop/png_screen.h"
#include "screen/font.h"
#include "screen/graphics.h"
#include "screen/graphics_start.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::ProgramEnded;
using testing::TestPlatform;

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetWithOpenScreen(); }
    // Goes over the whole frame, so a stray pixel anywhere changes the count; the expected numbers
    // therefore include everything drawn earlier in the same colour.
    int Count(int colour) {
        int n = 0;
        for (std::uint8_t p : ScreenFrame().pixels) n += p == colour;
        return n;
    }
    TestPlatform platform;
};

TEST_F(GraphicsTest, StateAfterInitgraph) {
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getcolor(), 3);
    // Both corners belong to the bar, so 0 to 9 each way gives 10 * 10 = 100 pixels; the line on
    // row 20 lies clear of it and adds 10.
    bar(0, 0, 9, 9);
    EXPECT_EQ(Count(3), 100) << "the fill is solid in colour 3";
    line(0, 20, 9, 20);
    EXPECT_EQ(Count(3), 110);
}

// Line colours are not cut down to the four of the palette: 14 is stored in the frame as 14, and
// even 200 is kept. The fill colour follows a stricter rule, tested next.
TEST_F(GraphicsTest, ColoursReachTheFrameUnchanged) {
    setcolor(14);
    EXPECT_EQ(getcolor(), 14);
    line(5, 5, 5, 5);
    EXPECT_EQ(ScreenFrame().at(5, 5), 14);
    setcolor(200);
    EXPECT_EQ(getcolor(), 200);
}

TEST_F(GraphicsTest, FillColourAboveThreeIsRefused) {
    setfillstyle(1, 2);
    setfillstyle(1, 14);
    EXPECT_EQ(graphresult(), grError);
    // The second reading returns grOk only because the first one cleared the status, so code that
    // needs the error must keep the value it read.
    EXPECT_EQ(graphresult(), grOk) << "reading the status sets it back to 0";
    bar(0, 0, 0, 0);
    EXPECT_EQ(ScreenFrame().at(0, 0), 2) << "the fill stays as it was";
}

TEST_F(GraphicsTest, EverythingIsClippedToTheScreen) {
    setcolor(2);
    rectangle(85, 53, 350, 63);  // the menu frame: its right side lies beyond the screen
    EXPECT_EQ(ScreenFrame().at(85, 53), 2);
    EXPECT_EQ(ScreenFrame().at(319, 53), 2);
    EXPECT_EQ(ScreenFrame().at(319, 63), 2);
    EXPECT_EQ(ScreenFrame().at(85, 58), 2);
    EXPECT_EQ(ScreenFrame().at(319, 58), 0);
    // Top and bottom run from 85 to 319, 235 pixels each; the left side adds rows 54 to 62, the 9
    // between them: 479 in all. The right side at 350 is dropped, not moved to the edge.
    EXPECT_EQ(Count(2), 2 * (319 - 85 + 1) + 9);
    // Runs that end exactly one past the right edge stop at it: nothing on the next row, nor
    // behind the frame after the last row.
    line(300, 70, 320, 70);
    // In a frame stored row by row, x = 320 on row 70 would be x = 0 on row 71, which is why that
    // pixel is looked at.
    EXPECT_EQ(ScreenFrame().at(0, 71), 0);
    line(300, 199, 320, 199);
    EXPECT_EQ(Count(2), 2 * (319 - 85 + 1) + 9 + 2 * 20);
    setfillstyle(1, 1);
    bar(-100, -100, 1000, 1000);
    EXPECT_EQ(Count(1), 320 * 200);
    // No expectation follows: the line and the texts cross the screen's edges and corners and only
    // have to come through.
    line(-50, -50, 400, 400);
    outtextxy(-4, 196, TextFromBytes<8>("WWWW"));
    outtextxy(316, -4, TextFromBytes<8>("W"));
}

TEST_F(GraphicsTest, LineStyles) {
    setcolor(1);
    setlinestyle(1, 0, 1);  // dotted: two on, two off
    // 16 pixels at two on, two off make four rounds of 2, so 8 are set.
    line(0, 0, 15, 0);
    EXPECT_EQ(Count(1), 8);
    setlinestyle(0, 0, 3);  // solid, three wide
    // The width spreads evenly about the line: rows 9, 10 and 11 with 10 pixels each, 30 more.
    line(10, 10, 19, 10);
    EXPECT_EQ(Count(1), 8 + 30);
    EXPECT_EQ(ScreenFrame().at(10, 9), 1);
    EXPECT_EQ(ScreenFrame().at(10, 11), 1);
    setlinestyle(7, 0, 1);
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(GraphicsTest, TextIsErasedByDrawingItAgainInColourZero) {
    setfillstyle(1, 0);
    bar(0, 0, 319, 199);
    const auto text = TextFromBytes<38>("Az09+-=()\x80\x8F\x9A\xEF");
    setcolor(3);
    outtextxy(30, 40, text);
    EXPECT_GT(Count(3), 0);
    setcolor(0);
    // Works because a glyph sets the same pixels each time; the text must be drawn at the same
    // place, or parts of the old one stay.
    outtextxy(30, 40, text);
    EXPECT_EQ(Count(3), 0);
    // Glyphs set only their own pixels: the text over a coloured area leaves it around them.
    setfillstyle(1, 1);
    bar(0, 0, 319, 199);
    setcolor(2);
    outtextxy(0, 0, TextFromBytes<8>(" "));
    EXPECT_EQ(Count(1), 320 * 200);
}

TEST(GraphicsStart, StatusTextAndTheWayBack) {
    ResetTutorState();
    TestPlatform platform;
    StartGraphics();
    EXPECT_EQ(platform.console, "No error");
    // A function key arrives as two codes, 0 and then 59 for F1. The wait takes just one code, so
    // the 59 is still queued afterwards.
    platform.keys.push_back(0);
    platform.keys.push_back(59);
    StopGraphics();
    EXPECT_EQ(platform.keys.size(), 1u) << "a two-code key ends the last wait with its first code";
    EXPECT_FALSE(GraphicsOpen());
}

TEST(GraphicsStart, NoDeviceThenDrawingEndsTheProgram) {
    ResetTutorState();
    TestPlatform platform;
    platform.graphics_status = grNotDetected;
    // A failed start only reports its status and returns; the program ends at the first drawing
    // call after it.
    StartGraphics();
    EXPECT_EQ(platform.console, "Graphics hardware not detected");
    try {
        settextstyle(0, 0, 1);
        FAIL() << "drawing on a closed screen went on";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(platform.console, "Graphics hardware not detectedBGI Error: Graphics not initialized (use InitGraph)\n");
}

TEST(GraphicsStart, StatusTexts) {
    EXPECT_STREQ(grapherrormsg(0), "No error");
    EXPECT_STREQ(grapherrormsg(-3), "Device driver file not found (CGA.BGI)");
    EXPECT_STREQ(grapherrormsg(-11), "Graphics error");
    EXPECT_STREQ(grapherrormsg(-15), "Invalid device number");
    // A code without a text of its own, below the known ones or above 0, is shown with its number.
    EXPECT_STREQ(grapherrormsg(-16), "Graphics error (-16)");
    EXPECT_STREQ(grapherrormsg(7), "Graphics error (7)");
}

// The whole font as a sheet of 16 x 16 cells, written into the build tree for a person to look
// at; and the glyphs that matter checked for being there and telling apart.
TEST(Font, SheetAndCoverage) {
    // An 8 x 8 glyph with one free pixel on every side; code 0x41 is in column 1, row 4, so its
    // pixels start at x = 11, y = 41.
    constexpr int kCell = 10;
    std::uint8_t sheet[16 * kCell * 16 * kCell] = {};
    for (int code = 0; code < 256; ++code)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (kFont8x8[code][row] & (0x80 >> col)) {
                    const int x = (code % 16) * kCell + 1 + col;
                    const int y = (code / 16) * kCell + 1 + row;
                    sheet[y * 16 * kCell + x] = static_cast<std::uint8_t>(code >= 0x80 && code <= 0x9A ? 2 : 3);
                }
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/font-sheet.png";
    EXPECT_EQ(WriteIndexedPng(path, sheet, 16 * kCell, 16 * kCell), "");

    auto glyph = [](int code) {
        std::string g;
        for (int row = 0; row < 8; ++row) g += static_cast<char>(kFont8x8[code][row]);
        return g;
    };
    const std::string placeholder = glyph(0x01);
    const std::string blank(8, '\0');
    std::set<std::string> seen;
    auto must_have = [&](int code) {
        SCOPED_TRACE(code);
        EXPECT_NE(glyph(code), placeholder);
        EXPECT_NE(glyph(code), blank);
        // The set is shared by all calls, so a code passed twice would fail as its own double; the
        // ranges below must not overlap.
        EXPECT_TRUE(seen.insert(glyph(code)).second) << "looks like another glyph";
    };
    for (int code = 0x21; code <= 0x7E; ++code) must_have(code);
    for (int code = 0x80; code <= 0x9A; ++code) must_have(code);
    must_have(0xEF);
    must_have(0xE3);  // the code page's own pi, unlike the pi sign and every letter
    for (int code = 0xB0; code <= 0xDF; ++code) must_have(code);
    EXPECT_EQ(glyph(0x20), blank);
}

}  // namespace
}  // namespace tutor
