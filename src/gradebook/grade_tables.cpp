#include "gradebook/grade_tables.h"

#include <cstring>

#include "gradebook/grade_history.h"
#include "system/record_file.h"

namespace tutor {
namespace {

void FillNoGrade(GradeTable& table) {
    for (auto& cell : table.cells) cell = NoGrade;
}

}  // namespace

void GradesToBytes(const GradeTable& table, std::uint8_t (&bytes)[kGradesFileBytes]) {
    for (int k = 0; k < GradeTable::kCells; ++k) PutLittleEndianWord(&bytes[kWordBytes * k], table.cells[k]);
}

void GradesFromBytes(const std::uint8_t (&bytes)[kGradesFileBytes], GradeTable& table) {
    for (int k = 0; k < GradeTable::kCells; ++k) table.cells[k] = LittleEndianWord(&bytes[kWordBytes * k]);
}

void GradesFromFileStart(const std::uint8_t* bytes, long size, GradeTable& table) {
    std::uint8_t full[kGradesFileBytes];
    std::memset(full, 0xFF, sizeof full);
    if (size > 0) std::memcpy(full, bytes, static_cast<std::size_t>(size < kGradesFileBytes ? size : kGradesFileBytes));
    GradesFromBytes(full, table);
}

GradeTable PreviousGrades = {};
GradeTable CurrentGrades = {};

void ClearCurrentGrades() { FillNoGrade(CurrentGrades); }

void LoadGrades() {
    RecordFile file;
    AssignFile(file, kGradesFile, kWordBytes);
    ResetFile(file);
    const bool opened = IoResult() == 0;  // a failed open is reported nowhere
    // The 30 words go in one write or come in one read, each word where its own record would
    // have put it: a call to the system costs far more than the words themselves.
    std::uint8_t table[kGradesFileBytes];
    if (!opened) {
        // Made whole or not at all: a run killed meanwhile leaves no short grades file. One that
        // another run made meanwhile is kept, and this run goes on with no previous grades.
        FillNoGrade(PreviousGrades);
        GradesToBytes(PreviousGrades, table);
        CreateWholeFile(file, table, GradeTable::kCells);
    } else {
        GradesFromFileStart(table, ReadRecords(file, table, GradeTable::kCells), PreviousGrades);
        IoResult();  // a short file is no error
    }
    CloseFile(file);
}

void SaveGrades() {
    std::uint8_t table[kGradesFileBytes];
    GradesToBytes(CurrentGrades, table);
    RecordFile file;
    AssignFile(file, kGradesFile, kWordBytes);
    ResetFile(file);
    // One write of the whole table, on the disk before the close: a crash leaves the table
    // before or the table after, never a mix.
    WriteRecords(file, table, GradeTable::kCells);
    FlushToDisk(file);
    CloseFile(file);
    // The record of progress keeps what was saved; a save that failed kept nothing.
    if (!file.failed) AppendGradeHistory(CurrentGrades);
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
