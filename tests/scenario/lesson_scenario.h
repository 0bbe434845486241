// What the scenario tests of the lesson share: the screen texts of the tutor, an expected screen
// drawn with the tutor's 8 x 8 font, key scripts for whole chapters and views of a run's trace and
// grades file.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "course_files.h"
#include "fixture_course.h"
#include "screen/font.h"

namespace tutor::testing::lesson {

// Code page 862 bytes of a text written here in UTF-8, leftmost character first.
inline std::string Cp(std::string_view utf8) {
    const std::optional<std::string> bytes = cf::Cp862FromUtf8(utf8);
    if (!bytes) throw std::runtime_error("not in code page 862: " + std::string(utf8));
    return *bytes;
}

// The tutor's own screen texts that the shared screens here draw, as stored (visual order). A text
// that one test file alone checks stands in that file.
namespace texts {
inline const char* const kMenuPrompt = " (cr אלל)  המר רחב";
inline const char* const kPrevious = "םדוק";
inline const char* const kPresent = "יחכונ";
inline const char* const kOverallGrade = " : הז קרפל ללוכה ןויצה";
inline const char* const kReportReturn = " RETURN שקה";

struct Line {
    int y;
    const char* text;
};
// clang-format off
inline const Line kIntroduction1[] = {
    {10, "   רותפל םכדיב עיסת רשא הנכות םכינפב"},
    {20, " תורגב 'חי 4-5 לש המרב תויטמתמ תויעב"},
    {40, "    םיאשונ השימחב תולאש תללוכ הנכותה"},
    {50, "    תוניחבב תועיבקב םיעיפומה ,םיישאר"},
    {60, "                    .הקיטמתמב תורגבה"},
    {90, "     תא םיצממה םיקרפ 4 אצמת אשונ לכב"},
    {100, "          תולאש קרפ לכבו,דמלנה רמוחה"},
    {110, "                    .אשונל תויטנוולר"},
    {120, "   .תוגצומה תולאשה לע תונעל שרדנ ךנה"},
    {130, "    .ןודינב זמר לבקל לכות ,השקתת םאב"},
    {150, "   ךינויצ םירמשנ אשונו קרפ לכל ןכומכ"},
    {160, "                 .ךתומדקתה רחא בקעמל"},
    {185, "        --- RETURN לע שקה ---"},
};
// clang-format on
// clang-format off
inline const Line kIntroduction2[] = {
    {10, "     תומכסומ המכל ךבל תונפהל וננוצרב"},
    {20, "            .הנכותב יוטיב ידיל תואבה"},
    {50, "∩ :ךכ תמשרנ הסדנהה אשונב Pie תואה .1"},  // the sign 0xEF, then the text
    {70, "           תולאש קרפ לע גלדל ןתינ .2"},
    {80, "             .הבושתכ \"q\" תשקה י\"ע"},
    {90, "       קרפה טירפתל רוזחת הז הרקמב"},
    {100, "                    .לטובי ךנויצו"},
    {120, "  'קנ 5 תתחפה תרומת זמר לבקל ןתינ .3"},
    {130, "  הבושתכ \"c\" תשקה י\"ע ,קרפה ןויצמ"},
    {150, "  שקמ לע שיקהל שרדית תינכותה ךשמב .4"},
    {160, " .תשקבתה אל םא תאז השעת לא .ENTER"},
    {185, "        --- RETURN לע שקה ---"},
};
// clang-format on
}  // namespace texts

// An expected screen: colour numbers drawn the way the tutor draws, clipped to 320 x 200.
class Canvas {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }
    void Set(int x, int y, int colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            pixels_[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(colour);
    }
    // A text in code page 862 bytes: only the pixels of the glyphs are set.
    Canvas& Text(int x, int y, std::string_view cp862, int colour) {
        for (std::size_t i = 0; i < cp862.size(); ++i) {
            const auto& glyph = kFont8x8[static_cast<std::uint8_t>(cp862[i])];
            for (int row = 0; row < 8; ++row)
                for (int bit = 0; bit < 8; ++bit)
                    if (glyph[row] & (0x80 >> bit)) Set(x + 8 * static_cast<int>(i) + bit, y + row, colour);
        }
        return *this;
    }
    // The same for a text written here in UTF-8.
    Canvas& Utf8Text(int x, int y, std::string_view utf8, int colour) { return Text(x, y, Cp(utf8), colour); }
    Canvas& HLine(int x1, int x2, int y, int colour) {
        for (int x = x1; x <= x2; ++x) Set(x, y, colour);
        return *this;
    }
    Canvas& VLine(int x, int y1, int y2, int colour) {
        for (int y = y1; y <= y2; ++y) Set(x, y, colour);
        return *this;
    }
    Canvas& Rectangle(int x1, int y1, int x2, int y2, int colour) {
        HLine(x1, x2, y1, colour);
        HLine(x1, x2, y2, colour);
        VLine(x1, y1, y2, colour);
        return VLine(x2, y1, y2, colour);
    }
    Canvas& Bar(int x1, int y1, int x2, int y2, int colour) {
        for (int y = y1; y <= y2; ++y) HLine(x1, x2, y, colour);
        return *this;
    }
    // The fixture's plain picture (the worked example of the picture format) drawn with the shifts:
    // row 1 colour 1 over columns 1-6, colour 2 over 8-71, colour 3 over 72-135; row 2 colour 3 over 2-6.
    Canvas& ExamplePicture(int dx, int dy) {
        HLine(1 - dx, 6 - dx, 1 - dy, 1);
        HLine(8 - dx, 71 - dx, 1 - dy, 2);
        HLine(72 - dx, 135 - dx, 1 - dy, 3);
        return HLine(2 - dx, 6 - dx, 2 - dy, 3);
    }

private:
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kWidth * kHeight, 0);
};

// Whether a screen of the run shows exactly the canvas inside a rectangle (inclusive).
inline ::testing::AssertionResult ShowsIn(const Screen& screen, const Canvas& expected, int x1, int y1, int x2,
                                          int y2) {
    if (screen.width != Canvas::kWidth || screen.height != Canvas::kHeight)
        return ::testing::AssertionFailure() << "the screen is " << screen.width << " x " << screen.height;
    int differing = 0;
    std::ostringstream where;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (screen.at(x, y) != expected.at(x, y)) {
                if (differing < 6)
                    where << " (" << x << "," << y << ") is " << int(screen.at(x, y)) << ", not "
                          << int(expected.at(x, y)) << ";";
                ++differing;
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ in (" << x1 << "," << y1 << ")-(" << x2 << ","
                                         << y2 << "):" << where.str();
}
inline ::testing::AssertionResult Shows(const Screen& screen, const Canvas& expected) {
    return ShowsIn(screen, expected, 0, 0, Canvas::kWidth - 1, Canvas::kHeight - 1);
}

// --- Expected screens of the fixture course -------------------------------------------------

inline const cf::Question& QuestionOf(const FixtureCourse& course, int s, int c, int q) {
    return course
        .banks[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(q - 1)];
}

// A menu as ChooseFromMenu shows it while it waits for the key. The fixture's menu picture lies
// wholly off the left edge, and its last coloured run leaves colour 1 for the texts.
inline Canvas MenuScreen(const cf::Menu& menu, int text_colour = 1) {
    Canvas c;
    c.Text(20, 10, menu.title, text_colour);
    c.Text(20, 15, std::string(38, '-'), text_colour);
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        c.Text(40, 15 * static_cast<int>(i + 1) + 10, menu.items[i], text_colour);
    return c.Utf8Text(150, 185, texts::kMenuPrompt, 2);
}

// The question screen of question q as it waits for the first key of the answer: the plain
// picture 50 pixels to the left, the border in colour 0, the question lines in colour 2 and the
// answer prompt in colour 14.
inline Canvas QuestionScreen(const FixtureCourse& course, int s, int c, int q) {
    Canvas k;
    k.ExamplePicture(50, 0);
    k.Bar(1, 1, 310, 10, 0).Bar(1, 1, 10, 190, 0).Bar(300, 1, 310, 190, 0).Bar(1, 180, 310, 190, 0);
    const bool compact = s == 3 && c >= 3;
    for (int j = 1; j <= 5; ++j)
        k.Text(30, compact ? 10 + 8 * j : 10 + 10 * j,
               QuestionOf(course, s, c, q).text[static_cast<std::size_t>(j - 1)], 2);
    return k.Text(153, 80, "> ", 14);
}

// A grade as the reports show it.
inline std::string GradeText(int grade) { return grade >= 0 && grade <= 100 ? std::to_string(grade) : "-"; }

// A grade report as it waits for its key: the subject report over the subject's chapter menu, or
// the overall report over the subject menu. One present and one previous grade per listed row.
// The fixture's plain picture leaves colour 3 for the texts.
inline Canvas ReportScreen(const cf::Menu& menu, bool overall, const std::vector<int>& present,
                           const std::vector<int>& previous, int total, int colour = 3) {
    Canvas k;
    k.ExamplePicture(30, -10);
    k.Text(10, 10, menu.title, colour);
    k.Utf8Text(5, 10, texts::kPrevious, colour).Utf8Text(40, 10, texts::kPresent, colour);
    k.Text(5, 15, std::string(41, '-'), colour);
    const int rows = static_cast<int>(menu.items.size()) - 1;
    for (int i = 1; i <= rows; ++i) {
        const int y = 20 + 10 * i;
        const auto row = static_cast<std::size_t>(i - 1);
        k.Text(overall ? 10 : 25, y, menu.items[row], colour);
        k.Text(overall ? 45 : 35, y, GradeText(present.at(row)), colour);
        k.Text(overall ? 10 : 5, y, GradeText(previous.at(row)), 14);
    }
    k.Utf8Text(140, 170, texts::kOverallGrade, colour);
    k.Text(130, 170, GradeText(total), colour);
    return k.Utf8Text(170, 180, texts::kReportReturn, colour);
}

// The end picture of the fixture (two pixels of colour 3 and one of colour 2 in its first row),
// 40 pixels to the right.
inline Canvas EndScreen() {
    Canvas k;
    k.HLine(41, 42, 1, 3);
    k.Set(43, 1, 2);
    return k;
}

// --- Key scripts ------------------------------------------------------------------------------

// The keys of one question: 'R' the right answer, 'W' a wrong answer and a key at the correction
// screen, 'H' the hint command and then the right answer, 'h' the hint command and then a wrong
// answer and a key, 'Q' the leave command.
inline std::string QuestionKeys(int s, int c, int q, char how) {
    const std::string right = FixtureCourse::Answer(s, c, q) + "<Enter>";
    switch (how) {
        case 'R': return right;
        case 'W': return "x<Enter> ";
        case 'H': return "c<Enter>" + right;
        case 'h': return "c<Enter>x<Enter> ";
        case 'Q': return "q<Enter>";
    }
    throw std::invalid_argument("unknown question plan");
}

// The keys of a chapter run from its chapter menu: the chapter's digit, then one letter of the
// plan for each question asked (a plan ends with 'Q' when the pupil leaves).
inline std::string ChapterKeys(int s, int c, std::string_view plan) {
    std::string keys = std::to_string(c);
    for (std::size_t i = 0; i < plan.size(); ++i) keys += QuestionKeys(s, c, static_cast<int>(i + 1), plan[i]);
    return keys;
}

// --- Views of a run -----------------------------------------------------------------------------

// The trace a run should leave, built step by step.
struct ExpectedTrace {
    std::vector<std::string> lines;
    ExpectedTrace& Key(int code) {
        lines.push_back("key " + std::to_string(code));
        return *this;
    }
    ExpectedTrace& Keys(std::string_view ascii) {
        for (char ch : ascii) Key(static_cast<unsigned char>(ch));
        return *this;
    }
    ExpectedTrace& Pause(int ms) {
        lines.push_back("pause " + std::to_string(ms));
        return *this;
    }
};

// The number (from 1) of the event that the n-th trace line equal to `line` stands for, or 0.
// Every key wait and every pause is one event and one trace line, in the same order.
inline int EventOf(const RunResult& run, std::string_view line, int occurrence = 1) {
    for (std::size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i] == line && --occurrence == 0) return static_cast<int>(i) + 1;
    return 0;
}

// The screen the program was waiting on when the key script ran out.
inline Screen LastScreen(const RunResult& run) { return ScreenOfEvent(run, static_cast<int>(ScreenNames(run).size())); }

inline std::vector<std::int16_t> GradeWords(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::vector<std::int16_t> words;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return words;
}

// A grades table of 30 words, all NoGrade but the cells given as {row, column, value}.
struct Cell {
    int row, column, value;
};
inline std::array<std::int16_t, 30> GradeTable(std::initializer_list<Cell> cells) {
    std::array<std::int16_t, 30> words;
    words.fill(-1);
    for (const Cell& cell : cells)
        words[static_cast<std::size_t>((cell.row - 1) * 5 + cell.column)] = static_cast<std::int16_t>(cell.value);
    return words;
}
inline std::vector<std::int16_t> Words(const std::array<std::int16_t, 30>& table) {
    return std::vector<std::int16_t>(table.begin(), table.end());
}

// One whole run of the tutor on a course in a folder of its own, with its screens.
struct Lesson {
    TempDir dir;
    RunResult run;

    Screen screen(int event) const { return ScreenOfEvent(run, event); }
    Screen last() const { return LastScreen(run); }
    std::vector<std::int16_t> grades() const { return GradeWords(dir.file("grades")); }
    std::vector<std::uint8_t> grade_bytes() const { return ReadBytes(dir.file("grades")); }
    // The key codes consumed and pauses made from the given trace line (1-based) on.
    std::vector<std::string> trace_from(int event) const {
        if (event < 1 || event > static_cast<int>(run.trace.size()) + 1) return {};
        return std::vector<std::string>(run.trace.begin() + (event - 1), run.trace.end());
    }
};

// Writes the course (and a grades file, when given) into a fresh folder and runs the tutor on
// the key script there.
inline std::unique_ptr<Lesson> RunLesson(const FixtureCourse& course, const std::string& keys,
                                         const std::optional<cf::Bytes>& grades_file = std::nullopt) {
    auto lesson = std::make_unique<Lesson>();
    course.WriteTo(lesson->dir.path());
    if (grades_file) WriteBytes(lesson->dir.file("grades"), *grades_file);
    RunOptions options;
    options.screens = true;
    lesson->run = RunTutor(lesson->dir.path(), keys, options);
    return lesson;
}

}  // namespace tutor::testing::lesson
