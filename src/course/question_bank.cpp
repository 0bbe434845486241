#include "course/question_bank.h"

#include "system/record_file.h"

namespace tutor {

ChapterRecord CurrentChapter = {};

void LoadChapter(std::int16_t s, std::int16_t n) {
    ReadRecordAt(QuestionBankFile(s).text, kChapterRecordSize, n - 1, &CurrentChapter);
    // Lines hold at most 32 characters: a larger length from a damaged file is cut to 32.
    for (ChapterLine& line : CurrentChapter.lines) line.normalise_length();
}

void ResetCurrentChapter() { CurrentChapter = ChapterRecord{}; }

}  // namespace tutor
