// The grade book: the previous run's grades, as the file `grades` held them at start-up, and
// the present run's, which are written back to the file each time a subject is left.
#pragma once

#include <cstdint>

#include "system/little_endian.h"

namespace tutor {

inline constexpr std::int16_t NoGrade = -1;
inline constexpr int kGradeRows = 6;     // subjects 1-5, and a sixth row kept like the others
inline constexpr int kGradeColumns = 5;  // the subject grade, then chapters 1-4
inline constexpr int kChapterGrades = kGradeColumns - 1;
inline constexpr int kGradesFileBytes = kGradeRows * kGradeColumns * kWordBytes;
inline constexpr const char* kGradesFile = "grades";

// Six rows of five words, kept in the order of the file: row by row, column 0 first.
struct GradeTable {
    static constexpr int kCells = kGradeRows * kGradeColumns;
    std::int16_t cells[kCells];

    // Row 1-6, column 0-4. A cell outside the table reads as NoGrade and takes no writes; so
    // does a column past 4, which a chapter menu of more than four chapters reaches: the grade of
    // such a chapter is kept nowhere, and no cell of another subject ever changes.
    std::int16_t& at(int row, int column) {
        const int k = Index(row, column);
        if (k < 0) {
            outside_ = NoGrade;
            return outside_;
        }
        return cells[k];
    }
    std::int16_t at(int row, int column) const {
        const int k = Index(row, column);
        return k < 0 ? NoGrade : cells[k];
    }

private:
    static constexpr int Index(int row, int column) {
        const int k = (row - 1) * kGradeColumns + column;
        return (row < 1 || column < 0 || column >= kGradeColumns || k >= kCells) ? -1 : k;
    }
    std::int16_t outside_ = NoGrade;
};

// The grades file's 60 bytes: the table's cells in their order, one little-endian word each.
void GradesToBytes(const GradeTable& table, std::uint8_t (&bytes)[kGradesFileBytes]);
void GradesFromBytes(const std::uint8_t (&bytes)[kGradesFileBytes], GradeTable& table);
// The table the first `size` bytes of a grades file give (bytes past the 60th are not looked at).
// Bytes the file lacks read as 0xFF: a word wholly missing is NoGrade, a word of one byte has
// 0xFF as its high byte.
void GradesFromFileStart(const std::uint8_t* bytes, long size, GradeTable& table);

extern GradeTable PreviousGrades;
extern GradeTable CurrentGrades;

// A value is a grade when it lies in 0-100; every other value counts as no grade.
constexpr bool IsGrade(int value) { return value >= 0 && value <= 100; }

void ClearCurrentGrades();

// Fills PreviousGrades from the file, creating it filled with NoGrade when it cannot be opened.
// A short file is no error: missing words stay NoGrade.
void LoadGrades();

// Writes the whole of CurrentGrades over the first 60 bytes of the existing file, in one write,
// flushed to the disk before the file is closed. Bytes behind byte 59 stay. A save that succeeds
// is added to the grade history (gradebook/grade_history.h).
void SaveGrades();

// n > 0: the rounded mean of the chapter grades of subject n; n <= 0: of the subject grades.
// NoGrade when the grades counted add up to 0.
std::int16_t AverageGrade(std::int16_t n);

}  // namespace tutor
