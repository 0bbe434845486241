// A reply tried at a question of a built course, judged as the tutor judges it: the lines that
// `coursetool try` prints, so that the command line and the studio say the same.
#pragma once

#include <string>

#include "course_build.h"

namespace coursetool {

// The stored expected answer of question S.C.Q ("2.1.3"), or the problem.
std::string ExpectedAnswer(const CourseFiles& files, const std::string& place, std::string& answer);

// "2.1.3: the expected answer "…" is compared as "…"", without the line end.
std::string ExpectedAnswerLine(const std::string& place, const std::string& expected);

struct ReplyTrial {
    bool taken = false;  // the tutor takes it at the first try
    std::string line;    // what is said of it, without the line end
};
// One reply, typed as the pupil types it (UTF-8).
ReplyTrial TryReply(const std::string& expected, const std::string& typed);

}  // namespace coursetool
