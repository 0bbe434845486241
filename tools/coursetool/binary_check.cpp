/*
 * Walks a built course's menu table and question banks record by record, either to check them or
 * to print them. One Walker does both: given diagnostics and no stream it reports problems, given
 * a stream and no diagnostics it prints lines, so both passes visit the same places in the same
 * order. Menus go before banks, because the number of items in a subject's menu decides how many
 * records of its bank are looked at. The bytes may come from ReadBuiltCourse or straight from a
 * build, so the sizes are tested here before a record is copied out.
 */
#include "binary_check.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "gradebook/grade_tables.h"
#include "menu_table_file.h"
#include "screen/screen_places.h"
#include "system/name_in_any_case.h"
#include "system/whole_file.h"
#include "text_checks.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;
using tutor::ChapterRecord;
using tutor::MenuRecord;

std::string Number(int n) { return std::to_string(n); }

bool HasHebrew(std::string_view stored) { return HasHebrewLetter(ReadingOrder(stored)); }

// Goes through the records line by line, as the tutor shows them: each line is shown, checked,
// or both.
class Walker {
public:
    // Either pointer may be null: without diagnostics Problem drops what it is given, without a
    // stream Shown prints nothing.
    Walker(const std::string& dir, Diagnostics* diagnostics, std::FILE* show)
        : dir_(dir), diagnostics_(diagnostics), show_(show) {}

    // A menu table that is too short ends the whole walk. The banks are not looked at either,
    // since their chapter counts come from the menus.
    void Course(const CourseFiles& files) {
        const std::size_t menus_size = tutor::kMenuRecords * sizeof(MenuRecord);
        if (files.menu_table.size() < menus_size) {
            Problem(tutor::kMenuTableFile, "", true,
                    "the file holds " + Number(static_cast<int>(files.menu_table.size())) + " bytes; its " +
                        Number(tutor::kMenuRecords) + " menus take " + Number(static_cast<int>(menus_size)) +
                        ". Build the course into the folder again");
            return;
        }
        const MenuRecord subjects = MenuAt(files, tutor::kSubjectMenuRecord);
        // The subject menu must hold one item for each subject and the leave item after them.
        Menu(subjects, 0, tutor::kCourseSubjects + 1);
        for (int s = 1; s <= tutor::kCourseSubjects; ++s) {
            const MenuRecord menu = MenuAt(files, s);
            const bool absent = IsAbsentSubject(subjects, menu, s);
            // Menu counts the leave item too, so one less is the number of chapters: five items
            // shown give 4, a lone leave item gives 0. A menu without items would give -1, which
            // is raised to 0, and a menu with too many is held to kChapterGrades, so a bad count,
            // already reported, does not ask for records beyond a subject's chapters.
            const int chapters = std::max(0, std::min(Menu(menu, s, absent ? -1 : 0) - 1, tutor::kChapterGrades));
            Bank(files.banks[static_cast<std::size_t>(s - 1)], s, chapters);
        }
    }

private:
    // Menus are counted from 1, so menu n starts n - 1 records into the table. Course has compared
    // the table's size with kMenuRecords before the first call; nothing is tested here. The record
    // is copied out, not read in place, because the bytes need not be aligned for a MenuRecord.
    static MenuRecord MenuAt(const CourseFiles& files, int n) {
        MenuRecord menu;
        std::memcpy(static_cast<void*>(&menu), files.menu_table.data() + (n - 1) * sizeof menu, sizeof menu);
        return menu;
    }

    // A menu of subject s (0: the subject menu), its title and items; returns the number of items
    // the tutor shows. `items` is the count it must have, 0 for one to four chapters and the leave,
    // -1 for the menu of a subject the course leaves out (its one item leads back; its number is not
    // looked at, since every key but 0 leads back).
    int Menu(const MenuRecord& menu, int s, int items) {
        const std::string name = s == 0 ? "menu" : Number(s);
        const char* file = tutor::kMenuTableFile;
        const int count = menu.ItemCount();
        // With `items` 0 and four chapters at most, counts from 2 to 5 fit: a menu of one item has
        // no chapter, and one of six has a chapter too many.
        const bool fits = items > 0    ? count == items
                          : items == 0 ? count >= 2 && count <= tutor::kChapterGrades + 1
                                       : count <= 1;
        if (!fits)
            Problem(file, name, true,
                    (s == 0 ? "the subject menu" : "the chapter menu of subject " + Number(s)) + " has " +
                        Number(count) + " items; it holds " +
                        (s == 0 ? "the " + Number(tutor::kCourseSubjects) + " subjects"
                                : "one to " + Number(tutor::kChapterGrades) + " chapters") +
                        " and the leave item");
        // The count comes from the file and may be any number. It is held between 0 and
        // kMenuItems, so the loop below asks only for items the record has room for, and the items
        // that are there are still checked after a wrong count.
        const int shown = count < 0 ? 0 : std::min(count, tutor::kMenuItems);
        const char* what = s == 0 ? "the subject menu's title" : "the chapter menu's title";
        Findings findings;
        const std::string_view title = Text(name + " title", menu.Title, kMenuTitleWidth, what, findings);
        // This is a second limit beside the menu width checked in Text: a title can fit its menu
        // and still come too near the headings of the report.
        CheckClearOf(title, tutor::kReportTitleX, tutor::kReportHeadingsEnd, what, "the headings", findings);
        Report(file, name + " title", findings);
        for (int i = 1; i <= shown; ++i) {
            // The leave item is known by its position as the last one shown, not by its text. It
            // has no grades beside it, so the grade column check passes it over.
            const bool leave = i == shown;
            const std::string place = name + " item " + Number(i);
            const std::string item_what =
                leave    ? (s == 0 ? "the subject menu's leave item" : "the chapter menu's leave item")
                : s == 0 ? "the subject's name"
                         : "the chapter's name";
            // The list is used again for each item; left uncleared, the title's findings and those
            // of earlier items would be reported once more under this place.
            findings.clear();
            const std::string_view item = Text(place, menu.Item(i), kMenuItemWidth, item_what, findings);
            if (!leave) {
                const tutor::ReportColumns& rows = s == 0 ? tutor::kSubjectRows : tutor::kChapterRows;
                CheckClearOf(item, rows.name_x, tutor::GradesEnd(rows), item_what, "the grade columns", findings);
            }
            // An empty item has no number to compare. The number is looked for in the text put
            // into reading order, not in the stored bytes.
            if (!item.empty() && items >= 0) CheckItemNumber(ReadingOrder(item), i, item_what, findings);
            Report(file, place, findings);
        }
        return shown;
    }

    // The question bank of subject s, its first `chapters` records.
    void Bank(const cf::Bytes& bank, int s, int chapters) {
        const std::string file = tutor::QuestionBankFile(s).text;
        const std::size_t needed = static_cast<std::size_t>(std::max(chapters, 0)) * sizeof(ChapterRecord);
        // A bank longer than its menu needs is accepted, and the records past the last chapter are
        // not looked at.
        if (bank.size() < needed) {
            Problem(file, "", true,
                    "the file holds " + Number(static_cast<int>(bank.size())) + " bytes; the " + Number(chapters) +
                        " chapters of its menu take " + Number(static_cast<int>(needed)) +
                        ". Build the course into the folder again");
            // Only whole records are walked. If the menu promises 4 chapters and the bank holds
            // bytes for two and a half, the division gives 2: those two are still checked, and the
            // copy below does not run past the end of the bank.
            chapters = static_cast<int>(bank.size() / sizeof(ChapterRecord));
        }
        for (int c = 1; c <= chapters; ++c) {
            ChapterRecord record;
            std::memcpy(static_cast<void*>(&record), bank.data() + (c - 1) * sizeof record, sizeof record);
            for (int q = 1; q <= tutor::kQuestionsPerChapter; ++q) Question(file, record, s, c, q);
        }
    }

    // Goes over the question twice: first to learn whether it has text, a solution and Hebrew
    // letters, then to check line by line. The order matters, since the check of a line's end
    // needs the direction of the whole question.
    void Question(const std::string& file, const ChapterRecord& record, int s, int c, int q) {
        // The trailing blank lets a line's name be added directly, as in "2.1.3 " and "hint"; the
        // report on the question as a whole cuts it off again.
        const std::string at = Number(s) + "." + Number(c) + "." + Number(q) + " ";
        auto line = [&](const std::string& place, const tutor::ChapterLine& text, int width, const char* what) {
            Findings findings;
            Text(at + place, text, width, what, findings);
            Report(file, at + place, findings);
        };
        // An empty text counts as blank too, since the search finds nothing in it.
        auto blank = [](std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; };
        // One Hebrew letter in the hint, the text or the solution makes every line of the
        // question's body count as right to left, even a line that holds only a formula. The
        // expected answer has no say in it.
        bool has_text = false, has_solution = false, right_to_left = HasHebrew(record.HintLine(q).view());
        for (int j = 1; j <= tutor::kQuestionTextLines; ++j) {
            has_text = has_text || !blank(record.QuestionLine(q, j).view());
            right_to_left = right_to_left || HasHebrew(record.QuestionLine(q, j).view());
        }
        for (int j = 1; j <= tutor::kSolutionLines; ++j) {
            has_solution = has_solution || !blank(record.SolutionLine(q, j).view());
            right_to_left = right_to_left || HasHebrew(record.SolutionLine(q, j).view());
        }
        Findings parts;
        CheckQuestionParts(has_text, has_solution, !blank(record.HintLine(q).view()), parts);
        Report(file, at.substr(0, at.size() - 1), parts);
        auto body = [&](const std::string& place, const tutor::ChapterLine& text, const char* what) {
            line(place, text, kQuestionWidth, what);
            Findings findings;
            const std::string_view stored = text.view();
            // A line that starts with a blank or fills the whole width counts as aligned: "  3x"
            // does, a short "3x" does not. The test for an empty line must stay first, since
            // stored[0] needs a character to read.
            const bool aligned =
                !stored.empty() && (stored[0] == ' ' || static_cast<int>(stored.size()) >= kQuestionWidth);
            CheckLineEnd(stored, right_to_left, aligned, what, findings);
            Report(file, at + place, findings);
        };
        for (int j = 1; j <= tutor::kQuestionTextLines; ++j)
            body("text " + Number(j), record.QuestionLine(q, j), "a line of the question");
        for (int j = 1; j <= tutor::kSolutionLines; ++j)
            body("solution " + Number(j), record.SolutionLine(q, j), "a line of the solution");
        Findings findings;
        // The answer goes through Shown and not Text, so the width and control character checks of
        // the other lines are not run here; CheckAnswer alone judges its content.
        const std::string_view answer = Shown(at + "answer", record.AnswerLine(q), "the expected answer", findings);
        CheckAnswer(answer, findings);
        Report(file, at + "answer", findings);
        line("hint", record.HintLine(q), kHintWidth, "the hint");
    }

    // A stored text as the tutor takes it, shown; its length byte checked.
    template <int N>
    std::string_view Shown(const std::string& place, const tutor::ScreenText<N>& text, const std::string& what,
                           Findings& findings) {
        const std::string_view stored = text.view();
        if (show_ != nullptr && !stored.empty())
            std::fprintf(show_, "%s |%s|\n", place.c_str(), ShownText(stored).c_str());
        // The length byte can hold a number larger than the record's N characters. That is
        // reported as an error, and the text is still returned so that the caller's other checks
        // run as well.
        if (text.length > N)
            findings.push_back({true, what + ": its length byte says " + Number(text.length) + ", above the " +
                                          Number(N) + " characters the record holds; the tutor shows the first " +
                                          Number(N) + ". Dump the course, mend the line and build it again"});
        return stored;
    }

    // A stored text drawn in a place `width` characters wide: shown, and checked for what every
    // text must keep to.
    template <int N>
    std::string_view Text(const std::string& place, const tutor::ScreenText<N>& text, int width,
                          const std::string& what, Findings& findings) {
        const std::string_view stored = Shown(place, text, what, findings);
        CheckLength(static_cast<int>(stored.size()), width, N, what, "", findings);
        CheckControlCharacters(stored, what, findings);
        return stored;
    }

    // Each finding becomes a problem of its own. An empty list reports nothing, so callers need
    // not test it first.
    void Report(const std::string& file, const std::string& place, const Findings& findings) {
        for (const Finding& f : findings) Problem(file, place, f.error, f.message);
    }

    // Every problem of the walk passes through here, which makes this the one place that has to
    // allow for missing diagnostics. An empty `place` means the file as a whole and adds no blank
    // after its name.
    void Problem(const std::string& file, const std::string& place, bool error, const std::string& message) {
        if (diagnostics_ == nullptr) return;
        diagnostics_->Found(dir_ + "/" + file + (place.empty() ? "" : " " + place), error, message);
    }

    // Used only to name the place of a problem; no file is opened through it.
    std::string dir_;
    Diagnostics* diagnostics_;
    std::FILE* show_;
};

}  // namespace

// Looks first whether any of the files is there, so that a wrong folder gives one problem and not
// one for each file. Then it reads them all, going on after a failure so that each unreadable file
// is named in one run.
bool ReadBuiltCourse(const std::string& dir, CourseFiles& files, Diagnostics& d) {
    d.file = dir;
    std::vector<std::string> names = {tutor::kMenuTableFile};
    for (int s = 1; s <= tutor::kCourseSubjects; ++s) names.push_back(tutor::QuestionBankFile(s).text);
    bool any = false;
    for (const std::string& name : names) {
        std::string two;
        struct stat st {};
        // A filled `two` counts as a file found: it carries the reason why the name could not be
        // settled, and the reading below reports that reason. Without this the folder could be
        // said to hold no course.
        any = any || ::stat(tutor::PathInAnyCase(dir, name, two).c_str(), &st) == 0 || !two.empty();
    }
    if (!any) {
        d.Found(dir, true,
                "this folder holds no course: none of f_tab.dat, ftx1.que ... ftx5.que is in it. Name the folder "
                "that coursetool build -o wrote, or a course source (.toml)");
        return false;
    }
    bool ok = true;
    auto read = [&](const std::string& name, cf::Bytes& bytes) {
        std::string two;
        const std::string path = tutor::PathInAnyCase(dir, name, two);
        std::string text;
        if (!two.empty()) {
            // The file is not opened in this case; `text` stays empty, and so the bytes are
            // emptied below.
            d.Found(path, true, "cannot read the file: " + two);
            ok = false;
        } else if (const std::string why = tutor::ReadDiskFile(path, text); !why.empty()) {
            d.Found(path, true, "cannot read the file: " + why + ". Build the course into the folder again");
            ok = false;
        }
        bytes.assign(text.begin(), text.end());
    };
    read(tutor::kMenuTableFile, files.menu_table);
    for (int s = 1; s <= tutor::kCourseSubjects; ++s)
        read(tutor::QuestionBankFile(s).text, files.banks[static_cast<std::size_t>(s - 1)]);
    return ok;
}

void CheckBuiltCourse(const CourseFiles& files, const std::string& dir, Diagnostics& d) {
    Walker(dir, &d, nullptr).Course(files);
}

// Problems met on the way are dropped, as no diagnostics are given, so the "." never appears in
// the output.
void ShowCourse(const CourseFiles& files, std::FILE* out) { Walker(".", nullptr, out).Course(files); }

}  // namespace coursetool
