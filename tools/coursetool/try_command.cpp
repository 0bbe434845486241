// coursetool try COURSE S.C.Q REPLY...: each reply judged as the tutor judges it at that question.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "answer_readings.h"
#include "binary_check.h"
#include "commands.h"
#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "dialogue/answer_line.h"
#include "screen_text_layout.h"
#include "text_checks.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;

constexpr int kLongestReply = tutor::kAnswerLineEnd - 1;

bool IsFolder(const std::string& path);

// The course's files, from a source or a folder of built files; problems on standard error.
bool OpenCourse(const std::string& path, CourseFiles& files) {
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

// The stored expected answer of question S.C.Q, or the problem.
std::string ExpectedAnswer(const CourseFiles& files, const std::string& place, std::string& answer) {
    int s = 0, c = 0, q = 0;
    char end = 0;
    if (std::sscanf(place.c_str(), "%d.%d.%d%c", &s, &c, &q, &end) != 3)
        return "the question is named S.C.Q, as 2.1.3 (subject, chapter, question), not \"" + place + "\"";
    if (s < 1 || s > tutor::kCourseSubjects)
        return "the subjects are 1 to " + std::to_string(tutor::kCourseSubjects) + ", not " + std::to_string(s);
    tutor::MenuRecord menu;
    if (files.menu_table.size() < static_cast<std::size_t>(s) * sizeof menu) return "the course's menu table is short";
    std::memcpy(static_cast<void*>(&menu), files.menu_table.data() + (s - 1) * sizeof menu, sizeof menu);
    const int chapters = std::min(static_cast<int>(menu.ItemCount()) - 1, tutor::kChapterGrades);
    if (c < 1 || c > chapters)
        return "subject " + std::to_string(s) + " has " +
               (chapters < 1 ? std::string("no chapters") : "chapters 1 to " + std::to_string(chapters)) + ", not " +
               std::to_string(c);
    if (q < 1 || q > tutor::kQuestionsPerChapter)
        return "a chapter has questions 1 to " + std::to_string(tutor::kQuestionsPerChapter) + ", not " +
               std::to_string(q);
    const cf::Bytes& bank = files.banks[static_cast<std::size_t>(s - 1)];
    tutor::ChapterRecord record;
    if (bank.size() < static_cast<std::size_t>(c) * sizeof record)
        return tutor::QuestionBankFile(s).text + std::string(" holds no chapter ") + std::to_string(c);
    std::memcpy(static_cast<void*>(&record), bank.data() + (c - 1) * sizeof record, sizeof record);
    answer = std::string(record.AnswerLine(q).view());
    return {};
}

std::string Quoted(std::string_view stored) { return "\"" + ShownText(stored) + "\""; }

// One line for a reply; true when the tutor takes it at the first try.
bool TryReply(const std::string& expected, const std::string& typed) {
    using Outcome = ReplyJudgement::Outcome;
    std::string reply;
    int bad = 0;
    if (!Utf8ToScreenBytes(typed, reply, bad)) {
        std::printf("cannot be typed  \"%s\": its character %d is not in the screen's character set\n", typed.c_str(), bad);
        return false;
    }
    if (static_cast<int>(reply.size()) > kLongestReply) {
        std::printf("cannot be typed  \"%s\": the answer line holds %d characters\n", typed.c_str(), kLongestReply);
        return false;
    }
    const ReplyJudgement j = JudgeReply(expected, reply);
    const char* verdict = j.first_try == Outcome::kTaken     ? "taken  "
                          : j.first_try == Outcome::kRefused ? "refused"
                                                             : "command";
    std::printf("%s  %s  compared as %s", verdict, Quoted(reply).c_str(), Quoted(j.compared).c_str());
    if (j.first_try == Outcome::kLeave || j.first_try == Outcome::kHint)
        std::printf(": at the first try it is the %s command; after the hint it is %s",
                    j.first_try == Outcome::kLeave ? "leave" : "hint", j.taken_after_hint ? "taken" : "refused");
    // What the reply means, read as a pupil means it, where the comparison misjudges it.
    if (j.taken_after_hint && DifferentValue(reply, expected))
        std::printf(" (though it means another value than the expected answer)");
    if (!j.taken_after_hint && SameValue(reply, expected))
        std::printf(" (though it means the same as the expected answer)");
    std::printf("\n");
    return j.first_try == Outcome::kTaken;
}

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
    auto o = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "try", "judge replies to a question as the tutor does: taken or refused, with the forms compared");
    command->add_option("course", o->course, "the course source (.toml) or a folder of the built files")->required();
    command->add_option("question", o->place, "the question, S.C.Q (subject, chapter, question)")->required();
    command->add_option("replies", o->replies, "the replies, each as the pupil types it (UTF-8)")->required();
    return {command, [o] {
                CourseFiles files;
                if (!OpenCourse(o->course, files)) return 2;
                std::string expected;
                if (const std::string problem = ExpectedAnswer(files, o->place, expected); !problem.empty()) {
                    Fail(problem);
                    return 2;
                }
                std::printf("%s: the expected answer %s is compared as %s\n", o->place.c_str(),
                            Quoted(expected).c_str(), Quoted(JudgeReply(expected, expected).compared).c_str());
                bool all = true;
                for (const std::string& reply : o->replies) all = TryReply(expected, reply) && all;
                return all ? 0 : 1;
            }};
}

}  // namespace coursetool
