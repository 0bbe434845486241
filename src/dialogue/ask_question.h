// One question from the pupil's side: the answer line, the leave ("q") and hint ("c")
// commands, the judgement and the feedback.
#pragma once

#include <cstdint>

#include "screen/screen_text.h"

namespace tutor {

// The commands, as the normal form of the reply at the first try begins: leave the chapter, and
// show the hint.
inline constexpr std::uint8_t kLeaveCommand = 'Q';
inline constexpr std::uint8_t kHintCommand = 'C';

// Returns false when the pupil asked to leave the chapter (nothing drawn, counts unchanged),
// true when the question was answered and its feedback shown.
bool AskQuestion(std::int16_t& CorrectCount, ScreenText<38> ExpectedAnswer, std::int16_t QuestionNo,
                 std::int16_t& HintCount, bool CompactLayout);

}  // namespace tutor
