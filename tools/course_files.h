// Writers of the binary course files: the menu table, the question banks, pictures and the
// grades file. Texts are code page 862 bytes in visual order, as the files hold them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "gradebook/grade_tables.h"
#include "screen/picture.h"

namespace tutor::course_files {

using Bytes = std::vector<std::uint8_t>;

// UTF-8 to code page 862; nullopt when a character is missing from it.
std::optional<std::string> Cp862FromUtf8(std::string_view utf8);
std::string Utf8FromCp862(std::string_view cp862);

// A pure right-to-left line (Hebrew words, blanks, signs) in visual order, with leading blanks
// so that it ends at the given width. Brackets are mirrored.
std::string VisualRightToLeft(std::string_view logical_utf8, int width);
// Leading blanks up to the width (for lines already in visual order).
std::string RightAligned(std::string_view cp862, int width);

struct Menu {
    std::string title;               // code page 862
    std::vector<std::string> items;  // up to six, the leave item last
    std::optional<int> item_count;   // what the record says; the number of items when unset
};

// One record of 275 bytes; texts longer than 38 characters are cut.
Bytes MenuRecordBytes(const Menu& menu);

struct Question {
    std::array<std::string, kQuestionTextLines> text;
    std::array<std::string, kSolutionLines> solution;
    std::string answer;
    std::string hint;
};
using Chapter = std::array<Question, kQuestionsPerChapter>;

// One record of 1815 bytes; lines longer than 32 characters are cut.
Bytes ChapterRecordBytes(const Chapter& chapter);

// A picture of rows 198 pixels wide (colours 0-3) as run bytes in whole 128-byte records.
// Trailing colour 0 is left out; the last record is padded with bytes that draw nothing.
using PictureRow = std::array<std::uint8_t, kPictureRowWidth>;
inline constexpr std::uint8_t kPicturePadding = RunByte(0, 1);
Bytes EncodePicture(const std::vector<PictureRow>& rows);

// The grades file: 30 little-endian words, row by row.
Bytes GradesBytes(const std::array<std::int16_t, GradeTable::kCells>& words);

bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace tutor::course_files
