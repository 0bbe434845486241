#include "gradebook/grade_tables.h"

#include <cstring>

#include "system/record_file.h"

namespace tutor {
namespace {

constexpr int kGradeRecordSize = 2;

void FillNoGrade(GradeTable& table) {
    for (auto& cell : table.cells) cell = NoGrade;
}

void PutWord(std::uint8_t* bytes, std::int16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

GradeTable PreviousGrades = {};
GradeTable CurrentGrades = {};

void ClearCurrentGrades() { FillNoGrade(CurrentGrades); }

void LoadGrades() {
    RecordFile file;
    AssignFile(file, kGradesFile, kGradeRecordSize);
    ResetFile(file);
    const bool opened = IoResult() == 0;  // a failed open is reported nowhere
    // The 30 words go in one write or come in one read, each word where its own record would
    // have put it: a call to the system costs far more than the words themselves.
    std::uint8_t table[kGradesFileBytes];
    if (!opened) {
        RewriteFile(file);
        for (int r = 1; r <= kGradeRows; ++r)
            for (int j = 0; j < kGradeColumns; ++j) {
                PreviousGrades.at(r, j) = NoGrade;
                PutWord(&table[2 * ((r - 1) * kGradeColumns + j)], NoGrade);
            }
        WriteRecords(file, table, kGradeRows * kGradeColumns);
    } else {
        // Bytes the file lacks keep the value set before the read: a word wholly missing stays
        // NoGrade, a word of one byte has 0xFF as its high byte.
        std::memset(table, 0xFF, sizeof table);
        ReadRecords(file, table, kGradeRows * kGradeColumns);
        for (int r = 1; r <= kGradeRows; ++r)
            for (int j = 0; j < kGradeColumns; ++j) {
                const std::uint8_t* word = &table[2 * ((r - 1) * kGradeColumns + j)];
                PreviousGrades.at(r, j) = static_cast<std::int16_t>(word[0] | (word[1] << 8));
            }
        IoResult();  // a short file is no error
    }
    CloseFile(file);
}

void SaveGrades() {
    std::uint8_t table[kGradesFileBytes];
    for (int r = 1; r <= kGradeRows; ++r)
        for (int j = 0; j < kGradeColumns; ++j)
            PutWord(&table[2 * ((r - 1) * kGradeColumns + j)], CurrentGrades.at(r, j));
    RecordFile file;
    AssignFile(file, kGradesFile, kGradeRecordSize);
    ResetFile(file);
    // One write of the whole table, on the disk before the close: a crash leaves the table
    // before or the table after, never a mix.
    WriteRecords(file, table, kGradeRows * kGradeColumns);
    FlushToDisk(file);
    CloseFile(file);
}

std::int16_t AverageGrade(std::int16_t n) {
    std::int16_t sum = 0;
    std::int16_t count = 0;
    auto take = [&](std::int16_t v) {
        if (IsGrade(v)) {
            sum = static_cast<std::int16_t>(sum + v);
            ++count;
        }
    };
    if (n > kGradeRows) return NoGrade;
    if (n > 0) {
        for (int j = 1; j <= 4; ++j) take(CurrentGrades.at(n, j));
    } else {
        for (int r = 1; r <= kGradeRows; ++r) take(CurrentGrades.at(r, 0));
    }
    if (sum == 0) return NoGrade;
    // The real quotient rounded halves away from zero; all values are non-negative.
    return static_cast<std::int16_t>((2 * sum + count) / (2 * count));
}

}  // namespace tutor
