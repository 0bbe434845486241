// coursetool build SOURCE [-o DIR] [--zip FILE].
#include <memory>

#include "commands.h"
#include "course_build.h"

namespace coursetool {

// Only errors make the status 1. Two warnings without an error print their summary and still give
// 0, so the build goes on to write its files.
int ReportProblems(const Diagnostics& d) {
    d.Print(stderr);
    if (d.Errors() > 0 || d.Warnings() > 0) std::fprintf(stderr, "%s: %s\n", d.file.c_str(), d.Summary().c_str());
    return d.Errors() > 0 ? 1 : 0;
}

// Gives back the failing exit status, so a command can print its problem and end in one return.
int Fail(const std::string& problem) {
    std::fprintf(stderr, "coursetool: %s\n", problem.c_str());
    return 1;
}

namespace {

// Reads and builds the source; the files are complete when the status is 0.
int BuildSource(const std::string& source, CourseFiles& files) {
    Course course;
    Diagnostics d;
    if (!ReadCourse(source, course, d)) return ReportProblems(d);
    // BuildCourse adds to the diagnostics that ReadCourse began, so one report covers both steps
    // and an error in either gives 1.
    files = BuildCourse(course, d);
    return ReportProblems(d);
}

}  // namespace

Command AddBuildCommand(CLI::App& app) {
    struct Options {
        std::string source, out_dir, zip;
    };
    // The parser fills these options after this function has returned, and the command reads them
    // later still; the shared pointer copied into the command keeps them alive.
    auto o = std::make_shared<Options>();
    CLI::App* build = app.add_subcommand("build", "build the ten course files from a course source");
    build->add_option("source", o->source, "the course source (.toml)")->required();
    CLI::Option* out =
        build->add_option("-o,--output", o->out_dir,
                          "the folder for f_tab.dat, ftx1.que ... ftx5.que and the four pictures (made if missing)");
    CLI::Option* zip = build->add_option("--zip", o->zip, "a zip archive of the ten files, as the web page loads it");
    // Runs while the command line is parsed, so a call that names no output fails before the
    // source is read.
    build->callback([out, zip] {
        if (out->count() == 0 && zip->count() == 0) throw CLI::RequiredError("-o DIR or --zip FILE");
    });
    // Nothing is written unless the build gives status 0. With both outputs asked for, the folder
    // comes first, so its files remain when the zip fails.
    return {build, [o] {
                CourseFiles files;
                const int status = BuildSource(o->source, files);
                if (status != 0) return status;
                std::string problem;
                if (!o->out_dir.empty()) {
                    if (!WriteCourseFiles(files, o->out_dir, problem)) return Fail(problem);
                    std::printf("wrote the ten course files into %s\n", o->out_dir.c_str());
                }
                if (!o->zip.empty()) {
                    if (!WriteCourseZip(files, o->zip, problem)) return Fail(problem);
                    std::printf("wrote the ten course files as the zip %s\n", o->zip.c_str());
                }
                return 0;
            }};
}

}  // namespace coursetool
