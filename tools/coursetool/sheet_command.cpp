// coursetool sheet COURSE -o FILE.pdf: the proof sheet of a whole course.
#include <memory>

#include "commands.h"
#include "preview.h"
#include "sheet.h"

namespace coursetool {
namespace {

// The course as the foot of each page names it: its file or folder without the path before it.
std::string CourseName(std::string course) {
    while (course.size() > 1 && course.back() == '/') course.pop_back();
    const std::size_t slash = course.find_last_of('/');
    return slash == std::string::npos ? course : course.substr(slash + 1);
}

}  // namespace

Command AddSheetCommand(CLI::App& app) {
    struct Options {
        std::string course, out_file;
    };
    auto o = std::make_shared<Options>();
    CLI::App* sheet = app.add_subcommand(
        "sheet", "write a printable A4 PDF of the course: a page a chapter, each question's correction and hint");
    sheet->add_option("course", o->course, "the course source (.toml), or a folder of its built files")->required();
    sheet->add_option("-o,--output", o->out_file, "the PDF to write")->required();
    return {sheet, [o] {
                PreviewCourse course;
                Diagnostics problems;
                std::string problem = course.Open(o->course, problems);
                ReportProblems(problems);
                if (!problem.empty()) return Fail(problem);
                std::vector<SheetChapter> chapters;
                problem = ReadSheetChapters(course.dir(), chapters);
                if (problem.empty()) {
                    const SheetScreenSource draw = [&course](const PreviewScreen& screen, tutor::Framebuffer& frame) {
                        return DrawPreview(course.dir(), screen, "", frame);
                    };
                    problem = WriteSheet(chapters, draw, CourseName(o->course), o->out_file);
                }
                return problem.empty() ? 0 : Fail(problem);
            }};
}

}  // namespace coursetool
