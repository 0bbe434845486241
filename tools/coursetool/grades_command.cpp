// coursetool grades DIR [--csv] [--history] [--plot FILE.png|.svg]: the pupil's grade book beside the
// course's names; the record of its saves, printed or drawn.
#include <cstdio>
#include <memory>

#include "commands.h"
#include "grade_book_text.h"
#include "grade_history_text.h"

namespace coursetool {
namespace {

int History(const std::string& dir, bool print, bool csv, const std::string& plot) {
    GradeHistory history;
    std::string problem;
    if (!ReadGradeHistory(dir, history, problem)) return Fail(problem);
    if (history.skipped > 0)
        std::fprintf(stderr, "coursetool: %d line%s of %s/%s skipped: not a save\n", history.skipped,
                     history.skipped == 1 ? "" : "s", dir.c_str(), tutor::kGradeHistoryFile);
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

}  // namespace

Command AddGradesCommand(CLI::App& app) {
    struct Options {
        std::string dir;
        bool csv = false;
        bool history = false;
        std::string plot;
    };
    auto o = std::make_shared<Options>();
    CLI::App* grades = app.add_subcommand(
        "grades", "print the grade book in the folder's grades file with the names of its subjects and chapters");
    grades->add_option("folder", o->dir, "the course folder, with f_tab.dat and (when a pupil has played) grades")
        ->required();
    grades->add_flag("--csv", o->csv, "write CSV (UTF-8 with a byte order mark): subject,chapter,name,grade");
    grades->add_flag("--history", o->history,
                     "print the grade history (grades-history.csv): each save with its subjects' grades; with --csv "
                     "the saves as the file holds them");
    grades->add_option("--plot", o->plot, "draw each subject's grade over time from the grade history")
        ->option_text("FILE.png|FILE.svg");
    return {grades, [o] {
                if (o->history || !o->plot.empty()) return History(o->dir, o->history, o->csv, o->plot);
                std::vector<GradeBookRow> rows;
                std::string problem;
                if (!ReadGradeBook(o->dir, rows, problem)) return Fail(problem);
                const std::string text = o->csv ? GradeBookCsv(rows) : GradeBookText(rows);
                std::fwrite(text.data(), 1, text.size(), stdout);
                return 0;
            }};
}

}  // namespace coursetool
