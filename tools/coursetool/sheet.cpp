#include "sheet.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "course/question_bank.h"
#include "gradebook/grade_tables.h"
#include "menu_table_file.h"
#include "screen/font.h"
#include "screen/palette.h"
#include "screen/screen_places.h"
#include "system/whole_file.h"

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
// The room at the right of the heading for the subject's title and the chapter's item.
constexpr double kHeadingTextWidth = 320;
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
constexpr int kGlyphRows = 8;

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

Ink ScreenInk(int colour_bits) {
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

// Rows of the frame in the window's colours: a ground of colour 0, then the other three.
void DrawScreenRows(cairo_t* cr, const Framebuffer& frame, int first_row, int rows, const SheetBox& box) {
    SetInk(cr, ScreenInk(0));
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    const PixelRows pixels = {frame.pixels + first_row * Framebuffer::kWidth, Framebuffer::kWidth, rows};
    for (int colour = 1; colour <= 3; ++colour)
        FillPixels(cr, pixels, colour, box.x, box.y, kPixelWidth, kPixelHeight, ScreenInk(colour));
}

// A screen text without the blanks that align it on the screen.
std::string Trimmed(const tutor::MenuLine& text) {
    const std::string_view v = text.view();
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(v.substr(first, v.find_last_not_of(' ') - first + 1));
}

// A code page 862 text in the engine's font, already in visual order, ending at `right` with its
// top at `top`; its pixels `w` points wide and 1.2 w tall.
void DrawFontText(cairo_t* cr, const std::string& text, double right, double top, double w, const Ink& ink) {
    const int width = static_cast<int>(text.size()) * tutor::kCharWidth;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * kGlyphRows), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph = tutor::kFont8x8[static_cast<std::uint8_t>(text[i])];
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < tutor::kCharWidth; ++col)
                if (glyph[row] & (0x80 >> col))
                    pixels[static_cast<std::size_t>(row * width) + i * tutor::kCharWidth + col] = 1;
    }
    FillPixels(cr, {pixels.data(), width, kGlyphRows}, 1, right - width * w, top, w, 1.2 * w, ink);
}

enum class Align { kLeft, kRight };

// A Latin label in the generic sans-serif face, its baseline at y.
void DrawLabel(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, Align align,
               const Ink& ink) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    SetInk(cr, ink);
    cairo_move_to(cr, align == Align::kLeft ? x : x - extents.x_advance, y);
    cairo_show_text(cr, text.c_str());
}

// The heading: the chapter's place in Latin at the left, the subject's title and the chapter's
// item in the engine's font at the right, as the menus show them; a rule under it.
void DrawHeading(cairo_t* cr, const SheetChapter& chapter) {
    const double right = kSheetPageWidth - kMargin;
    DrawLabel(cr,
              "Subject " + std::to_string(chapter.subject) + "  \xC2\xB7  Chapter " + std::to_string(chapter.chapter),
              kMargin, 52, 15, true, Align::kLeft, kBlackInk);
    DrawLabel(cr, "correction and hint screens", kMargin, 68, 8.5, false, Align::kLeft, kGreyInk);
    const std::string title = Trimmed(chapter.subject_title), item = Trimmed(chapter.chapter_item);
    const std::size_t longest = std::max(title.size(), item.size());
    const double w = std::min(1.25, kHeadingTextWidth / static_cast<double>(longest * tutor::kCharWidth));
    DrawFontText(cr, title, right, 38, w, kBlackInk);
    DrawFontText(cr, item, right, 38 + 13 * w, w, kBlackInk);
    SetInk(cr, kRuleInk);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, kMargin, kHeadingRuleY);
    cairo_line_to(cr, right, kHeadingRuleY);
    cairo_stroke(cr);
}

void DrawQuestion(cairo_t* cr, const SheetChapter& chapter, int q, const Framebuffer& correction,
                  const Framebuffer& hint) {
    const SheetBox slot = Slot(q);
    DrawLabel(cr, "Question " + std::to_string(q), slot.x, slot.y + 9, 10, true, Align::kLeft, kBlackInk);
    DrawLabel(cr, std::to_string(chapter.subject) + "." + std::to_string(chapter.chapter) + "." + std::to_string(q),
              slot.x + slot.width, slot.y + 9, 8, false, Align::kRight, kGreyInk);
    DrawScreenRows(cr, correction, 0, Framebuffer::kHeight, CorrectionBox(q));
    DrawScreenRows(cr, hint, kHintStripTop, kHintStripRows, HintStripBox(q));
}

// The place left free by the fifth question explains what the page shows.
void DrawLegend(cairo_t* cr) {
    const SheetBox slot = Slot(6);
    const char* lines[] = {
        "Each question as the tutor draws it:",       "the correction screen, after the answer \"?\" \xE2\x80\x94",
        "the question, the expected answer as the",   "pupil is shown it, and the worked solution;",
        "under it, the hint line as the hint screen", "shows it.",
    };
    double y = slot.y + kLabelHeight + 10;
    for (const char* line : lines) {
        DrawLabel(cr, line, slot.x, y, 8.5, false, Align::kLeft, kGreyInk);
        y += 12;
    }
}

void DrawFoot(cairo_t* cr, const std::string& course_name, int page, int pages) {
    DrawLabel(cr, course_name, kMargin, kFootBaseline, 7.5, false, Align::kLeft, kGreyInk);
    DrawLabel(cr, std::to_string(page) + " / " + std::to_string(pages), kSheetPageWidth - kMargin, kFootBaseline, 7.5,
              false, Align::kRight, kGreyInk);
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

// One page a chapter; stops at the first screen that cannot be drawn.
std::string DrawPages(cairo_t* cr, const std::vector<SheetChapter>& chapters, const SheetScreenSource& draw,
                      const std::string& course_name) {
    auto correction = std::make_unique<Framebuffer>();
    auto hint = std::make_unique<Framebuffer>();
    const int pages = static_cast<int>(chapters.size());
    for (int page = 1; page <= pages; ++page) {
        const SheetChapter& chapter = chapters[static_cast<std::size_t>(page - 1)];
        DrawHeading(cr, chapter);
        for (int q = 1; q <= tutor::kQuestionsPerChapter; ++q) {
            const std::string problem = DrawQuestionScreens(draw, chapter, q, *correction, *hint);
            if (!problem.empty()) return problem;
            DrawQuestion(cr, chapter, q, *correction, *hint);
        }
        DrawLegend(cr);
        DrawFoot(cr, course_name, page, pages);
        cairo_show_page(cr);
    }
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
        for (int c = 1; c <= count; ++c) chapters.push_back({s, c, menu.Title, menu.Item(c)});
    }
    return "";
}

std::string WriteSheet(const std::vector<SheetChapter>& chapters, const SheetScreenSource& draw,
                       const std::string& course_name, const std::string& pdf_file) {
    if (chapters.empty()) return "the menu table lists no chapter";
    std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
        cairo_pdf_surface_create(pdf_file.c_str(), kSheetPageWidth, kSheetPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return pdf_file + " cannot be written: " + cairo_status_to_string(cairo_surface_status(surface.get()));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, ("Proof sheet: " + course_name).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "coursetool sheet");
    std::string problem;
    {
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        problem = DrawPages(cr.get(), chapters, draw, course_name);
    }
    cairo_surface_finish(surface.get());
    if (problem.empty() && cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        problem = pdf_file + " could not be written: " + cairo_status_to_string(cairo_surface_status(surface.get()));
    // A sheet that stopped half way is no proof of the course.
    if (!problem.empty()) std::remove(pdf_file.c_str());
    return problem;
}

}  // namespace coursetool
