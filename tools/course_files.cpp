/*
 * Turns course data into the byte images of the binary files: menus, question banks, pictures and
 * grades. Texts pass through the code page 862 helpers first, because the record builders store
 * the bytes they are given without converting them. Menus and chapters are copied into the
 * engine's own record types and dumped whole, pictures are run-length coded, and grades go through
 * GradesToBytes. Each builder returns its bytes, and WriteFile puts such bytes on disk.
 */
#include "course_files.h"

#include <algorithm>
#include <fstream>
#include <type_traits>

#include "screen/code_page_862.h"

namespace tutor::course_files {
namespace {

// A record of the engine's own type, byte for byte as the loader reads it back.
template <typename Record>
Bytes RecordBytes(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>, "a record is its bytes");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

}  // namespace

std::optional<std::string> Cp862FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Step step = DecodeUtf8(utf8, i);
        const int code = Cp862FromUnicode(step.code_point);
        // One character without a code fails the whole text, so a caller never gets a partly
        // converted line.
        if (code < 0) return std::nullopt;
        out += static_cast<char>(code);
        i += static_cast<std::size_t>(step.bytes);
    }
    return out;
}

std::string Utf8FromCp862(std::string_view cp862) {
    std::string out;
    for (char c : cp862) AppendUtf8(out, UnicodeFromCp862(static_cast<std::uint8_t>(c)));
    return out;
}

std::string VisualRightToLeft(std::string_view logical_utf8, int width) {
    std::string bytes = Cp862FromUtf8(logical_utf8).value_or("?");
    // Reversing bytes reverses characters because the code page has one byte for each. A number
    // would come out backwards as well, 12 as 21, which is why the line must be purely
    // right-to-left.
    std::reverse(bytes.begin(), bytes.end());
    for (char& c : bytes) {
        if (c == '(')
            c = ')';
        else if (c == ')')
            c = '(';
        else if (c == '[')
            c = ']';
        else if (c == ']')
            c = '[';
    }
    return RightAligned(bytes, width);
}

std::string RightAligned(std::string_view cp862, int width) {
    std::string out;
    // A text of 5 in a width of 8 gets 3 blanks. A longer one is returned uncut, and the test
    // keeps the unsigned subtraction from wrapping round.
    if (static_cast<int>(cp862.size()) < width) out.assign(static_cast<std::size_t>(width) - cp862.size(), ' ');
    out += cp862;
    return out;
}

Bytes MenuRecordBytes(const Menu& menu) {
    // The whole record is written out, so items beyond the end of menu.items keep what this
    // initialisation gives them.
    MenuRecord record{};
    record.SetItemCount(static_cast<std::int16_t>(menu.item_count.value_or(static_cast<int>(menu.items.size()))));
    record.Title = TextFromBytes<MenuLine::capacity>(menu.title);
    for (int i = 1; i <= static_cast<int>(menu.items.size()) && i <= kMenuItems; ++i)
        record.Item(i) = TextFromBytes<MenuLine::capacity>(menu.items[static_cast<std::size_t>(i - 1)]);
    return RecordBytes(record);
}

Bytes ChapterRecordBytes(const Chapter& chapter) {
    constexpr int kWidth = ChapterLine::capacity;
    ChapterRecord record{};
    for (int q = 1; q <= kQuestionsPerChapter; ++q) {
        const Question& question = chapter[static_cast<std::size_t>(q - 1)];
        for (int j = 1; j <= kQuestionTextLines; ++j)
            record.QuestionLine(q, j) = TextFromBytes<kWidth>(question.text[static_cast<std::size_t>(j - 1)]);
        for (int j = 1; j <= kSolutionLines; ++j)
            record.SolutionLine(q, j) = TextFromBytes<kWidth>(question.solution[static_cast<std::size_t>(j - 1)]);
        record.AnswerLine(q) = TextFromBytes<kWidth>(question.answer);
        record.HintLine(q) = TextFromBytes<kWidth>(question.hint);
    }
    return RecordBytes(record);
}

Bytes EncodePicture(const std::vector<PictureRow>& rows) {
    // The pixels in reading order, without the colour 0 at the end.
    std::vector<std::uint8_t> pixels;
    for (const auto& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
    while (!pixels.empty() && pixels.back() == 0) pixels.pop_back();
    // Works as a mask because the number of colours is a power of two: with colours 0 to 3 it is
    // 3.
    constexpr std::uint8_t kColourBits = kPictureColours - 1;
    Bytes out;
    std::size_t i = 0;
    while (i < pixels.size()) {
        const std::uint8_t colour = pixels[i] & kColourBits;
        // Runs may cross from one row into the next. Pixels 2, 2, 2, 1 give a run of three and a
        // run of one; a run beyond the longest goes on in another byte.
        std::size_t run = 1;
        while (run < kPictureLongestRun && i + run < pixels.size() && (pixels[i + run] & kColourBits) == colour) ++run;
        out.push_back(RunByte(colour, static_cast<int>(run)));
        i += run;
    }
    while (out.size() % kPictureRecordSize != 0) out.push_back(kPicturePadding);
    // An empty or wholly colour 0 picture gives no bytes at all, not a record of padding.
    return out;
}

Bytes GradesBytes(const std::array<std::int16_t, GradeTable::kCells>& words) {
    GradeTable table;
    std::copy(words.begin(), words.end(), table.cells);
    std::uint8_t bytes[kGradesFileBytes];
    GradesToBytes(table, bytes);
    return Bytes(bytes, bytes + kGradesFileBytes);
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    // Without binary mode some platforms would write a byte 10 as two bytes and shift everything
    // after it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace tutor::course_files
