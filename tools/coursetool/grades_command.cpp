// coursetool grades DIR... [--csv | --xlsx FILE]: the pupil's grade book beside the course's
// names; the grades of a class, one folder a pupil, in one table.
#include <cstdio>
#include <memory>
#include <vector>

#include "class_grades.h"
#include "commands.h"
#include "grade_book_text.h"

namespace coursetool {
namespace {

// One folder as its grade book; several, or any as a spreadsheet, as the class's table.
int PrintGrades(const std::vector<std::string>& dirs, bool csv, const std::string& xlsx) {
    std::string problem, text;
    ClassGrades grades;
    if (!ReadClassGrades(dirs, grades, problem)) return Fail(problem);
    if (dirs.size() == 1 && !csv && xlsx.empty()) {
        std::vector<GradeBookRow> rows;
        if (!ReadGradeBook(dirs.front(), rows, problem)) return Fail(problem);
        text = GradeBookText(rows);
    } else {
        if (!xlsx.empty()) {
            problem = WriteClassGradesXlsx(grades, xlsx);
            return problem.empty() ? 0 : Fail(problem);
        }
        text = csv ? ClassGradesCsv(grades) : ClassGradesText(grades);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

Command AddGradesCommand(CLI::App& app) {
    struct Options {
        std::vector<std::string> dirs;
        bool csv = false;
        std::string xlsx;
    };
    auto o = std::make_shared<Options>();
    CLI::App* grades = app.add_subcommand(
        "grades", "print the grade book in the folder's grades file with the names of its subjects and chapters; "
                  "for several folders, one a pupil, the class in one table");
    grades
        ->add_option("folders", o->dirs,
                     "the course folder, with f_tab.dat and (when a pupil has played) grades; several: one a pupil, "
                     "named as the pupil")
        ->required();
    CLI::Option* csv = grades->add_flag(
        "--csv", o->csv, "write the class's table for a spreadsheet: UTF-16 text with tabs, as LibreOffice and Excel open it");
    grades->add_option("--xlsx", o->xlsx, "write the class's table as an .xlsx workbook, right to left")->excludes(csv);
    return {grades, [o] { return PrintGrades(o->dirs, o->csv, o->xlsx); }};
}

}  // namespace coursetool
