// The replies that the tutor's comparison misjudges for an expected answer. The comparison drops
// blanks and parentheses, so a reply that differs from the expected answer only in them is taken,
// whatever it means; and a right reply written with other parentheses is refused. Here each
// answer is read as a pupil means it (a blank between a whole number and a fraction makes a mixed
// number, a factor before parentheses multiplies the whole sum inside them) and compared by its
// value, every letter a number of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursetool {

enum class Misjudgement {
    kMixedNumber,  // a blank between a whole number and a fraction
    kFactor,       // a factor before parentheses around a sum
    kSum,          // parentheses around a sum of the expected answer
};

struct MisjudgedReply {
    Misjudgement kind;
    std::string reply;  // as stored: code page 862, as the pupil types it
    bool taken = true;  // a wrong reply taken; false: a right reply refused
};

// The misjudged replies of a stored expected answer: for each kind at most one wrong reply that
// would be taken and one right reply that would be refused. None when the answer is no formula
// this reading knows (words, a set of signs of its own).
std::vector<MisjudgedReply> MisjudgedReplies(std::string_view stored);

// Whether two stored answers mean the same, and whether they mean otherwise (both false when either
// cannot be read).
bool SameValue(std::string_view a, std::string_view b);
bool DifferentValue(std::string_view a, std::string_view b);

// A reply judged as the tutor judges it, by its own comparison: the command test at the first try,
// then the normal forms compared.
struct ReplyJudgement {
    enum class Outcome { kTaken, kRefused, kLeave, kHint };
    Outcome first_try = Outcome::kRefused;
    bool taken_after_hint = false;  // judged as it stands after the hint, where no command is taken
    std::string compared;           // the reply's normal form, stored bytes
};
ReplyJudgement JudgeReply(std::string_view expected, std::string_view reply);

}  // namespace coursetool
