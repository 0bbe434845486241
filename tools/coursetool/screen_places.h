// Where the tutor draws each course text, and so how wide each may be.
#pragma once

namespace coursetool {

inline constexpr int kScreenWidth = 320;
inline constexpr int kCharWidth = 8;

// Characters from x to the right edge of the screen.
constexpr int VisibleWidth(int x) { return (kScreenWidth - x) / kCharWidth; }
constexpr int Smaller(int a, int b) { return a < b ? a : b; }

inline constexpr int kMenuCapacity = 38;
inline constexpr int kLineCapacity = 32;

inline constexpr int kMenuTitleX = 20;    // the menu screen's title
inline constexpr int kMenuItemX = 40;     // its items
inline constexpr int kQuestionX = 30;     // question and solution lines
inline constexpr int kHintX = 10;         // the hint, followed by its six-character label
inline constexpr int kHintLabelLength = 6;

inline constexpr int kMenuTitleWidth = Smaller(VisibleWidth(kMenuTitleX), kMenuCapacity);            // 37
inline constexpr int kMenuItemWidth = Smaller(VisibleWidth(kMenuItemX), kMenuCapacity);              // 35
inline constexpr int kQuestionWidth = Smaller(VisibleWidth(kQuestionX), kLineCapacity);              // 32
inline constexpr int kHintWidth = Smaller(VisibleWidth(kHintX) - kHintLabelLength, kLineCapacity);   // 32

// The reports draw the menus' texts at the left, where the grade columns stand:
// chapter names at x = 25 beside present grades at x = 35 (up to three digits);
// subject names at x = 10 beside present subject grades at x = 45;
// the title at x = 10 under the headings, the last of which ends at x = 80.
inline constexpr int kChapterRowX = 25;
inline constexpr int kChapterGradesEnd = 35 + 3 * kCharWidth;   // 59 + 1
inline constexpr int kSubjectRowX = 10;
inline constexpr int kSubjectGradesEnd = 45 + 3 * kCharWidth;   // 69 + 1
inline constexpr int kReportTitleX = 10;
inline constexpr int kReportHeadingsEnd = 40 + 5 * kCharWidth;  // 79 + 1

inline constexpr int kShownAnswerLength = 14;

}  // namespace coursetool
