// The proof sheet: its pages follow the menu table, its screens stand where the layout says in the
// window's colours, and the sample course's sheet is an A4 PDF that renders.
#include <gtest/gtest.h>

#include <png.h>

#include <unistd.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "fixture_course.h"
#include "screen/palette.h"
#include "course_source.h"
#include "screen/code_page_862.h"
#include "sheet.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

// Makes proof sheets, through WriteSheet or the coursetool program, and checks the finished PDF
// from outside with the poppler tools. RunJoined runs a program and the helpers build on it:
// RenderPage turns a page into pixels, PdfInfo reads a field of the report and PdfText gets the
// text. The layout tests feed WriteSheet plain coloured screens, then sample the rendered page at
// the places CorrectionBox and HintStripBox name. The other tests start from course files and
// check page counts, texts and messages.
struct Ran {
    int status = -1;
    std::string out;
};

// Runs a program found on PATH; its standard output, and its standard error after it.
Ran RunJoined(const std::vector<std::string>& args, const TempDir& dir) {
    const tutor::testing::ProgramRun run = tutor::testing::RunProgram(args, dir.path());
    return {run.status, run.out + run.err};
}

// A page rendered by pdftoppm as 8-bit RGB.
struct Page {
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    double dpi = 0;

    // The pixel at a point of the page, given in PostScript points.
    tutor::Rgb at(double x_pt, double y_pt) const {
        // A point is 1/72 inch, so at 30 dpi the point 72 falls on pixel 30. Rows count from the
        // top of the page, as the layout boxes do. The index is not checked: the page must have
        // been rendered and the point must lie on it.
        const int x = static_cast<int>(x_pt * dpi / 72), y = static_cast<int>(y_pt * dpi / 72);
        const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
        return {p[0], p[1], p[2]};
    }
};

Page RenderPage(const std::string& pdf, int page, int dpi, const TempDir& dir) {
    const std::string n = std::to_string(page);
    // The same number as first and last page picks one page, and -singlefile keeps the page number
    // out of the name, so the output is page.png.
    const Ran ran = RunJoined(
        {"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", "-png", pdf, dir.file("page")}, dir);
    EXPECT_EQ(ran.status, 0) << ran.out;
    Page result;
    result.dpi = dpi;
    png_image image;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // A file that cannot be read gives a page of width 0, which the callers' checks of the width
    // catch before they sample it.
    if (!png_image_begin_read_from_file(&image, dir.file("page.png").c_str())) return result;
    // The format asked for has to be set between the two calls: PNG_IMAGE_SIZE computes the buffer
    // from it, and the second call converts the pixels to it.
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) return {};
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    return result;
}

bool SameRgb(tutor::Rgb a, tutor::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool IsScreenColour(tutor::Rgb c) {
    for (const tutor::Rgb& screen : tutor::kScreenColours)
        if (SameRgb(c, screen)) return true;
    return false;
}

// A field of pdfinfo's report ("Pages", "Page size"), its value without the blanks before it.
std::string PdfInfo(const std::string& pdf, const std::string& field, const TempDir& dir) {
    const Ran ran = RunJoined({"pdfinfo", pdf}, dir);
    EXPECT_EQ(ran.status, 0) << ran.out;
    // The line break before the name and the colon after it keep the field from matching inside
    // another line or a longer name.
    const std::size_t at = ran.out.find("\n" + field + ":");
    if (at == std::string::npos) return "";
    // The 2 stands for the line break and the colon: for "Pages" the search for the value starts 7
    // characters after the match.
    const std::size_t value = ran.out.find_first_not_of(' ', at + field.size() + 2);
    return ran.out.substr(value, ran.out.find('\n', value) - value);
}

// The correction screen of question q all in one colour number, and its hint screen in another.
std::uint8_t CorrectionColour(int q) { return static_cast<std::uint8_t>(1 + q % 3); }
// A number above 3 makes the test cover the reduction to two bits too: 14 is 1110 in binary, and
// its low bits 10 are colour 2.
constexpr std::uint8_t kHintColour = 14;  // shown as its two lowest bits say: light red

// Stands in for the drawing of real screens, with the empty text as success. Questions 1 to 5 get
// the colours 2, 3, 1, 2, 3, so neighbours differ and a screen set in the next one's place shows.
std::string FillScreen(const PreviewScreen& screen, tutor::Framebuffer& frame) {
    const bool hint = screen.kind == PreviewScreen::Kind::kHint;
    std::memset(frame.pixels, hint ? kHintColour : CorrectionColour(screen.question), sizeof frame.pixels);
    return "";
}

// The texts are the same for every chapter; only the two numbers differ, and they also reach the
// screen source in the PreviewScreen.
SheetChapter Chapter(int s, int c) {
    SheetChapter chapter;
    chapter.subject = s;
    chapter.chapter = c;
    chapter.subject_title = tutor::TextFromBytes<38>("      SUBJECT");
    chapter.chapter_item = tutor::TextFromBytes<38>("1 one");
    return chapter;
}

SheetOptions Fixture() {
    SheetOptions options;
    options.course_name = "fixture";
    return options;
}

TEST(Sheet, ScreensStandInTheirPlacesInTheWindowsColours) {
    TempDir dir;
    const std::string pdf = dir.file("sheet.pdf");
    ASSERT_EQ(WriteSheet({Chapter(1, 1), Chapter(2, 3)}, FillScreen, Fixture(), pdf), "");
    EXPECT_EQ(PdfInfo(pdf, "Pages", dir), "2");

    // At 72 dpi a pixel is one point, so the A4 page comes out as 595 x 842 pixels. The second
    // page is the one of chapter 2.3.
    const Page page = RenderPage(pdf, 2, 72, dir);
    ASSERT_EQ(page.width, 595);
    ASSERT_EQ(page.height, 842);
    for (int q = 1; q <= 5; ++q) {
        const SheetBox screen = CorrectionBox(q), strip = HintStripBox(q);
        // Screens are 4:3, side by side within the page's margins, the strip under its screen.
        EXPECT_NEAR(screen.width / screen.height, 4.0 / 3.0, 1e-9);
        // The strip shows kHintStripRows of a screen's 200 rows at the same scale as the screen
        // above it.
        EXPECT_NEAR(strip.height, screen.height * kHintStripRows / 200, 1e-9);
        EXPECT_GT(strip.y, screen.y + screen.height);
        EXPECT_GE(screen.x, 30);
        EXPECT_LE(screen.x + screen.width, kSheetPageWidth - 30);
        EXPECT_LE(strip.y + strip.height, kSheetPageHeight - 40);
        const tutor::Rgb in_screen = page.at(screen.x + screen.width / 2, screen.y + screen.height / 2);
        EXPECT_TRUE(SameRgb(in_screen, tutor::ShownColour(CorrectionColour(q)))) << "question " << q;
        const tutor::Rgb in_strip = page.at(strip.x + strip.width / 2, strip.y + strip.height / 2);
        EXPECT_TRUE(SameRgb(in_strip, tutor::ShownColour(kHintColour))) << "question " << q;
    }
    EXPECT_TRUE(SameRgb(page.at(10, 10), {255, 255, 255})) << "the margin is paper";
}

TEST(Sheet, AScreenThatCannotBeDrawnLeavesNoSheet) {
    TempDir dir;
    const std::string pdf = dir.file("sheet.pdf");
    // Fails on the second chapter only, after the first could be drawn, so the check below also
    // covers a sheet given up halfway.
    const SheetScreenSource failing = [](const PreviewScreen& screen, tutor::Framebuffer& frame) {
        if (screen.chapter == 3 && screen.question == 4) return std::string("no such record");
        return FillScreen(screen, frame);
    };
    EXPECT_EQ(WriteSheet({Chapter(1, 1), Chapter(2, 3)}, failing, Fixture(), pdf), "question 2.3.4: no such record");
    EXPECT_FALSE(tutor::testing::Exists(pdf));
    // An empty list of chapters is an error and not an empty PDF, and so is a folder that does not
    // exist.
    EXPECT_NE(WriteSheet({}, FillScreen, Fixture(), pdf), "");
    EXPECT_NE(WriteSheet({Chapter(1, 1)}, FillScreen, Fixture(), dir.file("no-folder/sheet.pdf")), "");
}

// Item counts of the chapter menus, the leave item included, and the chapters the sheet takes
// from each: up to the grade book's four, none when the menu has only its leave item or less.
TEST(Sheet, PagesFollowTheMenuTable) {
    TempDir dir;
    tutor::testing::FixtureCourse course;
    const int item_counts[5] = {5, 3, 1, 0, 6};
    const int chapters[5] = {4, 2, 0, 0, 4};
    // Only the count is changed and the item texts stay, so the count alone decides how many
    // chapters are listed.
    for (int s = 0; s < 5; ++s) course.chapter_menus[static_cast<std::size_t>(s)].item_count = item_counts[s];
    course.WriteTo(dir.path());

    std::vector<SheetChapter> listed;
    ASSERT_EQ(ReadSheetChapters(dir.path(), listed), "");
    std::vector<std::pair<int, int>> expected, got;
    for (int s = 1; s <= 5; ++s)
        for (int c = 1; c <= chapters[s - 1]; ++c) expected.emplace_back(s, c);
    for (const SheetChapter& chapter : listed) got.emplace_back(chapter.subject, chapter.chapter);
    EXPECT_EQ(got, expected);
    // The list runs through the subjects in order: entry 1 is chapter 1.2, and entry 4, after the
    // four chapters of subject 1, is chapter 2.1.
    EXPECT_EQ(listed[1].chapter_item.view(), course.chapter_menus[0].items[1]);
    EXPECT_EQ(listed[4].subject_title.view(), course.chapter_menus[1].title);

    const std::string pdf = dir.file("sheet.pdf");
    const Ran ran = RunJoined({COURSETOOL, "sheet", dir.path(), "-o", pdf}, dir);
    ASSERT_EQ(ran.status, 0) << ran.out;
    // One page for each listed chapter: 4 + 2 + 4.
    EXPECT_EQ(PdfInfo(pdf, "Pages", dir), "10");

    // This overwrites the course's menu table with one of a wrong size, 274 * 6 = 1644 bytes, so
    // it has to come after the checks that need the real one.
    tutor::testing::WriteBytes(dir.file(tutor::kMenuTableFile), std::vector<std::uint8_t>(274 * 6));
    EXPECT_NE(ReadSheetChapters(dir.path(), listed).find("holds 1644 bytes"), std::string::npos);
}

TEST(Sheet, TheSampleCourseIsATwentyPageA4Sheet) {
    TempDir dir;
    const std::string pdf = dir.file("sample.pdf");
    const Ran ran = RunJoined({COURSETOOL, "sheet", SAMPLE_COURSE_SOURCE, "-o", pdf}, dir);
    ASSERT_EQ(ran.status, 0) << ran.out;
    EXPECT_EQ(PdfInfo(pdf, "Pages", dir), "20");
    EXPECT_EQ(PdfInfo(pdf, "Page size", dir), "595 x 842 pts (A4)");

    const Page page = RenderPage(pdf, 1, 30, dir);
    // 595 points at 30 dpi are 247.9 pixels, which pdftoppm rounds up.
    ASSERT_EQ(page.width, 248);
    // The screen's ground, a little inside its top left corner, above the question's text.
    const SheetBox screen = CorrectionBox(1);
    // At this resolution a pixel covers 2.4 points, so 4 points inside the corner is more than a
    // whole pixel away from the screen's edge.
    EXPECT_TRUE(IsScreenColour(page.at(screen.x + 4, screen.y + 4)));
}

// What pdftotext reads of the PDF's pages, without the marks of direction it puts around the
// right-to-left runs.
std::string PdfText(const std::string& pdf, const TempDir& dir, const std::vector<std::string>& pages = {}) {
    std::vector<std::string> args = {"pdftotext"};
    args.insert(args.end(), pages.begin(), pages.end());
    args.insert(args.end(), {pdf, "-"});
    const Ran ran = RunJoined(args, dir);
    EXPECT_EQ(ran.status, 0) << ran.out;
    std::string text;
    for (std::size_t i = 0; i < ran.out.size();) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(ran.out, i);
        // These are the embedding and override marks U+202A to U+202E and the two direction marks
        // U+200E and U+200F. Left in, they could stand between the characters of a text searched
        // for.
        const bool mark = (step.code_point >= 0x202A && step.code_point <= 0x202E) || step.code_point == 0x200E ||
                          step.code_point == 0x200F;
        if (!mark) text += ran.out.substr(i, static_cast<std::size_t>(step.bytes));
        i += static_cast<std::size_t>(step.bytes);
    }
    return text;
}

// The Hebrew words of a typed line, in the order they are read.
std::vector<std::string> HebrewWords(const std::string& typed) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= typed.size();) {
        // One step past the end a made-up blank is read, so a word that ends the line is stored
        // like the others; its length of 1 then ends the loop.
        const tutor::Utf8Step step =
            i < typed.size() ? tutor::DecodeUtf8(typed, i) : tutor::Utf8Step{U' ', 1};
        // The range is the Hebrew letters, final forms included. Any other character, such as a
        // digit, a blank or a sign, ends the word.
        if (step.code_point >= 0x05D0 && step.code_point <= 0x05EA)
            word += typed.substr(i, static_cast<std::size_t>(step.bytes));
        else if (!word.empty())
            words.push_back(std::exchange(word, ""));
        i += static_cast<std::size_t>(step.bytes);
    }
    return words;
}

TEST(Sheet, TheCoursesTextsAreTextInAHebrewFontThatASearchFindsInReadingOrder) {
    TempDir dir;
    // The worked example, with who wrote it; its chapter 3.1 alone.
    std::string source = tutor::testing::ReadFile(EXAMPLE_COURSE_SOURCE);
    // The new table goes in front of the first table header that starts a line. The keys above it
    // stay at the top level, since in TOML a key belongs to the last header before it.
    source.insert(source.find("\n[") + 1, "[course]\nauthor = \"דנה כהן\"\nedition = 2\n\n");
    tutor::testing::WriteText(dir.file("course.toml"), source);
    // The changed source lies in the temporary folder, so the example's title picture is linked
    // beside it. A relative link target would be looked up from the link's own folder, so the
    // example's path has to be absolute.
    const std::string example_folder = std::string(EXAMPLE_COURSE_SOURCE).substr(0, std::string(EXAMPLE_COURSE_SOURCE).rfind('/'));
    ::symlink((example_folder + "/title.png").c_str(), dir.file("title.png").c_str());
    const std::string pdf = dir.file("chapter.pdf");
    const Ran ran = RunJoined({COURSETOOL, "sheet", dir.file("course.toml"), "--chapter", "3.1", "-o", pdf}, dir);
    ASSERT_EQ(ran.status, 0) << ran.out;
    EXPECT_EQ(PdfInfo(pdf, "Pages", dir), "1");
    EXPECT_EQ(PdfInfo(pdf, "Author", dir), "דנה כהן");
    const Ran fonts = RunJoined({"pdffonts", pdf}, dir);
    EXPECT_NE(fonts.out.find("CLM"), std::string::npos) << "a Culmus font: " << fonts.out;

    const std::string text = PdfText(pdf, dir);
    Course course;
    Diagnostics d;
    ASSERT_TRUE(ReadCourse(dir.file("course.toml"), course, d));
    // Both indexes count from 0, so this is chapter 3.1, the one on the sheet.
    const SourceChapter& chapter = course.subjects[2].chapters[0];
    int words = 0;
    for (const SourceQuestion& q : chapter.questions)
        for (const auto& lines : {q.text, q.solution, std::vector<SourceLine>{q.hint}})
            for (const SourceLine& line : lines)
                for (const std::string& word : HebrewWords(line.text)) {
                    // Fails if the words are drawn as shapes without text, or stored in the order
                    // they are seen from left to right.
                    EXPECT_NE(text.find(word), std::string::npos) << word << " of " << line.text;
                    ++words;
                }
    // Without this count the loops would pass even if they came upon no Hebrew word at all.
    EXPECT_GT(words, 20);
    for (const char* label : {"בנושא", "שאלה 5", "מאת דנה כהן", "מהדורה"})
        EXPECT_NE(text.find(label), std::string::npos) << label << " in " << text;

    // In English, with an answer key: its page lists each answer.
    const Ran english = RunJoined(
        {COURSETOOL, "sheet", dir.file("course.toml"), "--lang", "en", "--answers", "-o", dir.file("en.pdf")}, dir);
    ASSERT_EQ(english.status, 0) << english.out;
    // Five chapters, one page each, and the answer key after them as page 6.
    EXPECT_EQ(PdfInfo(dir.file("en.pdf"), "Pages", dir), "6");
    const std::string key = PdfText(dir.file("en.pdf"), dir, {"-f", "6", "-l", "6"});
    EXPECT_NE(key.find("Answer key"), std::string::npos) << key;
    for (const char* answer : {"3.1.1", "x=7", "X=7", "5.1.4", "180"})
        EXPECT_NE(key.find(answer), std::string::npos) << answer;
    EXPECT_NE(PdfText(dir.file("en.pdf"), dir, {"-f", "1", "-l", "1"}).find("Chapter 1 of subject 1"), std::string::npos);

    // A chapter the course lacks.
    const Ran none = RunJoined({COURSETOOL, "sheet", dir.file("course.toml"), "--chapter", "3.2", "-o", pdf}, dir);
    EXPECT_EQ(none.status, 1);
    // The message is found whether the program prints it to standard output or standard error, as
    // RunJoined puts the two together.
    EXPECT_NE(none.out.find("the course has no chapter 3.2: its chapters are 1.1, 2.1, 3.1, 4.1, 5.1"),
              std::string::npos)
        << none.out;
}

TEST(Sheet, ALightSheetDrawsTheScreensDarkOnWhite) {
    TempDir dir;
    const std::string pdf = dir.file("sheet.pdf");
    SheetOptions options = Fixture();
    options.light = true;
    // Every correction screen of colour 0 but a square of colour 2.
    const SheetScreenSource draw = [](const PreviewScreen&, tutor::Framebuffer& frame) {
        std::memset(frame.pixels, 0, sizeof frame.pixels);
        // A square of 40 x 40 around the middle of the screen, where the page is sampled below;
        // the ground is sampled 20 points inside the corner.
        for (int y = 80; y < 120; ++y) std::memset(frame.pixels + y * tutor::Framebuffer::kWidth + 140, 2, 40);
        return std::string();
    };
    ASSERT_EQ(WriteSheet({Chapter(1, 1)}, draw, options, pdf), "");
    const Page page = RenderPage(pdf, 1, 72, dir);
    const SheetBox screen = CorrectionBox(1);
    EXPECT_TRUE(SameRgb(page.at(screen.x + 20, screen.y + 20), {255, 255, 255})) << "the ground is paper";
    const tutor::Rgb square = page.at(screen.x + screen.width / 2, screen.y + screen.height / 2);
    // White adds up to 765, so a sum below 255 means less than a third of full brightness. Red
    // above green shows that the hue of colour 2 is kept.
    EXPECT_LT(square.r + square.g + square.b, 255) << "colour 2 is dark";
    EXPECT_GT(square.r, square.g);
}

}  // namespace
}  // namespace coursetool
