// coursetool grades DIR [--csv]: the pupil's grade book beside the course's names.
#include <cstdio>
#include <memory>

#include "commands.h"
#include "grade_book_text.h"

namespace coursetool {

Command AddGradesCommand(CLI::App& app) {
    struct Options {
        std::string dir;
        bool csv = false;
    };
    // Shared with the returned lambda, because the parser fills these fields after this function
    // has ended and the lambda reads them later still.
    auto o = std::make_shared<Options>();
    CLI::App* grades = app.add_subcommand(
        "grades", "print the grade book in the folder's grades file with the names of its subjects and chapters");
    grades->add_option("folder", o->dir, "the course folder, with f_tab.dat and (when a pupil has played) grades")
        ->required();
    grades->add_flag("--csv", o->csv, "write CSV (UTF-8 with a byte order mark): subject,chapter,name,grade");
    return {grades, [o] {
                std::vector<GradeBookRow> rows;
                std::string problem;
                // Only an unreadable menu table ends here; a folder without a grades file still
                // lists its names, with no grades.
                if (!ReadGradeBook(o->dir, rows, problem)) return Fail(problem);
                // The whole output is built before any of it is printed, in the one format chosen
                // by the flag.
                const std::string text = o->csv ? GradeBookCsv(rows) : GradeBookText(rows);
                std::fwrite(text.data(), 1, text.size(), stdout);
                return 0;
            }};
}

}  // namespace coursetool
