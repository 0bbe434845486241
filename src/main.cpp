// The command line: picks the backend, finds the course's folder and changes into it, runs the tutor.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/desktop/course_home.h"
#include "backends/desktop/run_log.h"
#include "backends/headless/headless_platform.h"
#include "backends/keyboard/key_script.h"
#include "backends/window/window_platform.h"
#include "lesson/main_program.h"
#include "system/platform.h"
#include "system/runtime_error.h"
#include "system/whole_file.h"

#ifndef TUTOR_VERSION
#define TUTOR_VERSION "0.0.0"
#endif

namespace {

constexpr int kUsageError = 64;
// The pupil's folder of a bundled course could not be made or filled.
constexpr int kCannotCreate = 73;

// What the plain-language line of a stop adds when a course file is missing.
constexpr char kCourseFolderHint[] =
    "start the tutor with -C DIR for the course in DIR, or with --course NAME for a bundled course "
    "(tutor --help lists them)";

// Everything the command line says, as given.
struct CommandLine {
    std::string directory;
    std::string course;
    bool course_given = false;
    bool headless = false;
    std::string keys_file;
    std::string screens_dir;
    std::string trace_file;
    bool real_time = false;
    std::string record_file;
    std::string aspect = "on";
    int scale = 0;
    bool fullscreen = false;
};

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

// The bundled courses' names, one after the other, for a message.
std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// What --help says below the options: the bundled courses and the sign of pi.
std::string HelpFooter(const std::vector<std::string>& courses) {
    const std::string bundled = courses.empty() ? "Bundled courses: none is installed beside the tutor."
                                                : "Bundled courses (--course NAME): " + Listed(courses) + ".";
    return bundled + "\nAlt+P types \xCF\x80, the course's pi sign.";
}

// Fills `line` from the arguments. Help and the version are answered here and end the program
// with status 0; a bad option is a usage error.
void ParseCommandLine(int argc, char** argv, const std::vector<std::string>& courses, CommandLine& line) {
    CLI::App app{"A mathematics tutor for the 4-5 unit matriculation exam: subjects, chapters, five questions a\n"
                 "chapter, hints and a grade book, on a 320 x 200 four-colour screen."};
    app.add_option("-C", line.directory, "change into DIR before anything else; all files are then the ones in DIR")
        ->option_text("DIR");
    const CLI::Option* course =
        app.add_option(
               "--course", line.course,
               "play the bundled course NAME in the pupil's own folder of it, $XDG_DATA_HOME/tutor/NAME or\n"
               "~/.local/share/tutor/NAME, where its files are copied at the first start and refreshed when the\n"
               "installed course changes (a file changed there is kept); then as -C that folder")
            ->option_text("NAME");
    app.add_flag("--headless", line.headless, "no window: keys come only from --keys, pauses take no real time");
    app.add_option("--keys", line.keys_file, "read keys from a key script (UTF-8, one key per character)")
        ->option_text("FILE");
    app.add_option("--screens", line.screens_dir, "write the screen as NNNN-key.png or NNNN-pause.png at every wait")
        ->option_text("DIR");
    app.add_option("--trace", line.trace_file, "write one line per key consumed and per pause")->option_text("FILE");
    app.add_flag("--real-time", line.real_time, "pauses take their real time also headless");
    app.add_option("--record", line.record_file,
                   "write every key the program takes as a key script that replays the run")
        ->option_text("FILE");
    app.add_option("--aspect", line.aspect,
                   "on: pixels 1.2 times as tall as wide, as on the monitors of the time; off: square")
        ->check(CLI::IsMember({"on", "off"}))
        ->option_text("on|off");
    app.add_option("--scale", line.scale, "the window's size as a whole multiple of the screen")
        ->check(CLI::Range(1, 16))
        ->option_text("N");
    app.add_flag("--fullscreen", line.fullscreen, "start in full screen (Alt+Enter switches)");
    app.set_version_flag("--version", std::string("tutor ") + TUTOR_VERSION);
    app.footer(HelpFooter(courses));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        std::exit(0);
    } catch (const CLI::CallForVersion&) {
        std::printf("tutor %s\n", TUTOR_VERSION);
        std::exit(0);
    } catch (const CLI::ParseError& e) {
        UsageError(std::string(e.what()) + " (see tutor --help)");
    }
    line.course_given = course->count() > 0;
    if (line.course_given && !line.directory.empty())
        UsageError("--course and -C cannot be given together: --course plays in the pupil's own folder of the course");
}

// The pupil's folder of the bundled course, made and filled; a name that is no bundled course is a
// usage error.
std::string CourseFolder(const std::string& name, const std::string& courses_folder,
                         const std::vector<std::string>& courses) {
    if (std::find(courses.begin(), courses.end(), name) == courses.end()) {
        if (courses.empty())
            UsageError("there is no bundled course \"" + name + "\": none is installed beside the tutor");
        UsageError("there is no bundled course \"" + name + "\"; the bundled courses: " + Listed(courses));
    }
    const std::string home = tutor::CourseHome(name, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    tutor::CourseHomeChanges changes;
    const std::string problem = home.empty() ? "no folder for the pupil's files: neither XDG_DATA_HOME nor HOME is an "
                                               "absolute path"
                                             : tutor::FillCourseHome(courses_folder + "/" + name, home, changes);
    if (!problem.empty()) {
        std::fprintf(stderr, "tutor: --course %s: %s\n", name.c_str(), problem.c_str());
        std::exit(kCannotCreate);
    }
    if (!changes.refreshed.empty())
        std::fprintf(stderr, "tutor: --course %s: refreshed from the installed course in %s: %s\n", name.c_str(),
                     home.c_str(), Listed(changes.refreshed).c_str());
    if (!changes.kept.empty())
        std::fprintf(stderr, "tutor: --course %s: kept as they stand in %s, not as they were copied: %s\n",
                     name.c_str(), home.c_str(), Listed(changes.kept).c_str());
    return home;
}

void EnterFolder(const std::string& directory) {
    if (!directory.empty() && ::chdir(directory.c_str()) != 0)
        UsageError("cannot change into " + directory + ": " + std::strerror(errno));
}

// The key script's codes; none without a script. A folder reads as an empty script.
std::vector<std::uint8_t> ReadKeys(const std::string& keys_file) {
    if (keys_file.empty()) return {};
    std::string text;
    if (!tutor::ReadWholeFile(keys_file, text) && errno != EISDIR)
        UsageError("cannot read the key script " + keys_file + ": " + std::strerror(errno));
    tutor::KeyScript script = tutor::ParseKeyScript(text);
    if (!script.ok)
        UsageError(keys_file + ":" + std::to_string(script.error.line) + ":" + std::to_string(script.error.column) +
                   ": " + script.error.message);
    return std::move(script.codes);
}

// True when the screens folder is still to be made; a usage error when it cannot be.
bool ScreensFolderToMake(const std::string& screens_dir) {
    if (screens_dir.empty() || IsFolder(screens_dir)) return false;
    const std::string parent = ParentOf(screens_dir);
    if (Exists(screens_dir)) UsageError("the screens folder " + screens_dir + " is not a folder");
    if (!IsFolder(parent) || ::access(parent.c_str(), W_OK) != 0)
        UsageError("cannot make the screens folder " + screens_dir + ": " + parent + " is not a writable folder");
    return true;
}

// The file opened for writing; none without a path.
std::FILE* OpenForWriting(const std::string& path, const std::string& what) {
    if (path.empty()) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) UsageError("cannot write the " + what + " " + path + ": " + std::strerror(errno));
    return file;
}

// Every path is checked before anything is made, so that a bad one touches no file.
tutor::RunLogOptions OpenRunLog(const CommandLine& line) {
    tutor::RunLogOptions log;
    const bool make_screens = ScreensFolderToMake(line.screens_dir);
    log.trace = OpenForWriting(line.trace_file, "trace");
    log.record = OpenForWriting(line.record_file, "record");
    if (make_screens && ::mkdir(line.screens_dir.c_str(), 0777) != 0 && errno != EEXIST)
        UsageError("cannot make the screens folder " + line.screens_dir + ": " + std::strerror(errno));
    log.screens_dir = line.screens_dir;
    return log;
}

// What every backend takes from the command line: the key script's codes and the run log.
template <typename Options>
Options WithKeysAndLog(std::vector<std::uint8_t> keys, const tutor::RunLogOptions& log) {
    Options options;
    options.keys = std::move(keys);
    options.log = log;
    return options;
}

// The platform lives until the program's end, through the exit that ends it.
tutor::Platform& HeadlessPlatformFor(const CommandLine& line, tutor::HeadlessOptions options) {
    options.real_time = line.real_time;
    static tutor::HeadlessPlatform platform(std::move(options));
    return platform;
}

tutor::Platform& WindowPlatformFor(const CommandLine& line, tutor::WindowOptions options) {
    options.aspect = line.aspect == "on";
    options.scale = line.scale;
    options.fullscreen = line.fullscreen;
    static tutor::WindowPlatform platform(std::move(options));
    return platform;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string courses_folder = tutor::BundledCoursesFolder(tutor::ProgramFolder(argv[0]));
    const std::vector<std::string> courses = tutor::BundledCourseNames(courses_folder);
    CommandLine line;
    ParseCommandLine(argc, argv, courses, line);
    if (line.course_given) line.directory = CourseFolder(line.course, courses_folder, courses);
    EnterFolder(line.directory);
    tutor::SetCourseFolderHint(kCourseFolderHint);
    std::vector<std::uint8_t> keys = ReadKeys(line.keys_file);
    const tutor::RunLogOptions log = OpenRunLog(line);
    tutor::Platform& platform =
        line.headless ? HeadlessPlatformFor(line, WithKeysAndLog<tutor::HeadlessOptions>(std::move(keys), log))
                      : WindowPlatformFor(line, WithKeysAndLog<tutor::WindowOptions>(std::move(keys), log));
    tutor::SetPlatform(&platform);
    tutor::EndProgram(tutor::MainProgram());
}
