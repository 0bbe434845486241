/*
 * Checks how answers are brought to their normal form and compared, and pins the first draws of
 * the random generator. Cases pass from plain strings through Text into AnswerText and come back
 * through Str for the comparison. The generator's state outlives a test, so each sequence here
 * begins with a reset, and a draw's value depends on how many came before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogue/answer_feedback.h"
#include "dialogue/normal_form.h"

namespace tutor {
namespace {

AnswerText Text(const std::string& s) { return TextFromBytes<38>(s); }
std::string Str(const AnswerText& t) { return std::string(t.view()); }

TEST(NormalForm, UpcasesThenStripsBlanksAndParentheses) {
    struct Case {
        std::string text, normal;
        // clang-format off
    } const cases[] = {
        {"x = 2", "X=2"},
        {"  (a+b)/2  ", "A+B/2"},
        {"2(x+1)", "2X+1"},
        {"[x]", "[X]"},
        {"{y}", "{Y}"},
        {"( ) ((", ""},
        {"", ""},
        {"\x80\x81 abc", "\x80\x81" "ABC"},   // Hebrew letters stay as they are
        {"\xEF" "r^2", "\xEF" "R^2"},
        {"z{|}~`@", "Z{|}~`@"},                  // only a-z change case
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str(NormalForm(Text(c.text))), c.normal);
    }
}

TEST(NormalForm, OperationsKeepTheirArgument) {
    const AnswerText t = Text("(ab c)");
    EXPECT_EQ(Str(UpcaseAnswer(t)), "(AB C)");
    EXPECT_EQ(Str(StripAnswer(t)), "abc");
    EXPECT_EQ(Str(t), "(ab c)");
}

// The match is of text, not of value: 2 and 2.0 differ, while (a+b)/2 equals a+b/2 because
// parentheses drop out.
TEST(NormalForm, Matching) {
    struct Case {
        std::string reply, expected;
        bool match;
        // clang-format off
    } const cases[] = {
        {"x = 2                             ", "X=2", true},
        {"x=2", "2=x", false},
        {"x=2", "x=2.0", false},
        {"(a+b)/2", "a+b/2", true},
        {"[x]", "x", false},
        {"                                  ", "   ", true},
        {"                                  ", "0", false},
        {"-5", "5-", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply + " vs " + c.expected);
        EXPECT_EQ(AnswersMatch(Text(c.reply), Text(c.expected)), c.match);
    }
}

TEST(RandomBelow, FixedSequenceFromZero) {
    ResetRandomState();
    const int expected[] = {0, 0, 1, 0, 2, 1, 1, 3, 3, 0, 2, 0, 0, 2, 2, 1};
    for (int e : expected) EXPECT_EQ(RandomBelow(4), e);
    ResetRandomState();
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomState, 1u) << "a bound of 0 still steps the generator";
    // This draw is the second of the sequence, expected[1]. As expected[0] is 0 too, its value
    // alone would not show the step; the check of the state does.
    EXPECT_EQ(RandomBelow(4), 0);
}

}  // namespace
}  // namespace tutor
