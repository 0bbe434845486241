#include "screen/reading_order.h"

#include <algorithm>

namespace tutor {
namespace {

bool IsLatinOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSentenceSign(char32_t c) {
    return c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '?';
}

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

}  // namespace

bool IsHebrewLetter(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }

bool HasHebrewLetter(std::u32string_view text) { return std::any_of(text.begin(), text.end(), IsHebrewLetter); }

// A formula is a stretch without Hebrew letters, less the words at its ends that hold no Latin
// letter or digit (sentence signs, decorations); what is not a formula is read right to left.
RightToLeftReading ReadRightToLeft(std::u32string_view visual, bool mark_formulas) {
    RightToLeftReading reading;
    std::u32string& logical = reading.logical;
    auto reversed = [&](std::size_t from, std::size_t to) {  // [from, to) right to left, mirrored
        for (std::size_t i = to; i > from; --i) logical += Mirrored(visual[i - 1]);
    };
    auto holds_latin_or_digit = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (IsLatinOrDigit(visual[i])) return true;
        return false;
    };
    std::size_t end = visual.size();
    while (end > 0) {
        std::size_t start = end;
        if (IsHebrewLetter(visual[end - 1])) {
            while (start > 0 && IsHebrewLetter(visual[start - 1])) --start;
            for (std::size_t i = end; i > start; --i) logical += visual[i - 1];
            end = start;
            continue;
        }
        while (start > 0 && !IsHebrewLetter(visual[start - 1])) --start;
        std::size_t a = start, b = end;
        for (;;) {  // drop words without a Latin letter or digit from the left end
            while (a < b && visual[a] == ' ') ++a;
            std::size_t word = a;
            while (word < b && visual[word] != ' ') ++word;
            if (a == b || holds_latin_or_digit(a, word)) break;
            a = word;
        }
        for (;;) {  // and from the right end
            while (b > a && visual[b - 1] == ' ') --b;
            std::size_t word = b;
            while (word > a && visual[word - 1] != ' ') --word;
            if (a == b || holds_latin_or_digit(word, b)) break;
            b = word;
        }
        // Sentence signs that cling to the formula's ends belong to the sentence, and so does a
        // bracket at an end that the formula does not close.
        for (bool moved = true; moved && a < b;) {
            moved = false;
            // (an ellipsis is part of a formula: "x=...")
            auto dots = [&](std::size_t i, std::size_t j) {
                return visual[i] == '.' && j < visual.size() && visual[j] == '.';
            };
            while (a < b && IsSentenceSign(visual[a]) && !dots(a, a + 1)) {
                ++a;
                moved = true;
            }
            while (b > a && IsSentenceSign(visual[b - 1]) && !(b >= 2 && dots(b - 1, b - 2))) {
                --b;
                moved = true;
            }
            // A hyphen that touches a Hebrew letter joins it, as in ל-60.
            if (a == start && start > 0 && a < b && visual[a] == '-') {
                ++a;
                moved = true;
            }
            if (b == end && end < visual.size() && b > a && visual[b - 1] == '-') {
                --b;
                moved = true;
            }
            if (a >= b) break;
            const std::u32string_view inside = visual.substr(a, b - a);
            auto count = [&](char32_t c) { return std::count(inside.begin(), inside.end(), c); };
            const char32_t first = visual[a], last = visual[b - 1];
            if ((first == '(' || first == '[' || first == '{') && count(first) > count(Mirrored(first))) {
                ++a;
                moved = true;
            } else if ((last == ')' || last == ']' || last == '}') && count(last) > count(Mirrored(last))) {
                --b;
                moved = true;
            }
        }
        reversed(b, end);
        if (a < b) {
            const std::u32string_view formula = visual.substr(a, b - a);
            const bool marked = mark_formulas && !std::all_of(formula.begin(), formula.end(), IsLatinOrDigit);
            if (marked) logical += '`';
            for (char32_t c : formula) {
                logical += c;
                if (c == '`' && mark_formulas) logical += '`';
            }
            if (marked) logical += '`';
            reading.formulas.emplace_back(formula);
        }
        reversed(start, a);
        end = start;
    }
    return reading;
}

}  // namespace tutor
