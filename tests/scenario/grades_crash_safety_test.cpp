// The grades file under SIGKILL. A run is stopped at each file operation it makes (each system
// call that opens, writes, flushes, closes, links or removes a file), once on its way in — the
// call has not acted yet — and once on its way out, and killed there: one killed run for each such
// moment of a run of three saves, with a grades file at start-up and without one. The file must
// then hold the table before a save or the table after it — never a mix of two, never a short
// file — and a later moment never holds an earlier table. Without a grades file at start-up the
// file is missing or whole while it is created. A kill may leave the name the file is written
// under before it takes its own (grades.<process number>.new): the tutor never reads such a name,
// and the runs after it go on beside it.
//
// Then runs of 24 saves are killed at moments drawn at random over the run, under a fixed seed
// that is printed: they must leave the same kinds of file, wherever the kills happen to land.
// TUTOR_KILL_ITERATIONS sets their number (default 1000, and a third as many without a grades
// file), TUTOR_KILL_SEED the seed; scripts/kill-test runs a longer test.
#include <gtest/gtest.h>

#include <signal.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <cstddef>

#include "fixture_course.h"
#include "whole_runs.h"

extern char** environ;

namespace tutor::testing {
namespace {

using namespace runs;

constexpr int kSaves = 24;       // the saves of the runs killed at random moments
constexpr int kStoppedSaves = 3;  // the saves of the runs killed at each file operation
constexpr unsigned kDefaultSeed = 20270101;

long EnvironmentNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// Save i (1-based) follows chapter 1 + i % 4 of subject 1, answered with (i / 4) % 6 answers
// right: each save changes the grade of the chapter it follows, and no two saves of a run write
// the same table.
std::string Cycle(int i) {
    const int chapter = 1 + i % 4;
    const int right = (i / 4) % 6;
    std::string keys = "1" + std::to_string(chapter);
    for (int q = 1; q <= 5; ++q) keys += q <= right ? FixtureCourse::Answer(1, chapter, q) + "<Enter>" : "<Enter> ";
    return keys + "5";  // leave the chapter menu: the subject report saves, then waits for a key
}

// The keys up to and including save n, without the key that ends its report.
std::string KeysThroughSave(int n) {
    std::string keys = "   ";
    for (int i = 1; i <= n; ++i) keys += (i > 1 ? " " : "") + Cycle(i);
    return keys;
}

std::vector<std::string> Arguments(const std::string& course, const std::string& keys_file) {
    return {"-C", course, "--headless", "--keys", keys_file};
}

// The names in the folder beside the grades file that begin like it: what a creation left.
std::vector<std::string> LeftBeside(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("grades.", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Microseconds from the launch to the end of a run.
long TimedRun(const std::vector<std::string>& args, int expected_status) {
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = RunWith(args);
    const auto end = std::chrono::steady_clock::now();
    EXPECT_EQ(run.exit_status, expected_status) << run.err;
    return std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
}

// --- Runs stopped at each file operation ---------------------------------------------------------

// The system calls that act on a file or its name.
const std::vector<long>& FileOperations() {
    static const std::vector<long> calls = {
        SYS_openat, SYS_close,  SYS_write,      SYS_pwrite64, SYS_writev, SYS_fsync,     SYS_fdatasync,
        SYS_ftruncate, SYS_linkat, SYS_unlinkat, SYS_renameat, SYS_renameat2,
#ifdef SYS_open
        SYS_open,   SYS_creat,  SYS_link,       SYS_unlink,   SYS_rename,
#endif
    };
    return calls;
}

// A seccomp filter that hands the file operations and the change of folder to the tracer and lets
// every other call through unseen, so that a run stops only where it matters.
std::vector<sock_filter> FileOperationFilter() {
    std::vector<long> traced = FileOperations();
    traced.push_back(SYS_chdir);
    std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (std::size_t i = 0; i < traced.size(); ++i)
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(traced[i]),
                                  static_cast<std::uint8_t>(traced.size() - i), 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    return filter;
}

struct StoppedRun {
    long moments = 0;     // the file operations' stops the run passed in its course folder, on the way in and out
    int exit_status = -1;
};

// Runs the tutor under ptrace, stopping it on the way into and out of each file operation once it
// has gone into its course folder (-C: what comes before is the loader's and the sanitizers'), and
// kills it at stop number `kill_at` (from 1), or lets it run to its end when that is 0. Output goes
// nowhere; leaks are not looked for in these runs (a traced process cannot be searched for them).
StoppedRun RunKilledAtMoment(std::vector<std::string> args, long kill_at) {
    args.insert(args.begin(), TUTOR_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) environment.push_back(*e);
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<sock_filter> filter = FileOperationFilter();
    const sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};

    StoppedRun run;
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int nowhere = ::open("/dev/null", O_RDWR);
        ::dup2(nowhere, 0);
        ::dup2(nowhere, 1);
        ::dup2(nowhere, 2);
        // Traced first: from the filter on, a file operation with no tracer to take it would fail.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());  // stops here, with SIGTRAP, once the tutor is loaded
        ::_exit(127);
    }
    auto wait = [&](int& status) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) || WIFSIGNALED(status);
    };
    int status = 0;
    if (wait(status)) {
        run.exit_status = ExitStatusOf(status);
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL);
    long call = -1;         // the call the run is in, between its two stops
    bool in_course = false;
    for (int signal = 0;;) {
        // On from the way into a call to its way out; from there to the next call the filter hands over.
        ::ptrace(call >= 0 ? PTRACE_SYSCALL : PTRACE_CONT, pid, nullptr,
                 reinterpret_cast<void*>(static_cast<long>(signal)));
        if (wait(status)) break;
        signal = 0;
        const bool way_in = status >> 8 == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8));
        const bool way_out = !way_in && WSTOPSIG(status) == (SIGTRAP | 0x80);
        if (!way_in && !way_out) {
            signal = WSTOPSIG(status);  // a signal of the run's own goes on to it
            continue;
        }
        if (way_in) {
            __ptrace_syscall_info info{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info);
            call = static_cast<long>(info.seccomp.nr);
        }
        const long this_call = call;
        if (way_out) {
            in_course = in_course || call == SYS_chdir;
            call = -1;
        }
        if (!in_course || this_call == SYS_chdir) continue;
        if (++run.moments == kill_at) {
            ::kill(pid, SIGKILL);
            wait(status);
            break;
        }
    }
    run.exit_status = ExitStatusOf(status);
    return run;
}

// --- The course, its keys and the table each save writes -----------------------------------------

struct Fixture {
    TempDir course, scratch;
    bool with_file = true;
    std::vector<std::uint8_t> initial;              // the grades file before the run (empty: none)
    std::vector<std::vector<std::uint8_t>> tables;  // the file after save 0 (none yet), 1, 2, ...

    // The grades file as a run finds it: as before the run, or missing.
    void Reset() const {
        ::unlink(course.file("grades").c_str());
        if (with_file) WriteBytes(course.file("grades"), initial);
    }
    // Which table the grades file holds: -1 when there is none, tables.size() when it is none of
    // them.
    int Held() const {
        const std::string path = course.file("grades");
        if (!Exists(path)) return -1;
        const std::vector<std::uint8_t> file = ReadBytes(path);
        return static_cast<int>(std::find(tables.begin(), tables.end(), file) - tables.begin());
    }
    bool Damaged(int held) const { return held == static_cast<int>(tables.size()); }
};

// Makes the course and finds the table each save writes, by running the keys up to it.
void Prepare(Fixture& f, bool with_file) {
    FixtureCourse().WriteTo(f.course.path());
    f.with_file = with_file;
    if (with_file)
        for (int k = 0; k < 30; ++k) f.initial.insert(f.initial.end(), {static_cast<std::uint8_t>(40 + k), 0});
    f.Reset();
    f.tables.push_back(with_file ? f.initial : std::vector<std::uint8_t>(60, 0xFF));
    for (int n = 1; n <= kSaves; ++n) {
        f.Reset();
        WriteText(f.scratch.file("prefix"), KeysThroughSave(n));
        const RunResult run = RunWith(Arguments(f.course.path(), f.scratch.file("prefix")));
        ASSERT_EQ(run.exit_status, 120) << run.err;
        f.tables.push_back(ReadBytes(f.course.file("grades")));
        ASSERT_EQ(f.tables.back().size(), 60u);
        for (std::size_t m = 0; m + 1 < f.tables.size(); ++m)
            ASSERT_NE(f.tables.back(), f.tables[m]) << "save " << n << " wrote the table of save " << m;
    }
    f.Reset();
    WriteText(f.scratch.file("keys"), KeysThroughSave(kSaves) + " 6  ");
    WriteText(f.scratch.file("stopped keys"), KeysThroughSave(kStoppedSaves) + " 6  ");
    WriteText(f.scratch.file("no keys"), "");
}

// A run beside all that the kills left goes to its end as any other, and takes none of it for the
// grades file.
void ARunBesideWhatTheKillsLeftEndsWell(const Fixture& f) {
    const std::vector<std::string> left = LeftBeside(f.course.path());
    ::unlink(f.course.file("grades").c_str());
    TimedRun(Arguments(f.course.path(), f.scratch.file("keys")), 0);
    EXPECT_EQ(ReadBytes(f.course.file("grades")), f.tables.back());
    EXPECT_EQ(LeftBeside(f.course.path()), left);
}

TEST(GradesCrashSafety, ARunKilledAtEachFileOperationLeavesTheTableBeforeOrAfterASave) {
    for (bool with_file : {true, false}) {
        SCOPED_TRACE(with_file ? "a grades file at start-up" : "no grades file at start-up");
        Fixture f;
        ASSERT_NO_FATAL_FAILURE(Prepare(f, with_file));
        const std::vector<std::string> args = Arguments(f.course.path(), f.scratch.file("stopped keys"));
        const StoppedRun whole = RunKilledAtMoment(args, 0);
        ASSERT_EQ(whole.exit_status, 0) << "the run of " << kStoppedSaves << " saves under ptrace";
        ASSERT_EQ(f.Held(), kStoppedSaves);

        std::map<int, long> held_after;  // the table held -> the kills that left it
        int latest = -1;
        long left_over = 0;
        for (long moment = 1; moment <= whole.moments; ++moment) {
            f.Reset();
            const std::vector<std::string> left_before = LeftBeside(f.course.path());
            const StoppedRun run = RunKilledAtMoment(args, moment);
            ASSERT_EQ(run.exit_status, 128 + SIGKILL) << "the run of moment " << moment << " ended before it";
            left_over += LeftBeside(f.course.path()) != left_before;
            const int held = f.Held();
            ++held_after[held];
            EXPECT_FALSE(f.Damaged(held)) << "a damaged grades file of " << ReadBytes(f.course.file("grades")).size()
                                          << " bytes after a kill at moment " << moment << " of " << whole.moments;
            EXPECT_TRUE(held >= 0 || !with_file) << "the grades file went missing at moment " << moment;
            EXPECT_GE(held, latest) << "a kill at moment " << moment << " left an earlier table than one before it";
            latest = std::max(latest, held);
        }
        std::cout << "[ kill test ] " << (with_file ? "with" : "without") << " a grades file: killed at each of "
                  << whole.moments << " moments of file operations in a run of " << kStoppedSaves << " saves;";
        for (const auto& [held, kills] : held_after) std::cout << " table " << held << ": " << kills;
        std::cout << " (-1: no file yet); a name the file was written under stayed after " << left_over
                  << " kills\n";
        // Every moment of the run is seen: before the file is made (without one at start-up), after
        // it is made and before the first save, and after each save.
        for (int held = with_file ? 0 : -1; held <= kStoppedSaves; ++held)
            EXPECT_GT(held_after[held], 0) << "no moment of the run left table " << held;
        ARunBesideWhatTheKillsLeftEndsWell(f);
    }
}

TEST(GradesCrashSafety, ARunKilledAtRandomMomentsLeavesTheTableBeforeOrAfterASave) {
    const long iterations = EnvironmentNumber("TUTOR_KILL_ITERATIONS", 1000);
    const auto seed = static_cast<unsigned>(EnvironmentNumber("TUTOR_KILL_SEED", kDefaultSeed));
    for (bool with_file : {true, false}) {
        SCOPED_TRACE(with_file ? "a grades file at start-up" : "no grades file at start-up");
        Fixture f;
        ASSERT_NO_FATAL_FAILURE(Prepare(f, with_file));
        // How long a whole run takes here, to spread the kills over it, and a run to its first key
        // wait, by which the grades file has been created. Where the kills land depends on the
        // machine's speed; the verdict does not.
        const long run_us = TimedRun(Arguments(f.course.path(), f.scratch.file("keys")), 0);
        ASSERT_EQ(f.Held(), kSaves);
        long start_us = 0;
        for (int n = 0; n < 5; ++n) {
            ::unlink(f.course.file("grades").c_str());
            start_us += TimedRun(Arguments(f.course.path(), f.scratch.file("no keys")), 120) / 5;
        }

        const long runs = with_file ? iterations : iterations / 3;
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> moment(0, run_us + run_us / 10);
        std::uniform_int_distribution<long> early_moment(0, 2 * start_us);
        std::map<int, long> held_after;
        for (long i = 0; i < runs; ++i) {
            f.Reset();
            Child child;
            ASSERT_NO_FATAL_FAILURE(Launch(child, Arguments(f.course.path(), f.scratch.file("keys"))));
            const long delay = !with_file && i % 2 == 1 ? early_moment(random) : moment(random);
            const timespec pause = {delay / 1000000, (delay % 1000000) * 1000};
            ::nanosleep(&pause, nullptr);
            ::kill(child.pid, SIGKILL);
            Finish(child);
            const int held = f.Held();
            ++held_after[held];
            EXPECT_FALSE(f.Damaged(held)) << "a damaged grades file after a kill at " << delay << " us (seed " << seed
                                          << ", run " << i << ")";
            EXPECT_TRUE(held >= 0 || !with_file) << "the grades file went missing (seed " << seed << ", run " << i
                                                 << ")";
        }
        std::cout << "[ kill test ] " << (with_file ? "with" : "without") << " a grades file: " << runs
                  << " runs of " << kSaves << " saves killed at random moments (seed " << seed << ");";
        for (const auto& [held, kills] : held_after) std::cout << " table " << held << ": " << kills;
        std::cout << " (-1: no file yet)\n";
        ARunBesideWhatTheKillsLeftEndsWell(f);
    }
}

}  // namespace
}  // namespace tutor::testing
