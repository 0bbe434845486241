// What the pupil sees after an answer is judged: a praise line, or a rebuke with the correct
// answer and the worked solution. The lines are picked by a fixed pseudo-random sequence.
#pragma once

#include <cstdint>

#include "screen/screen_text.h"

namespace tutor {

// The generator's state: 0 at the start of every run, never seeded.
extern std::uint32_t RandomState;

// 0 to n - 1 (0 when n is 0), from the next step of the generator.
std::uint16_t RandomBelow(std::uint16_t n);

// Counts the correct answer and draws a praise line at (150, 90). No wait.
void PraiseCorrectAnswer(std::int16_t& CorrectCount);

// Draws a rebuke, the answer line cut to kShownAnswerLength characters, the solution and the
// request to press RETURN, wipes the hint line, and waits for one key.
void ShowCorrection(std::int16_t QuestionNo, bool CompactLayout);

// The four solution lines of the question under its text, from y = 120 (10 apart) or 118 (8 apart).
void ShowSolutionText(std::int16_t QuestionNo, bool CompactLayout);

// The hint line of a question followed by its label, as drawn at (kHintX, kHintY).
ScreenText<38> HintLineWithLabel(std::int16_t QuestionNo);

void ResetRandomState();

}  // namespace tutor
