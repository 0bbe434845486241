#include "sheet.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "answer_readings.h"
#include "course/question_bank.h"
#include "gradebook/grade_tables.h"
#include "menu_table_file.h"
#include "screen/code_page_862.h"
#include "screen/palette.h"
#include "screen/screen_places.h"
#include "screen_text_layout.h"
#include "system/whole_file.h"
#include "visual_order.h"

namespace coursetool {
namespace {

using tutor::Framebuffer;

// The page: margins, two columns of screens, three rows of them under the heading.
constexpr double kMargin = 36;
constexpr double kColumnGap = 23;
constexpr double kScreenWidth = (kSheetPageWidth - 2 * kMargin - kColumnGap) / 2;
// A screen pixel on the page: 4:3 for the whole screen, each pixel 1.2 times as tall as wide.
constexpr double kPixelWidth = kScreenWidth / Framebuffer::kWidth;
constexpr double kPixelHeight = 1.2 * kPixelWidth;
constexpr double kScreenHeight = kPixelHeight * Framebuffer::kHeight;
constexpr double kHeadingRuleY = 82;
constexpr double kGridTop = 94;
constexpr double kLabelHeight = 13;
constexpr double kStripGap = 3;
constexpr double kSlotGap = 14;
constexpr double kSlotHeight = kLabelHeight + kScreenHeight + kStripGap + kHintStripRows * kPixelHeight + kSlotGap;
constexpr double kFootBaseline = kSheetPageHeight - 22;
static_assert(kGridTop + 3 * kSlotHeight < kFootBaseline - 10, "three rows of questions fit above the foot");

// The strip of the hint screen: the hint line (8 rows at kHintY) with four rows above and below.
constexpr int kHintStripTop = tutor::kHintY - 4;
static_assert(kHintStripTop >= 0 && kHintStripTop + kHintStripRows <= Framebuffer::kHeight);

// Question q's slot: its label line, then its screens. Questions run left to right, row by row;
// the sixth place holds the legend.
static_assert(tutor::kQuestionsPerChapter == 5, "five questions and the legend fill two columns of three");
SheetBox Slot(int q) {
    const int column = (q - 1) % 2, row = (q - 1) / 2;
    return {kMargin + column * (kScreenWidth + kColumnGap), kGridTop + row * kSlotHeight, kScreenWidth,
            kSlotHeight - kSlotGap};
}

struct Ink {
    double r, g, b;
};
constexpr Ink kBlackInk = {0, 0, 0};
constexpr Ink kGreyInk = {0.4, 0.4, 0.4};
constexpr Ink kRuleInk = {0.7, 0.7, 0.7};

// The window's colours, or for a light sheet the screen's ground as paper and its three colours
// dark: a green, a red and a brown that print as distinctly as the screen shows them.
constexpr Ink kLightInks[4] = {{1, 1, 1}, {0, 0.42, 0}, {0.66, 0, 0}, {0.45, 0.3, 0}};

Ink ScreenInk(int colour_bits, bool light) {
    if (light) return kLightInks[colour_bits];
    const tutor::Rgb c = tutor::kScreenColours[colour_bits];
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

void SetInk(cairo_t* cr, const Ink& ink) { cairo_set_source_rgb(cr, ink.r, ink.g, ink.b); }

// Colour numbers row by row, as the screen or a line of the font holds them.
struct PixelRows {
    const std::uint8_t* pixels;
    int width;
    int rows;
};

// Fills the pixels of `rows` whose shown colour is `colour_bits`, each row's runs as one
// rectangle, the top left pixel at (x, y), each pixel w x h points. Every pixel is a sharp
// rectangle whatever the viewer's or printer's scaling.
void FillPixels(cairo_t* cr, const PixelRows& rows, int colour_bits, double x, double y, double w, double h,
                const Ink& ink) {
    for (int row = 0; row < rows.rows; ++row) {
        const std::uint8_t* line = rows.pixels + row * rows.width;
        for (int start = 0; start < rows.width;) {
            if ((line[start] & 3) != colour_bits) {
                ++start;
                continue;
            }
            int end = start;
            while (end < rows.width && (line[end] & 3) == colour_bits) ++end;
            cairo_rectangle(cr, x + start * w, y + row * h, (end - start) * w, h);
            start = end;
        }
    }
    SetInk(cr, ink);
    cairo_fill(cr);
}

// Rows of the frame in the window's colours (or the light ones): a ground of colour 0, then the
// other three; a light screen has a thin frame, so that its edge shows on the paper.
void DrawScreenRows(cairo_t* cr, const Framebuffer& frame, int first_row, int rows, const SheetBox& box, bool light) {
    SetInk(cr, ScreenInk(0, light));
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    const PixelRows pixels = {frame.pixels + first_row * Framebuffer::kWidth, Framebuffer::kWidth, rows};
    for (int colour = 1; colour <= 3; ++colour)
        FillPixels(cr, pixels, colour, box.x, box.y, kPixelWidth, kPixelHeight, ScreenInk(colour, light));
    if (!light) return;
    SetInk(cr, kRuleInk);
    cairo_set_line_width(cr, 0.5);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_stroke(cr);
}

// A screen text without the blanks that align it on the screen.
template <int N>
std::string Trimmed(const tutor::ScreenText<N>& text) {
    const std::string_view v = text.view();
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(v.substr(first, v.find_last_not_of(' ') - first + 1));
}

// The faces: the course's texts, and the labels in Hebrew, in a Hebrew font of the Culmus fonts
// (Debian's culmus), which has ASCII too; Latin labels, and the signs the Hebrew font lacks, in the
// generic sans-serif face.
constexpr char kHebrewFace[] = "Simple CLM";
constexpr char kLatinFace[] = "sans-serif";

// A text in logical order (UTF-8) in the order it stands on the page, left to right: a line with a
// Hebrew letter laid out right to left by the bidirectional algorithm. The PDF keeps the glyphs in
// that order; a reader of the PDF (pdftotext, a viewer's search) reads them back in logical order.
std::string Visual(const std::string& logical) {
    std::u32string in;
    for (std::size_t i = 0; i < logical.size();) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(logical, i);
        in.push_back(step.code_point);
        i += static_cast<std::size_t>(step.bytes);
    }
    std::string visual;
    for (char32_t c : VisualOrder(in, ParagraphDirection::kAuto)) tutor::AppendUtf8(visual, c);
    return visual;
}

// A stored course text (code page 862, in visual order already) as the page sets it.
template <int N>
std::string StoredText(const tutor::ScreenText<N>& text) {
    return ScreenBytesToUtf8(Trimmed(text));
}

enum class Align { kLeft, kRight };

struct Face {
    const char* family;
    bool bold;
};

void SelectFace(cairo_t* cr, const char* family, bool bold, double size) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Whether the face in use has a glyph of its own for the character.
bool HasGlyph(cairo_t* cr, const std::string& character) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(cr), 0, 0, character.c_str(), static_cast<int>(character.size()), &glyphs, &count,
        nullptr, nullptr, nullptr);
    const bool has = status == CAIRO_STATUS_SUCCESS && count == 1 && glyphs[0].index != 0;
    cairo_glyph_free(glyphs);
    return has;
}

// A text in runs of one face: the Hebrew font has the letters, the digits and ASCII's signs, the
// generic face the rest (° ² √ π ≤ ·).
std::vector<std::pair<std::string, bool>> FaceRuns(cairo_t* cr, const std::string& visual, Face face, double size) {
    SelectFace(cr, face.family, face.bold, size);
    std::vector<std::pair<std::string, bool>> runs;  // the text, and whether the generic face draws it
    for (std::size_t i = 0; i < visual.size();) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(visual, i);
        const std::string character = visual.substr(i, static_cast<std::size_t>(step.bytes));
        i += static_cast<std::size_t>(step.bytes);
        const bool generic = face.family != kLatinFace && !HasGlyph(cr, character);
        if (runs.empty() || runs.back().second != generic) runs.emplace_back("", generic);
        runs.back().first += character;
    }
    return runs;
}

// A text already in visual order, its baseline at y; returns its width.
double DrawVisual(cairo_t* cr, const std::string& visual, double x, double y, double size, Face face, Align align,
                  const Ink& ink) {
    const auto runs = FaceRuns(cr, visual, face, size);
    std::vector<double> widths;
    double width = 0;
    for (const auto& [text, generic] : runs) {
        SelectFace(cr, generic ? kLatinFace : face.family, face.bold, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        widths.push_back(extents.x_advance);
        width += extents.x_advance;
    }
    SetInk(cr, ink);
    double at = align == Align::kLeft ? x : x - width;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SelectFace(cr, runs[i].second ? kLatinFace : face.family, face.bold, size);
        cairo_move_to(cr, at, y);
        cairo_show_text(cr, runs[i].first.c_str());
        at += widths[i];
    }
    return width;
}

// The labels of the sheet, in its language.
struct Labels {
    bool hebrew;
    Face face;
    Align start;  // where a line of the language begins: right for Hebrew

    explicit Labels(SheetOptions::Language language)
        : hebrew(language == SheetOptions::Language::kHebrew),
          face{hebrew ? kHebrewFace : kLatinFace, false},
          start(hebrew ? Align::kRight : Align::kLeft) {}
    const char* Say(const char* english, const char* hebrew_text) const { return hebrew ? hebrew_text : english; }
    // A label in logical order, at the side where its lines begin.
    void Draw(cairo_t* cr, const std::string& logical, const SheetBox& box, double y, double size, bool bold,
              const Ink& ink, bool at_start = true) const {
        const Align align = at_start ? start : (start == Align::kLeft ? Align::kRight : Align::kLeft);
        DrawVisual(cr, Visual(logical), align == Align::kLeft ? box.x : box.x + box.width, y, size,
                   {face.family, bold}, align, ink);
    }
};

constexpr SheetBox kPageText = {kMargin, 0, kSheetPageWidth - 2 * kMargin, 0};

// The heading: the chapter's place in the sheet's language at the left, the subject's title and
// the chapter's item, as the menus name them, at the right, in the Hebrew font; a rule under it.
void DrawHeading(cairo_t* cr, const SheetChapter& chapter, const Labels& labels) {
    const std::string place = std::string(labels.Say("Chapter ", "פרק ")) + std::to_string(chapter.chapter) +
                              labels.Say(" of subject ", " בנושא ") + std::to_string(chapter.subject);
    DrawVisual(cr, Visual(place), kMargin, 52, 15, {labels.face.family, true}, Align::kLeft, kBlackInk);
    DrawVisual(cr, Visual(labels.Say("correction and hint screens", "מסכי התיקון והרמז")), kMargin, 68, 8.5,
               labels.face, Align::kLeft, kGreyInk);
    const double right = kSheetPageWidth - kMargin;
    const Face hebrew = {kHebrewFace, false};
    DrawVisual(cr, ScreenBytesToUtf8(Trimmed(chapter.subject_title)), right, 50, 13, {kHebrewFace, true}, Align::kRight,
               kBlackInk);
    DrawVisual(cr, ScreenBytesToUtf8(Trimmed(chapter.chapter_item)), right, 68, 11, hebrew, Align::kRight, kBlackInk);
    SetInk(cr, kRuleInk);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, kMargin, kHeadingRuleY);
    cairo_line_to(cr, right, kHeadingRuleY);
    cairo_stroke(cr);
}

// The question's texts as text, in the Hebrew font, under its correction screen, which covers
// them: they are there for a search and a copy, where the screen shows them. Lines as the screen
// stands them, each right-aligned: the question, the expected answer, the solution, the hint.
void DrawTextsUnder(cairo_t* cr, const SheetChapter& chapter, int q, const SheetBox& box) {
    std::vector<std::string> lines;
    auto add = [&lines](const tutor::ChapterLine& line) {
        if (!Trimmed(line).empty()) lines.push_back(StoredText(line));
    };
    for (int j = 1; j <= tutor::kQuestionTextLines; ++j) add(chapter.texts.QuestionLine(q, j));
    add(chapter.texts.AnswerLine(q));
    for (int j = 1; j <= tutor::kSolutionLines; ++j) add(chapter.texts.SolutionLine(q, j));
    add(chapter.texts.HintLine(q));
    const double step = box.height / 12;
    double y = box.y + step;
    for (const std::string& line : lines) {
        DrawVisual(cr, line, box.x + box.width - 4, y, step * 0.8, {kHebrewFace, false}, Align::kRight, kBlackInk);
        y += step;
    }
}

void DrawQuestion(cairo_t* cr, const SheetChapter& chapter, int q, const Framebuffer& correction,
                  const Framebuffer& hint, const Labels& labels, bool light) {
    const SheetBox slot = Slot(q);
    labels.Draw(cr, std::string(labels.Say("Question ", "שאלה ")) + std::to_string(q), slot, slot.y + 9, 10, true,
                kBlackInk);
    labels.Draw(cr, std::to_string(chapter.subject) + "." + std::to_string(chapter.chapter) + "." + std::to_string(q),
                slot, slot.y + 9, 8, false, kGreyInk, false);
    DrawTextsUnder(cr, chapter, q, CorrectionBox(q));
    DrawScreenRows(cr, correction, 0, Framebuffer::kHeight, CorrectionBox(q), light);
    DrawScreenRows(cr, hint, kHintStripTop, kHintStripRows, HintStripBox(q), light);
}

// The place left free by the fifth question explains what the page shows.
void DrawLegend(cairo_t* cr, const Labels& labels) {
    const SheetBox slot = Slot(6);
    const std::vector<const char*> lines =
        labels.hebrew ? std::vector<const char*>{"כל שאלה כפי שהתוכנה מציגה אותה:", "מסך התיקון אחרי התשובה \"?\" -",
                                                 "השאלה, התשובה הצפויה כפי שהתלמיד",
                                                 "רואה אותה, והפתרון המלא; מתחתיו",
                                                 "שורת הרמז כפי שמסך הרמז מציג אותה."}
                      : std::vector<const char*>{"Each question as the tutor draws it:",
                                                 "the correction screen, after the answer \"?\" \xE2\x80\x94",
                                                 "the question, the expected answer as the",
                                                 "pupil is shown it, and the worked solution;",
                                                 "under it, the hint line as the hint screen", "shows it."};
    double y = slot.y + kLabelHeight + 10;
    for (const char* line : lines) {
        labels.Draw(cr, line, slot, y, 8.5, false, kGreyInk);
        y += 12;
    }
}

// The course, who wrote it, its edition and date, at one side; the page's number at the other.
void DrawFoot(cairo_t* cr, const SheetOptions& options, const Labels& labels, int page, int pages) {
    std::string course = options.course_name;
    const CourseInfo& info = options.info;
    for (const auto& [value, english, hebrew] :
         {std::tuple<const std::string*, const char*, const char*>{&info.author, "by ", "מאת "},
          {&info.edition, "edition ", "מהדורה "},
          {&info.date, "", ""}})
        if (!value->empty()) course += ", " + std::string(labels.Say(english, hebrew)) + *value;
    labels.Draw(cr, course, kPageText, kFootBaseline, 7.5, false, kGreyInk);
    labels.Draw(cr, std::to_string(page) + " / " + std::to_string(pages), kPageText, kFootBaseline, 7.5, false,
                kGreyInk, false);
}

std::string Place(const SheetChapter& chapter, int q) {
    return std::to_string(chapter.subject) + "." + std::to_string(chapter.chapter) + "." + std::to_string(q);
}

// Draws the screens of question q into the frames.
std::string DrawQuestionScreens(const SheetScreenSource& draw, const SheetChapter& chapter, int q,
                                Framebuffer& correction, Framebuffer& hint) {
    PreviewScreen screen;
    screen.subject = chapter.subject;
    screen.chapter = chapter.chapter;
    screen.question = q;
    screen.kind = PreviewScreen::Kind::kCorrection;
    std::string problem = draw(screen, correction);
    if (problem.empty()) {
        screen.kind = PreviewScreen::Kind::kHint;
        problem = draw(screen, hint);
    }
    return problem.empty() ? "" : "question " + Place(chapter, q) + ": " + problem;
}

struct CairoDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// The answer key's rows: a page holds two columns of them.
constexpr double kKeyRow = 12.5;
constexpr double kKeyTop = 100;
constexpr int kKeyRowsAColumn = static_cast<int>((kFootBaseline - 20 - kKeyTop) / kKeyRow);
constexpr int kKeyRowsAPage = 2 * kKeyRowsAColumn;

int KeyPages(const std::vector<SheetChapter>& chapters) {
    const int rows = static_cast<int>(chapters.size()) * tutor::kQuestionsPerChapter;
    return (rows + kKeyRowsAPage - 1) / kKeyRowsAPage;
}

// The answer key: each question's place, its expected answer as the pupil types it, and what the
// tutor compares (its normal form), in rows; as text, in the Hebrew font.
void DrawAnswerKey(cairo_t* cr, const std::vector<SheetChapter>& chapters, const SheetOptions& options,
                   const Labels& labels, int first_page, int pages) {
    const double column_width = (kSheetPageWidth - 2 * kMargin - kColumnGap) / 2;
    const Face face = {kHebrewFace, false};
    int row = 0, page = first_page;
    auto start_page = [&] {
        labels.Draw(cr, labels.Say("Answer key", "מפתח תשובות"), kPageText, 52, 15, true, kBlackInk);
        labels.Draw(cr,
                    labels.Say("each question's expected answer, and what the tutor compares",
                               "התשובה הצפויה של כל שאלה, ומה שהתוכנה משווה"),
                    kPageText, 68, 8.5, false, kGreyInk);
        for (int column = 0; column < 2; ++column) {
            const double x = kMargin + column * (column_width + kColumnGap);
            DrawVisual(cr, Visual(labels.Say("compared as", "משווים")), x + 170, kKeyTop - 8, 7.5, labels.face,
                       Align::kLeft, kGreyInk);
            DrawVisual(cr, Visual(labels.Say("answer", "תשובה")), x + 38, kKeyTop - 8, 7.5, labels.face, Align::kLeft,
                       kGreyInk);
        }
    };
    start_page();
    for (const SheetChapter& chapter : chapters)
        for (int q = 1; q <= tutor::kQuestionsPerChapter; ++q) {
            if (row == kKeyRowsAPage) {
                DrawFoot(cr, options, labels, page++, pages);
                cairo_show_page(cr);
                start_page();
                row = 0;
            }
            const double x = kMargin + (row / kKeyRowsAColumn) * (column_width + kColumnGap);
            const double y = kKeyTop + (row % kKeyRowsAColumn + 1) * kKeyRow;
            const std::string answer(chapter.texts.AnswerLine(q).view());
            DrawVisual(cr, Place(chapter, q), x, y, 8, {kLatinFace, false}, Align::kLeft, kGreyInk);
            DrawVisual(cr, ScreenBytesToUtf8(answer), x + 38, y, 9, face, Align::kLeft, kBlackInk);
            DrawVisual(cr, ScreenBytesToUtf8(JudgeReply(answer, answer).compared), x + 170, y, 8, face, Align::kLeft,
                       kGreyInk);
            ++row;
        }
    DrawFoot(cr, options, labels, page, pages);
    cairo_show_page(cr);
}

// One page a chapter, then the answer key when asked for; stops at the first screen that cannot be
// drawn.
std::string DrawPages(cairo_t* cr, const std::vector<SheetChapter>& chapters, const SheetScreenSource& draw,
                      const SheetOptions& options) {
    auto correction = std::make_unique<Framebuffer>();
    auto hint = std::make_unique<Framebuffer>();
    const Labels labels(options.language);
    const int chapter_pages = static_cast<int>(chapters.size());
    const int pages = chapter_pages + (options.answers ? KeyPages(chapters) : 0);
    for (int page = 1; page <= chapter_pages; ++page) {
        const SheetChapter& chapter = chapters[static_cast<std::size_t>(page - 1)];
        DrawHeading(cr, chapter, labels);
        for (int q = 1; q <= tutor::kQuestionsPerChapter; ++q) {
            const std::string problem = DrawQuestionScreens(draw, chapter, q, *correction, *hint);
            if (!problem.empty()) return problem;
            DrawQuestion(cr, chapter, q, *correction, *hint, labels, options.light);
        }
        DrawLegend(cr, labels);
        DrawFoot(cr, options, labels, page, pages);
        cairo_show_page(cr);
    }
    if (options.answers) DrawAnswerKey(cr, chapters, options, labels, chapter_pages + 1, pages);
    return "";
}

}  // namespace

SheetBox CorrectionBox(int q) {
    const SheetBox slot = Slot(q);
    return {slot.x, slot.y + kLabelHeight, kScreenWidth, kScreenHeight};
}

SheetBox HintStripBox(int q) {
    const SheetBox screen = CorrectionBox(q);
    return {screen.x, screen.y + screen.height + kStripGap, kScreenWidth, kHintStripRows * kPixelHeight};
}

std::string ReadSheetChapters(const std::string& course_dir, std::vector<SheetChapter>& chapters) {
    MenuTable menus;
    const std::string problem = ReadMenuTable(course_dir, menus);
    if (!problem.empty()) return problem;
    chapters.clear();
    for (int s = 1; s <= tutor::kCourseSubjects; ++s) {
        const tutor::MenuRecord& menu = menus[static_cast<std::size_t>(s - 1)];
        const int count = std::clamp(menu.ItemCount() - 1, 0, tutor::kChapterGrades);
        std::string bank;
        if (count > 0 && !tutor::ReadDiskFile(course_dir + "/" + tutor::QuestionBankFile(s).text, bank).empty())
            bank.clear();
        for (int c = 1; c <= count; ++c) {
            SheetChapter chapter{s, c, menu.Title, menu.Item(c), {}};
            const std::size_t at = static_cast<std::size_t>(c - 1) * sizeof chapter.texts;
            if (bank.size() >= at + sizeof chapter.texts) {
                std::memcpy(static_cast<void*>(&chapter.texts), bank.data() + at, sizeof chapter.texts);
                for (auto& line : chapter.texts.lines) line.normalise_length();
            }
            chapters.push_back(chapter);
        }
    }
    return "";
}

std::string OnlyChapter(const std::string& place, std::vector<SheetChapter>& chapters) {
    int s = 0, c = 0;
    char end = 0;
    if (std::sscanf(place.c_str(), "%d.%d%c", &s, &c, &end) != 2)
        return "a chapter is named S.C, as 2.3 (subject, chapter), not \"" + place + "\"";
    for (const SheetChapter& chapter : chapters)
        if (chapter.subject == s && chapter.chapter == c) {
            chapters = {chapter};
            return "";
        }
    std::string listed;
    for (const SheetChapter& chapter : chapters)
        listed += (listed.empty() ? "" : ", ") + std::to_string(chapter.subject) + "." + std::to_string(chapter.chapter);
    return "the course has no chapter " + place + ": its chapters are " + listed;
}

std::string WriteSheet(const std::vector<SheetChapter>& chapters, const SheetScreenSource& draw,
                       const SheetOptions& options, const std::string& pdf_file) {
    if (chapters.empty()) return "the menu table lists no chapter";
    std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
        cairo_pdf_surface_create(pdf_file.c_str(), kSheetPageWidth, kSheetPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return pdf_file + " cannot be written: " + cairo_status_to_string(cairo_surface_status(surface.get()));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   ("Proof sheet: " + options.course_name).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "coursetool sheet");
    if (!options.info.author.empty())
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, options.info.author.c_str());
    std::string problem;
    {
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        problem = DrawPages(cr.get(), chapters, draw, options);
    }
    cairo_surface_finish(surface.get());
    if (problem.empty() && cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        problem = pdf_file + " could not be written: " + cairo_status_to_string(cairo_surface_status(surface.get()));
    // A sheet that stopped half way is no proof of the course.
    if (!problem.empty()) std::remove(pdf_file.c_str());
    return problem;
}

}  // namespace coursetool
