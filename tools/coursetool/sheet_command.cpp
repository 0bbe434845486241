// coursetool sheet COURSE -o FILE.pdf [--lang he|en] [--chapter S.C] [--answers] [--light]: the
// proof sheet of a whole course, or of one chapter.
#include <memory>

#include "commands.h"
#include "preview.h"
#include "sheet.h"

namespace coursetool {
namespace {

// The course as the foot of each page names it: its file or folder without the path before it.
std::string CourseName(std::string course) {
    while (course.size() > 1 && course.back() == '/') course.pop_back();
    // With the trailing slashes gone, "courses/algebra/" gives "algebra", and a bare
    // "algebra.toml" has no slash and comes back whole.
    const std::size_t slash = course.find_last_of('/');
    return slash == std::string::npos ? course : course.substr(slash + 1);
}

}  // namespace

// Only declares the options and hands back the subcommand with its action. The fields of Options
// are filled when the command line is parsed, after this function has returned, so the action must
// read them and not the code here.
Command AddSheetCommand(CLI::App& app) {
    struct Options {
        std::string course, out_file, lang = "he", chapter;
        bool answers = false, light = false;
    };
    // Shared, because the options below write into these fields after this scope ends; the copy of
    // the pointer in the returned action keeps them alive.
    auto o = std::make_shared<Options>();
    CLI::App* sheet = app.add_subcommand(
        "sheet", "write a printable A4 PDF of the course: a page a chapter, each question's correction and hint");
    sheet->add_option("course", o->course, "the course source (.toml), or a folder of its built files")->required();
    sheet->add_option("-o,--output", o->out_file, "the PDF to write")->required();
    sheet->add_option("--lang", o->lang, "the labels' language: he (the default) or en")
        ->check(CLI::IsMember({"he", "en"}));
    sheet->add_option("--chapter", o->chapter, "only chapter S.C (as 2.3)");
    sheet->add_flag("--answers", o->answers, "add an answer key after the chapters");
    sheet->add_flag("--light", o->light, "draw the screens dark on white, to save toner");
    return {sheet, [o] {
                PreviewCourse course;
                Diagnostics problems;
                std::string problem = course.Open(o->course, problems);
                // Comes before the check of `problem`, so what Open gathered is shown on success
                // too.
                ReportProblems(problems);
                if (!problem.empty()) return Fail(problem);
                SheetOptions options;
                options.course_name = CourseName(o->course);
                options.language = o->lang == "en" ? SheetOptions::Language::kEnglish : SheetOptions::Language::kHebrew;
                options.answers = o->answers;
                options.light = o->light;
                // Who wrote the course: only a source says.
                Course source;
                Diagnostics unused;
                // When dir() equals the argument, the argument is itself the folder and there is
                // no source to read. A failed read is no error here: its diagnostics are dropped,
                // the info keeps its defaults and the sheet is still written.
                if (course.dir() != o->course && ReadCourse(o->course, source, unused)) options.info = source.info;
                std::vector<SheetChapter> chapters;
                problem = ReadSheetChapters(course.dir(), chapters);
                // From here each step runs only while `problem` is empty, so the first failure is
                // the one reported.
                if (problem.empty() && !o->chapter.empty()) problem = OnlyChapter(o->chapter, chapters);
                if (problem.empty()) {
                    // Holds `course` by reference, which suffices because WriteSheet is called
                    // while `course` is still in scope.
                    const SheetScreenSource draw = [&course](const PreviewScreen& screen, tutor::Framebuffer& frame) {
                        return DrawPreview(course.dir(), screen, "", frame);
                    };
                    problem = WriteSheet(chapters, draw, options, o->out_file);
                }
                return problem.empty() ? 0 : Fail(problem);
            }};
}

}  // namespace coursetool
