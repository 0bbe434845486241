// A run ended from outside — SIGTERM or SIGINT, here without a window — keeps the grade book as
// leaving the subject would: the subject grade formed from the chapters run, the grades file
// saved and the save added to the history, with nothing drawn; then it ends as the stop ends it.
// Each run is held at one of its screens while the stop is sent, so that no timing is assumed.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include "gradebook/grade_history.h"
#include "lesson_scenario.h"
#include "whole_runs.h"

namespace tutor::testing {
namespace {

using lesson::Cell;
using lesson::ChapterKeys;
using runs::ScreenHold;

const std::vector<Cell> kPrevious = {{1, 0, 70}, {1, 1, 70}, {2, 3, 45}};

// The grades file's 30 words: all no grade but the cells given.
std::vector<std::int16_t> Table(const std::vector<Cell>& cells) {
    std::vector<std::int16_t> words(30, -1);
    for (const Cell& cell : cells)
        words[static_cast<std::size_t>((cell.row - 1) * 5 + cell.column)] = static_cast<std::int16_t>(cell.value);
    return words;
}

cf::Bytes TableBytes(const std::vector<Cell>& cells) {
    std::array<std::int16_t, 30> words;
    const std::vector<std::int16_t> table = Table(cells);
    std::copy(table.begin(), table.end(), words.begin());
    return cf::GradesBytes(words);
}

// The history's saves, each as the grades file's 30 words.
std::vector<std::vector<std::int16_t>> HistorySaves(const std::string& path) {
    std::vector<std::vector<std::int16_t>> saves;
    for (const std::string& line : ReadLines(path)) {
        HistoryEntry entry;
        if (ParseGradeHistoryLine(line, entry)) saves.emplace_back(entry.grades.cells, entry.grades.cells + 30);
    }
    return saves;
}

TEST(Closing, AStopKeepsTheGradeBookAsLeavingTheSubjectWould) {
    const std::string chapter_1_1 = "1" + ChapterKeys(1, 1, "RRRRR");
    struct Case {
        const char* where;
        std::string keys;       // the run waits where they end
        const char* held_wait;  // "key": the wait for the next key; "pause 1500": the chapter grade's
        int signal;
        std::vector<Cell> saved;  // the grades file afterwards; all no grade but these
        int saves;                // lines in the history
    };
    const Case cases[] = {
        {"at the chapter menu after a chapter", chapter_1_1, "key", SIGTERM, {{1, 0, 100}, {1, 1, 100}}, 1},
        {"while the chapter grade is shown",
         "1" + ChapterKeys(1, 1, "RRRHR"),
         "pause 1500",
         SIGINT,
         {{1, 0, 95}, {1, 1, 95}},
         1},
        {"inside the next chapter, which keeps no grade",
         chapter_1_1 + ChapterKeys(1, 2, "RR"),
         "key",
         SIGINT,
         {{1, 0, 100}, {1, 1, 100}},
         1},
        {"at a chapter menu just entered", "2", "key", SIGTERM, {}, 1},
        {"at the subject menu, the subject left and saved",
         chapter_1_1 + "5 ",
         "key",
         SIGTERM,
         {{1, 0, 100}, {1, 1, 100}},
         1},
        {"in the next subject, nothing new to save", chapter_1_1 + "5 2", "key", SIGINT, {{1, 0, 100}, {1, 1, 100}}, 1},
        {"at the introduction, nothing played", "", "key", SIGTERM, kPrevious, 0},
    };
    // The stops reach the tutor as they reach a program started from a terminal, also where the
    // tests themselves run with SIGINT ignored (in the background of a shell): an ignored stop is
    // left ignored by the tutor, as by every program.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string keys = kThroughIntroduction + c.keys;
        // The run of these keys alone, to its end: where it waits, and which screen that is.
        TempDir probe;
        course.WriteTo(probe.path());
        WriteBytes(probe.file("grades"), TableBytes(kPrevious));
        const RunResult alone = RunTutor(probe.path(), keys, runs::WithScreens());
        ASSERT_EQ(alone.exit_status, 120) << alone.err;
        const std::vector<std::string> screens = ScreenNames(alone);
        ASSERT_EQ(screens.size(), alone.trace.size() + 1) << "a screen at each wait, the last one unanswered";
        std::size_t wait = screens.size() - 1;
        if (std::string(c.held_wait) != "key") {
            const auto at = std::find(alone.trace.rbegin(), alone.trace.rend(), c.held_wait);
            ASSERT_NE(at, alone.trace.rend());
            wait = static_cast<std::size_t>(alone.trace.rend() - at - 1);
        }

        TempDir dir, scratch;
        course.WriteTo(dir.path());
        WriteBytes(dir.file("grades"), TableBytes(kPrevious));
        ScreenHold hold(scratch.file("screens"), screens[wait]);
        WriteText(scratch.file("keys"), keys);
        runs::Child child;
        ASSERT_NO_FATAL_FAILURE(
            runs::Launch(child, {"-C", dir.path(), "--headless", "--keys", scratch.file("keys"), "--trace",
                                 scratch.file("trace"), "--screens", scratch.file("screens")}));
        ASSERT_TRUE(hold.Reached(child.pid)) << "the run never reached " << screens[wait];
        ASSERT_EQ(::kill(child.pid, c.signal), 0);
        hold.Release(child.pid);
        RunResult run = runs::Finish(child);
        run.screens = scratch.file("screens");

        EXPECT_EQ(run.exit_status, 128 + c.signal) << "ended by the stop, as ever: " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "No error");
        EXPECT_EQ(run.trace.size(), wait) << "no key taken after the stop";
        EXPECT_EQ(ScreenNames(run).size(), wait + 1) << "nothing drawn after the stop";
        const std::vector<std::int16_t> expected = Table(c.saved);
        EXPECT_EQ(lesson::GradeWords(dir.file("grades")), expected);
        const auto saves = HistorySaves(dir.file(kGradeHistoryFile));
        EXPECT_EQ(static_cast<int>(saves.size()), c.saves);
        if (!saves.empty()) {
            EXPECT_EQ(saves.back(), expected);
        }
    }
}

TEST(Closing, ASaveThatFailsOnClosingIsSaid) {
    ::signal(SIGTERM, SIG_DFL);
    const std::string keys = kThroughIntroduction + std::string("1") + ChapterKeys(1, 1, "RRRRR");
    TempDir probe, dir, scratch;
    FixtureCourse().WriteTo(probe.path());
    const RunResult alone = RunTutor(probe.path(), keys, runs::WithScreens());
    ASSERT_EQ(alone.exit_status, 120) << alone.err;
    FixtureCourse().WriteTo(dir.path());
    ScreenHold hold(scratch.file("screens"), ScreenNames(alone).back());
    WriteText(scratch.file("keys"), keys);
    runs::Child child;
    ASSERT_NO_FATAL_FAILURE(runs::Launch(
        child, {"-C", dir.path(), "--headless", "--keys", scratch.file("keys"), "--screens", scratch.file("screens")}));
    ASSERT_TRUE(hold.Reached(child.pid));
    ASSERT_EQ(::unlink(dir.file("grades").c_str()), 0);  // taken away while the chapter ran
    ASSERT_EQ(::kill(child.pid, SIGTERM), 0);
    hold.Release(child.pid);
    const RunResult run = runs::Finish(child);
    EXPECT_EQ(run.exit_status, 128 + SIGTERM);
    EXPECT_EQ(run.err.rfind("tutor: the grades could not be saved on closing: grades could not be opened", 0), 0u)
        << run.err;
    EXPECT_FALSE(Exists(dir.file("grades"))) << "a save opens the file; it never creates it";
    EXPECT_FALSE(Exists(dir.file(kGradeHistoryFile))) << "nothing saved, nothing added to the history";
}

}  // namespace
}  // namespace tutor::testing
