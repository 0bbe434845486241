// The grades file under SIGKILL: runs that save the grade book again and again are killed at
// random moments, and the file must then hold the table before a save or the table after it —
// never a mix of two, never a short file.
//
// TUTOR_KILL_ITERATIONS sets the number of killed runs (default 1000); TUTOR_KILL_SEED the seed
// of the moments (default: from the clock, printed). scripts/kill-test runs a longer test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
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
}

struct Tally {
    int killed = 0;      // runs that the kill found still running
    int before_any = 0;  // the file as before the run (or no file yet)
    int creating = 0;    // a file being created: a prefix of the table of no grades
    std::map<int, int> after_save;
    int damaged = 0;
};

void KillAtRandomMoments(Fixture& f, bool with_file, long iterations, unsigned seed, Tally& tally) {
    // How long a whole run takes here, to spread the kills over it.
    const auto start = std::chrono::steady_clock::now();
    const RunResult whole = RunWith(Arguments(f.course.path(), f.scratch.file("keys")));
    const long run_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    ASSERT_EQ(ReadBytes(f.course.file("grades")), f.tables.back());

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, run_us + run_us / 10);
    for (long i = 0; i < iterations; ++i) {
        ::unlink(f.course.file("grades").c_str());
        if (with_file) WriteBytes(f.course.file("grades"), f.initial);
        Child child;
        ASSERT_NO_FATAL_FAILURE(Launch(child, Arguments(f.course.path(), f.scratch.file("keys"))));
        const long delay = moment(random);
        const timespec pause = {delay / 1000000, (delay % 1000000) * 1000};
        ::nanosleep(&pause, nullptr);
        tally.killed += ::kill(child.pid, SIGKILL) == 0 && Finish(child).exit_status == 128 + SIGKILL;

        const std::string path = f.course.file("grades");
        if (!Exists(path)) {
            EXPECT_FALSE(with_file) << "the grades file went missing (seed " << seed << ", run " << i << ")";
            tally.before_any += !with_file;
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
        // Only a file being created may be short, and then it holds nothing but no grades, which
        // reads as the same table as a missing file.
        if (!with_file && file.size() < 60 && file == std::vector<std::uint8_t>(file.size(), 0xFF)) {
            ++tally.creating;
            continue;
        }
        ++tally.damaged;
        ADD_FAILURE() << "a damaged grades file of " << file.size() << " bytes after a kill at " << delay
                      << " us (seed " << seed << ", run " << i << ")";
    }
}

void Report(const char* what, long iterations, unsigned seed, const Tally& t) {
    int saved = 0;
    for (const auto& [n, count] : t.after_save) saved += count;
    std::cout << "[ kill test ] " << what << ": " << iterations << " runs killed at random moments (seed " << seed
              << "), " << t.killed << " while running; the file held the table before the run " << t.before_any
              << " times, the table after one of the " << kSaves << " saves " << saved << " times ("
              << t.after_save.size() << " different saves), a file being created " << t.creating
              << " times; damaged: " << t.damaged << "\n";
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
    }
}

}  // namespace
}  // namespace tutor::testing
