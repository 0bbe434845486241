// Where the lesson draws the course's texts: the menus' titles and items, the question and
// solution lines, the hint, the shown answer and the grade reports' columns. The course tool
// reads the same places to know how wide each text may be.
#pragma once

#include "screen/graphics.h"
#include "system/platform.h"

namespace tutor {

// Characters from x to the right edge of the screen.
constexpr int VisibleWidth(int x) { return (Framebuffer::kWidth - x) / kCharWidth; }

// The menu screen: the title, the rule under it, and item i at y = 15 i + 10.
inline constexpr int kMenuTitleX = 20;
inline constexpr int kMenuTitleY = 10;
inline constexpr int kMenuRuleY = 15;
inline constexpr int kMenuItemX = 40;
constexpr int MenuItemY(int i) { return 15 * i + 10; }

// The question screen's lines, question and solution alike at x = 30: 10 pixels apart, or 8 in
// the compact layout. Question line j (1-5) stands under y = 10, solution line j (1-4) under y = 110.
inline constexpr int kQuestionX = 30;
constexpr int LineSpacing(bool compact) { return compact ? 8 : 10; }
constexpr int QuestionLineY(int j, bool compact) { return 10 + LineSpacing(compact) * j; }
constexpr int SolutionLineY(int j, bool compact) { return 110 + LineSpacing(compact) * j; }

// The hint, followed on its line by its six-character label.
inline constexpr int kHintX = 10;
inline constexpr int kHintY = 110;
inline constexpr int kHintLabelLength = 6;

// The expected answer on the correction screen, cut to its first 14 characters.
inline constexpr int kShownAnswerX = 10;
inline constexpr int kShownAnswerY = 100;
inline constexpr int kShownAnswerLength = 14;

// The grade reports: the menu's title on the heading line beside the headings "previous" and
// "present" (five characters), a rule, then row i (a chapter or a subject) at y = 20 + 10 i.
inline constexpr int kReportHeadingY = 10;
inline constexpr int kReportTitleX = 10;
inline constexpr int kPreviousHeadingX = 5;
inline constexpr int kPresentHeadingX = 40;
inline constexpr int kPresentHeadingLength = 5;
inline constexpr int kReportRuleX = 5;
inline constexpr int kReportRuleY = 15;
constexpr int ReportRowY(int i) { return 20 + 10 * i; }

// The columns of a report's rows: the menu item, its present grade and its previous grade. A
// grade takes at most three characters (100).
struct ReportColumns {
    int name_x;
    int present_x;
    int previous_x;
};
inline constexpr ReportColumns kChapterRows = {25, 35, 5};   // the report of one subject
inline constexpr ReportColumns kSubjectRows = {10, 45, 10};  // the overall report
inline constexpr int kGradeLength = 3;

// Where the columns a menu text must keep clear of end: the grades of a row, the headings.
constexpr int GradesEnd(const ReportColumns& rows) { return rows.present_x + kGradeLength * kCharWidth; }
inline constexpr int kReportHeadingsEnd = kPresentHeadingX + kPresentHeadingLength * kCharWidth;

}  // namespace tutor
