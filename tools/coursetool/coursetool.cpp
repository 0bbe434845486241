// coursetool: builds, checks and dumps courses; converts pictures.
#include <CLI/CLI.hpp>

#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Builds, checks and dumps the tutor's courses, and converts its pictures."};
    app.require_subcommand(1);
    const std::vector<coursetool::Command> commands = {
        coursetool::AddBuildCommand(app),   coursetool::AddCheckCommand(app),   coursetool::AddDumpCommand(app),
        coursetool::AddPng2PicCommand(app), coursetool::AddPic2PngCommand(app),
        coursetool::AddGradesCommand(app),
        coursetool::AddPreviewCommand(app),
        coursetool::AddSheetCommand(app),
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 64;
    }
    for (const coursetool::Command& command : commands)
        if (command.app->parsed()) return command.run();
    return 64;
}
