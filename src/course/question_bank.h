// The question banks ftx1.que ... ftx5.que: one record of 1815 bytes per chapter, 55 lines of
// 32 characters: question texts (1-25), solution blocks with the answer as their fifth line
// (26-50), and hints (51-55).
#pragma once

#include <cstdint>

#include "screen/screen_text.h"

namespace tutor {

// The question bank of subject s (1-5): "ftx", the subject's digit, ".que", eight characters.
struct QuestionBankName {
    char text[9];
};
constexpr QuestionBankName QuestionBankFile(int s) {
    return {{'f', 't', 'x', static_cast<char>(48 + s), '.', 'q', 'u', 'e', '\0'}};
}

inline constexpr int kChapterRecordSize = 1815;
inline constexpr int kChapterLines = 55;
inline constexpr int kQuestionsPerChapter = 5;
inline constexpr int kQuestionTextLines = 5;
inline constexpr int kSolutionLines = 4;  // the answer follows them as the block's fifth line

using ChapterLine = ScreenText<32>;

struct ChapterRecord {
    ChapterLine lines[kChapterLines];

    // Record line k, 1-based.
    ChapterLine& Line(int k) { return lines[k - 1]; }
    const ChapterLine& Line(int k) const { return lines[k - 1]; }

    // For question q (1-5): text line j (1-5), solution line j (1-4), the answer and the hint.
    ChapterLine& QuestionLine(int q, int j) { return Line(kQuestionTextLines * (q - 1) + j); }
    const ChapterLine& QuestionLine(int q, int j) const { return Line(kQuestionTextLines * (q - 1) + j); }
    ChapterLine& SolutionLine(int q, int j) { return Line(kSolutionsStart + kSolutionBlock * (q - 1) + j); }
    const ChapterLine& SolutionLine(int q, int j) const { return Line(kSolutionsStart + kSolutionBlock * (q - 1) + j); }
    ChapterLine& AnswerLine(int q) { return SolutionLine(q, kSolutionBlock); }
    const ChapterLine& AnswerLine(int q) const { return SolutionLine(q, kSolutionBlock); }
    ChapterLine& HintLine(int q) { return Line(kHintsStart + q); }
    const ChapterLine& HintLine(int q) const { return Line(kHintsStart + q); }

private:
    static constexpr int kSolutionBlock = kSolutionLines + 1;
    static constexpr int kSolutionsStart = kQuestionsPerChapter * kQuestionTextLines;
    static constexpr int kHintsStart = kSolutionsStart + kQuestionsPerChapter * kSolutionBlock;
    static_assert(kHintsStart + kQuestionsPerChapter == kChapterLines, "texts, solutions and hints fill the record");
};
static_assert(sizeof(ChapterRecord) == kChapterRecordSize, "a chapter record is 1815 bytes");

// The chapter in memory; every LoadChapter overwrites it whole.
extern ChapterRecord CurrentChapter;

// Reads record n (chapter 1-4) of the question bank of subject s into CurrentChapter. Reports
// nothing: a failure leaves the pending input/output error set for the next picture load.
void LoadChapter(std::int16_t s, std::int16_t n);

void ResetCurrentChapter();

}  // namespace tutor
