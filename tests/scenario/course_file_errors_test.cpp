// The menu table and the question banks when they are missing, short, read-only or not files at
// all: the loaders report nothing, and the run stops at the next picture load with the runtime's
// report, the code as exit status, and a line on standard error that says what to fix.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "fixture_course.h"
#include "whole_runs.h"

namespace tutor::testing {
namespace {

using namespace runs;

void Truncate(const std::string& path, std::size_t size) {
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), size);
    bytes.resize(size);
    WriteBytes(path, bytes);
}

void PutDirectoryInPlaceOf(const std::string& path) {
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
}

// The file's name is a symbolic link to a named pipe beside it.
void PutLinkToFifoInPlaceOf(const std::string& path) {
    PutFifoInPlaceOf(path + ".pipe");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink((path.substr(path.rfind('/') + 1) + ".pipe").c_str(), path.c_str()), 0);
}

// A file that fails stops the run at once; a run that waits on it is killed at the time limit of
// every run and fails the test.

// The trace's line of a key.
std::string KeyLine(int code) { return "key " + std::to_string(code); }

// The keys of a chapter answered right throughout.
std::string RightAnswers(int s, int c) {
    std::string keys;
    for (int q = 1; q <= 5; ++q) keys += FixtureCourse::Answer(s, c, q) + "<Enter>";
    return keys;
}

struct BrokenFile {
    const char* what;
    std::function<void(const std::string& path)> spoil;
    int code;
    const char* reason;  // what standard error says besides the file name
};

TEST(MenuTableErrors, AMenuTableThatCannotBeReadStopsTheRunBeforeTheFirstMenuIsShown) {
    const BrokenFile cases[] = {
        {"missing", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, 103, "No such file"},
        {"read-only", [](const std::string& p) { MarkReadOnly(p); }, 103, "read-only"},
        {"a directory", PutDirectoryInPlaceOf, 103, "directory"},
        {"a named pipe", PutFifoInPlaceOf, 103, "it is a named pipe, not a file"},
        {"a named pipe behind a symbolic link", PutLinkToFifoInPlaceOf, 103, "it is a named pipe, not a file"},
        {"a socket", PutSocketInPlaceOf, 103, "it is a socket, not a file"},
        {"empty", [](const std::string& p) { Truncate(p, 0); }, 100, "short"},
        {"five records", [](const std::string& p) { Truncate(p, 5 * 275); }, 100, "short"},
        {"one byte short", [](const std::string& p) { Truncate(p, 6 * 275 - 1); }, 100, "short"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        c.spoil(dir.file("f_tab.dat"));
        // More keys than the run may take: the title and both introduction screens come first.
        const RunResult run = RunTutor(dir.path(), "   11" + RightAnswers(1, 1));
        EXPECT_TRUE(StoppedBy(run, c.code, "wolf.pic"));
        EXPECT_TRUE(ExplainedOnStderr(run, "f_tab.dat", c.reason));
        EXPECT_EQ(run.trace, IntroductionTrace());
        // The grade book was prepared before the introduction, and is as it was created.
        EXPECT_EQ(ReadBytes(dir.file("grades")), std::vector<std::uint8_t>(60, 0xFF));
    }
}

// Runs the keys twice with screens, on the fixture course as it is (the file `name` must then
// have exactly `size` bytes) and with `tail` behind that file: the screens must be the same.
void ExpectBytesBehindNeverShow(const std::string& name, std::size_t size, const std::vector<std::uint8_t>& tail,
                                const std::string& keys) {
    std::vector<std::vector<Screen>> screens;
    for (bool longer : {false, true}) {
        SCOPED_TRACE(longer ? "longer file" : "exact file");
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        std::vector<std::uint8_t> bytes = ReadBytes(dir.file(name));
        ASSERT_EQ(bytes.size(), size);
        if (longer) bytes.insert(bytes.end(), tail.begin(), tail.end());
        WriteBytes(dir.file(name), bytes);
        const RunResult run = RunTutor(dir.path(), keys, WithScreens());
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, "No error");
        EXPECT_EQ(run.err, "");
        screens.push_back(AllScreens(run));
    }
    ASSERT_EQ(screens[0].size(), screens[1].size());
    for (std::size_t i = 0; i < screens[0].size(); ++i) {
        SCOPED_TRACE("screen " + std::to_string(i + 1));
        EXPECT_TRUE(screens[0][i].pixels == screens[1][i].pixels);
    }
}

TEST(MenuTableErrors, BytesBehindTheSixthRecordAreNeverRead) {
    // Behind the six records: a seventh that, if read as the subject menu, would list nothing.
    const std::vector<std::uint8_t> tail(275 + 17, 0xFF);
    // Every chapter menu and the subject menu, then both reports.
    ExpectBytesBehindNeverShow("f_tab.dat", 1650, tail, "   15 25 35 45 55 6  ");
}

TEST(QuestionBankErrors, ABankThatCannotBeOpenedStopsTheRunAtTheFirstQuestionScreenOfItsSubject) {
    const BrokenFile cases[] = {
        {"missing", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, 103, "No such file"},
        {"read-only", [](const std::string& p) { MarkReadOnly(p); }, 103, "read-only"},
        {"a directory", PutDirectoryInPlaceOf, 103, "directory"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        c.spoil(dir.file("ftx2.que"));
        std::string keys = "   ";
        keys += "25 ";                             // subject 2's chapter menu comes from the menu table: no error
        keys += "11" + RightAnswers(1, 1) + "5 ";  // subject 1 is not disturbed, and its report saves
        keys += "21" + RightAnswers(2, 1) + "5 6  ";
        const RunResult run = RunTutor(dir.path(), keys);
        EXPECT_TRUE(StoppedBy(run, c.code, "blank.pic"));
        EXPECT_TRUE(ExplainedOnStderr(run, "ftx2.que", c.reason));
        // The run ends right after the chapter key's two-second frame: no question was asked.
        ASSERT_GE(run.trace.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(run.trace.end() - 2, run.trace.end()), Trace({"key 49", "pause 2000"}));
        int scores = 0;
        for (const std::string& line : run.trace) scores += line == "pause 1500";
        EXPECT_EQ(scores, 1) << "subject 1's chapter runs to its score";
        std::vector<std::uint8_t> grades(60, 0xFF);
        grades[0] = grades[2] = 100;  // subject 1 and its chapter 1, saved before the stop
        grades[1] = grades[3] = 0;
        EXPECT_EQ(ReadBytes(dir.file("grades")), grades);
    }
}

TEST(QuestionBankErrors, ANamedPipeOrASocketInPlaceOfAnyBankIsRefusedAsAFolderIs) {
    const BrokenFile cases[] = {
        {"a named pipe", PutFifoInPlaceOf, 103,
         "could not be opened for reading and writing: it is a named pipe, not a file"},
        {"a named pipe behind a symbolic link", PutLinkToFifoInPlaceOf, 103, "it is a named pipe, not a file"},
        {"a socket", PutSocketInPlaceOf, 103,
         "could not be opened for reading and writing: it is a socket, not a file"},
    };
    for (int s = 1; s <= 5; ++s) {
        for (const BrokenFile& c : cases) {
            const std::string bank = "ftx" + std::to_string(s) + ".que";
            SCOPED_TRACE(bank + " " + c.what);
            TempDir dir;
            FixtureCourse().WriteTo(dir.path());
            c.spoil(dir.file(bank));
            const std::string keys = "   " + std::to_string(s) + "1" + RightAnswers(s, 1) + "5 6  ";
            const RunResult run = RunTutor(dir.path(), keys);
            EXPECT_TRUE(StoppedBy(run, c.code, "blank.pic"));
            EXPECT_TRUE(ExplainedOnStderr(run, bank, c.reason));
            const std::vector<std::string> to_the_stop = {KeyLine('0' + s), "pause 2000", "key 49", "pause 2000"};
            EXPECT_EQ(run.trace, IntroductionTrace() + to_the_stop);
        }
    }
}

// A terminal nobody types into, in place of a bank: the device is opened as it is, and its read,
// which would wait for ever, fails at once where a short bank stops the run.
TEST(QuestionBankErrors, ATerminalInPlaceOfABankIsReadWithoutWaitingAndStopsTheRunWithReadError) {
    TempDir dir;
    FixtureCourse().WriteTo(dir.path());
    const PseudoTerminal terminal;
    ASSERT_EQ(::unlink(dir.file("ftx1.que").c_str()), 0);
    ASSERT_EQ(::symlink(terminal.slave_path().c_str(), dir.file("ftx1.que").c_str()), 0);
    const RunResult run = RunTutor(dir.path(), "   11" + RightAnswers(1, 1) + "5 6  ");
    EXPECT_TRUE(StoppedBy(run, 100, "blank.pic"));
    EXPECT_TRUE(ExplainedOnStderr(run, "ftx1.que", "could not be read: nothing could be read without waiting"));
    EXPECT_EQ(run.trace, IntroductionTrace() + Trace({"key 49", "pause 2000", "key 49", "pause 2000"}));
    EXPECT_EQ(ReadBytes(dir.file("grades")), std::vector<std::uint8_t>(60, 0xFF));
}

TEST(QuestionBankErrors, AnEmptyBankStopsTheRunWithReadErrorAtTheFirstQuestionScreenOfItsSubject) {
    TempDir dir;
    FixtureCourse().WriteTo(dir.path());
    Truncate(dir.file("ftx4.que"), 0);
    const RunResult run = RunTutor(dir.path(), "   11" + RightAnswers(1, 1) + "5 41" + RightAnswers(4, 1) + "5 6  ");
    EXPECT_TRUE(StoppedBy(run, 100, "blank.pic"));
    EXPECT_TRUE(ExplainedOnStderr(run, "ftx4.que", "short"));
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(run.trace.end() - 2, run.trace.end()), Trace({"key 49", "pause 2000"}));
    std::vector<std::uint8_t> grades(60, 0xFF);
    grades[0] = grades[2] = 100;  // subject 1, saved before the stop
    grades[1] = grades[3] = 0;
    EXPECT_EQ(ReadBytes(dir.file("grades")), grades);
}

TEST(QuestionBankErrors, BytesBehindTheLastChapterAreNeverRead) {
    // Behind the four records: a fifth whose lines are all 32 letters long, and a stray byte.
    std::vector<std::uint8_t> tail(1815 + 1, 'X');
    for (std::size_t k = 0; k < 55; ++k) tail[k * 33] = 32;
    // Chapter 4, the last record, with a wrong answer (its correction) and four right ones.
    std::string keys = "   24<Enter> ";
    for (int q = 2; q <= 5; ++q) keys += FixtureCourse::Answer(2, 4, q) + "<Enter>";
    ExpectBytesBehindNeverShow("ftx2.que", 4 * 1815, tail, keys + "5 6  ");
}

TEST(QuestionBankErrors, AChapterBehindTheEndOfItsBankStopsTheRunWithReadError) {
    struct Case {
        const char* what;
        std::size_t size;
    } const cases[] = {
        {"three records", 3 * 1815},
        {"ends inside the fourth record", 4 * 1815 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        Truncate(dir.file("ftx1.que"), c.size);
        // Chapter 3 is whole and runs; chapter 4 is not.
        const RunResult run = RunTutor(dir.path(), "   13" + RightAnswers(1, 3) + "4" + RightAnswers(1, 4) + "5 6  ");
        EXPECT_TRUE(StoppedBy(run, 100, "blank.pic"));
        EXPECT_TRUE(ExplainedOnStderr(run, "ftx1.que", "short"));
        // Chapter 3 ran to its score; the key of chapter 4 and its frame were the last events.
        ASSERT_GE(run.trace.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(run.trace.end() - 5, run.trace.end()),
                  Trace({"key 13", "pause 1000", "pause 1500", "key 52", "pause 2000"}));
    }
}

}  // namespace
}  // namespace tutor::testing
