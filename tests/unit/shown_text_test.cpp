// The texts on the screen as a reader of the screen gets them: the lines top to bottom, each read
// in its direction, what is drawn over or erased gone; and the right-to-left reading of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/answer_line.h"
#include "screen/code_page_862.h"
#include "screen/graphics.h"
#include "screen/reading_order.h"
#include "screen/shown_text.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::TestPlatform;

std::u32string Decoded(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = DecodeUtf8(utf8, i);
        out += step.code_point;
        i += static_cast<std::size_t>(step.bytes);
    }
    return out;
}

std::string Encoded(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

TEST(ReadRightToLeft, KeepsEachFormulaAndReadsTheRestRightToLeft) {
    struct Case {
        const char* visual;  // as the screen stands, left to right
        const char* read;
        const char* marked;  // with the formulas marked, as a source writes them
    };
    const Case cases[] = {
        {"םולש", "שלום", "שלום"},
        {"(x+1)/2 ובשח", "חשבו (x+1)/2", "חשבו `(x+1)/2`"},
        {"** דואמ הפי **", "** יפה מאוד **", "** יפה מאוד **"},
        {"60-ל", "ל-60", "ל-60"},
        // Two formulas with the sentence's comma, colon or bracket between them.
        {"b = 7 ,a = 4 :ןותנ", "נתון: a = 4, b = 7", "נתון: `a = 4`, `b = 7`"},
        {"t^2 - 5t + 6 = 0 :t = √x ביצנ", "נציב t = √x: t^2 - 5t + 6 = 0", "נציב `t = √x`: `t^2 - 5t + 6 = 0`"},
        {"(לספנ v = -25) v = 20", "v = 20 (v = -25 נפסל)", "`v = 20` (`v = -25` נפסל)"},
        // A formula that begins with its relation or ends with an ellipsis; Greek letters.
        {"= 10·cos 50° סיסבה יצח", "חצי הבסיס = 10·cos 50°", "חצי הבסיס `= 10·cos 50°`"},
        {"3 + 6 + 12 + ... תיסדנהה", "ההנדסית 3 + 6 + 12 + ...", "ההנדסית `3 + 6 + 12 + ...`"},
        {".tan α תא ובשח", "חשבו את tan α.", "חשבו את `tan α`."},
        {"x=...,x=... הרוצב", "בצורה x=...,x=...", "בצורה `x=...,x=...`"},
        // A decoration is no formula, a backquote of the text is typed twice when marked.
        {"--- RETURN לע שקה ---", "--- הקש על RETURN ---", "--- הקש על RETURN ---"},
        {"`א` בלש", "שלב `א`", "שלב ``א``"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visual);
        EXPECT_EQ(Encoded(ReadRightToLeft(Decoded(c.visual)).logical), c.read);
        EXPECT_EQ(Encoded(ReadRightToLeft(Decoded(c.visual), {.mark_formulas = true}).logical), c.marked);
    }
    // Kept whole: one formula where a sentence's sign parts it.
    EXPECT_EQ(Encoded(ReadRightToLeft(Decoded("b = 7 ,a = 4 :ןותנ"), {.part_formulas = false}).logical),
              "נתון: b = 7 ,a = 4");
}

class ShownTextTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetWithOpenScreen(); }

    // The screen's code page bytes of a UTF-8 text (already in visual order).
    static std::vector<std::uint8_t> Bytes(std::string_view utf8) {
        std::vector<std::uint8_t> bytes;
        for (char32_t c : Decoded(utf8))
            bytes.push_back(static_cast<std::uint8_t>(c == kPi ? kPiSign : Cp862FromUnicode(c)));
        return bytes;
    }
    static void Draw(int x, int y, std::string_view utf8) {
        const std::vector<std::uint8_t> bytes = Bytes(utf8);
        outtextxy(x, y, bytes.data(), static_cast<int>(bytes.size()));
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const ShownLine& line : ShownLines())
            lines.push_back((line.right_to_left ? "R " : "L ") + std::string(line.typed ? "typed " : "") + line.text);
        return lines;
    }
    TestPlatform platform;
};

TEST_F(ShownTextTest, LinesTopToBottomEachInItsDirection) {
    Draw(30, 40, "   x = 4");
    Draw(30, 20, "     2x + 3 = 11 האוושמה תא ורתפ");
    Draw(20, 10, "      םיאשונ טירפת");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"R תפריט נושאים", "R פתרו את המשוואה 2x + 3 = 11", "L x = 4"}));
    // Its formulas isolated, to be shown left to right within the line as on the screen.
    EXPECT_EQ(ShownLines()[1].isolated, "פתרו את המשוואה \u2066" "2x + 3 = 11\u2069");
    EXPECT_EQ(ShownLines()[2].isolated, "x = 4");
    // A report's row: the texts of a line right to left, each read by itself; the pi sign as π.
    Draw(25, 30, "        הרבגלא .1");
    Draw(35, 30, " 85");
    Draw(5, 30, " 70");
    Draw(30, 50, "2πr");
    EXPECT_EQ(Lines()[2], "R 1. אלגברה 85 70");
    EXPECT_EQ(Lines()[4], "L 2πr");
}

TEST_F(ShownTextTest, WhatIsErasedOrDrawnOverIsGone) {
    Draw(30, 20, "ןושאר וק");
    Draw(30, 30, "ינש וק");
    Draw(30, 40, "ישילש וק");
    Draw(30, 50, "יעיבר וק");
    Draw(30, 60, "ישימח וק");
    // Drawn again in colour 0, which wipes it; under a bar; drawn over by another text; drawn again
    // in the same place (counted once); in the colour of a bar under it (not seen).
    DrawInColour(0, [] { Draw(30, 20, "ןושאר וק"); });
    setfillstyle(1, 2);
    bar(0, 28, 319, 39);
    Draw(30, 40, "ישילש וק");
    Draw(30, 50, "████████");
    DrawInColour(2, [] { Draw(30, 30, "בוש"); });
    EXPECT_EQ(Lines(), (std::vector<std::string>{"R קו שלישי", "L ████████", "R קו חמישי"}));
    // A picture over the whole screen takes every text away.
    setfillstyle(1, 0);
    bar(0, 0, 319, 199);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ShownTextTest, TheAnswerLineKeepsTheOrderOfItsTypedCharacters) {
    setcolor(3);
    Draw(30, 20, "x = 3 הבושתה");
    // "שא 1", then the 1 erased: the prompt and the Hebrew letters as typed, left to right.
    for (int k : {0x99, 0x80, int{' '}, int{'1'}, 8, 13}) platform.keys.push_back(k);
    ReadAnswerLine(155, 80);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"R התשובה x = 3", "L typed > שא"}));
}

TEST_F(ShownTextTest, ManyTextsOverEachOtherKeepTheLastOnes) {
    // Far more texts than are kept at once, each drawn over the one before.
    for (int i = 0; i < 2000; ++i) {
        setfillstyle(1, 0);
        bar(0, 0, 319, 199);
        Draw(10, 10 + 10 * (i % 15), std::to_string(i));
    }
    EXPECT_EQ(Lines(), std::vector<std::string>{"L 1999"});
}

}  // namespace
}  // namespace tutor
