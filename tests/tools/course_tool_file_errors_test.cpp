// The course tool named a named pipe or a socket where it reads a file — the source, a picture,
// the built files, the grades file: it says what the name is and goes on or stops as for any file
// it cannot read, and never waits for a writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture_course.h"

namespace {

using tutor::testing::TempDir;

// Each run ends at once; one that waits is killed at this limit and fails.
constexpr int kToolTimeLimitMs = 10000;

struct ToolRun {
    int status = -1;
    std::string said;  // standard output and error
};

ToolRun RunTool(std::vector<std::string> args, const TempDir& dir) {
    args.insert(args.begin(), COURSETOOL);
    const tutor::testing::ProgramRun run = tutor::testing::RunProgram(args, dir.path(), kToolTimeLimitMs);
    return {run.status, run.out + run.err};
}

using PutInPlace = void (*)(const std::string&);

TEST(CourseToolFileErrors, ANamedPipeOrASocketWhereAFileIsReadIsNamedNotWaitedFor) {
    TempDir dir;
    ASSERT_EQ(RunTool({"build", SAMPLE_COURSE_SOURCE, "-o", dir.file("built")}, dir).status, 0);
    // The worked example's source beside its own title picture, which is spoilt.
    tutor::testing::WriteText(dir.file("course.toml"), tutor::testing::ReadFile(EXAMPLE_COURSE_SOURCE));
    const std::string built = dir.file("built");
    struct Case {
        const char* what;
        std::string spoilt;  // the name put in place
        std::vector<std::string> args;
        int status;
        std::string told_in;  // the file that names it, when not the output
    } const cases[] = {
        {"the source of check", dir.file("source.toml"), {"check", dir.file("source.toml")}, 1, ""},
        {"the source of build",
         dir.file("source.toml"),
         {"build", dir.file("source.toml"), "-o", dir.file("out")},
         1,
         ""},
        {"a picture the source names",
         dir.file("title.png"),
         {"build", dir.file("course.toml"), "-o", dir.file("out")},
         1,
         ""},
        {"the PNG of png2pic", dir.file("in.png"), {"png2pic", dir.file("in.png"), dir.file("out.pic")}, 1, ""},
        {"the picture of pic2png", dir.file("in.pic"), {"pic2png", dir.file("in.pic"), dir.file("out.png")}, 1, ""},
        {"the menu table of check", built + "/f_tab.dat", {"check", built}, 1, ""},
        {"a bank of check", built + "/ftx3.que", {"check", built}, 1, ""},
        {"a bank of dump", built + "/ftx1.que", {"dump", built, "-o", dir.file("dump.toml")}, 1, ""},
        {"a picture of dump: the bundled one stands in",
         built + "/blank.pic",
         {"dump", built, "-o", dir.file("dump.toml")},
         0,
         dir.file("dump.toml")},
        {"the menu table of the grade book", built + "/f_tab.dat", {"grades", built}, 1, ""},
        {"the menu table of the proof sheet",
         built + "/f_tab.dat",
         {"sheet", built, "-o", dir.file("sheet.pdf")},
         1,
         ""},
        {"a bank of preview",
         built + "/ftx1.que",
         {"preview", built, "question", "1.1.1", "-o", dir.file("q.png")},
         1,
         ""},
        {"the grades file of preview",
         dir.file("grades"),
         {"preview", built, "report", "1", "--grades", dir.file("grades"), "-o", dir.file("r.png")},
         1,
         ""},
    };
    const struct {
        const char* kind;
        PutInPlace put;
        const char* says;
    } kinds[] = {
        {"a named pipe", tutor::testing::PutFifoInPlaceOf, "it is a named pipe, not a file"},
        {"a socket", tutor::testing::PutSocketInPlaceOf, "it is a socket, not a file"},
    };
    for (const auto& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " is " + kind.kind);
            const std::vector<std::uint8_t> kept =
                tutor::testing::Exists(c.spoilt) ? tutor::testing::ReadBytes(c.spoilt) : std::vector<std::uint8_t>{};
            kind.put(c.spoilt);
            ToolRun run = RunTool(c.args, dir);
            EXPECT_EQ(run.status, c.status) << run.said;
            if (!c.told_in.empty()) run.said = tutor::testing::ReadFile(c.told_in);
            const std::string name = c.spoilt.substr(c.spoilt.rfind('/') + 1);
            EXPECT_NE(run.said.find(name), std::string::npos) << run.said;
            EXPECT_NE(run.said.find(kind.says), std::string::npos) << run.said;
            ASSERT_EQ(::unlink(c.spoilt.c_str()), 0);
            if (!kept.empty()) tutor::testing::WriteBytes(c.spoilt, kept);
        }
    }
}

// The grades file is the one file the grade book reads as it is when it cannot: as no grades.
TEST(CourseToolFileErrors, ANamedPipeAsTheGradesFileReadsAsNoGrades) {
    TempDir dir;
    ASSERT_EQ(RunTool({"build", SAMPLE_COURSE_SOURCE, "-o", dir.file("built")}, dir).status, 0);
    const ToolRun none = RunTool({"grades", dir.file("built")}, dir);
    tutor::testing::PutFifoInPlaceOf(dir.file("built/grades"));
    const ToolRun pipe = RunTool({"grades", dir.file("built")}, dir);
    EXPECT_EQ(pipe.status, 0) << pipe.said;
    EXPECT_EQ(pipe.said, none.said);
}

}  // namespace
