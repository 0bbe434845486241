// The command line: picks the backend, changes directory, runs the tutor.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.h"
#include "backends/keyboard/key_script.h"
#include "backends/window/window_platform.h"
#include "lesson/main_program.h"
#include "system/platform.h"

#ifndef TUTOR_VERSION
#define TUTOR_VERSION "0.0.0"
#endif

namespace {

constexpr int kUsageError = 64;

[[noreturn]] void UsageError(const std::string& message) {
    std::fprintf(stderr, "tutor: %s\n", message.c_str());
    std::exit(kUsageError);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"A mathematics tutor for the 4-5 unit matriculation exam: subjects, chapters, five questions a\n"
                 "chapter, hints and a grade book, on a 320 x 200 four-colour screen."};
    std::string directory;
    bool headless = false;
    std::string keys_file;
    std::string screens_dir;
    std::string trace_file;
    bool real_time = false;
    std::string record_file;
    std::string aspect = "on";
    int scale = 0;
    bool fullscreen = false;
    app.add_option("-C", directory, "change into DIR before anything else; all files are then the ones in DIR")
        ->option_text("DIR");
    app.add_flag("--headless", headless, "no window: keys come only from --keys, pauses take no real time");
    app.add_option("--keys", keys_file, "read keys from a key script (UTF-8, one key per character)")
        ->option_text("FILE");
    app.add_option("--screens", screens_dir, "write the screen as NNNN-key.png or NNNN-pause.png at every wait")
        ->option_text("DIR");
    app.add_option("--trace", trace_file, "write one line per key consumed and per pause")->option_text("FILE");
    app.add_flag("--real-time", real_time, "pauses take their real time also headless");
    app.add_option("--record", record_file, "write every key the program takes as a key script that replays the run")
        ->option_text("FILE");
    app.add_option("--aspect", aspect, "on: pixels 1.2 times as tall as wide, as on the monitors of the time; off: square")
        ->check(CLI::IsMember({"on", "off"}))
        ->option_text("on|off");
    app.add_option("--scale", scale, "the window's size as a whole multiple of the screen")
        ->check(CLI::Range(1, 16))
        ->option_text("N");
    app.add_flag("--fullscreen", fullscreen, "start in full screen (Alt+Enter switches)");
    app.set_version_flag("--version", std::string("tutor ") + TUTOR_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::printf("tutor %s\n", TUTOR_VERSION);
        return 0;
    } catch (const CLI::ParseError& e) {
        UsageError(std::string(e.what()) + " (see tutor --help)");
    }

    if (!directory.empty() && ::chdir(directory.c_str()) != 0)
        UsageError("cannot change into " + directory + ": " + std::strerror(errno));

    std::vector<std::uint8_t> keys;
    tutor::RunLogOptions log;
    if (!keys_file.empty()) {
        std::string text;
        if (!ReadWholeFile(keys_file, text)) UsageError("cannot read the key script " + keys_file + ": " + std::strerror(errno));
        tutor::KeyScript script = tutor::ParseKeyScript(text);
        if (!script.ok)
            UsageError(keys_file + ":" + std::to_string(script.error.line) + ":" + std::to_string(script.error.column) +
                       ": " + script.error.message);
        keys = std::move(script.codes);
    }
    // Every path is checked before anything is made, so that a bad one touches no file.
    const bool make_screens = !screens_dir.empty() && !IsFolder(screens_dir);
    if (make_screens) {
        const std::string parent = ParentOf(screens_dir);
        if (Exists(screens_dir)) UsageError("the screens folder " + screens_dir + " is not a folder");
        if (!IsFolder(parent) || ::access(parent.c_str(), W_OK) != 0)
            UsageError("cannot make the screens folder " + screens_dir + ": " + parent + " is not a writable folder");
    }
    if (!trace_file.empty()) {
        log.trace = std::fopen(trace_file.c_str(), "w");
        if (log.trace == nullptr) UsageError("cannot write the trace " + trace_file + ": " + std::strerror(errno));
    }
    if (!record_file.empty()) {
        log.record = std::fopen(record_file.c_str(), "w");
        if (log.record == nullptr) UsageError("cannot write the record " + record_file + ": " + std::strerror(errno));
    }
    if (make_screens && ::mkdir(screens_dir.c_str(), 0777) != 0 && errno != EEXIST)
        UsageError("cannot make the screens folder " + screens_dir + ": " + std::strerror(errno));
    log.screens_dir = screens_dir;

    if (headless) {
        tutor::HeadlessOptions options;
        options.keys = std::move(keys);
        options.log = log;
        options.real_time = real_time;
        static tutor::HeadlessPlatform platform(std::move(options));
        tutor::SetPlatform(&platform);
        tutor::EndProgram(tutor::MainProgram());
    }
    tutor::WindowOptions options;
    options.keys = std::move(keys);
    options.log = log;
    options.aspect = aspect == "on";
    options.scale = scale;
    options.fullscreen = fullscreen;
    static tutor::WindowPlatform platform(std::move(options));
    tutor::SetPlatform(&platform);
    tutor::EndProgram(tutor::MainProgram());
}
