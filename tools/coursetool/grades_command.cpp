// coursetool grades DIR... [--csv | --xlsx FILE] [--history] [--plot FILE.png|.svg]: the pupil's
// grade book beside the course's names; the grades of a class, one folder a pupil, in one table;
// the record of a pupil's saves, printed or drawn.
#include <cstdio>
#include <memory>
#include <vector>

#include "class_grades.h"
#include "commands.h"
#include "grade_book_text.h"
#include "grade_history_text.h"

namespace coursetool {
namespace {

// Implements the grades subcommand. AddGradesCommand declares the options, and the action it
// returns goes one of two ways: to History for one folder's saves, or to PrintGrades for the
// current grades of one or more folders. Both leave the reading and formatting to other functions,
// write the resulting text to stdout and return through Fail when a step reports a problem.
int History(const std::string& dir, bool print, bool csv, const std::string& plot) {
    GradeHistory history;
    std::string problem;
    if (!ReadGradeHistory(dir, history, problem)) return Fail(problem);
    // Skipped lines are told on stderr, so redirected output holds only the saves, and they do not
    // change the exit status.
    if (history.skipped > 0)
        std::fprintf(stderr, "coursetool: %d line%s of %s/%s skipped: not a save\n", history.skipped,
                     history.skipped == 1 ? "" : "s", dir.c_str(), tutor::kGradeHistoryFile);
    // With --plot alone nothing is printed; with --history as well, the text comes first and stays
    // printed even if the drawing then fails.
    if (print) {
        const std::string text = csv ? GradeHistoryCsv(history) : GradeHistoryText(history);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    if (!plot.empty()) {
        problem = DrawGradeHistory(history, plot);
        if (!problem.empty()) return Fail(problem);
    }
    return 0;
}

// One folder as its grade book; several, or any as a spreadsheet, as the class's table.
int PrintGrades(const std::vector<std::string>& dirs, bool csv, const std::string& xlsx) {
    std::string problem, text;
    ClassGrades grades;
    // This runs for a single folder too, so a problem it finds also stops the plain grade book
    // below.
    if (!ReadClassGrades(dirs, grades, problem)) return Fail(problem);
    if (dirs.size() == 1 && !csv && xlsx.empty()) {
        std::vector<GradeBookRow> rows;
        if (!ReadGradeBook(dirs.front(), rows, problem)) return Fail(problem);
        text = GradeBookText(rows);
    } else {
        if (!xlsx.empty()) {
            // A workbook goes to its own file, so this branch returns before anything is written
            // to stdout.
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
        bool history = false;
        std::string plot;
    };
    // CLI11 keeps references to these fields and fills them when main parses, after this function
    // has returned. The action's copy of the pointer keeps them alive until then, so locals would
    // not do.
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
        "--csv", o->csv,
        "write the class's table for a spreadsheet: UTF-16 text with tabs, as LibreOffice and Excel open it; with "
        "--history the saves as the file holds them");
    // An exclusion holds both ways in CLI11, whichever option is typed first.
    CLI::Option* xlsx =
        grades->add_option("--xlsx", o->xlsx, "write the class's table as an .xlsx workbook, right to left")
            ->excludes(csv);
    CLI::Option* history = grades->add_flag(
        "--history", o->history,
        "print the grade history of the one folder (grades-history.csv): each save with its subjects' grades");
    CLI::Option* plot =
        grades->add_option("--plot", o->plot, "draw each subject's grade over time from the grade history")
            ->option_text("FILE.png|FILE.svg");
    // A workbook holds the class's table only, so both history options refuse it. --csv stays
    // allowed beside --history, where it selects GradeHistoryCsv.
    history->excludes(xlsx);
    plot->excludes(xlsx);
    return {grades, [o] {
                // --plot leads to the history even without --history, and the count of folders is
                // checked here because the option itself accepts several.
                if (o->history || !o->plot.empty()) {
                    if (o->dirs.size() != 1) return Fail("--history and --plot take one folder, a pupil's");
                    return History(o->dirs.front(), o->history, o->csv, o->plot);
                }
                return PrintGrades(o->dirs, o->csv, o->xlsx);
            }};
}

}  // namespace coursetool
