#include "screen/shown_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "screen/code_page_862.h"
#include "screen/font.h"
#include "screen/graphics.h"
#include "screen/reading_order.h"
#include "system/platform.h"

namespace tutor {
namespace {

constexpr int kMostTexts = 256;
constexpr int kMostCharacters = Framebuffer::kWidth / kCharWidth;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint16_t kNoOwner = 0xFFFF;

// A text as drawn, cut to the characters whose cells stand wholly on the screen; a character
// found gone is made a blank, so that it never counts again.
struct DrawnText {
    int x = 0;  // of chars[0]
    int y = 0;
    int size = 1;
    std::uint8_t colour = 0;
    TextOrder order = TextOrder::kScreen;
    int length = 0;
    std::uint8_t chars[kMostCharacters] = {};

    int Advance() const { return kCharWidth * size; }
    int CharacterX(int i) const { return x + i * Advance(); }
};

DrawnText g_texts[kMostTexts];
int g_count = 0;
// Which text's character drew each pixel last (its glyph's pixels only).
std::uint16_t g_owner[Framebuffer::kWidth * Framebuffer::kHeight];

bool IsBlank(std::uint8_t code) {
    const std::uint8_t* glyph = kFont8x8[code];
    return std::all_of(glyph, glyph + 8, [](std::uint8_t row) { return row == 0; });
}

// Calls pixel(x, y, in_glyph) for each pixel of the character's cell.
template <typename Pixel>
void ForEachPixel(const DrawnText& text, int i, Pixel pixel) {
    const std::uint8_t* glyph = kFont8x8[text.chars[i]];
    const int cx = text.CharacterX(i);
    for (int row = 0; row < 8 * text.size; ++row)
        for (int col = 0; col < 8 * text.size; ++col)
            pixel(cx + col, text.y + row, (glyph[row / text.size] & (0x80 >> (col / text.size))) != 0);
}

// The character still stands: every pixel of its glyph as this text drew it, and some pixel of
// its cell in a colour that shows otherwise (a glyph that fills its cell: not in black).
bool Stands(const DrawnText& text, int i, std::uint16_t index) {
    const Framebuffer& frame = ScreenMemory();
    bool whole = true;
    bool fills = true;
    bool stands_out = false;
    ForEachPixel(text, i, [&](int x, int y, bool in_glyph) {
        const int at = y * Framebuffer::kWidth + x;
        if (in_glyph) {
            whole = whole && frame.pixels[at] == text.colour && g_owner[at] == index;
        } else {
            fills = false;
            stands_out = stands_out || (frame.pixels[at] & 3) != (text.colour & 3);
        }
    });
    return whole && (fills ? (text.colour & 3) != 0 : stands_out);
}

// Blanks every character that no longer stands and forgets the texts left without one.
void Prune() {
    std::fill(std::begin(g_owner), std::end(g_owner), kNoOwner);
    for (int t = 0; t < g_count; ++t)
        for (int i = 0; i < g_texts[t].length; ++i)
            if (!IsBlank(g_texts[t].chars[i]))
                ForEachPixel(g_texts[t], i, [&](int x, int y, bool in_glyph) {
                    if (in_glyph) g_owner[y * Framebuffer::kWidth + x] = static_cast<std::uint16_t>(t);
                });
    int kept = 0;
    for (int t = 0; t < g_count; ++t) {
        DrawnText& text = g_texts[t];
        bool any = false;
        for (int i = 0; i < text.length; ++i) {
            if (IsBlank(text.chars[i])) continue;
            if (Stands(text, i, static_cast<std::uint16_t>(t)))
                any = true;
            else
                text.chars[i] = kBlank;
        }
        if (any) g_texts[kept++] = text;
    }
    g_count = kept;
}

// A character placed on a line: its code, left edge and text.
struct Placed {
    int x;
    std::uint8_t code;
    int text;
};

// One piece of a line: the characters of one text, or of texts typed side by side.
struct Piece {
    int left = 0;
    TextOrder order = TextOrder::kScreen;
    std::u32string chars;  // visual order, blanks between words as the screen spaces them
};

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::u32string Trimmed(std::u32string text) {
    while (!text.empty() && text.back() == U' ') text.pop_back();
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] == U' ') ++lead;
    return text.substr(lead);
}

ShownLine LineOf(int y, std::vector<Placed>& placed) {
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const Placed& c = placed[k];
        const DrawnText& text = g_texts[c.text];
        const Placed* before = k > 0 ? &placed[k - 1] : nullptr;
        const bool same_text = before && before->text == c.text;
        // Typed characters are drawn one by one, in the cells of one line.
        const bool typed_beside = before && text.order == TextOrder::kTyped &&
                                  g_texts[before->text].order == TextOrder::kTyped &&
                                  (c.x - before->x) % text.Advance() == 0;
        if (same_text || typed_beside) {
            for (int gap = c.x - before->x - text.Advance(); gap >= text.Advance(); gap -= text.Advance())
                pieces.back().chars += U' ';
        } else {
            pieces.push_back(Piece{c.x, text.order, {}});
        }
        pieces.back().chars += CourseCharacter(c.code);
    }
    ShownLine line;
    line.y = y;
    for (const Piece& piece : pieces) {
        line.typed = line.typed || piece.order == TextOrder::kTyped;
        line.right_to_left = line.right_to_left || (piece.order == TextOrder::kScreen && HasHebrewLetter(piece.chars));
    }
    if (line.right_to_left) std::reverse(pieces.begin(), pieces.end());
    for (const Piece& piece : pieces) {
        const bool read_right_to_left = piece.order == TextOrder::kScreen && HasHebrewLetter(piece.chars);
        const std::u32string read = Trimmed(read_right_to_left ? ReadRightToLeft(piece.chars).logical : piece.chars);
        if (read.empty()) continue;
        // A text of no Hebrew letter on a right-to-left line is one formula.
        const std::u32string isolated =
            read_right_to_left ? Trimmed(ReadRightToLeft(piece.chars, {.isolate_formulas = true}).logical)
            : line.right_to_left ? kLeftToRightIsolate + read + kPopIsolate
                                 : read;
        if (!line.text.empty()) {
            line.text += ' ';
            line.isolated += ' ';
        }
        line.text += Utf8(read);
        line.isolated += Utf8(isolated);
    }
    return line;
}

}  // namespace

void KeepDrawnText(int x, int y, int size, int colour, const std::uint8_t* text, int length, TextOrder order) {
    const int advance = kCharWidth * size;
    if (y < 0 || y + 8 * size > Framebuffer::kHeight) return;
    int first = 0;
    while (first < length && x + first * advance < 0) ++first;
    int last = first;
    while (last < length && x + (last + 1) * advance <= Framebuffer::kWidth) ++last;
    if (last - first > kMostCharacters) last = first + kMostCharacters;
    if (std::all_of(text + first, text + last, IsBlank)) return;
    // The same text drawn again in its place, as it was: kept once.
    const int at_x = x + first * advance;
    const int count = last - first;
    for (int t = 0; t < g_count; ++t) {
        const DrawnText& kept = g_texts[t];
        if (kept.x == at_x && kept.y == y && kept.size == size && kept.colour == static_cast<std::uint8_t>(colour) &&
            kept.order == order && kept.length == count && std::memcmp(kept.chars, text + first, static_cast<std::size_t>(count)) == 0) {
            std::memmove(&g_texts[t], &g_texts[t + 1], sizeof(DrawnText) * static_cast<std::size_t>(g_count - t - 1));
            --g_count;
            break;
        }
    }
    if (g_count == kMostTexts) Prune();
    if (g_count == kMostTexts) {  // still full: the oldest text gives way
        std::memmove(&g_texts[0], &g_texts[1], sizeof(DrawnText) * (kMostTexts - 1));
        --g_count;
    }
    DrawnText& kept = g_texts[g_count++];
    kept.x = at_x;
    kept.y = y;
    kept.size = size;
    kept.colour = static_cast<std::uint8_t>(colour);
    kept.order = order;
    kept.length = count;
    std::memcpy(kept.chars, text + first, static_cast<std::size_t>(kept.length));
}

void ForgetDrawnTexts() { g_count = 0; }

void ForgetTextsUnder(int left, int top, int right, int bottom) {
    int kept = 0;
    for (int t = 0; t < g_count; ++t) {
        DrawnText& text = g_texts[t];
        if (text.y >= top && text.y + 8 * text.size - 1 <= bottom)
            for (int i = 0; i < text.length; ++i)
                if (text.CharacterX(i) >= left && text.CharacterX(i) + text.Advance() - 1 <= right) text.chars[i] = kBlank;
        if (!std::all_of(text.chars, text.chars + text.length, IsBlank)) {
            if (kept != t) g_texts[kept] = text;
            ++kept;
        }
    }
    g_count = kept;
}

std::vector<ShownLine> ShownLines() {
    Prune();
    std::vector<std::pair<int, std::vector<Placed>>> rows;
    for (int t = 0; t < g_count; ++t) {
        const DrawnText& text = g_texts[t];
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == text.y; });
        if (row == rows.end()) row = rows.insert(rows.end(), {text.y, {}});
        for (int i = 0; i < text.length; ++i)
            if (!IsBlank(text.chars[i])) row->second.push_back(Placed{text.CharacterX(i), text.chars[i], t});
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShownLine> lines;
    for (auto& [y, placed] : rows) {
        ShownLine line = LineOf(y, placed);
        if (!line.text.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tutor
