// The replies that the tutor's comparison misjudges: each is found with the reply a pupil could
// type, and answers that no blank or parenthesis can change are left alone.
#include <gtest/gtest.h>

#include <string>

#include "answer_readings.h"
#include "dialogue/normal_form.h"

namespace coursetool {
namespace {

std::string Normal(const std::string& text) {
    return std::string(tutor::NormalForm(tutor::TextFromBytes<tutor::AnswerText::capacity>(text)).view());
}

TEST(AnswerReadings, EachWayTheComparisonMisjudgesNamesAReplyThatShowsIt) {
    struct Case {
        const char* expected;
        Misjudgement kind;
        const char* reply;
        bool taken;
    } const cases[] = {
        {"23/6", Misjudgement::kMixedNumber, "2 3/6", true},  // an improper fraction and a wrong mixed number
        {"x=-12/5", Misjudgement::kMixedNumber, "x=-1 2/5", true},
        {"3 5/6", Misjudgement::kMixedNumber, "35/6", true},  // a mixed number, and the fraction of its digits
        {"y=6x+1", Misjudgement::kFactor, "y=6(x+1)", true},
        {"y=2x-2", Misjudgement::kFactor, "y=2(x-2)", true},
        {"y=2x-2", Misjudgement::kFactor, "y=2(x-1)", false},  // the right factored form refused
        {"y=-3x+13", Misjudgement::kFactor, "y=-3(x+13)", true},
        {"(k+1)(3k+2)/2", Misjudgement::kSum, "(k+13)(k+2)/2", true},
        {"(x+1)/2", Misjudgement::kSum, "x+1/2", true},
        {"(x-3)^2+y^2=32", Misjudgement::kSum, "x-3^2+y^2=32", true},
        {"y=2(x-1)", Misjudgement::kSum, "y=2x-1", true},
        {"y=2(x-1)", Misjudgement::kSum, "y=2x-2", false},  // multiplied out, right and refused
        {"sin(x+1)", Misjudgement::kSum, "sinx+1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        bool found = false;
        for (const MisjudgedReply& r : MisjudgedReplies(c.expected))
            if (r.kind == c.kind && r.taken == c.taken) {
                EXPECT_EQ(r.reply, c.reply);
                found = true;
            }
        EXPECT_TRUE(found) << c.reply;
        // What it says of the reply is true of the comparison, and of the value.
        EXPECT_EQ(Normal(c.reply) == Normal(c.expected), c.taken);
        EXPECT_EQ(SameValue(c.reply, c.expected), !c.taken);
    }
}

TEST(AnswerReadings, AnswersThatBlanksAndParenthesesCannotChangeAreLeftAlone) {
    for (const char* expected : {"x=4",   "11",       "15/17",      "3+5/6",  "x=5,y=-1",  "(2, -1, 3)", "4cis(120)",
                                 "2\xEF", "y=2x",     "x^2+y^2=25", "-5+12i", "x=60+180k", "e^(2x)",     "2/3",
                                 "x=1.5", "\x80\x81", "a<x<b",      "x=...",  "",          "((("}) {
        SCOPED_TRACE(expected);
        for (const MisjudgedReply& r : MisjudgedReplies(expected)) ADD_FAILURE() << r.reply;
    }
}

}  // namespace
}  // namespace coursetool
