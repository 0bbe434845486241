// The chapter grade: 100 points shared among the questions, less 5 per hint, never below 0;
// shown at the foot of the last question screen.
#pragma once

#include <cstdint>

namespace tutor {

std::int16_t ChapterScore(std::int16_t correct, std::int16_t questions, std::int16_t hints);

}  // namespace tutor
