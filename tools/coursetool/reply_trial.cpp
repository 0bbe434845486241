/*
 * Looks up the stored expected answer of a question and says in one line how a reply to it fares.
 * ExpectedAnswer checks the place against the course's menu and bank before it copies the answer
 * out; ExpectedAnswerLine and TryReply take such an answer and leave the comparing to JudgeReply,
 * so neither has rules of its own for what counts as equal.
 */
#include "reply_trial.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "answer_readings.h"
#include "course/menu_table.h"
#include "course/question_bank.h"
#include "dialogue/answer_line.h"
#include "screen_text_layout.h"
#include "text_checks.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;

constexpr int kLongestReply = tutor::kAnswerLineEnd - 1;

std::string Quoted(std::string_view stored) { return "\"" + ShownText(stored) + "\""; }

}  // namespace

std::string ExpectedAnswer(const CourseFiles& files, const std::string& place, std::string& answer) {
    int s = 0, c = 0, q = 0;
    char end = 0;
    // The extra %c catches trailing characters: "2.1.3" fills three fields and passes, "2.1" fills
    // two and "2.1.3x" four.
    if (std::sscanf(place.c_str(), "%d.%d.%d%c", &s, &c, &q, &end) != 3)
        return "the question is named S.C.Q, as 2.1.3 (subject, chapter, question), not \"" + place + "\"";
    if (s < 1 || s > tutor::kCourseSubjects)
        return "the subjects are 1 to " + std::to_string(tutor::kCourseSubjects) + ", not " + std::to_string(s);
    tutor::MenuRecord menu;
    if (files.menu_table.size() < static_cast<std::size_t>(s) * sizeof menu) return "the course's menu table is short";
    std::memcpy(static_cast<void*>(&menu), files.menu_table.data() + (s - 1) * sizeof menu, sizeof menu);
    // One menu item is not a chapter: five items give chapters 1 to 4, as far as kChapterGrades
    // allows.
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
    // The menu may list more chapters than the bank holds, so the bank must reach the end of
    // record c before it is copied.
    if (bank.size() < static_cast<std::size_t>(c) * sizeof record)
        return tutor::QuestionBankFile(s).text + std::string(" holds no chapter ") + std::to_string(c);
    std::memcpy(static_cast<void*>(&record), bank.data() + (c - 1) * sizeof record, sizeof record);
    answer = std::string(record.AnswerLine(q).view());
    return {};
}

std::string ExpectedAnswerLine(const std::string& place, const std::string& expected) {
    // Judging the answer as a reply to itself yields its compared form.
    return place + ": the expected answer " + Quoted(expected) + " is compared as " +
           Quoted(JudgeReply(expected, expected).compared);
}

// `taken` speaks of the first try only: it stays false for a reply that cannot be typed and for a
// command, even one that is taken after the hint.
ReplyTrial TryReply(const std::string& expected, const std::string& typed) {
    using Outcome = ReplyJudgement::Outcome;
    std::string reply;
    int bad = 0;
    if (!Utf8ToScreenBytes(typed, reply, bad))
        return {false, "cannot be typed  \"" + typed + "\": its character " + std::to_string(bad) +
                           " is not in the screen's character set"};
    // Counted after the conversion, at one byte a character, so a Hebrew letter counts once and
    // not as its two UTF-8 bytes.
    if (static_cast<int>(reply.size()) > kLongestReply)
        return {false, "cannot be typed  \"" + typed + "\": the answer line holds " + std::to_string(kLongestReply) +
                           " characters"};
    const ReplyJudgement j = JudgeReply(expected, reply);
    // The verdicts are padded to seven characters so that the replies line up.
    const char* verdict = j.first_try == Outcome::kTaken     ? "taken  "
                          : j.first_try == Outcome::kRefused ? "refused"
                                                             : "command";
    ReplyTrial trial{j.first_try == Outcome::kTaken, verdict};
    trial.line += "  " + Quoted(reply) + "  compared as " + Quoted(j.compared);
    if (j.first_try == Outcome::kLeave || j.first_try == Outcome::kHint)
        trial.line += std::string(": at the first try it is the ") +
                      (j.first_try == Outcome::kLeave ? "leave" : "hint") + " command; after the hint it is " +
                      (j.taken_after_hint ? "taken" : "refused");
    // What the reply means, read as a pupil means it, where the comparison misjudges it.
    if (j.taken_after_hint && DifferentValue(reply, expected))
        trial.line += " (though it means another value than the expected answer)";
    // Both remarks go by the result after the hint, so a reply that is a command at first can get
    // one too.
    if (!j.taken_after_hint && SameValue(reply, expected))
        trial.line += " (though it means the same as the expected answer)";
    return trial;
}

}  // namespace coursetool
