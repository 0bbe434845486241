// coursetool import FOLDER|ZIP -o FILE: a course as it is found, mended and written as a course source.
#include <memory>

#include "commands.h"
#include "course_import.h"

namespace coursetool {

// Registers the import subcommand and returns the action that runs it: ImportCourse does the work,
// and the action prints its report and a closing summary. The two paths live in a shared struct
// because CLI11 fills them after this function has returned.
Command AddImportCommand(CLI::App& app) {
    struct Options {
        std::string from, out_file;
    };
    auto o = std::make_shared<Options>();
    CLI::App* import = app.add_subcommand(
        "import", "read a course as it is found (names in any case, files cut short or too long) and write it "
                  "as a course source");
    import->add_option("course", o->from, "the folder or zip archive with the course's ten files")->required();
    import
        ->add_option("-o,--output", o->out_file, "the course source to write, with its pictures in pictures/ beside it")
        ->required();
    return {import, [o] {
                ImportReport report;
                std::string problem;
                const bool written = ImportCourse(o->from, o->out_file, report, problem);
                // The lines are printed before the result is looked at, so a failed import still
                // shows what was reported up to that point.
                for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
                if (!written) return Fail(problem);
                // Mending is no failure: with or without changes the exit status is 0, and only
                // the closing sentence differs.
                if (report.mended == 0)
                    std::printf("nothing had to be mended: the source builds to the same ten files\n");
                else
                    std::printf("%d %s above: the source does not build to the very files that were found\n",
                                report.mended, report.mended == 1 ? "change told" : "changes told");
                return 0;
            }};
}

}  // namespace coursetool
