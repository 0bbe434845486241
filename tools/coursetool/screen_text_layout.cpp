#include "screen_text_layout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "screen/code_page_862.h"
#include "visual_order.h"

namespace coursetool {
namespace {

using tutor::AppendUtf8;
using tutor::kCodePagePi;
using tutor::kPiSign;

// A text of more characters than this is not reordered: no place on the screen holds a tenth of
// it, so it is too long in any order, and the bidirectional algorithm takes long over so long a
// line.
constexpr std::size_t kLongestOrderedText = 1000;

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

// The form a teacher can write instead of a sign the screen's character set lacks: a power as
// ^ and its digits, a fraction with /, a product with *. Empty when there is none.
std::string WrittenForm(char32_t c) {
    static constexpr char kSuperscripts[] = "0i  456789+-=()";  // U+2070 ... U+207E
    if (c >= 0x2070 && c <= 0x207E && kSuperscripts[c - 0x2070] != ' ' && kSuperscripts[c - 0x2070] != 'i')
        return std::string("^") + kSuperscripts[c - 0x2070];
    if (c == 0x00B9) return "^1";
    if (c == 0x00B2) return "^2";  // on the screen, but typed only with an Alt code
    if (c == 0x00B3) return "^3";
    if (c >= 0x2080 && c <= 0x2089) return std::string(1, static_cast<char>('0' + (c - 0x2080)));
    switch (c) {
        case 0x00BE: return "3/4";
        case 0x2153: return "1/3";
        case 0x2154: return "2/3";
        case 0x2155: return "1/5";
        case 0x2156: return "2/5";
        case 0x2157: return "3/5";
        case 0x2158: return "4/5";
        case 0x2159: return "1/6";
        case 0x215A: return "5/6";
        case 0x215B: return "1/8";
        case 0x215C: return "3/8";
        case 0x215D: return "5/8";
        case 0x215E: return "7/8";
        case 0x00D7:
        case 0x22C5:
        case 0x2022: return "*";
        case 0x2192: return "->";
        case 0x21D2: return "=>";
        case 0x2026: return "...";
        case 0x2260: return "=/=";
        default: return {};
    }
}

bool IsSuperscript(char32_t c) { return WrittenForm(c).size() == 2 && WrittenForm(c)[0] == '^'; }

bool IsDirectionMark(char32_t c) {
    return (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E);
}

int ScreenCode(char32_t c) {
    if (c == 0x03C0) return kPiSign;  // π is the course's pi sign
    if (c == 0x03D6) return kCodePagePi;
    return tutor::Cp862FromUnicode(c);
}

std::u32string Reorder(const std::u32string& logical) { return VisualOrder(logical, ParagraphDirection::kRightToLeft); }

}  // namespace

std::string UnshownCharacter(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    std::string shown;
    AppendUtf8(shown, c);
    std::string message =
        "the character \"" + shown + "\" (" + hex + ") is not in the screen's character set (code page 862): ";
    const std::string form = WrittenForm(c);
    if (c >= 0x0591 && c <= 0x05C7) return message + "leave the vowel point out (the screen has the letters only)";
    if (!form.empty()) return message + "write " + form + " for it";
    return message + "leave it out, or write it with the signs the screen has (ASCII, the Hebrew letters, ° ² √ π "
                     "≤ ≥ ± ∞ and a few more: coursetool check --show shows what a line becomes)";
}

std::string WrittenText(std::string_view utf8) {
    std::string out;
    bool in_power = false;  // a run of superscripts takes one ^
    for (char32_t c : Decode(utf8)) {
        const bool shown = c == '`' || IsDirectionMark(c) || ScreenCode(PlainSign(c)) >= 0;
        if (shown && !IsSuperscript(c)) {
            AppendUtf8(out, c);
            in_power = false;
            continue;
        }
        const std::string form = WrittenForm(c);
        if (form.empty()) return {};
        out += in_power && IsSuperscript(c) ? form.substr(1) : form;
        in_power = IsSuperscript(c);
    }
    return out;
}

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
        result.error = "a formula's backquote is not closed: close the formula with a second backquote (write `` for a "
                       "backquote itself)";
        return result;
    }

    const bool reorder = options.bidi && logical.size() <= kLongestOrderedText && HasHebrewLetter(logical);
    std::u32string visual = reorder ? Reorder(logical) : logical;

    for (std::size_t i = 0; i < logical.size(); ++i) {
        if (IsDirectionMark(logical[i])) continue;
        if (ScreenCode(logical[i]) < 0) {
            result.ok = false;
            result.error_column = source_column[i];
            result.error = UnshownCharacter(logical[i]);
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
