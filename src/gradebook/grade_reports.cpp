/*
 * Draws the two grade reports from the menu in CurrentMenu and the tables CurrentGrades and
 * PreviousGrades. Both share the heading, row and total helpers. The subject report reads row s,
 * with chapter i in column i; the overall report reads column 0 of each subject's row. The caller
 * must have loaded the matching menu first, since it gives the title, the names and the number of
 * rows.
 */
#include "gradebook/grade_reports.h"

#include "course/menu_table.h"
#include "gradebook/grade_tables.h"
#include "gradebook/number_text.h"
#include "screen/code_page_862.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "screen/screen_places.h"
#include "system/console.h"

namespace tutor {
namespace {

constexpr auto kPrevious = Cp862<8>("םדוק");
constexpr auto kPresent = Cp862<8>("יחכונ");
constexpr auto kRule = Cp862<41>("-----------------------------------------");
constexpr auto kTotalLabel = Cp862<32>(" : הז קרפל ללוכה ןויצה");
constexpr auto kPressReturn = Cp862<16>(" RETURN שקה");
// The build stops if a text no longer has the length the layout counts on.
static_assert(kPresent.size() == kPresentHeadingLength);
static_assert(GradeText(100).size() == kGradeLength && GradeText(-1).size() <= kGradeLength);

int ReportRows() {
    const int m = CurrentMenu.ItemCount();
    // The leave item counts as a menu item but has no grade: five items give four rows.
    return m - 1;
}

void DrawHeading() {
    ShowPicture(kPlainPicture, 0, 30, -10);
    outtextxy(kReportTitleX, kReportHeadingY, CurrentMenu.Title);
    outtextxy(kPreviousHeadingX, kReportHeadingY, kPrevious);
    outtextxy(kPresentHeadingX, kReportHeadingY, kPresent);
    outtextxy(kReportRuleX, kReportRuleY, kRule);
}

// Item i of the menu with its present grade and, in colour 14, its previous one.
void DrawRow(const ReportColumns& columns, int i, int present, int previous) {
    const int y = ReportRowY(i);
    outtextxy(columns.name_x, y, CurrentMenu.Item(i));
    outtextxy(columns.present_x, y, GradeText(present));
    DrawInColour(14, [&] { outtextxy(columns.previous_x, y, GradeText(previous)); });
}

void DrawTotal(int grade) {
    outtextxy(140, 170, kTotalLabel);
    // The label is read from the right, so the grade stands at its left, where the reading ends.
    outtextxy(130, 170, GradeText(grade));
}

}  // namespace

void FormSubjectGrade(std::int16_t s) { CurrentGrades.at(s, 0) = AverageGrade(s); }

void DrawSubjectReport(std::int16_t s) {
    DrawHeading();
    for (int i = 1; i <= ReportRows(); ++i) DrawRow(kChapterRows, i, CurrentGrades.at(s, i), PreviousGrades.at(s, i));
    DrawTotal(CurrentGrades.at(s, 0));
}

void WaitForReturn() {
    outtextxy(170, 180, kPressReturn);
    // The key is not looked at, so RETURN is not the only one that goes on.
    WaitForKey();
}

void ShowSubjectReport(std::int16_t s) {
    // The grade is formed first because the report's total and the save both use it; the save
    // comes before the wait, so it does not depend on a key.
    FormSubjectGrade(s);
    DrawSubjectReport(s);
    SaveGrades();
    WaitForReturn();
}

void ShowOverallReport() {
    DrawHeading();
    for (int i = 1; i <= ReportRows(); ++i) DrawRow(kSubjectRows, i, CurrentGrades.at(i, 0), PreviousGrades.at(i, 0));
    DrawTotal(AverageGrade(0));
    WaitForReturn();
}

}  // namespace tutor
