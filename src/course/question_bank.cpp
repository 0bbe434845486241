#include "course/question_bank.h"

#include "system/record_file.h"

namespace tutor {

ChapterRecord CurrentChapter = {};

void LoadChapter(std::int16_t s, std::int16_t n) {
    // "ftx", the subject's digit, ".que": a name of exactly eight characters.
    char name[9] = {'f', 't', 'x', static_cast<char>(48 + s), '.', 'q', 'u', 'e', '\0'};
    ReadRecordAt(name, kChapterRecordSize, n - 1, &CurrentChapter);
    // Lines hold at most 32 characters: a larger length from a damaged file is cut to 32.
    for (ChapterLine& line : CurrentChapter.Lines) line.normalise_length();
}

void ResetCurrentChapter() { CurrentChapter = ChapterRecord{}; }

}  // namespace tutor
