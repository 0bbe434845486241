#include "screen_text_layout.h"

#include <fribidi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "screen/code_page_862.h"

namespace coursetool {
namespace {

using tutor::AppendUtf8;
using tutor::kCodePagePi;
using tutor::kPiSign;

constexpr char32_t kLri = 0x2066;
constexpr char32_t kPdi = 0x2069;

std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(utf8, i);
        out += step.code_point;
        i += static_cast<std::size_t>(step.bytes);
    }
    return out;
}

// Typographic signs the screen's character set lacks, in their plain forms.
char32_t PlainSign(char32_t c) {
    switch (c) {
        case 0x05F3: return '\'';  // geresh
        case 0x05F4: return '"';   // gershayim
        case 0x05BE: return '-';   // maqaf
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2015:
        case 0x2212: return '-';
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2032: return '\'';
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2033: return '"';
        default: return c;
    }
}

bool IsDirectionMark(char32_t c) {
    return (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E);
}

int ScreenCode(char32_t c) {
    if (c == 0x03C0) return kPiSign;  // π is the course's pi sign
    if (c == 0x03D6) return kCodePagePi;
    return tutor::Cp862FromUnicode(c);
}

std::u32string Reorder(const std::u32string& logical) {
    if (logical.empty()) return logical;
    std::vector<FriBidiChar> in(logical.begin(), logical.end());
    std::vector<FriBidiChar> out(in.size() + 1);
    FriBidiParType base = FRIBIDI_PAR_RTL;
    fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, out.data(), nullptr, nullptr, nullptr);
    return std::u32string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(in.size()));
}

}  // namespace

bool Utf8ToScreenBytes(std::string_view utf8, std::string& out, int& bad_column) {
    out.clear();
    int column = 0;
    for (char32_t c : Decode(utf8)) {
        ++column;
        const int code = ScreenCode(PlainSign(c));
        if (code < 0) {
            bad_column = column;
            return false;
        }
        out += static_cast<char>(code);
    }
    return true;
}

std::string ScreenBytesToUtf8(std::string_view cp862) {
    std::string out;
    for (char b : cp862) AppendUtf8(out, tutor::CourseCharacter(static_cast<std::uint8_t>(b)));
    return out;
}

LaidOutText LayOut(std::string_view utf8, const LayoutOptions& options) {
    LaidOutText result;
    const std::u32string source = Decode(utf8);

    // Plain signs; formulas between backquotes isolated left to right ("``" is one backquote).
    std::u32string logical;
    std::vector<int> source_column;  // of each logical character
    int formula_start = 0;
    bool in_formula = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char32_t c = source[i];
        const int column = static_cast<int>(i) + 1;
        if (c == '`') {
            if (i + 1 < source.size() && source[i + 1] == '`') {
                logical += '`';
                source_column.push_back(column);
                ++i;
                continue;
            }
            logical += in_formula ? kPdi : kLri;
            source_column.push_back(column);
            if (!in_formula) formula_start = column;
            in_formula = !in_formula;
            continue;
        }
        logical += PlainSign(c);
        source_column.push_back(column);
    }
    if (in_formula) {
        result.ok = false;
        result.error_column = formula_start;
        result.error = "a formula's backquote is not closed (write `` for a backquote itself)";
        return result;
    }

    std::u32string visual = options.bidi && HasHebrewLetter(logical) ? Reorder(logical) : logical;

    for (std::size_t i = 0; i < logical.size(); ++i) {
        if (IsDirectionMark(logical[i])) continue;
        if (ScreenCode(logical[i]) < 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(logical[i]));
            result.ok = false;
            result.error_column = source_column[i];
            result.error =
                std::string("the character ") + hex + " is not in the screen's character set (code page 862)";
            return result;
        }
    }
    for (char32_t c : visual) {
        if (IsDirectionMark(c)) continue;
        result.bytes += static_cast<char>(ScreenCode(c));
    }
    // An empty line stays empty: there is nothing to align.
    if (options.align && !result.bytes.empty() && static_cast<int>(result.bytes.size()) < options.width)
        result.bytes.insert(0, static_cast<std::size_t>(options.width) - result.bytes.size(), ' ');
    return result;
}

TypedText Untangle(std::string_view cp862, int width) {
    TypedText typed;
    typed.options.width = width;
    if (cp862.empty()) return typed;
    std::string_view core = cp862;
    std::size_t lead = 0;
    while (lead < core.size() && core[lead] == ' ') ++lead;
    // Alignment builds back only what it would have made: a line of exactly the width, or one
    // without blanks that is no shorter.
    // A line of blanks only is kept as it is.
    const bool aligned = lead == cp862.size() ? false
                         : lead > 0           ? static_cast<int>(cp862.size()) == width
                                              : static_cast<int>(cp862.size()) >= width;
    if (aligned) core.remove_prefix(lead);
    typed.options.align = aligned;

    const std::u32string visual = Decode(ScreenBytesToUtf8(core));
    // Backquotes of the stored text are typed twice.
    auto typed_form = [](const std::u32string& text) {
        std::string out;
        for (char32_t c : text) {
            AppendUtf8(out, c);
            if (c == '`') out += '`';
        }
        return out;
    };
    if (HasHebrewLetter(visual)) {
        LayoutOptions again = typed.options;
        again.align = false;
        auto builds_back = [&](const std::string& candidate) {
            const LaidOutText rebuilt = LayOut(candidate, again);
            return rebuilt.ok && rebuilt.bytes == std::string(core);
        };
        // The algorithm's own reading, where it keeps every formula as it stands; otherwise the
        // line read right to left with its formulas marked.
        // (A stretch of formulas read as one: the layout's reading is taken where it keeps it.)
        const tutor::RightToLeftReading reading =
            tutor::ReadRightToLeft(visual, {.mark_formulas = true, .part_formulas = false});
        const std::u32string& read = reading.logical;
        const std::vector<std::u32string>& formulas = reading.formulas;
        std::string with_formulas;
        for (char32_t c : read) AppendUtf8(with_formulas, c);
        const std::u32string algorithm_order = Reorder(visual);
        const std::string by_algorithm = typed_form(algorithm_order);
        bool keeps_formulas = true;
        for (const std::u32string& f : formulas)
            keeps_formulas = keeps_formulas && algorithm_order.find(f) != std::u32string::npos;
        if (keeps_formulas && builds_back(by_algorithm)) {
            typed.utf8 = by_algorithm;
            return typed;
        }
        if (builds_back(with_formulas)) {
            typed.utf8 = with_formulas;
            return typed;
        }
        if (builds_back(by_algorithm)) {
            typed.utf8 = by_algorithm;
            return typed;
        }
        // What builds back in no reading is kept as it is stored.
        typed.options.bidi = false;
    }
    typed.utf8 = typed_form(visual);
    return typed;
}

}  // namespace coursetool
