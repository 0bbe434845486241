// coursetool try COURSE S.C.Q REPLY...: each reply judged as the tutor judges it at that question.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "binary_check.h"
#include "commands.h"
#include "course_build.h"
#include "reply_trial.h"

namespace coursetool {
namespace {

// Declared ahead because OpenCourse uses it before its definition.
bool IsFolder(const std::string& path);

// The course's files, from a source or a folder of built files; problems on standard error.
bool OpenCourse(const std::string& path, CourseFiles& files) {
    // Gathers the problems of either way in. A source is judged by its errors alone: warnings do
    // not stop the trial and are not printed, so they do not mix with the verdicts.
    Diagnostics d;
    if (IsFolder(path)) {
        const bool ok = ReadBuiltCourse(path, files, d);
        if (!ok) d.Print(stderr);
        return ok;
    }
    Course course;
    if (ReadCourse(path, course, d)) files = BuildCourse(course, d);
    if (d.Errors() == 0) return true;
    ReportProblems(d);
    return false;
}

// A path that does not exist is no folder either, so OpenCourse hands it to ReadCourse as a
// source.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Command AddTryCommand(CLI::App& app) {
    struct Options {
        std::string course, place;
        std::vector<std::string> replies;
    };
    // Shared, because the parser fills the options after this function has returned; the copy in
    // the returned function keeps them alive until it has run.
    auto o = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "try", "judge replies to a question as the tutor does: taken or refused, with the forms compared");
    command->add_option("course", o->course, "the course source (.toml) or a folder of the built files")->required();
    command->add_option("question", o->place, "the question, S.C.Q (subject, chapter, question)")->required();
    command->add_option("replies", o->replies, "the replies, each as the pupil types it (UTF-8)")->required();
    // Gives the exit code: 0 when every reply is taken, 1 when one is refused, 2 when the course
    // or the question cannot be had.
    return {command, [o] {
                CourseFiles files;
                if (!OpenCourse(o->course, files)) return 2;
                std::string expected;
                if (const std::string problem = ExpectedAnswer(files, o->place, expected); !problem.empty()) {
                    Fail(problem);
                    return 2;
                }
                std::printf("%s\n", ExpectedAnswerLine(o->place, expected).c_str());
                bool all = true;
                for (const std::string& reply : o->replies) {
                    const ReplyTrial trial = TryReply(expected, reply);
                    std::printf("%s\n", trial.line.c_str());
                    // TryReply runs before this line, so one refusal does not keep the later
                    // replies from being judged and printed.
                    all = trial.taken && all;
                }
                return all ? 0 : 1;
            }};
}

}  // namespace coursetool
