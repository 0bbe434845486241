// Writes a small demonstration course into a folder: the menu table, five question banks and
// the four pictures, with a key script that tours a lesson.
//   make_demo_course DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "course_files.h"

namespace cf = tutor::course_files;

namespace {

constexpr int kMenuWidth = 35;   // items at x = 40 up to the right edge
constexpr int kTitleWidth = 37;  // the title at x = 20
constexpr int kLineWidth = 32;   // question and solution lines at x = 30
constexpr int kHintWidth = 32;   // the hint at x = 10, its label after it

// A picture's rows are as wide as the engine draws them; the drawings below stand in that width.
constexpr int kRowWidth = tutor::kPictureRowWidth;
constexpr int kRight = kRowWidth - 1;
constexpr int kMiddle = kRowWidth / 2;

std::string Rtl(const std::string& logical, int width) { return cf::VisualRightToLeft(logical, width); }
std::string Ltr(const std::string& text, int width) { return cf::RightAligned(text, width); }

using Rows = std::vector<cf::PictureRow>;

Rows Canvas(int height) { return Rows(static_cast<std::size_t>(height), cf::PictureRow{}); }

void Fill(Rows& rows, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < kRowWidth)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = colour;
}

void Disc(Rows& rows, int cx, int cy, int r, std::uint8_t colour) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Fill(rows, x, y, x, y, colour);
}

// The title: a sun over three bands, framed.
Rows TitlePicture() {
    Rows rows = Canvas(160);
    Fill(rows, 0, 0, kRight, 1, 3);
    Fill(rows, 0, 158, kRight, 159, 3);
    Fill(rows, 0, 0, 1, 159, 3);
    Fill(rows, kRight - 1, 0, kRight, 159, 3);
    Disc(rows, kMiddle, 60, 34, 3);
    Disc(rows, kMiddle, 60, 26, 2);
    for (int band = 0; band < 3; ++band)
        Fill(rows, 12 + band * 8, 110 + band * 12, kRight - 12 - band * 8, 115 + band * 12, 1);
    return rows;
}

// The menu background: hills and a moon low on the left, a yellow line at the foot.
Rows MenuPicture() {
    Rows rows = Canvas(199);
    Disc(rows, 60, 150, 12, 3);
    for (int x = 0; x < kRowWidth; ++x) {
        const int top = 170 + static_cast<int>(12 * std::sin(x / 17.0));
        Fill(rows, x, top, x, 196, 1);
    }
    Fill(rows, 0, 198, kRight, 198, 3);
    return rows;
}

// The plain background: a green rule at the top, a yellow one at the foot; nothing upright,
// since the question screen shows it shifted.
Rows PlainPicture() {
    Rows rows = Canvas(198);
    Fill(rows, 0, 0, kRight, 0, 1);
    Fill(rows, 0, 197, kRight, 197, 3);
    return rows;
}

// The end picture: a smiling face.
Rows EndPicture() {
    Rows rows = Canvas(150);
    Disc(rows, kMiddle, 75, 60, 3);
    Disc(rows, kMiddle - 22, 55, 8, 0);
    Disc(rows, kMiddle + 22, 55, 8, 0);
    for (int x = kMiddle - 29; x <= kMiddle + 29; ++x) {
        const int y = 95 + static_cast<int>(std::sqrt(std::max(0.0, 900.0 - (x - kMiddle) * (x - kMiddle))) / 2.5);
        Fill(rows, x, y, x, y + 3, 2);
    }
    return rows;
}

cf::Question Equation(int a, int b, int c) {
    // a x + b = c
    cf::Question q;
    q.text[0] = Rtl("פתרו את המשוואה:", kLineWidth);
    q.text[1] = Ltr(std::to_string(a) + "x + " + std::to_string(b) + " = " + std::to_string(c), kLineWidth);
    q.text[2] = Rtl("ורשמו את התשובה בצורה x=...", kLineWidth);
    const int x = (c - b) / a;
    q.solution[0] = Ltr(std::to_string(a) + "x = " + std::to_string(c) + " - " + std::to_string(b), kLineWidth);
    q.solution[1] = Ltr(std::to_string(a) + "x = " + std::to_string(c - b), kLineWidth);
    q.solution[2] = Ltr("x = " + std::to_string(c - b) + "/" + std::to_string(a), kLineWidth);
    q.solution[3] = "";
    q.answer = "x=" + std::to_string(x);
    q.hint = Rtl("העבירו אגף וחלקו במקדם", kHintWidth);
    return q;
}

cf::Chapter EquationsChapter() {
    return {Equation(2, 3, 11), Equation(3, 4, 19), Equation(5, 1, 21), Equation(4, 6, 30), Equation(7, 2, 30)};
}

// Questions that each ask for one value, one question a line: the question, the formula (none
// when empty), the answer, the hint and the solution's line, between bars. The question and the
// hint are in logical order; signs beyond ASCII are written as their Unicode characters.
constexpr const char* kPowers = R"(
חשבו: | 2^5 | 32 | כפלו את 2 בעצמו | 2*2*2*2*2 = 32
חשבו: | (a+b)^2 - (a-b)^2 | 4ab | פתחו את שני הסוגריים | a^2+2ab+b^2-(a^2-2ab+b^2)
חשבו: | 10^3 / 10 | 100 | חסרו מעריכים | 10^(3-1) = 100
חשבו: | 3^2 + 4^2 | 25 | שני ריבועים | 9 + 16 = 25
חשבו: | (x^2)^3 | x^6 | כפלו מעריכים | x^(2*3) = x^6
)";

constexpr const char* kGeometry = R"(
שטח ריבוע שצלעו 6 הוא: | | 36 | צלע כפול צלע | 6*6 = 36
היקף מעגל שרדיוסו 1 הוא: | | 2∩ | פעמיים פאי כפול הרדיוס | 2*∩*1
סכום זוויות במשולש: | | 180 | זה מספר קבוע | 180
אלכסון ריבוע שצלעו 1: | | √2 | משפט פיתגורס | 1^2 + 1^2 = 2
שטח משולש שבסיסו 4 וגובהו 3: | | 6 | חצי בסיס כפול גובה | 4*3/2 = 6
)";

constexpr const char* kTrigonometry = R"(
חשבו: | sin(90) | 1 | זווית ישרה | sin 90 = 1
חשבו: | cos(0) | 1 | ההתחלה של המעגל | cos 0 = 1
חשבו: | sin^2(x) + cos^2(x) | 1 | זהות יסודית | = 1
חשבו: | tan(45) | 1 | ניצבים שווים | tan 45 = 1
חשבו: | sin(30) | 0.5 | חצי | sin 30 = 1/2
)";

constexpr const char* kCalculus = R"(
גזרו: | f(x) = x^2 | 2x | הורידו את המעריך | f'(x) = 2x
גזרו: | f(x) = 3x | 3 | נגזרת של קו ישר | f'(x) = 3
גזרו: | f(x) = x^3 | 3x^2 | הורידו את המעריך | f'(x) = 3x^2
גזרו: | f(x) = 7 | 0 | נגזרת של קבוע | f'(x) = 0
גזרו: | f(x) = x^2 + x | 2x+1 | גזרו כל איבר | f'(x) = 2x + 1
)";

constexpr const char* kProbability = R"(
מטילים מטבע. הסיכוי לעץ: | | 1/2 | שתי אפשרויות | 1/2
מטילים קובייה. הסיכוי ל-6: | | 1/6 | שש אפשרויות | 1/6
שני מטבעות. הסיכוי לשני עצים: | | 1/4 | כפלו הסתברויות | 1/2 * 1/2 = 1/4
בכמה דרכים מסדרים 3 ספרים? | | 6 | עצרת | 3*2*1 = 6
קובייה. הסיכוי למספר זוגי: | | 1/2 | שלוש מתוך שש | 3/6 = 1/2
)";

// The fields of a line between bars, without the blanks around them.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '|')) {
        const std::size_t first = field.find_first_not_of(' ');
        const std::size_t last = field.find_last_not_of(' ');
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    return fields;
}

std::string Cp862(const std::string& utf8) { return cf::Cp862FromUtf8(utf8).value_or("?"); }

cf::Chapter CalculationChapter(const char* table) {
    cf::Chapter chapter;
    std::istringstream lines(table);
    std::string line;
    std::size_t q = 0;
    while (std::getline(lines, line) && q < chapter.size()) {
        if (line.empty()) continue;
        std::vector<std::string> f = Fields(line);
        f.resize(5);
        cf::Question& question = chapter[q++];
        question.text[0] = Rtl(f[0], kLineWidth);
        question.text[1] = Ltr(Cp862(f[1]), kLineWidth);
        question.solution[0] = Ltr(Cp862(f[4]), kLineWidth);
        question.answer = Cp862(f[2]);
        question.hint = Rtl(f[3], kHintWidth);
    }
    return chapter;
}

bool Write(const std::string& dir, const std::string& name, const cf::Bytes& bytes) {
    if (cf::WriteFile(dir + "/" + name, bytes)) return true;
    std::fprintf(stderr, "make_demo_course: cannot write %s/%s\n", dir.c_str(), name.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_course DIR\n");
        return 64;
    }
    const std::string dir = argv[1];

    struct Subject {
        std::string name;
        std::vector<std::string> chapters;
        std::vector<cf::Chapter> banks;
    };
    const std::vector<Subject> subjects = {
        {"אלגברה", {"משוואות ממעלה ראשונה", "חזקות"}, {EquationsChapter(), CalculationChapter(kPowers)}},
        {"גאומטריה", {"שטחים והיקפים"}, {CalculationChapter(kGeometry)}},
        {"טריגונומטריה", {"ערכים מיוחדים"}, {CalculationChapter(kTrigonometry)}},
        {"חשבון דיפרנציאלי", {"נגזרות"}, {CalculationChapter(kCalculus)}},
        {"הסתברות", {"הסתברות בסיסית"}, {CalculationChapter(kProbability)}},
    };

    cf::Bytes table;
    cf::Menu subject_menu;
    subject_menu.title = Rtl("תפריט נושאים - קורס לדוגמה", kTitleWidth);
    for (std::size_t s = 0; s < subjects.size(); ++s) {
        const Subject& subject = subjects[s];
        cf::Menu menu;
        menu.title = Rtl(subject.name, kTitleWidth);
        for (std::size_t c = 0; c < subject.chapters.size(); ++c)
            menu.items.push_back(Rtl(std::to_string(c + 1) + ". " + subject.chapters[c], kMenuWidth));
        menu.items.push_back(
            Rtl(std::to_string(subject.chapters.size() + 1) + ". " + "חזרה לתפריט הנושאים", kMenuWidth));
        const cf::Bytes record = cf::MenuRecordBytes(menu);
        table.insert(table.end(), record.begin(), record.end());
        subject_menu.items.push_back(Rtl(std::to_string(s + 1) + ". " + subject.name, kMenuWidth));

        cf::Bytes bank;
        for (const cf::Chapter& chapter : subject.banks) {
            const cf::Bytes r = cf::ChapterRecordBytes(chapter);
            bank.insert(bank.end(), r.begin(), r.end());
        }
        if (!Write(dir, "ftx" + std::to_string(s + 1) + ".que", bank)) return 1;
    }
    subject_menu.items.push_back(Rtl("6. סיום", kMenuWidth));
    const cf::Bytes record = cf::MenuRecordBytes(subject_menu);
    table.insert(table.end(), record.begin(), record.end());
    if (!Write(dir, "f_tab.dat", table)) return 1;

    if (!Write(dir, "forward1.pic", cf::EncodePicture(TitlePicture()))) return 1;
    if (!Write(dir, "wolf.pic", cf::EncodePicture(MenuPicture()))) return 1;
    if (!Write(dir, "blank.pic", cf::EncodePicture(PlainPicture()))) return 1;
    if (!Write(dir, "end.pic", cf::EncodePicture(EndPicture()))) return 1;

    // A tour of a lesson, one screen a line: the title and the introduction, algebra, its first
    // chapter (right, a hint, wrong, right, right), the second chapter left at once, the leave
    // item, the reports and the end picture.
    std::ofstream tour(dir + "/tour.keys");
    tour << "<Space>\n<Space>\n<Space>\n"
            "1\n1\n"
            "x=4<Enter>\n"
            "c<Enter>x=5<Enter>\n"
            "x=3<Enter><Enter>\n"
            "x = 6<Enter>\n"
            "X=4<Enter>\n"
            "2\nq<Enter>\n"
            "3\n<Enter>\n"
            "6\n<Enter>\n<Enter>\n";
    if (!tour) {
        std::fprintf(stderr, "make_demo_course: cannot write %s/tour.keys\n", dir.c_str());
        return 1;
    }
    return 0;
}
