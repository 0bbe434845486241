// The course tool's subcommands. Each one puts its options on the command line and says what it
// does once the command line is read; its run returns the exit status.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "course_source.h"

namespace coursetool {

struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

Command AddBuildCommand(CLI::App& app);
Command AddCheckCommand(CLI::App& app);
Command AddDumpCommand(CLI::App& app);
Command AddImportCommand(CLI::App& app);
Command AddPng2PicCommand(CLI::App& app);
Command AddPic2PngCommand(CLI::App& app);
Command AddGradesCommand(CLI::App& app);
Command AddPreviewCommand(CLI::App& app);
Command AddSheetCommand(CLI::App& app);
Command AddTryCommand(CLI::App& app);

// Writes the problems, then the count of them; 1 when there is an error, else 0.
int ReportProblems(const Diagnostics& diagnostics);
// "coursetool: " and the problem on standard error; returns 1.
int Fail(const std::string& problem);

}  // namespace coursetool
