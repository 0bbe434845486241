// coursetool check SOURCE|DIR [--show]: a course source, or a folder of built files, checked by
// the same rules; every problem, then one summary line, on standard error. A source's author,
// edition and date come first, on standard output.
#include <sys/stat.h>

#include <memory>

#include "binary_check.h"
#include "commands.h"
#include "course_build.h"

namespace coursetool {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The problems, then "0 errors, 2 warnings"; 1 when there is an error, else 0.
int Summarise(const Diagnostics& d) {
    d.Print(stderr);
    std::fprintf(stderr, "%s\n", d.Summary().c_str());
    return d.Errors() > 0 ? 1 : 0;
}

int CheckFolder(const std::string& dir, bool show) {
    Diagnostics d;
    CourseFiles files;
    if (ReadBuiltCourse(dir, files, d)) {
        CheckBuiltCourse(files, dir, d);
        if (show) ShowCourse(files, stdout);
    }
    return Summarise(d);
}

int CheckSource(const std::string& source, bool show) {
    Diagnostics d;
    Course course;
    if (ReadCourse(source, course, d)) {
        if (!course.info.empty()) std::printf("%s: %s\n", source.c_str(), course.info.Line().c_str());
        const CourseFiles files = BuildCourse(course, d);
        // What cannot be built whole is not shown: its lines would stand in the wrong places.
        if (show && d.Errors() == 0) ShowCourse(files, stdout);
    }
    return Summarise(d);
}

}  // namespace

Command AddCheckCommand(CLI::App& app) {
    struct Options {
        std::string path;
        bool show = false;
    };
    auto o = std::make_shared<Options>();
    CLI::App* check = app.add_subcommand("check", "check a course source, or a folder of built files, and explain "
                                                  "each problem");
    check->add_option("source", o->path, "the course source (.toml), or a folder with f_tab.dat and ftx1.que ...")
        ->required();
    check->add_flag("--show", o->show,
                    "print every stored line as it stands on the screen, with its place (\"1.2.3 text 2 |...|\")");
    return {check, [o] { return IsFolder(o->path) ? CheckFolder(o->path, o->show) : CheckSource(o->path, o->show); }};
}

}  // namespace coursetool
