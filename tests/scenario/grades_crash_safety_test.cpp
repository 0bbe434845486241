// The grades file under SIGKILL: runs that save the grade book again and again are killed at
// random moments, and the file must then hold the table before a save or the table after it —
// never a mix of two, never a short file. Runs that start without a grades file are killed also
// while they create it, half of them within the first moments of the run: the file is then missing
// or whole. A kill may leave the name the file is written under before it takes its own
// (grades.<process number>.new): the tutor never reads such a name, and the runs after it go on
// beside it.
//
// TUTOR_KILL_ITERATIONS sets the number of killed runs (default 1000); TUTOR_KILL_SEED the seed
// of the moments (default: from the clock, printed). scripts/kill-test runs a longer test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "fixture_course.h"
#include "whole_runs.h"

namespace tutor::testing {
namespace {

using namespace runs;

constexpr int kSaves = 24;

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

struct Fixture {
    TempDir course, scratch;
    std::vector<std::uint8_t> initial;              // the grades file before the run (empty: none)
    std::vector<std::vector<std::uint8_t>> tables;  // the file after save 0 (none yet), 1, 2, ...
};

// Makes the course and finds the table each save writes, by running the keys up to it.
void Prepare(Fixture& f, bool with_file) {
    FixtureCourse().WriteTo(f.course.path());
    if (with_file) {
        f.initial.clear();
        for (int k = 0; k < 30; ++k) f.initial.insert(f.initial.end(), {static_cast<std::uint8_t>(40 + k), 0});
    }
    auto reset = [&] {
        ::unlink(f.course.file("grades").c_str());
        if (with_file) WriteBytes(f.course.file("grades"), f.initial);
    };
    reset();
    f.tables.push_back(with_file ? f.initial : std::vector<std::uint8_t>(60, 0xFF));
    for (int n = 1; n <= kSaves; ++n) {
        reset();
        WriteText(f.scratch.file("prefix"), KeysThroughSave(n));
        const RunResult run = RunWith(Arguments(f.course.path(), f.scratch.file("prefix")));
        ASSERT_EQ(run.exit_status, 120) << run.err;
        f.tables.push_back(ReadBytes(f.course.file("grades")));
        ASSERT_EQ(f.tables.back().size(), 60u);
        for (std::size_t m = 0; m + 1 < f.tables.size(); ++m)
            ASSERT_NE(f.tables.back(), f.tables[m]) << "save " << n << " wrote the table of save " << m;
    }
    reset();
    WriteText(f.scratch.file("keys"), KeysThroughSave(kSaves) + " 6  ");
    WriteText(f.scratch.file("no keys"), "");
}

struct Tally {
    int killed = 0;      // runs that the kill found still running
    int no_file = 0;     // no grades file yet
    int before_any = 0;  // the file as before the run, or as created: the table of no grades
    std::map<int, int> after_save;
    int left_over = 0;  // kills after which a name the file was written under stayed
    int damaged = 0;
};

void KillAtRandomMoments(Fixture& f, bool with_file, long iterations, unsigned seed, Tally& tally) {
    // How long a whole run takes here, to spread the kills over it, and a run to its first key
    // wait, by which the grades file has been created.
    const long run_us = TimedRun(Arguments(f.course.path(), f.scratch.file("keys")), 0);
    ASSERT_EQ(ReadBytes(f.course.file("grades")), f.tables.back());
    long start_us = 0;
    for (int n = 0; n < 5; ++n) {
        ::unlink(f.course.file("grades").c_str());
        start_us += TimedRun(Arguments(f.course.path(), f.scratch.file("no keys")), 120) / 5;
    }

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, run_us + run_us / 10);
    std::uniform_int_distribution<long> early_moment(0, 2 * start_us);
    for (long i = 0; i < iterations; ++i) {
        ::unlink(f.course.file("grades").c_str());
        if (with_file) WriteBytes(f.course.file("grades"), f.initial);
        const std::vector<std::string> left_before = LeftBeside(f.course.path());
        Child child;
        ASSERT_NO_FATAL_FAILURE(Launch(child, Arguments(f.course.path(), f.scratch.file("keys"))));
        const long delay = !with_file && i % 2 == 1 ? early_moment(random) : moment(random);
        const timespec pause = {delay / 1000000, (delay % 1000000) * 1000};
        ::nanosleep(&pause, nullptr);
        tally.killed += ::kill(child.pid, SIGKILL) == 0 && Finish(child).exit_status == 128 + SIGKILL;
        // What a kill leaves beside the grades file stays there for the runs after it.
        tally.left_over += LeftBeside(f.course.path()) != left_before;

        const std::string path = f.course.file("grades");
        if (!Exists(path)) {
            EXPECT_FALSE(with_file) << "the grades file went missing (seed " << seed << ", run " << i << ")";
            tally.no_file += !with_file;
            continue;
        }
        const std::vector<std::uint8_t> file = ReadBytes(path);
        bool known = false;
        for (std::size_t n = 0; n < f.tables.size() && !known; ++n)
            if (file == f.tables[n]) {
                known = true;
                if (n == 0)
                    ++tally.before_any;
                else
                    ++tally.after_save[static_cast<int>(n)];
            }
        if (known) continue;
        ++tally.damaged;
        ADD_FAILURE() << "a damaged grades file of " << file.size() << " bytes after a kill at " << delay
                      << " us (seed " << seed << ", run " << i << ")";
    }

    // A run beside all that the kills left goes to its end as any other, and takes none of it for
    // the grades file.
    const std::vector<std::string> left = LeftBeside(f.course.path());
    ::unlink(f.course.file("grades").c_str());
    TimedRun(Arguments(f.course.path(), f.scratch.file("keys")), 0);
    EXPECT_EQ(ReadBytes(f.course.file("grades")), f.tables.back());
    EXPECT_EQ(LeftBeside(f.course.path()), left);
}

void Report(const char* what, long iterations, unsigned seed, const Tally& t) {
    int saved = 0;
    for (const auto& [n, count] : t.after_save) saved += count;
    std::cout << "[ kill test ] " << what << ": " << iterations << " runs killed at random moments (seed " << seed
              << "), " << t.killed << " while running; the file held the table before the run " << t.before_any
              << " times, the table after one of the " << kSaves << " saves " << saved << " times ("
              << t.after_save.size() << " different saves), no file yet " << t.no_file
              << " times; a name the file was written under stayed after " << t.left_over
              << " kills; damaged: " << t.damaged << "\n";
}

TEST(GradesCrashSafety, AKilledRunLeavesTheTableBeforeOrAfterASaveNeverAMix) {
    const long iterations = EnvironmentNumber("TUTOR_KILL_ITERATIONS", 1000);
    const auto seed = static_cast<unsigned>(
        EnvironmentNumber("TUTOR_KILL_SEED", static_cast<long>(std::random_device{}() & 0x7FFFFFFF)));
    for (bool with_file : {true, false}) {
        SCOPED_TRACE(with_file ? "a grades file at start-up" : "no grades file at start-up");
        Fixture f;
        ASSERT_NO_FATAL_FAILURE(Prepare(f, with_file));
        Tally tally;
        ASSERT_NO_FATAL_FAILURE(
            KillAtRandomMoments(f, with_file, with_file ? iterations : iterations / 3, seed, tally));
        Report(with_file ? "with a grades file" : "without a grades file", with_file ? iterations : iterations / 3,
               seed, tally);
        EXPECT_EQ(tally.damaged, 0);
        EXPECT_GT(tally.after_save.size(), 1u) << "the kills did not spread over the saves";
        if (!with_file) {
            EXPECT_GT(tally.no_file, 0) << "no kill came before the grades file was created";
            EXPECT_GT(tally.before_any, 0) << "no kill came after the grades file was created and before a save";
        }
    }
}

}  // namespace
}  // namespace tutor::testing
