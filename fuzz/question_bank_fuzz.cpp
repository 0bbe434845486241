// The question bank: any bytes as one chapter record (cut or padded to 1815 bytes), and the rest
// of the input as the keys typed. The chapter is run whole — five question screens, the answer
// line, the hint and leave commands, praise or the correction with the solution, the chapter
// grade — in the normal layout or, when bit 0 of the first byte is set, the compact one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "course/question_bank.h"
#include "engine_target.h"
#include "lesson/chapter_run.h"
#include "system/record_file.h"

using namespace tutor;
using namespace tutor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool compact = (data[0] & 1) != 0;
    const std::size_t record_bytes = size - 1 < kChapterRecordSize ? size - 1 : kChapterRecordSize;
    std::vector<std::uint8_t> record(data + 1, data + 1 + record_bytes);
    record.resize(kChapterRecordSize, 0);
    // Chapter 3 of subject 3 has the compact layout; chapter 1 of subject 1 the normal one.
    const std::int16_t subject = compact ? 3 : 1;
    const std::int16_t chapter = compact ? 3 : 1;
    std::vector<std::uint8_t> bank;
    for (int c = 1; c <= chapter; ++c) bank.insert(bank.end(), record.begin(), record.end());
    WriteFile(subject == 3 ? "ftx3.que" : "ftx1.que", bank);

    RunEngine("the chapter run ended the program", [&](TestPlatform& platform) {
        GiveKeys(platform, data + 1 + record_bytes, size - 1 - record_bytes);
        std::int16_t grade = -1;
        try {
            grade = RunChapter(subject, chapter);
        } catch (const ProgramEnded& end) {
            if (end.status != 120) throw;  // any other end breaks the rule
            grade = 0;
        }
        if (grade < 0 || grade > 100) Broken("a chapter grade outside 0-100");
        for (const ChapterLine& line : CurrentChapter.lines)
            if (line.length > ChapterLine::capacity) Broken("a length above 32 came through the loader");
        if (PendingIoError() != 0) Broken("an input/output error is pending after a whole chapter");
    });
    return 0;
}
