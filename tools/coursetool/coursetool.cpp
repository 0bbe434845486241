// coursetool: builds, checks, dumps and imports courses; converts pictures.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

// Each Add...Command registers its subcommand on the one CLI app and returns a Command: the
// subcommand's parser node and the function that runs it. After parsing, main runs the first
// command whose node was parsed and returns its result as the exit status; a usage error gives 64.
int main(int argc, char** argv) {
    CLI::App app{"Builds, checks, dumps and imports the tutor's courses, and converts its pictures."};
    app.require_subcommand(1);
    const std::vector<coursetool::Command> commands = {
        coursetool::AddBuildCommand(app),  coursetool::AddCheckCommand(app),   coursetool::AddDumpCommand(app),
        coursetool::AddImportCommand(app), coursetool::AddPng2PicCommand(app), coursetool::AddPic2PngCommand(app),
        coursetool::AddGradesCommand(app), coursetool::AddPreviewCommand(app), coursetool::AddSheetCommand(app),
        coursetool::AddTryCommand(app),
    };
    app.set_version_flag("--version", std::string("coursetool ") + TUTOR_VERSION);
    // A first word that is no option is checked before parsing, so a mistyped subcommand gets one
    // line listing the known names.
    if (argc > 1 && argv[1][0] != '-') {
        std::string names;
        bool known = false;
        for (const CLI::App* sub : app.get_subcommands({})) {
            names += (names.empty() ? "" : ", ") + sub->get_name();
            known = known || sub->check_name(argv[1]);
        }
        if (!known) {
            std::fprintf(stderr, "coursetool: no subcommand '%s' (%s)\n", argv[1], names.c_str());
            return 64;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 raises help and version as ParseError too; exit() prints them and returns 0, and
        // other codes become 64.
        return app.exit(e) == 0 ? 0 : 64;
    }
    for (const coursetool::Command& command : commands)
        if (command.app->parsed()) return command.run();
    return 64;
}
