#include "course_files.h"

#include <algorithm>
#include <fstream>

#include "screen/code_page_862.h"

namespace tutor::course_files {
namespace {

void PutText(Bytes& out, std::size_t at, const std::string& text, int capacity) {
    const int n = std::min<int>(static_cast<int>(text.size()), capacity);
    out[at] = static_cast<std::uint8_t>(n);
    for (int i = 0; i < n; ++i) out[at + 1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
}

}  // namespace

std::optional<std::string> Cp862FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Step step = DecodeUtf8(utf8, i);
        const int code = Cp862FromUnicode(step.code_point);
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
    std::reverse(bytes.begin(), bytes.end());
    for (char& c : bytes) {
        if (c == '(') c = ')';
        else if (c == ')') c = '(';
        else if (c == '[') c = ']';
        else if (c == ']') c = '[';
    }
    return RightAligned(bytes, width);
}

std::string RightAligned(std::string_view cp862, int width) {
    std::string out;
    if (static_cast<int>(cp862.size()) < width) out.assign(static_cast<std::size_t>(width) - cp862.size(), ' ');
    out += cp862;
    return out;
}

Bytes MenuRecordBytes(const Menu& menu) {
    Bytes out(275, 0);
    const int count = menu.item_count.value_or(static_cast<int>(menu.items.size()));
    out[0] = static_cast<std::uint8_t>(count & 0xFF);
    out[1] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
    PutText(out, 2, menu.title, 38);
    for (std::size_t i = 0; i < menu.items.size() && i < 6; ++i) PutText(out, 41 + 39 * i, menu.items[i], 38);
    return out;
}

Bytes ChapterRecordBytes(const std::array<std::string, 55>& lines) {
    Bytes out(1815, 0);
    for (std::size_t k = 0; k < 55; ++k) PutText(out, 33 * k, lines[k], 32);
    return out;
}

Bytes ChapterRecordBytes(const Chapter& chapter) {
    std::array<std::string, 55> lines;
    for (std::size_t q = 0; q < 5; ++q) {
        const Question& question = chapter[q];
        for (std::size_t j = 0; j < 5; ++j) lines[5 * q + j] = question.text[j];
        for (std::size_t j = 0; j < 4; ++j) lines[25 + 5 * q + j] = question.solution[j];
        lines[25 + 5 * q + 4] = question.answer;
        lines[50 + q] = question.hint;
    }
    return ChapterRecordBytes(lines);
}

Bytes EncodePicture(const std::vector<std::array<std::uint8_t, 198>>& rows) {
    // The pixels in reading order, without the colour 0 at the end.
    std::vector<std::uint8_t> pixels;
    for (const auto& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
    while (!pixels.empty() && pixels.back() == 0) pixels.pop_back();
    Bytes out;
    std::size_t i = 0;
    while (i < pixels.size()) {
        const std::uint8_t colour = pixels[i] & 3;
        std::size_t run = 1;
        while (run < 64 && i + run < pixels.size() && (pixels[i + run] & 3) == colour) ++run;
        out.push_back(static_cast<std::uint8_t>(colour * 64 + (run - 1)));
        i += run;
    }
    while (out.size() % 128 != 0) out.push_back(0x00);
    return out;
}

Bytes GradesBytes(const std::array<std::int16_t, 30>& words) {
    Bytes out;
    for (std::int16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w & 0xFF));
        out.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    }
    return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace tutor::course_files
