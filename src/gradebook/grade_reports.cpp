#include "gradebook/grade_reports.h"

#include "course/menu_table.h"
#include "gradebook/grade_tables.h"
#include "gradebook/number_text.h"
#include "screen/code_page_862.h"
#include "system/console.h"
#include "screen/graphics.h"
#include "screen/picture.h"

namespace tutor {
namespace {

constexpr auto kPrevious = Cp862<8>("םדוק");
constexpr auto kPresent = Cp862<8>("יחכונ");
constexpr auto kRule = Cp862<41>("-----------------------------------------");
constexpr auto kTotalLabel = Cp862<32>(" : הז קרפל ללוכה ןויצה");
constexpr auto kPressReturn = Cp862<16>(" RETURN שקה");

// Where the columns of a report stand.
struct ReportLayout {
    int name_x;
    int present_x;
    int previous_x;
};
constexpr ReportLayout kSubjectLayout = {25, 35, 5};
constexpr ReportLayout kOverallLayout = {10, 45, 10};

int ReportRows() {
    const int m = CurrentMenu.ItemCount();
    return m - 1;
}

void DrawHeading() {
    ShowPicture("blank", 0, 30, -10);
    outtextxy(10, 10, CurrentMenu.Title);
    outtextxy(5, 10, kPrevious);
    outtextxy(40, 10, kPresent);
    outtextxy(5, 15, kRule);
}

void DrawRow(const ReportLayout& layout, int i, int present, int previous) {
    const int y = 20 + 10 * i;
    outtextxy(layout.name_x, y, CurrentMenu.Item(i));
    outtextxy(layout.present_x, y, GradeText(present));
    const int remembered = getcolor();
    setcolor(14);
    outtextxy(layout.previous_x, y, GradeText(previous));
    setcolor(remembered);
}

}  // namespace

void ShowSubjectReport(std::int16_t s) {
    DrawHeading();
    for (int i = 1; i <= ReportRows(); ++i)
        DrawRow(kSubjectLayout, i, CurrentGrades.at(s, i), PreviousGrades.at(s, i));
    outtextxy(140, 170, kTotalLabel);
    CurrentGrades.at(s, 0) = AverageGrade(s);
    outtextxy(130, 170, GradeText(CurrentGrades.at(s, 0)));
    SaveGrades();
    outtextxy(170, 180, kPressReturn);
    WaitForKey();
}

void ShowOverallReport() {
    DrawHeading();
    for (int i = 1; i <= ReportRows(); ++i)
        DrawRow(kOverallLayout, i, CurrentGrades.at(i, 0), PreviousGrades.at(i, 0));
    outtextxy(140, 170, kTotalLabel);
    outtextxy(130, 170, GradeText(AverageGrade(0)));
    outtextxy(170, 180, kPressReturn);
    WaitForKey();
}

}  // namespace tutor
