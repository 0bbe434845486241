/*
 * Turns a parsed course into the bytes of the tutor's ten files and can write them out as a folder
 * or a zip archive. BuildCourse walks subjects, chapters and questions, and sends every text
 * through a Builder, which lays it out in screen bytes, runs the checks on it and reports findings
 * at the source line. A problem does not stop the walk, so one run can report many; the result is
 * fit to write only when the diagnostics hold no error. NamedFiles then pairs each byte block with
 * its file name, and both writers work from that list.
 */
#include "course_build.h"

#include "bundled_pictures.h"
#include "file_output.h"
#include "picture_convert.h"
#include "screen/code_page_862.h"
#include "screen_text_layout.h"
#include "text_checks.h"
#include "zip_writer.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;
using tutor::GradesEnd;
using tutor::kChapterRows;
using tutor::kReportHeadingsEnd;
using tutor::kReportTitleX;
using tutor::kSubjectRows;

constexpr int kSubjects = tutor::kCourseSubjects;
constexpr int kMostChapters = tutor::kChapterGrades;
constexpr int kQuestions = tutor::kQuestionsPerChapter;

// An item's text without the number it carries ("2. ", "5) ", "3 "), as typed in reading order.
std::string WithoutItemNumber(const std::string& text) {
    // The number goes only when blanks and more text follow it: "2. Algebra" gives "Algebra",
    // while "3D", "2.5" and a bare "2." come back unchanged.
    std::size_t i = text.find_first_not_of(' ');
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // No digit at the start, or a text of blanks only, for which both positions are npos: nothing
    // to take off.
    if (i == digits || i == std::string::npos) return text;
    if (i < text.size() && (text[i] == '.' || text[i] == ')')) ++i;
    const std::size_t rest = text.find_first_not_of(' ', i);
    return rest == std::string::npos || rest == i ? text : text.substr(rest);
}

// A list without lines counts as blank too, and only spaces are skipped, so a tab makes a line not
// blank.
bool Blank(const std::vector<SourceLine>& lines) {
    for (const SourceLine& line : lines)
        if (line.text.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

// A question whose lines hold a Hebrew letter is read right to left.
bool ReadsRightToLeft(const SourceQuestion& question) {
    // Lines with bidi off are passed over: they are kept as stored, so their letters do not say
    // how the question is read.
    auto hebrew = [](const std::vector<SourceLine>& lines) {
        for (const SourceLine& line : lines)
            if (line.bidi && HasHebrewLetter(ReadingOrderOfTyped(line.text, true))) return true;
        return false;
    };
    return hebrew(question.text) || hebrew(question.solution) || hebrew({question.hint});
}

// Lays out and checks one text at a time and hands back its stored bytes. It keeps only a
// reference to the diagnostics, which must outlive it. A text that cannot be converted comes back
// empty with an error reported, so callers can carry on with the next one.
class Builder {
public:
    explicit Builder(Diagnostics& d) : diagnostics_(d) {}

    // A text laid out for its place; problems are reported against the source line. `added` is
    // what the tool puts before the teacher's text (the item's number).
    std::string Text(const SourceLine& line, int width, int capacity, const char* what, const std::string& added = "") {
        LayoutOptions options;
        options.bidi = line.bidi;
        options.align = line.align;
        options.width = width;
        // The number is put before the text ahead of the layout, so that it is reordered, aligned
        // and measured together with the teacher's words.
        SourceLine typed = line;
        typed.text = added + line.text;
        const LaidOutText laid = LayOut(typed.text, options);
        if (!laid.ok) {
            // The layout counts columns in the text with its number, the teacher in the text
            // without it: with "2. " added, an error at column 5 is reported at column 2 of the
            // source text. The byte count of the addition serves as its column count because the
            // addition is plain ASCII.
            diagnostics_.Error(Column(line, laid.error_column - static_cast<int>(added.size())),
                               std::string(what) + ": " + laid.error);
            return {};
        }
        Findings findings;
        // The length is that of the screen bytes, not of the UTF-8 source, in which a Hebrew
        // letter takes two bytes.
        CheckLength(static_cast<int>(laid.bytes.size()), width, capacity, what, added, findings);
        CheckControlCharacters(line.text, what, findings);
        CheckFormulas(typed.text, options, what, findings);
        Report(line, findings, static_cast<int>(added.size()));
        return laid.bytes;
    }

    // A menu item: numbered by the tool, or carrying its own number, which the pupil presses.
    std::string Item(const SourceLine& line, int number, bool numbered, const char* what) {
        if (numbered) return Text(line, kMenuItemWidth, kMenuCapacity, what, std::to_string(number) + ". ");
        Findings findings;
        // The check runs on the reading order, where the number comes first however the line was
        // typed. The text is then stored with the number it carries, and nothing is added.
        CheckItemNumber(ReadingOrderOfTyped(line.text, line.bidi), number, what, findings);
        Report(line, findings);
        return Text(line, kMenuItemWidth, kMenuCapacity, what);
    }

    // The first visible character of a stored text must stand at or after x_free when the text is
    // drawn at x.
    void ClearOf(const SourceLine& line, const std::string& stored, int x, int x_free, const char* what,
                 const char* of) {
        Findings findings;
        CheckClearOf(stored, x, x_free, what, of, findings);
        Report(line, findings);
    }

    // The question's text, solution and hint, each of which the pupil would meet empty.
    void Parts(const SourceQuestion& question) {
        Findings findings;
        CheckQuestionParts(!Blank(question.text), !Blank(question.solution), !Blank({question.hint}), findings);
        // These are warnings whatever the finding's own error flag says, and they stand at the
        // question's place, since a part left out may have no line of its own.
        for (const Finding& f : findings) diagnostics_.Warning(question.place, f.message);
    }

    // A stored line of the question or its solution, and the sign that ends it.
    void LineEnd(const SourceLine& line, const std::string& stored, bool right_to_left, const char* what) {
        Findings findings;
        CheckLineEnd(stored, right_to_left, line.align, what, findings);
        const std::size_t last = line.text.find_last_not_of(' ');
        int column = 0;
        // Counts characters up to the last one that is not a space, by skipping UTF-8 continuation
        // bytes (10xxxxxx): two Hebrew letters and a "?" are five bytes but give column 3. A blank
        // line keeps column 0, which Report places at the line itself.
        for (std::size_t i = 0; last != std::string::npos && i <= last; ++i)
            column += (static_cast<unsigned char>(line.text[i]) & 0xC0) != 0x80;
        for (Finding& f : findings) f.column = column;
        Report(line, findings);
    }

    // The expected answer is converted character by character, without layout, alignment or an
    // item number, so it is stored in the order it is typed. DumpCourse counts on this when it
    // converts an answer straight back.
    std::string Answer(const SourceLine& line) {
        std::string bytes;
        int bad = 0;
        if (!Utf8ToScreenBytes(line.text, bytes, bad)) {
            const std::string written = WrittenText(line.text);
            std::u32string typed;
            // `bad` counts characters from 1, not bytes, so the text is decoded into code points
            // before the offending one is picked out at bad - 1.
            for (std::size_t i = 0; i < line.text.size();) {
                const tutor::Utf8Step step = tutor::DecodeUtf8(line.text, i);
                typed += step.code_point;
                i += static_cast<std::size_t>(step.bytes);
            }
            diagnostics_.Error(Column(line, bad),
                               "the expected answer: " + UnshownCharacter(typed[static_cast<std::size_t>(bad - 1)]) +
                                   (written.empty() ? "" : ": answer = \"" + written + "\""));
            return {};
        }
        // Measured after the conversion, when one byte is one character on the screen.
        if (static_cast<int>(bytes.size()) > kLineCapacity) {
            diagnostics_.Error(line.place, "the expected answer is " + std::to_string(bytes.size()) +
                                               " characters long; it holds " + std::to_string(kLineCapacity) +
                                               ": ask for a shorter form");
            return bytes;
        }
        Findings findings;
        CheckAnswer(bytes, findings);
        Report(line, findings);
        return bytes;
    }

private:
    Diagnostics& diagnostics_;

    static Place Column(const SourceLine& line, int column) {
        // Inside a one-line string the column is the opening quote's plus the character's.
        return Place{line.place.line, line.place.column + column};
    }

    // Findings about a line, at its place; `skipped` characters before the typed text (a number).
    void Report(const SourceLine& line, const Findings& findings, int skipped = 0) {
        for (const Finding& f : findings) {
            // A finding without a column, or one that falls inside the number the tool added, goes
            // to the line's own place. With three characters skipped, column 5 becomes 2 and
            // column 2 has no place in the source.
            const Place place = f.column > skipped ? Column(line, f.column - skipped) : line.place;
            if (f.error)
                diagnostics_.Error(place, f.message);
            else
                diagnostics_.Warning(place, f.message);
        }
    }
};

// The picture the source names, or the bundled one; a problem with a named PNG stands at its line.
cf::Bytes BuildPicture(const Course& course, int index, Diagnostics& d) {
    const SourcePicture& source = course.pictures[static_cast<std::size_t>(index)];
    const std::string name(tutor::kCoursePictureNames[index]);
    cf::Bytes picture;
    std::string problem;
    if (!source.path.empty())
        problem = PngFileToPicture(Beside(course.folder, source.path), picture);
    else
        problem = PngBytesToPicture(BundledPng(name), "the bundled picture " + name, picture);
    // A bundled picture may have no line in the source; its problem is then put at the start of
    // the file.
    if (!problem.empty()) d.Error(source.place.line > 0 ? source.place : Place{1, 1}, problem);
    return picture;
}

}  // namespace

// Fills the subject menu and the chapter menus side by side, appending each chapter's record to
// its subject's bank on the way. The menu table is put together last, once all six menus are
// complete.
CourseFiles BuildCourse(const Course& course, Diagnostics& d) {
    CourseFiles files;
    Builder b(d);
    const int subjects = static_cast<int>(course.subjects.size());
    // The walk goes on after this error, and the loop below stops at five subjects, so the rest is
    // still checked. With too many, the error stands at the sixth subject.
    if (subjects < 1 || subjects > kSubjects)
        d.Error(subjects < 1 ? Place{1, 1} : course.subjects[kSubjects].place,
                "a course has one to five subjects ([[subject]]), this one " + std::to_string(subjects) +
                    (subjects < 1 ? ": write its first subject in a [[subject]] table"
                                  : ": make two of them one, or make a second course of the others"));

    cf::Menu subject_menu;
    subject_menu.title = b.Text(course.title, kMenuTitleWidth, kMenuCapacity, "the subject menu's title");
    b.ClearOf(course.title, subject_menu.title, kReportTitleX, kReportHeadingsEnd, "the subject menu's title",
              "the headings");
    // Kept apart from the subject menu because the file wants these five records first, although
    // both are filled in the same loop.
    std::array<cf::Menu, kSubjects> chapter_menus;
    for (int s = 0; s < kSubjects && s < static_cast<int>(course.subjects.size()); ++s) {
        const SourceSubject& subject = course.subjects[static_cast<std::size_t>(s)];
        const std::string stored = b.Item(subject.name, s + 1, course.numbered, "the subject's name");
        b.ClearOf(subject.name, stored, kSubjectRows.name_x, GradesEnd(kSubjectRows), "the subject's name",
                  "the grade columns");
        // An item's position is the number the pupil presses, so each subject adds exactly one
        // item, even when its text failed and is empty.
        subject_menu.items.push_back(stored);

        cf::Menu& menu = chapter_menus[static_cast<std::size_t>(s)];
        menu.title = b.Text(subject.title, kMenuTitleWidth, kMenuCapacity, "the chapter menu's title");
        b.ClearOf(subject.title, menu.title, kReportTitleX, kReportHeadingsEnd, "the chapter menu's title",
                  "the headings");
        const int chapters = static_cast<int>(subject.chapters.size());
        if (chapters == 0)
            d.Error(subject.place, "a subject has one to four chapters ([[subject.chapter]]), this one none: write its "
                                   "chapters in [[subject.chapter]] tables after it");
        if (chapters > kMostChapters)
            d.Error(subject.chapters[kMostChapters].place,
                    "a chapter menu holds at most four chapters: the grade book keeps four grades a subject. Move "
                    "this chapter and those after it to a subject of their own");
        // A fifth chapter has been reported above and gets neither a menu item nor a record, which
        // keeps the menu and the bank in step.
        for (int c = 0; c < chapters && c < kMostChapters; ++c) {
            const SourceChapter& chapter = subject.chapters[static_cast<std::size_t>(c)];
            const std::string chapter_stored = b.Item(chapter.name, c + 1, course.numbered, "the chapter's name");
            b.ClearOf(chapter.name, chapter_stored, kChapterRows.name_x, GradesEnd(kChapterRows), "the chapter's name",
                      "the grade columns");
            menu.items.push_back(chapter_stored);

            if (static_cast<int>(chapter.questions.size()) != kQuestions)
                d.Error(chapter.place, "a chapter has five questions ([[subject.chapter.question]]), this one " +
                                           std::to_string(chapter.questions.size()) +
                                           ": give it five, each in a [[subject.chapter.question]] table");
            // A new one for each chapter, so that a question or line the source lacks does not
            // take over the text of the chapter before.
            cf::Chapter texts;
            for (int q = 0; q < kQuestions && q < static_cast<int>(chapter.questions.size()); ++q) {
                const SourceQuestion& question = chapter.questions[static_cast<std::size_t>(q)];
                cf::Question& out = texts[static_cast<std::size_t>(q)];
                b.Parts(question);
                // Settled once for the whole question: a line holding only a formula is then
                // checked by the same reading direction as the Hebrew lines around it.
                const bool rtl = ReadsRightToLeft(question);
                for (std::size_t j = 0; j < question.text.size() && j < out.text.size(); ++j) {
                    out.text[j] = b.Text(question.text[j], kQuestionWidth, kLineCapacity, "a line of the question");
                    b.LineEnd(question.text[j], out.text[j], rtl, "a line of the question");
                }
                for (std::size_t j = 0; j < question.solution.size() && j < out.solution.size(); ++j) {
                    out.solution[j] =
                        b.Text(question.solution[j], kQuestionWidth, kLineCapacity, "a line of the solution");
                    b.LineEnd(question.solution[j], out.solution[j], rtl, "a line of the solution");
                }
                out.answer = b.Answer(question.answer);
                out.hint = b.Text(question.hint, kHintWidth, kLineCapacity, "the hint");
            }
            const cf::Bytes record = cf::ChapterRecordBytes(texts);
            // Records follow each other in chapter order without a header, so chapter c begins at
            // (c - 1) times the record size, where DumpCourse looks for it.
            files.banks[static_cast<std::size_t>(s)].insert(files.banks[static_cast<std::size_t>(s)].end(),
                                                            record.begin(), record.end());
        }
        // The leave item follows the last chapter: item 4 after three chapters, and item 5 at
        // most.
        menu.items.push_back(b.Item(subject.leave, std::min(chapters, kMostChapters) + 1, course.numbered,
                                    "the chapter menu's leave item"));
    }
    // The subjects a course of fewer than five leaves out: an empty item in the subject menu, whose
    // leave item stays item 6 (the tutor enters any subject 1 to 5 and ends the run above 5), and a
    // chapter menu of no chapter, whose one item leads back: every key there but 0 goes to the
    // subject report, which lists no chapter and stores no grade, and then to the subject menu.
    for (int s = subjects; s >= 1 && s < kSubjects; ++s) {
        // With three subjects this fills places 4 and 5. The loop does not run for a course
        // without subjects, so there is a first subject to take the leave item from.
        subject_menu.items.push_back("");
        cf::Menu& menu = chapter_menus[static_cast<std::size_t>(s)];
        menu.title = subject_menu.title;
        // The first subject's leave item, numbered 1 (checked there already).
        SourceLine back = course.subjects.front().leave;
        // The item is numbered 1 below, so the number it had in the first subject's menu has to
        // go: "4. Back" becomes "Back", then "1. Back".
        if (!course.numbered && back.bidi) back.text = WithoutItemNumber(back.text);
        // The same line was checked with the first subject; a second set of findings about it
        // would only repeat the first.
        Diagnostics unused;
        menu.items.push_back(Builder(unused).Item(back, 1, true, ""));
    }
    // Must come after the empty items above, which are what bring it to place 6.
    subject_menu.items.push_back(b.Item(course.leave, kSubjects + 1, course.numbered, "the subject menu's leave item"));

    for (const cf::Menu& menu : chapter_menus) {
        const cf::Bytes record = cf::MenuRecordBytes(menu);
        files.menu_table.insert(files.menu_table.end(), record.begin(), record.end());
    }
    // The subject menu is the last record, behind the five chapter menus; DumpCourse and the
    // import read the table in this order.
    const cf::Bytes record = cf::MenuRecordBytes(subject_menu);
    files.menu_table.insert(files.menu_table.end(), record.begin(), record.end());
    for (int p = 0; p < tutor::kCoursePictures; ++p)
        files.pictures[static_cast<std::size_t>(p)] = BuildPicture(course, p, d);
    return files;
}

// The entries point into `files`, which must outlive the list and stay unchanged while it is used.
// The order is a rule too: the import takes entry 0 for the menu table, 1 to 5 for the banks and
// the rest for pictures.
std::vector<NamedFile> NamedFiles(const CourseFiles& files) {
    std::vector<NamedFile> named = {{tutor::kMenuTableFile, &files.menu_table}};
    for (int s = 0; s < kSubjects; ++s)
        named.push_back({tutor::QuestionBankFile(s + 1).text, &files.banks[static_cast<std::size_t>(s)]});
    for (int p = 0; p < tutor::kCoursePictures; ++p)
        named.push_back({std::string(tutor::kCoursePictureNames[p]) + std::string(tutor::kPictureExtension),
                         &files.pictures[static_cast<std::size_t>(p)]});
    return named;
}

// Stops at the first file that cannot be written; those written before it stay in the folder.
bool WriteCourseFiles(const CourseFiles& files, const std::string& dir, std::string& problem) {
    if (!MakeFolder(dir, problem)) return false;
    for (const NamedFile& file : NamedFiles(files))
        if (!WriteOutputFile(dir + "/" + file.name, *file.bytes, problem)) return false;
    return true;
}

bool WriteCourseZip(const CourseFiles& files, const std::string& zip_path, std::string& problem) {
    // The archive is not tried when its folder cannot be made, so `problem` keeps the first
    // reason.
    return MakeFolder(FolderOf(zip_path), problem) && WriteOutputFile(zip_path, StoredZip(NamedFiles(files)), problem);
}

}  // namespace coursetool
