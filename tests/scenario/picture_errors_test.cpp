// Picture files that cannot be opened (missing, read-only, a folder, a named pipe, a socket) stop
// the run where they are shown; pictures that are empty, have bytes behind their last whole
// record, or hold more records than the picture buffer, are drawn from what fits and the lesson
// goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "fixture_course.h"
#include "whole_runs.h"

namespace tutor::testing {
namespace {

using namespace runs;

constexpr const char* kWholeLesson = "   6  ";  // title, introduction, leave, overall report, end

void Remove(const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); }

TEST(PictureErrors, APictureThatCannotBeOpenedStopsTheRunWhereItIsShown) {
    const char* const kFifo = "could not be opened for reading and writing: it is a named pipe, not a file";
    const char* const kSocket = "could not be opened for reading and writing: it is a socket, not a file";
    struct Case {
        const char* picture;
        const char* what;
        std::function<void(const std::string&)> spoil;
        int code;
        const char* reason;
        std::vector<std::string> trace;  // the keys and pauses before the stop
    } const cases[] = {
        {"forward1.pic", "missing", Remove, 2, "No such file", {}},
        {"blank.pic", "missing", Remove, 2, "No such file", Trace({"key 32"})},
        {"wolf.pic", "missing", Remove, 2, "No such file", IntroductionTrace()},
        {"end.pic", "missing", Remove, 2, "No such file",
         IntroductionTrace() + Trace({"key 54", "pause 2000", "key 32"})},
        {"wolf.pic", "read-only", MarkReadOnly, 5, "read-only", IntroductionTrace()},
        {"blank.pic", "a directory",
         [](const std::string& p) {
             Remove(p);
             ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
         },
         5, "directory", Trace({"key 32"})},
        {"forward1.pic", "a named pipe", PutFifoInPlaceOf, 5, kFifo, {}},
        {"blank.pic", "a named pipe", PutFifoInPlaceOf, 5, kFifo, Trace({"key 32"})},
        {"wolf.pic", "a named pipe", PutFifoInPlaceOf, 5, kFifo, IntroductionTrace()},
        {"end.pic", "a named pipe", PutFifoInPlaceOf, 5, kFifo,
         IntroductionTrace() + Trace({"key 54", "pause 2000", "key 32"})},
        {"wolf.pic", "a named pipe behind a symbolic link",
         [](const std::string& p) {
             PutFifoInPlaceOf(p + ".pipe");
             Remove(p);
             ASSERT_EQ(::symlink((p + ".pipe").c_str(), p.c_str()), 0);
         },
         5, kFifo, IntroductionTrace()},
        {"forward1.pic", "a socket", PutSocketInPlaceOf, 5, kSocket, {}},
        {"blank.pic", "a socket", PutSocketInPlaceOf, 5, kSocket, Trace({"key 32"})},
        {"wolf.pic", "a socket", PutSocketInPlaceOf, 5, kSocket, IntroductionTrace()},
        {"end.pic", "a socket", PutSocketInPlaceOf, 5, kSocket,
         IntroductionTrace() + Trace({"key 54", "pause 2000", "key 32"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.what);
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        c.spoil(dir.file(c.picture));
        // A picture that fails stops the run at once; a run that waits on it is killed at the time
        // limit.
        const RunResult run = RunTutor(dir.path(), std::string(kWholeLesson) + "   ");
        EXPECT_TRUE(StoppedBy(run, c.code, c.picture));
        EXPECT_TRUE(ExplainedOnStderr(run, c.picture, c.reason));
        EXPECT_EQ(run.trace, c.trace);
        // The grade book is prepared after the title's key: a title that fails leaves no grades file.
        EXPECT_EQ(Exists(dir.file("grades")), !c.trace.empty());
    }
}

TEST(PictureErrors, AFailedPictureOpenReplacesTheCodeAnEarlierLoadLeftPending) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> spoil;
        int code;
        const char* reason;
    } const cases[] = {
        {"no menu table, no menu picture",
         [](const TempDir& d) {
             Remove(d.file("f_tab.dat"));
             Remove(d.file("wolf.pic"));
         },
         2, "No such file"},
        {"short menu table, read-only menu picture",
         [](const TempDir& d) {
             std::vector<std::uint8_t> table = ReadBytes(d.file("f_tab.dat"));
             table.resize(5 * 275);
             WriteBytes(d.file("f_tab.dat"), table);
             MarkReadOnly(d.file("wolf.pic"));
         },
         5, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        c.spoil(dir);
        const RunResult run = RunTutor(dir.path(), kWholeLesson);
        EXPECT_TRUE(StoppedBy(run, c.code, "wolf.pic"));
        EXPECT_TRUE(ExplainedOnStderr(run, "wolf.pic", c.reason));
        EXPECT_EQ(run.err.find("f_tab.dat"), std::string::npos) << "the picture's own failure is the one told";
        EXPECT_EQ(run.trace, IntroductionTrace());
    }
}

// `count` records of colour-0 runs of one pixel, the first byte a short run of colour 1: the pen
// ends well inside the screen, so anything drawn after these records would show.
std::vector<std::uint8_t> QuietRecords(int count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 128, 0x00);
    if (!bytes.empty()) bytes[0] = 0x41;
    return bytes;
}

std::vector<std::uint8_t> Followed(std::vector<std::uint8_t> bytes, std::size_t n, std::uint8_t fill) {
    bytes.insert(bytes.end(), n, fill);
    return bytes;
}

TEST(PictureErrors, APictureIsDrawnFromItsWholeRecordsUpToTwentyAndTheLessonGoesOn) {
    const std::vector<std::uint8_t> nothing(128, 0x00);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::uint8_t> draws_like;  // a file that draws the same
    } const cases[] = {
        {"empty", {}, nothing},
        {"less than one record", std::vector<std::uint8_t>(127, 0xFF), nothing},
        {"130 bytes", Followed(QuietRecords(1), 2, 0xFF), QuietRecords(1)},
        {"21 records", Followed(QuietRecords(20), 128, 0xFF), QuietRecords(20)},
        {"400 records", Followed(QuietRecords(20), 380 * 128, 0xFF), QuietRecords(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Screen> introductions;
        for (const auto* picture : {&c.file, &c.draws_like}) {
            TempDir dir;
            FixtureCourse course;
            course.plain_picture = *picture;
            course.WriteTo(dir.path());
            const RunResult run = RunTutor(dir.path(), kWholeLesson, WithScreens());
            EXPECT_EQ(run.exit_status, 0) << run.err;
            EXPECT_EQ(run.out, "No error");
            EXPECT_EQ(run.err, "");
            introductions.push_back(ScreenOfEvent(run, 2));
        }
        // The first introduction screen, drawn on the plain picture right after the title picture
        // was read into the same buffer.
        EXPECT_TRUE(introductions[0].pixels == introductions[1].pixels);
        // The bytes that must not be drawn hold colour 3, which the screen compared with has not.
        EXPECT_EQ(introductions[1].count(0, 0, 319, 199, 3), 0);
    }
}

}  // namespace
}  // namespace tutor::testing
