// coursetool dump DIR [-o FILE]: a course of binary files back as a course source, with its pictures.
#include <memory>

#include "commands.h"
#include "course_dump.h"
#include "file_output.h"

namespace coursetool {

Command AddDumpCommand(CLI::App& app) {
    struct Options {
        std::string in_dir, out_file;
    };
    // The parser stores into these strings by reference, and only after this function has
    // returned. The lambda's copy of the pointer keeps them alive until the command runs.
    auto o = std::make_shared<Options>();
    CLI::App* dump = app.add_subcommand("dump", "write the course of binary files back as a course source");
    dump->add_option("folder", o->in_dir, "the folder with f_tab.dat and ftx1.que ... ftx5.que")->required();
    dump->add_option("-o,--output", o->out_file,
                     "the course source to write, with its pictures in pictures/ beside it (standard output, "
                     "without the pictures, when not given)");
    return {dump, [o] {
                std::string toml, problem;
                // The output path goes along because the pictures belong beside the source; an
                // empty path means standard output.
                if (!DumpCourse(o->in_dir, toml, problem, o->out_file)) return Fail(problem);
                if (o->out_file.empty()) {
                    // This note goes to stderr so that redirected standard output holds the TOML
                    // text and nothing else.
                    std::fputs("coursetool: the pictures are written only with -o FILE; this source names none, so the "
                               "bundled ones stand in\n",
                               stderr);
                    std::fwrite(toml.data(), 1, toml.size(), stdout);
                    return 0;
                }
                // Writing truncates the file, so it waits until the whole text is ready: after a
                // failed dump this step is not reached.
                if (!WriteOutputFile(o->out_file, tutor::course_files::Bytes(toml.begin(), toml.end()), problem))
                    return Fail(problem);
                return 0;
            }};
}

}  // namespace coursetool
