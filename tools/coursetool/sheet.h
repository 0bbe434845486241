// The proof sheet: a printable A4 PDF of a whole course, one page for each chapter the menu table
// lists. A page names the chapter and its subject and shows each of its five questions as the
// tutor draws them: the correction screen (the question, the expected answer, the worked
// solution) and, under it, the strip of the hint screen that holds the hint line. The course's
// texts stand in the PDF as text too, in a Hebrew font, so that it can be searched and copied; an
// answer key may follow the chapters.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_source.h"
#include "preview.h"
#include "system/platform.h"

namespace coursetool {

// A4 in PostScript points.
inline constexpr double kSheetPageWidth = 595;
inline constexpr double kSheetPageHeight = 842;

// A rectangle on a page, in points from its top left corner.
struct SheetBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// Where question q (1-5) stands on its page: the whole correction screen, and the strip of the
// hint screen (its rows kHintStripTop ... kHintStripTop + kHintStripRows - 1).
SheetBox CorrectionBox(int q);
SheetBox HintStripBox(int q);
inline constexpr int kHintStripRows = 16;

// One page of the sheet: a chapter as the menu table lists it.
struct SheetChapter {
    int subject = 0;                // 1-5
    int chapter = 0;                // 1-4
    tutor::MenuLine subject_title;  // the title of the subject's chapter menu
    tutor::MenuLine chapter_item;   // the chapter's item in that menu
    tutor::ChapterRecord texts{};   // its questions' texts as the question bank holds them
};

// The labels' language, and what the sheet holds besides the chapters' pages.
struct SheetOptions {
    enum class Language { kHebrew, kEnglish };
    std::string course_name;  // at the foot of each page
    CourseInfo info;          // who wrote the course, its edition and date, at the foot
    Language language = Language::kHebrew;
    bool answers = false;  // an answer key after the chapters: each question's expected answer
    bool light = false;    // the screens dark on white, to save toner
};

// The chapters of the course in the folder: for each subject, as many as its chapter menu lists
// before the leave item, with their texts (none for a chapter its bank lacks). Returns "" or what
// is wrong with the menu table.
std::string ReadSheetChapters(const std::string& course_dir, std::vector<SheetChapter>& chapters);

// Draws one screen of the course into the frame; returns "" or what went wrong.
using SheetScreenSource = std::function<std::string(const PreviewScreen&, tutor::Framebuffer&)>;

// Writes the sheet of the chapters to the PDF file, one page a chapter, the screens drawn by
// `draw`. Returns "" or what went wrong.
std::string WriteSheet(const std::vector<SheetChapter>& chapters, const SheetScreenSource& draw,
                       const SheetOptions& options, const std::string& pdf_file);

// The chapter S.C ("2.3") of the chapters, alone; "" or why there is none.
std::string OnlyChapter(const std::string& place, std::vector<SheetChapter>& chapters);

}  // namespace coursetool
