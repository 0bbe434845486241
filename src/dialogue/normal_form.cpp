/*
 * Reduces answers to the form in which they are compared, working on copies so the caller's text
 * is unchanged. Upper-casing comes first, then stripping: "(a + b)" becomes "A+B". Text of blanks
 * and brackets alone becomes empty.
 */
#include "dialogue/normal_form.h"

namespace tutor {
namespace {

// Deletes every occurrence of one character, keeping the order of the rest.
void RemoveAll(AnswerText& text, std::uint8_t code) {
    // Compacts in place: kept never passes i, so no character is overwritten before it is read.
    int kept = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text.chars[i] != code) text.chars[kept++] = text.chars[i];
    text.truncate(kept);
}

}  // namespace

AnswerText UpcaseAnswer(AnswerText text) {
    text.normalise_length();
    // Only the codes of a to z change; all others, Hebrew letters included, pass through.
    for (int i = 0; i < text.size(); ++i)
        if (text.chars[i] >= 'a' && text.chars[i] <= 'z') text.chars[i] = static_cast<std::uint8_t>(text.chars[i] - 32);
    return text;
}

AnswerText StripAnswer(AnswerText text) {
    text.normalise_length();
    RemoveAll(text, ' ');
    RemoveAll(text, '(');
    RemoveAll(text, ')');
    return text;
}

AnswerText NormalForm(const AnswerText& text) { return StripAnswer(UpcaseAnswer(text)); }

bool AnswersMatch(const AnswerText& reply, const AnswerText& expected) {
    return SameText(NormalForm(reply), NormalForm(expected));
}

}  // namespace tutor
