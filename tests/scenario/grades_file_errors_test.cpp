// The grades file when it is missing, short, longer than the table, read-only, not a file, on a
// full disk, or taken away while the lesson runs. Reading a short file and creating a missing one
// are no errors; a failed create or save is left pending and stops the run at the next picture.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fixture_course.h"
#include "whole_runs.h"

namespace tutor::testing {
namespace {

using namespace runs;

std::vector<std::uint8_t> Words(std::initializer_list<int> words) {
    std::vector<std::uint8_t> bytes;
    for (int w : words) {
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    }
    return bytes;
}

std::vector<std::uint8_t> Followed(std::vector<std::uint8_t> bytes, std::uint8_t last) {
    bytes.push_back(last);
    return bytes;
}

std::vector<std::uint8_t> PaddedToTable(std::vector<std::uint8_t> bytes) {
    bytes.resize(60, 0xFF);
    return bytes;
}

const std::vector<std::uint8_t> kNoGrades(60, 0xFF);

// Enter subject 1, leave it at once (its report saves the grade book), leave the program.
constexpr const char* kOneSave = "   15 6  ";

std::vector<std::string> OneSaveTraceToTheStop() {
    return IntroductionTrace() + Trace({"key 49", "pause 2000", "key 53", "pause 2000", "key 32"});
}

class GradesFileErrors : public ::testing::Test {
protected:
    void SetUp() override { FixtureCourse().WriteTo(dir.path()); }
    std::string grades() const { return dir.file("grades"); }
    TempDir dir;
};

// The arguments of a run on the course folder, keys and trace kept in the scratch folder.
std::vector<std::string> Arguments(const TempDir& scratch, const std::string& dir, const std::string& keys) {
    WriteText(scratch.file("keys"), keys);
    return {"-C", dir, "--headless", "--keys", scratch.file("keys"), "--trace", scratch.file("trace")};
}

// --- Start-up ------------------------------------------------------------------------------------

TEST_F(GradesFileErrors, AMissingFileIsCreatedWithNoGradesAndNothingIsReported) {
    ASSERT_FALSE(Exists(grades()));
    const RunResult run = RunTutor(dir.path(), "   6  ");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "No error");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(grades()), kNoGrades);
}

TEST_F(GradesFileErrors, AFileThatCanBeNeitherOpenedNorCreatedStopsTheRunAtTheFirstIntroductionScreen) {
    const std::vector<std::uint8_t> kept = PaddedToTable(Words({90, 80, 70}));
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } const cases[] = {
        {"read-only",
         [&](const std::string& p) {
             WriteBytes(p, kept);
             MarkReadOnly(p);
         },
         "read-only"},
        {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }, "directory"},
        {"a named pipe", PutFifoInPlaceOf, "could not be created: it is a named pipe, not a file"},
        {"a named pipe behind a symbolic link",
         [](const std::string& p) {
             PutFifoInPlaceOf(p + ".pipe");
             ASSERT_EQ(::symlink((p + ".pipe").c_str(), p.c_str()), 0);
         },
         "could not be created: it is a named pipe, not a file"},
        {"a socket", PutSocketInPlaceOf, "could not be created: it is a socket, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir course;
        FixtureCourse().WriteTo(course.path());
        c.make(course.file("grades"));
        // The run stops at once; a run that waits on the file is killed at the time limit.
        const RunResult run = RunTutor(course.path(), "   6  ");
        EXPECT_TRUE(StoppedBy(run, 103, "blank.pic"));
        EXPECT_TRUE(ExplainedOnStderr(run, "grades", c.reason));
        EXPECT_EQ(run.err.find("The course files are read"), std::string::npos) << run.err;
        EXPECT_EQ(run.trace, Trace({"key 32"})) << "only the title's key is taken";
        struct stat st;
        ASSERT_EQ(::stat(course.file("grades").c_str(), &st), 0);
        if (S_ISREG(st.st_mode)) {
            EXPECT_EQ(ReadBytes(course.file("grades")), kept);
        }
    }
}

TEST_F(GradesFileErrors, ADiskThatFillsUpWhileTheFileIsCreatedStopsTheRunAtTheFirstIntroductionScreen) {
    TempDir scratch;
    LaunchOptions full_disk;
    full_disk.file_size_limit = 40;  // room for 20 of the 30 words
    const RunResult run = RunWith(Arguments(scratch, dir.path(), "   6  "), full_disk);
    EXPECT_TRUE(StoppedBy(run, 101, "blank.pic"));
    EXPECT_TRUE(ExplainedOnStderr(run, "grades", "written"));
    EXPECT_EQ(run.trace, Trace({"key 32"}));
    // The table is not written whole, so no file takes the name, and no other name stays.
    EXPECT_FALSE(Exists(grades()));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("grades", 0), std::string::npos) << entry.path();
}

// A file shorter than the table fills what it holds; a word of which only the low byte is there
// gets 0xFF as its high byte. The reports' previous column then shows exactly what a full file
// with no grade in the missing places would show.
TEST_F(GradesFileErrors, AShortFileGivesNoGradeWhereItEndsAndIsWrittenWholeAtTheFirstSave) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::uint8_t> shows_like;
        std::vector<std::uint8_t> shows_unlike;  // a file that differs only where the short one ends
        const char* keys;
    } const cases[] = {
        {"empty", {}, PaddedToTable({}), PaddedToTable(Words({0})), "   15 6  "},
        {"7 bytes", Followed(Words({80, 75, 60}), 50), PaddedToTable(Words({80, 75, 60})),
         PaddedToTable(Words({80, 75, 60, 50})), "   15 6  "},
        {"20 bytes", Words({70, 10, 20, 30, 40, 90, 50, 60, 80, 100}),
         PaddedToTable(Words({70, 10, 20, 30, 40, 90, 50, 60, 80, 100})),
         PaddedToTable(Words({70, 10, 20, 30, 40, 90, 50, 60, 80, 100, 0})), "   15 25 35 6  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<Screen>> screens;
        for (const auto* file : {&c.file, &c.shows_like, &c.shows_unlike}) {
            TempDir course;
            FixtureCourse().WriteTo(course.path());
            WriteBytes(course.file("grades"), *file);
            const RunResult run = RunTutor(course.path(), c.keys, WithScreens());
            EXPECT_EQ(run.exit_status, 0) << run.err;
            EXPECT_EQ(run.out, "No error");
            EXPECT_EQ(run.err, "");
            // Nothing was graded in this run: the whole table is written as no grade.
            EXPECT_EQ(ReadBytes(course.file("grades")), kNoGrades);
            screens.push_back(AllScreens(run));
        }
        ASSERT_EQ(screens[0].size(), screens[1].size());
        ASSERT_EQ(screens[0].size(), screens[2].size());
        bool all_alike = true, any_unlike = false;
        for (std::size_t i = 0; i < screens[0].size(); ++i) {
            all_alike = all_alike && screens[0][i].pixels == screens[1][i].pixels;
            any_unlike = any_unlike || screens[0][i].pixels != screens[2][i].pixels;
        }
        EXPECT_TRUE(all_alike);
        EXPECT_TRUE(any_unlike) << "the reports show the previous grades";
    }
}

TEST_F(GradesFileErrors, ASaveWritesOverTheTableAndKeepsTheBytesBehindIt) {
    std::vector<std::uint8_t> file(60, 50);
    for (char ch : std::string("TAIL")) file.push_back(static_cast<std::uint8_t>(ch));
    WriteBytes(grades(), file);
    const RunResult run = RunTutor(dir.path(), kOneSave);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "No error");
    std::vector<std::uint8_t> expected = kNoGrades;
    for (char ch : std::string("TAIL")) expected.push_back(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(ReadBytes(grades()), expected);
}

// --- Saving -------------------------------------------------------------------------------------

TEST_F(GradesFileErrors, OnAFullDeviceTheFirstSaveStopsTheRunAtTheNextMenu) {
    struct stat st;
    if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(::symlink("/dev/full", grades().c_str()), 0);

    // The file opens and reads; a run without a save ends normally.
    const RunResult without_save = RunTutor(dir.path(), "   6  ");
    EXPECT_EQ(without_save.exit_status, 0) << without_save.err;
    EXPECT_EQ(without_save.out, "No error");
    EXPECT_EQ(without_save.err, "");

    // The save's write fails; the report still waits for its key, and the subject menu's picture
    // finds the error pending.
    const RunResult with_save = RunTutor(dir.path(), kOneSave);
    EXPECT_TRUE(StoppedBy(with_save, 101, "wolf.pic"));
    EXPECT_TRUE(ExplainedOnStderr(with_save, "grades", "No space left"));
    EXPECT_EQ(with_save.trace, OneSaveTraceToTheStop());
}

TEST_F(GradesFileErrors, AFileTakenAwayAfterStartUpStopsTheRunAtTheMenuAfterTheSubjectReport) {
    const std::vector<std::uint8_t> kept = PaddedToTable(Words({90, 80, 70}));
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> change;
        const char* reason;
    } const cases[] = {
        {"removed", [](const TempDir& d) { ASSERT_EQ(::unlink(d.file("grades").c_str()), 0); }, "No such file"},
        {"made read-only",
         [&](const TempDir& d) {
             WriteBytes(d.file("grades.new"), kept);
             MarkReadOnly(d.file("grades.new"));
             ASSERT_EQ(::rename(d.file("grades.new").c_str(), d.file("grades").c_str()), 0);
         },
         "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir course, scratch;
        FixtureCourse().WriteTo(course.path());
        const std::string path = course.file("grades");
        WriteBytes(path, PaddedToTable(Words({10, 20, 30})));
        // The run is held at the first introduction screen, after the grade book was read at
        // start-up and before the subject report saves it; the file is changed meanwhile.
        ScreenHold hold(scratch.file("screens"), "0002-key.png");
        std::vector<std::string> arguments = Arguments(scratch, course.path(), kOneSave);
        arguments.insert(arguments.end(), {"--screens", scratch.file("screens")});
        Child child;
        ASSERT_NO_FATAL_FAILURE(Launch(child, arguments));
        ASSERT_TRUE(hold.Reached(child.pid)) << "the run never reached its first introduction screen";
        c.change(course);
        hold.Release(child.pid);
        const RunResult run = Finish(child);
        EXPECT_TRUE(StoppedBy(run, 103, "wolf.pic"));
        EXPECT_TRUE(ExplainedOnStderr(run, "grades", c.reason));
        EXPECT_EQ(run.err.find("The course files are read"), std::string::npos)
            << "no hint at the course's folder: " << run.err;
        EXPECT_EQ(run.trace, OneSaveTraceToTheStop());
        if (c.reason == std::string("No such file"))
            EXPECT_FALSE(Exists(path)) << "a save opens the file; it never creates it";
        else
            EXPECT_EQ(ReadBytes(path), kept);
    }
}

}  // namespace
}  // namespace tutor::testing
