// coursetool dump DIR [-o FILE]: a course of binary files back as a course source.
#include <fstream>
#include <memory>

#include "commands.h"
#include "course_dump.h"

namespace coursetool {

Command AddDumpCommand(CLI::App& app) {
    struct Options {
        std::string in_dir, out_file;
    };
    auto o = std::make_shared<Options>();
    CLI::App* dump = app.add_subcommand("dump", "write the course of binary files back as a course source");
    dump->add_option("folder", o->in_dir, "the folder with f_tab.dat and ftx1.que ... ftx5.que")->required();
    dump->add_option("-o,--output", o->out_file, "the course source to write (standard output when not given)");
    return {dump, [o] {
                std::string toml, problem;
                if (!DumpCourse(o->in_dir, toml, problem)) return Fail(problem);
                if (o->out_file.empty()) {
                    std::fwrite(toml.data(), 1, toml.size(), stdout);
                    return 0;
                }
                std::ofstream out(o->out_file, std::ios::binary | std::ios::trunc);
                out << toml;
                if (!out) return Fail("cannot write " + o->out_file);
                return 0;
            }};
}

}  // namespace coursetool
