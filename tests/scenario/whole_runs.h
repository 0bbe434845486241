// Helpers for judging whole runs of the tutor on their error paths: what a run that an
// input/output error stopped leaves behind, traces and screens to compare, and runs with exactly
// the arguments, limits and timing that RunTutor cannot arrange.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "fixture_course.h"

namespace tutor::testing::runs {

// The run ended with the runtime's report: the console shows "No error" (the start-up status,
// without a line end), then exactly "Runtime error N at PLACE." and a line end; the exit status is
// N; the place names the picture whose load found the error pending.
inline ::testing::AssertionResult StoppedBy(const RunResult& run, int code, const std::string& picture) {
    const std::string head = "No errorRuntime error " + std::to_string(code) + " at ";
    if (run.exit_status != code)
        return ::testing::AssertionFailure() << "exit status " << run.exit_status << ", not " << code << "; stdout: \""
                                             << run.out << "\"; stderr: " << run.err;
    if (run.out.rfind(head, 0) != 0)
        return ::testing::AssertionFailure() << "stdout \"" << run.out << "\" does not begin with \"" << head << "\"";
    if (run.out.size() < head.size() + 2 || run.out.compare(run.out.size() - 2, 2, ".\n") != 0)
        return ::testing::AssertionFailure() << "stdout \"" << run.out << "\" does not end with \".\\n\"";
    const std::string place = run.out.substr(head.size(), run.out.size() - head.size() - 2);
    if (place.empty() || place.find('\n') != std::string::npos)
        return ::testing::AssertionFailure() << "the report is not one line with a place: \"" << run.out << "\"";
    if (place.find(picture) == std::string::npos)
        return ::testing::AssertionFailure() << "the place \"" << place << "\" does not name " << picture;
    return ::testing::AssertionSuccess();
}

// Standard error holds one line that names the file and tells why it failed.
inline ::testing::AssertionResult ExplainedOnStderr(const RunResult& run, const std::string& file,
                                                    const std::string& reason) {
    if (run.err.empty() || run.err.find('\n') != run.err.size() - 1)
        return ::testing::AssertionFailure() << "stderr is not one line: \"" << run.err << "\"";
    if (run.err.find(file) == std::string::npos)
        return ::testing::AssertionFailure() << "stderr \"" << run.err << "\" does not name " << file;
    if (run.err.find(reason) == std::string::npos)
        return ::testing::AssertionFailure() << "stderr \"" << run.err << "\" does not say \"" << reason << "\"";
    return ::testing::AssertionSuccess();
}

// A trace made of the given lines, for comparison with RunResult::trace.
inline std::vector<std::string> Trace(std::initializer_list<const char*> lines) {
    return std::vector<std::string>(lines.begin(), lines.end());
}

// The title key and the two introduction keys, as the trace has them.
inline std::vector<std::string> IntroductionTrace() { return Trace({"key 32", "key 32", "key 32"}); }

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Options for a run that writes its screens.
inline RunOptions WithScreens() {
    RunOptions options;
    options.screens = true;
    return options;
}

// Every screen of a run made with screens, in order.
inline std::vector<Screen> AllScreens(const RunResult& run) {
    std::vector<Screen> screens;
    for (const std::string& name : ScreenNames(run)) screens.push_back(LoadScreen(run.screens + "/" + name));
    return screens;
}

// --- Runs with exactly the given arguments, also in the background. ------------------------------

struct LaunchOptions {
    long file_size_limit = 0;  // above 0: a file cannot grow past this many bytes, as on a full disk
    std::string stdout_path;   // standard output into this file instead of a pipe
};

// A tutor process; killed and collected if the test leaves it running.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    std::string trace;  // the --trace file, if any
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
    }
};

// Starts the tutor with these arguments and returns at once. Standard output and error come
// through pipes; standard input is empty.
inline void Launch(Child& child, std::vector<std::string> args, const LaunchOptions& options = {}) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--trace") child.trace = args[i + 1];
    args.insert(args.begin(), TUTOR_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    const int out_file =
        options.stdout_path.empty() ? -1 : ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (options.file_size_limit > 0) {
            const rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                                  static_cast<rlim_t>(options.file_size_limit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the process
        }
        ::dup2(::open("/dev/null", O_RDONLY), 0);
        ::dup2(out_file >= 0 ? out_file : out[1], 1);
        ::dup2(err[1], 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    child.pid = pid;
    if (out_file >= 0) ::close(out_file);
    ::close(out[1]);
    ::close(err[1]);
    child.out = out[0];
    child.err = err[0];
}

inline std::string ReadToEnd(int& fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    fd = -1;
    return text;
}

// Waits for the end of the process and collects what it left.
inline RunResult Finish(Child& child) {
    RunResult result;
    result.out = ReadToEnd(child.out);
    result.err = ReadToEnd(child.err);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    child.pid = -1;
    result.exit_status = ExitStatusOf(status);
    if (!child.trace.empty()) result.trace = ReadLines(child.trace);
    return result;
}

// Runs the tutor with exactly these arguments and waits for its end.
inline RunResult RunWith(std::vector<std::string> args, const LaunchOptions& options = {}) {
    Child child;
    Launch(child, std::move(args), options);
    if (child.pid < 0) return RunResult{};
    return Finish(child);
}

// --- A run held at one of its screens. ----------------------------------------------------------

inline bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    return !stat || state == "Z";
}

// Whether the process holds the file open for writing only, as the tutor writes a screen (the
// test's own descriptor, open for reading and writing, may still be there before the exec).
inline bool HoldsOpenToWrite(pid_t pid, const struct stat& target) {
    const std::string proc = "/proc/" + std::to_string(pid);
    bool found = false;
    if (DIR* d = ::opendir((proc + "/fd").c_str())) {
        while (dirent* e = ::readdir(d)) {
            struct stat st;
            if (e->d_name[0] == '.' || ::stat((proc + "/fd/" + e->d_name).c_str(), &st) != 0 ||
                st.st_dev != target.st_dev || st.st_ino != target.st_ino)
                continue;
            std::ifstream info(proc + "/fdinfo/" + e->d_name);
            std::string field, flags;
            while (info >> field && field != "flags:") {
            }
            info >> flags;
            found = found || (std::strtol(flags.c_str(), nullptr, 8) & O_ACCMODE) == O_WRONLY;
        }
        ::closedir(d);
    }
    return found;
}

// Holds a run at one of its screens: the screen's PNG is a named pipe that the test has filled to
// the brim, so the tutor's write of that screen waits until the test drains it. No timing is
// assumed.
class ScreenHold {
public:
    ScreenHold(const std::string& screens_dir, const std::string& screen) : path_(screens_dir + "/" + screen) {
        ::mkdir(screens_dir.c_str(), 0755);
        PutFifoInPlaceOf(path_);
        fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        const char filler[512] = {};
        while (fd_ >= 0 && ::write(fd_, filler, sizeof filler) > 0) {
        }
        while (fd_ >= 0 && ::write(fd_, filler, 1) > 0) {
        }
    }
    ~ScreenHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

    // Waits until the run is at the screen, holding the pipe open to write it (false when the run
    // ended first).
    bool Reached(pid_t pid) const {
        struct stat target;
        if (fd_ < 0 || ::stat(path_.c_str(), &target) != 0) return false;
        for (int attempt = 0; attempt < 3000; ++attempt) {
            if (HoldsOpenToWrite(pid, target)) return true;
            if (Ended(pid)) return false;
            ::usleep(10000);
        }
        return false;
    }
    // Lets the run go on: drains the pipe until the run has written the screen and closed it.
    void Release(pid_t pid) const {
        struct stat target;
        if (::stat(path_.c_str(), &target) != 0) return;
        char buffer[4096];
        for (;;) {
            if (::read(fd_, buffer, sizeof buffer) > 0) continue;
            if (!HoldsOpenToWrite(pid, target)) return;
            ::usleep(1000);
        }
    }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace tutor::testing::runs
