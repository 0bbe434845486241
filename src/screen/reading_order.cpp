#include "screen/reading_order.h"

#include <algorithm>

namespace tutor {
namespace {

// What a formula is made of: Latin and Greek letters (and the accented ones of the code page),
// and digits.
bool IsLatinOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0x00C0 && c <= 0x00FF && c != 0x00D7 && c != 0x00F7) || c == 0x00AA || c == 0x00BA || c == 0x00B5 ||
           (c >= 0x0370 && c <= 0x03FF);
}
// What a formula may hold without its backquotes: an ASCII letter or digit.
bool IsPlainLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSentenceSign(char32_t c) {
    return c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '?';
}
bool IsOpening(char32_t c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char32_t c) { return c == ')' || c == ']' || c == '}'; }

char32_t Mirrored(char32_t c) {
    switch (c) {
        case '(': return ')';
        case ')': return '(';
        case '[': return ']';
        case ']': return '[';
        case '{': return '}';
        case '}': return '{';
        case '<': return '>';
        case '>': return '<';
        default: return c;
    }
}

// A word that may end a formula though it holds no letter or digit: a sign of relation or of
// addition, or an ellipsis ("= 10·cos 50°", "3 + 6 + ..."), with the sentence's signs beside it.
bool EndsAFormula(std::u32string_view word) {
    if (word == U"...") return true;
    while (!word.empty() && IsSentenceSign(word.front())) word.remove_prefix(1);
    while (!word.empty() && IsSentenceSign(word.back())) word.remove_suffix(1);
    return word.size() == 1 &&
           std::u32string_view(U"=+\u2248\u2264\u2265\u00B1").find(word[0]) != std::u32string_view::npos;
}

class RightToLeftReader {
public:
    RightToLeftReader(std::u32string_view visual, RightToLeftOptions options) : visual_(visual), options_(options) {}

    RightToLeftReading Read() {
        std::size_t end = visual_.size();
        while (end > 0) {
            std::size_t start = end;
            if (IsHebrewLetter(visual_[end - 1])) {
                while (start > 0 && IsHebrewLetter(visual_[start - 1])) --start;
                for (std::size_t i = end; i > start; --i) reading_.logical += visual_[i - 1];
            } else {
                while (start > 0 && !IsHebrewLetter(visual_[start - 1])) --start;
                Stretch(start, end);
            }
            end = start;
        }
        return std::move(reading_);
    }

private:
    bool HoldsLatinOrDigit(std::size_t from, std::size_t to) const {
        return std::any_of(visual_.begin() + static_cast<std::ptrdiff_t>(from),
                           visual_.begin() + static_cast<std::ptrdiff_t>(to), IsLatinOrDigit);
    }
    bool Dots(std::size_t i, std::size_t j) const {
        return visual_[i] == '.' && j < visual_.size() && visual_[j] == '.';
    }
    // [from, to) right to left, mirrored: the sentence around the formulas.
    void Reversed(std::size_t from, std::size_t to) {
        for (std::size_t i = to; i > from; --i) Append(Mirrored(visual_[i - 1]));
    }
    void Append(char32_t c) {
        reading_.logical += c;
        if (c == '`' && options_.mark_formulas) reading_.logical += '`';
    }

    // The words at the ends of [a, b) that hold no letter or digit belong to the sentence, but for
    // those beside the formula that may end one.
    void DropWordsAtEnds(std::size_t& a, std::size_t& b) const {
        std::size_t from = a, kept_from = a;
        for (;;) {
            while (from < b && visual_[from] == ' ') ++from;
            if (from == b) {
                a = b;
                return;
            }
            std::size_t word = from;
            while (word < b && visual_[word] != ' ') ++word;
            if (HoldsLatinOrDigit(from, word)) break;
            if (!EndsAFormula(visual_.substr(from, word - from))) kept_from = word;
            from = word;
        }
        std::size_t to = b, kept_to = b;
        for (;;) {
            while (to > a && visual_[to - 1] == ' ') --to;
            std::size_t word = to;
            while (word > a && visual_[word - 1] != ' ') --word;
            if (HoldsLatinOrDigit(word, to)) break;
            if (!EndsAFormula(visual_.substr(word, to - word))) kept_to = word;
            to = word;
        }
        a = kept_from;
        b = kept_to;
        while (a < b && visual_[a] == ' ') ++a;
        while (b > a && visual_[b - 1] == ' ') --b;
    }

    // Where a stretch of formulas parts in two: a sign of the sentence laid between two of them
    // (", " written after a formula stands before the next one on the screen: " ,"), or a bracket
    // that no bracket of the stretch pairs with. [at, past) is the sign with its blanks.
    bool FindParting(std::size_t a, std::size_t b, std::size_t& at, std::size_t& past) const {
        for (std::size_t i = a + 1; i + 1 < b; ++i) {
            const char32_t c = visual_[i];
            if ((c == ',' || c == ':' || c == ';') && visual_[i - 1] == ' ' && visual_[i + 1] != ' ' &&
                HoldsLatinOrDigit(a, i) && HoldsLatinOrDigit(i + 1, b)) {
                at = i - 1;
                past = i + 1;
                return true;
            }
        }
        std::vector<std::size_t> open;
        for (std::size_t i = a; i < b; ++i) {
            if (IsOpening(visual_[i])) open.push_back(i);
            if (!IsClosing(visual_[i])) continue;
            if (!open.empty() && Mirrored(visual_[open.back()]) == visual_[i]) {
                open.pop_back();
                continue;
            }
            if (open.empty() && i > a && i + 1 < b) {
                at = i;
                past = i + 1;
                return true;
            }
        }
        for (std::size_t i : open)
            if (i > a && i + 1 < b) {
                at = i;
                past = i + 1;
                return true;
            }
        return false;
    }

    // A stretch without Hebrew letters, [start, end): its formulas kept as they stand, the rest
    // read right to left.
    void Stretch(std::size_t start, std::size_t end) {
        std::size_t a = start, b = end;
        DropWordsAtEnds(a, b);
        // Sentence signs that cling to the formula's ends belong to the sentence, and so does a
        // bracket at an end that the formula does not close.
        for (bool moved = true; moved && a < b;) {
            moved = false;
            // (an ellipsis is part of a formula: "x=...")
            while (a < b && IsSentenceSign(visual_[a]) && !Dots(a, a + 1)) {
                ++a;
                moved = true;
            }
            while (b > a && IsSentenceSign(visual_[b - 1]) && !(b >= 2 && Dots(b - 1, b - 2))) {
                --b;
                moved = true;
            }
            // A hyphen that touches a Hebrew letter joins it, as in ל-60.
            if (a == start && start > 0 && a < b && visual_[a] == '-' && IsHebrewLetter(visual_[start - 1])) {
                ++a;
                moved = true;
            }
            if (b == end && end < visual_.size() && b > a && visual_[b - 1] == '-' && IsHebrewLetter(visual_[end])) {
                --b;
                moved = true;
            }
            if (a >= b) break;
            const std::u32string_view inside = visual_.substr(a, b - a);
            auto count = [&](char32_t c) { return std::count(inside.begin(), inside.end(), c); };
            const char32_t first = visual_[a], last = visual_[b - 1];
            if (IsOpening(first) && count(first) > count(Mirrored(first))) {
                ++a;
                moved = true;
            } else if (IsClosing(last) && count(last) > count(Mirrored(last))) {
                --b;
                moved = true;
            }
        }
        Reversed(b, end);
        std::size_t at = 0, past = 0;
        if (a < b && options_.part_formulas && FindParting(a, b, at, past)) {
            Stretch(past, b);
            Reversed(at, past);
            Stretch(a, at);
        } else if (a < b) {
            Formula(a, b);
        }
        Reversed(start, a);
    }

    void Formula(std::size_t a, std::size_t b) {
        const std::u32string_view formula = visual_.substr(a, b - a);
        const bool marked =
            options_.mark_formulas && !std::all_of(formula.begin(), formula.end(), IsPlainLetterOrDigit);
        if (marked) reading_.logical += '`';
        if (options_.isolate_formulas) reading_.logical += kLeftToRightIsolate;
        for (char32_t c : formula) Append(c);
        if (options_.isolate_formulas) reading_.logical += kPopIsolate;
        if (marked) reading_.logical += '`';
        reading_.formulas.emplace_back(formula);
    }

    std::u32string_view visual_;
    RightToLeftOptions options_;
    RightToLeftReading reading_;
};

}  // namespace

bool IsHebrewLetter(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }

bool HasHebrewLetter(std::u32string_view text) { return std::any_of(text.begin(), text.end(), IsHebrewLetter); }

RightToLeftReading ReadRightToLeft(std::u32string_view visual, RightToLeftOptions options) {
    return RightToLeftReader(visual, options).Read();
}

}  // namespace tutor
