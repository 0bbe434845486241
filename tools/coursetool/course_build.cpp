#include "course_build.h"

#include "bundled_pictures.h"
#include "dialogue/normal_form.h"
#include "file_output.h"
#include "picture_convert.h"
#include "screen_text_layout.h"
#include "zip_writer.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;
using tutor::GradesEnd;
using tutor::kChapterRows;
using tutor::kCharWidth;
using tutor::kReportHeadingsEnd;
using tutor::kReportTitleX;
using tutor::kShownAnswerLength;
using tutor::kSubjectRows;

constexpr int kSubjects = tutor::kCourseSubjects;
constexpr int kMostChapters = tutor::kChapterGrades;
constexpr int kQuestions = tutor::kQuestionsPerChapter;

class Builder {
public:
    explicit Builder(Diagnostics& d) : diagnostics_(d) {}

    // A text laid out for its place; problems are reported against the source line.
    std::string Text(const SourceLine& line, int width, int capacity, const char* what) {
        LayoutOptions options;
        options.bidi = line.bidi;
        options.align = line.align;
        options.width = width;
        const LaidOutText laid = LayOut(line.text, options);
        if (!laid.ok) {
            diagnostics_.Error(Column(line, laid.error_column), std::string(what) + ": " + laid.error);
            return {};
        }
        const int length = static_cast<int>(laid.bytes.size());
        if (length > capacity)
            diagnostics_.Error(line.place, std::string(what) + " is " + std::to_string(length) +
                                               " characters long; it holds " + std::to_string(capacity));
        else if (length > width)
            diagnostics_.Warning(line.place, std::string(what) + " runs past the right edge of the screen by " +
                                                 std::to_string(length - width) + " characters");
        return laid.bytes;
    }

    // The first visible character of a stored text must stand at or after x_free when the text is
    // drawn at x.
    void ClearOf(const SourceLine& line, const std::string& stored, int x, int x_free, const char* what,
                 const char* of) {
        std::size_t first = stored.find_first_not_of(' ');
        if (first == std::string::npos) return;
        const int at = x + static_cast<int>(first) * kCharWidth;
        if (at < x_free)
            diagnostics_.Warning(line.place,
                                 std::string(what) + " stands under " + of + " of the reports (it starts at x = " +
                                     std::to_string(at) + ", " + std::to_string(x_free) + " is free): shorten it by " +
                                     std::to_string((x_free - at + kCharWidth - 1) / kCharWidth) + " characters");
    }

    std::string Answer(const SourceLine& line) {
        std::string bytes;
        int bad = 0;
        if (!Utf8ToScreenBytes(line.text, bytes, bad)) {
            diagnostics_.Error(Column(line, bad),
                               "the expected answer holds a character not in the screen's character set");
            return {};
        }
        if (static_cast<int>(bytes.size()) > kLineCapacity) {
            diagnostics_.Error(line.place, "the expected answer is " + std::to_string(bytes.size()) +
                                               " characters long; it holds " + std::to_string(kLineCapacity));
            return bytes;
        }
        const tutor::AnswerText normal = tutor::NormalForm(tutor::TextFromBytes<tutor::AnswerText::capacity>(bytes));
        if (normal.empty())
            diagnostics_.Error(line.place,
                               "the expected answer is empty once blanks and parentheses are left out: it matches "
                               "only an empty reply");
        else if (normal.chars[0] == 'Q' || normal.chars[0] == 'C')
            diagnostics_.Warning(line.place, std::string("the expected answer begins with \"") +
                                                 static_cast<char>(normal.chars[0]) +
                                                 "\": typed at the first try it is taken as the " +
                                                 (normal.chars[0] == 'Q' ? "leave" : "hint") + " command");
        if (static_cast<int>(bytes.size()) > kShownAnswerLength)
            diagnostics_.Warning(line.place, "the expected answer is longer than " +
                                                 std::to_string(kShownAnswerLength) +
                                                 " characters: the correction screen shows only its first " +
                                                 std::to_string(kShownAnswerLength));
        return bytes;
    }

    static SourceLine Numbered(const SourceLine& line, int number, bool numbered) {
        SourceLine out = line;
        if (numbered) out.text = std::to_string(number) + ". " + line.text;
        return out;
    }

private:
    Diagnostics& diagnostics_;

    static Place Column(const SourceLine& line, int column) {
        // Inside a one-line string the column is the opening quote's plus the character's.
        return Place{line.place.line, line.place.column + column};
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
    if (!problem.empty()) d.Error(source.place.line > 0 ? source.place : Place{1, 1}, problem);
    return picture;
}

}  // namespace

CourseFiles BuildCourse(const Course& course, Diagnostics& d) {
    CourseFiles files;
    Builder b(d);
    if (static_cast<int>(course.subjects.size()) != kSubjects) {
        d.Error(Place{1, 1},
                "a course has five subjects ([[subject]]), this one " + std::to_string(course.subjects.size()));
    }

    cf::Menu subject_menu;
    subject_menu.title = b.Text(course.title, kMenuTitleWidth, kMenuCapacity, "the subject menu's title");
    b.ClearOf(course.title, subject_menu.title, kReportTitleX, kReportHeadingsEnd, "the subject menu's title",
              "the headings");
    std::array<cf::Menu, kSubjects> chapter_menus;
    for (int s = 0; s < kSubjects && s < static_cast<int>(course.subjects.size()); ++s) {
        const SourceSubject& subject = course.subjects[static_cast<std::size_t>(s)];
        const SourceLine item = Builder::Numbered(subject.name, s + 1, course.numbered);
        const std::string stored = b.Text(item, kMenuItemWidth, kMenuCapacity, "the subject's name");
        b.ClearOf(item, stored, kSubjectRows.name_x, GradesEnd(kSubjectRows), "the subject's name",
                  "the grade columns");
        subject_menu.items.push_back(stored);

        cf::Menu& menu = chapter_menus[static_cast<std::size_t>(s)];
        menu.title = b.Text(subject.title, kMenuTitleWidth, kMenuCapacity, "the chapter menu's title");
        b.ClearOf(subject.title, menu.title, kReportTitleX, kReportHeadingsEnd, "the chapter menu's title",
                  "the headings");
        const int chapters = static_cast<int>(subject.chapters.size());
        if (chapters == 0)
            d.Error(subject.place, "a subject has one to four chapters ([[subject.chapter]]), this one none");
        if (chapters > kMostChapters)
            d.Error(subject.chapters[kMostChapters].place,
                    "a chapter menu holds at most four chapters: the grade book keeps four grades a subject");
        for (int c = 0; c < chapters && c < kMostChapters; ++c) {
            const SourceChapter& chapter = subject.chapters[static_cast<std::size_t>(c)];
            const SourceLine chapter_item = Builder::Numbered(chapter.name, c + 1, course.numbered);
            const std::string chapter_stored =
                b.Text(chapter_item, kMenuItemWidth, kMenuCapacity, "the chapter's name");
            b.ClearOf(chapter_item, chapter_stored, kChapterRows.name_x, GradesEnd(kChapterRows), "the chapter's name",
                      "the grade columns");
            menu.items.push_back(chapter_stored);

            if (static_cast<int>(chapter.questions.size()) != kQuestions)
                d.Error(chapter.place, "a chapter has five questions ([[subject.chapter.question]]), this one " +
                                           std::to_string(chapter.questions.size()));
            cf::Chapter texts;
            for (int q = 0; q < kQuestions && q < static_cast<int>(chapter.questions.size()); ++q) {
                const SourceQuestion& question = chapter.questions[static_cast<std::size_t>(q)];
                cf::Question& out = texts[static_cast<std::size_t>(q)];
                for (std::size_t j = 0; j < question.text.size() && j < out.text.size(); ++j)
                    out.text[j] = b.Text(question.text[j], kQuestionWidth, kLineCapacity, "a line of the question");
                for (std::size_t j = 0; j < question.solution.size() && j < out.solution.size(); ++j)
                    out.solution[j] =
                        b.Text(question.solution[j], kQuestionWidth, kLineCapacity, "a line of the solution");
                out.answer = b.Answer(question.answer);
                out.hint = b.Text(question.hint, kHintWidth, kLineCapacity, "the hint");
            }
            const cf::Bytes record = cf::ChapterRecordBytes(texts);
            files.banks[static_cast<std::size_t>(s)].insert(files.banks[static_cast<std::size_t>(s)].end(),
                                                            record.begin(), record.end());
        }
        const SourceLine leave =
            Builder::Numbered(subject.leave, std::min(chapters, kMostChapters) + 1, course.numbered);
        menu.items.push_back(b.Text(leave, kMenuItemWidth, kMenuCapacity, "the chapter menu's leave item"));
    }
    const SourceLine leave = Builder::Numbered(course.leave, kSubjects + 1, course.numbered);
    subject_menu.items.push_back(b.Text(leave, kMenuItemWidth, kMenuCapacity, "the subject menu's leave item"));

    for (const cf::Menu& menu : chapter_menus) {
        const cf::Bytes record = cf::MenuRecordBytes(menu);
        files.menu_table.insert(files.menu_table.end(), record.begin(), record.end());
    }
    const cf::Bytes record = cf::MenuRecordBytes(subject_menu);
    files.menu_table.insert(files.menu_table.end(), record.begin(), record.end());
    for (int p = 0; p < tutor::kCoursePictures; ++p)
        files.pictures[static_cast<std::size_t>(p)] = BuildPicture(course, p, d);
    return files;
}

std::vector<NamedFile> NamedFiles(const CourseFiles& files) {
    std::vector<NamedFile> named = {{tutor::kMenuTableFile, &files.menu_table}};
    for (int s = 0; s < kSubjects; ++s)
        named.push_back({tutor::QuestionBankFile(s + 1).text, &files.banks[static_cast<std::size_t>(s)]});
    for (int p = 0; p < tutor::kCoursePictures; ++p)
        named.push_back({std::string(tutor::kCoursePictureNames[p]) + std::string(tutor::kPictureExtension),
                         &files.pictures[static_cast<std::size_t>(p)]});
    return named;
}

bool WriteCourseFiles(const CourseFiles& files, const std::string& dir, std::string& problem) {
    if (!MakeFolder(dir, problem)) return false;
    for (const NamedFile& file : NamedFiles(files))
        if (!WriteOutputFile(dir + "/" + file.name, *file.bytes, problem)) return false;
    return true;
}

bool WriteCourseZip(const CourseFiles& files, const std::string& zip_path, std::string& problem) {
    return MakeFolder(FolderOf(zip_path), problem) && WriteOutputFile(zip_path, StoredZip(NamedFiles(files)), problem);
}

}  // namespace coursetool
