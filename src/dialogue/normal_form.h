// The normal form in which answers are compared: Latin letters upper-cased, then every blank,
// "(" and ")" removed.
#pragma once

#include "screen/screen_text.h"

namespace tutor {

using AnswerText = ScreenText<38>;

AnswerText UpcaseAnswer(AnswerText text);
AnswerText StripAnswer(AnswerText text);
AnswerText NormalForm(const AnswerText& text);

// The pupil's reply matches when both normal forms are the same bytes.
bool AnswersMatch(const AnswerText& reply, const AnswerText& expected);

}  // namespace tutor
