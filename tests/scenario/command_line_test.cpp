// The command line and the headless runner: bad options and bad key scripts are refused before
// anything is drawn or any file is touched; key scripts reach the program code by code; screens
// and the trace record every wait; a used-up script ends the run; without a window the program
// ends as it does when the graphics screen cannot be opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include "fixture_course.h"
#include "whole_runs.h"

namespace tutor::testing {
namespace {

using namespace runs;

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { FixtureCourse().WriteTo(course.path()); }
    std::string Keys(const std::string& script) {
        const std::string path = scratch.file("keys");
        WriteText(path, script);
        return path;
    }
    // A run refused before anything began: status 64, nothing drawn, no file touched. The trace
    // and the screens folder are taken away again, should they be there, for the next case.
    void ExpectRefusedUntouched(const RunResult& run, const std::string& trace, const std::string& shots) {
        EXPECT_EQ(run.exit_status, 64);
        EXPECT_EQ(run.out, "") << "nothing is drawn, not even the start-up status";
        EXPECT_FALSE(Exists(course.file("grades")));
        EXPECT_FALSE(Exists(trace));
        EXPECT_FALSE(Exists(shots));
        ::unlink(trace.c_str());
        ::rmdir(shots.c_str());
    }
    TempDir course, scratch;
};

TEST_F(CommandLine, WithoutAWindowTheProgramEndsAsWhenTheGraphicsScreenCannotOpen) {
    RunOptions options;
    options.headless = false;
    const RunResult run = RunTutor(course.path(), "   6  ", options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "Graphics hardware not detected"
                       "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_TRUE(run.trace.empty()) << "no key is read";
    EXPECT_FALSE(Exists(course.file("grades")));
}

TEST_F(CommandLine, AStartUpStatusThatCannotBeWrittenStopsTheRunBeforeTheTitle) {
    LaunchOptions full_console;
    full_console.stdout_path = "/dev/full";
    const std::string trace = scratch.file("trace");
    const RunResult run =
        RunWith({"-C", course.path(), "--headless", "--keys", Keys("   6  "), "--trace", trace}, full_console);
    EXPECT_EQ(run.exit_status, 101);
    EXPECT_NE(run.err.find("console"), std::string::npos) << run.err;
    EXPECT_TRUE(run.trace.empty()) << "no key is read";
    EXPECT_FALSE(Exists(course.file("grades")));
}

TEST_F(CommandLine, ScreensThatCannotBeWrittenStopButTheLessonGoesOn) {
    LaunchOptions small_files;
    small_files.file_size_limit = 200;  // room for the grades file and the trace, not for a screen
    const RunResult run = RunWith({"-C", course.path(), "--headless", "--keys", Keys("   6  "), "--trace",
                                   scratch.file("trace"), "--screens", scratch.file("shots")},
                                  small_files);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "No error");
    EXPECT_NE(run.err.find("screens"), std::string::npos) << run.err;
    EXPECT_EQ(run.trace, IntroductionTrace() + Trace({"key 54", "pause 2000", "key 32", "key 32"}));
    EXPECT_EQ(ReadBytes(course.file("grades")), std::vector<std::uint8_t>(60, 0xFF));
}

TEST_F(CommandLine, ABadCommandLineIsRefusedBeforeAnyFileIsTouched) {
    const std::string trace = scratch.file("trace");
    const std::string shots = scratch.file("shots");
    const std::string keys = Keys("   6  ");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
        // clang-format off
    } const cases[] = {
        {"unknown option", {"-C", course.path(), "--headless", "--bogus", "--trace", trace, "--screens", shots},
         "--bogus"},
        {"missing folder", {"-C", course.file("nowhere"), "--headless", "--trace", trace, "--screens", shots},
         "nowhere"},
        {"folder that is a file",
         {"-C", course.file("f_tab.dat"), "--headless", "--keys", keys, "--trace", trace, "--screens", shots},
         "f_tab.dat"},
        {"option without its value", {"-C", course.path(), "--headless", "--trace", trace, "--keys"}, "--keys"},
        {"missing key script",
         {"-C", course.path(), "--headless", "--keys", scratch.file("no-such.keys"), "--trace", trace, "--screens", shots},
         "no-such.keys"},
        {"screens folder that is a file",
         {"-C", course.path(), "--headless", "--keys", keys, "--trace", trace, "--screens", course.file("f_tab.dat")},
         "f_tab.dat"},
        {"trace that cannot be written",
         {"-C", course.path(), "--headless", "--keys", keys, "--screens", shots, "--trace", scratch.file("no/trace")},
         "no/trace"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = RunWith(c.args);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        ExpectRefusedUntouched(run, trace, shots);
    }
}

TEST_F(CommandLine, ABadKeyScriptIsReportedWithItsLineAndColumnBeforeAnyFileIsTouched) {
    struct Case {
        const char* script;
        int line, column;
        // clang-format off
    } const cases[] = {
        {"123\nab<Foo>", 2, 3},          // unknown name
        {"   <256>", 1, 4},              // code above 255
        {"\xD7\x90\xE2\x82\xAC", 1, 2},  // alef, then the euro sign, which code page 862 lacks
        {"  \r\n12<Enter", 2, 3},        // "<" without ">"; CRLF ends a line like LF
        {"<Enter><Esc><F11>", 1, 13},    // columns count the names before
    };
    // clang-format on
    const std::string trace = scratch.file("trace");
    const std::string shots = scratch.file("shots");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string keys = Keys(c.script);
        const RunResult run =
            RunWith({"-C", course.path(), "--headless", "--keys", keys, "--trace", trace, "--screens", shots});
        const std::string where = keys + ":" + std::to_string(c.line) + ":" + std::to_string(c.column) + ":";
        EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
        ExpectRefusedUntouched(run, trace, shots);
    }
}

TEST_F(CommandLine, HelpAndVersionAnswerWithoutRunningTheLesson) {
    const RunResult help = RunWith({"-C", course.path(), "--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("--keys"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const RunResult version = RunWith({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out.rfind("tutor ", 0), 0u) << version.out;
    EXPECT_FALSE(Exists(course.file("grades")));
}

TEST_F(CommandLine, KeysReachTheProgramAsTheirCodesAndTwoCodeKeysSatisfyTwoWaits) {
    struct Case {
        const char* script;
        std::vector<std::string> trace;
        // clang-format off
    } const cases[] = {
        // "<", raw codes, alef (a line break between keys is no key), Tab and Escape: the subject
        // menu takes alef as no digit and ends the lesson.
        {"<lt><0><255>\xD7\x90\r\n<Tab>\n<Esc>",
         Trace({"key 60", "key 0", "key 255", "key 128", "pause 2000", "key 9", "key 27"})},
        // F1 ends the title and the first introduction screen; Down the second one and, with its
        // scan code, the subject menu; Home the overall report and the end picture.
        {"<F1><Down><Home>", Trace({"key 0", "key 59", "key 0", "key 80", "pause 2000", "key 0", "key 71"})},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult run = RunTutor(course.path(), c.script);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, "No error");
        EXPECT_EQ(run.trace, c.trace);
    }
}

TEST_F(CommandLine, AUsedUpKeyScriptEndsTheRunAtTheScreenItWaitsOn) {
    struct Case {
        const char* script;
        std::vector<std::string> screens;
        // clang-format off
    } const cases[] = {
        {"", {"0001-key.png"}},
        {"  ", {"0001-key.png", "0002-key.png", "0003-key.png"}},
        {"   1", {"0001-key.png", "0002-key.png", "0003-key.png", "0004-key.png", "0005-pause.png", "0006-key.png"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.script + "\"");
        TempDir dir;
        FixtureCourse().WriteTo(dir.path());
        const RunResult run = RunTutor(dir.path(), c.script, WithScreens());
        EXPECT_EQ(run.exit_status, 120);
        EXPECT_EQ(run.out, "No error") << "the program's own output is unchanged";
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(ScreenNames(run), c.screens);
        EXPECT_EQ(run.trace.size(), c.screens.size() - 1) << "every wait but the last was served";
    }
}

TEST_F(CommandLine, ScreensAndTraceRecordEveryWaitInOrderAndChangeNothingElse) {
    const RunResult run = RunTutor(course.path(), "   6  ", WithScreens());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> names = ScreenNames(run);
    EXPECT_EQ(names, (std::vector<std::string>{"0001-key.png", "0002-key.png", "0003-key.png", "0004-key.png",
                                               "0005-pause.png", "0006-key.png", "0007-key.png"}));
    EXPECT_EQ(run.trace, IntroductionTrace() + Trace({"key 54", "pause 2000", "key 32", "key 32"}));
    ASSERT_EQ(names.size(), run.trace.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const bool key = names[i].find("-key.png") != std::string::npos;
        EXPECT_EQ(run.trace[i].rfind(key ? "key " : "pause ", 0), 0u) << run.trace[i];
        const Screen screen = LoadScreen(run.screens + "/" + names[i]);
        EXPECT_EQ(screen.width, 320);
        EXPECT_EQ(screen.height, 200);
    }
    const std::vector<std::uint8_t> grades = ReadBytes(course.file("grades"));

    // The same lesson without screens and trace: the same console output, exit status and grades.
    TempDir plain;
    FixtureCourse().WriteTo(plain.path());
    const RunResult bare = RunWith({"-C", plain.path(), "--headless", "--keys", Keys("   6  ")});
    EXPECT_EQ(bare.exit_status, run.exit_status);
    EXPECT_EQ(bare.out, run.out);
    EXPECT_EQ(bare.err, run.err);
    EXPECT_EQ(ReadBytes(plain.file("grades")), grades);
}

}  // namespace
}  // namespace tutor::testing
