/*
 * Tests the texts of a course question or menu and appends what it finds to the caller's Findings,
 * as an error or a warning whose message also says what to write instead. Stored text comes as
 * code page 862 bytes, one for each character in screen order, while typed text comes as UTF-8 and
 * is decoded to code points where places are counted in characters. Messages quote stored bytes
 * through ShownText, which keeps control codes out of the output. CheckFormulas does the most
 * work: it lays the line out, cuts it into stretches between Hebrew letters, and lays it out again
 * to prove that backquotes help. The checks share no state and change no text, so a caller may run
 * them in any order.
 */
#include "text_checks.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "answer_readings.h"
#include "backends/keyboard/keyboard_map.h"
#include "dialogue/answer_line.h"
#include "dialogue/normal_form.h"
#include "screen/code_page_862.h"
#include "screen/screen_places.h"

namespace coursetool {
namespace {

// The most a reply holds: the answer line ends after its 29th character.
constexpr int kLongestReply = tutor::kAnswerLineEnd - 1;

// The code page's own pi, which a source writes ϖ: another code than the pi sign.
constexpr int kCodePagePi = tutor::Cp862FromUnicode(tutor::kPi);

// One element for each character, so that an index into the result plus 1 is the column a finding
// reports. The step's byte count moves the index on, so a Hebrew letter of two bytes takes one
// element.
std::u32string CodePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(utf8, i);
        out.push_back(step.code_point);
        i += static_cast<std::size_t>(step.bytes);
    }
    return out;
}

std::string Utf8Of(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) tutor::AppendUtf8(out, c);
    return out;
}

// Alef to tav with the final forms. Vowel points lie below this range, so they do not end a
// stretch in CheckFormulas.
bool IsHebrew(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }
bool IsLatinOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSentenceSign(char32_t c) { return c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '?'; }
// Takes a whole char32_t, so callers holding a plain char cast it to an unsigned byte first: a
// negative char would otherwise turn into a huge code point.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

std::string Number(int n) { return std::to_string(n); }

// The formula inside [from, to) of a stretch without Hebrew letters: less the blanks and the
// words without a Latin letter or digit at its ends, the sentence signs that close a sentence (an
// ellipsis stays: "x=..."), a bracket the formula does not close, and a hyphen that joins a
// Hebrew word (ל-60).
std::pair<std::size_t, std::size_t> FormulaIn(const std::u32string& text, std::size_t from, std::size_t to) {
    // The formula found so far is [a, b). It only shrinks, and a pass that moves neither end stops
    // the loop. For ", 2x+3." the first pass drops the comma and the full stop, the second the
    // blank, and "2x+3" is left.
    std::size_t a = from, b = to;
    // Counts in the present [a, b), as a and b are captured by reference: a bracket dropped
    // earlier no longer weighs in the balance.
    auto count = [&](char32_t c) { return std::count(text.begin() + a, text.begin() + b, c); };
    for (bool moved = true; moved && a < b;) {
        moved = false;
        // Moves one end by one character when the condition holds. The condition is worked out
        // before the call, so it reads text[a] or text[b - 1] even when nothing is taken; hence
        // the test for an empty range before each call.
        auto take = [&](bool condition, std::size_t& end, int step) {
            if (!condition) return;
            end = static_cast<std::size_t>(static_cast<long>(end) + step);
            moved = true;
        };
        take(text[a] == ' ', a, 1);
        if (a >= b) break;
        take(text[b - 1] == ' ', b, -1);
        if (a >= b) break;
        take(IsSentenceSign(text[a]), a, 1);
        if (a >= b) break;
        // "x=5." loses its full stop, as a 5 stands before it; "x=..." keeps all three, as the
        // last one has another before it.
        take(IsSentenceSign(text[b - 1]) && !(b - a >= 2 && text[b - 2] == '.'), b, -1);
        if (a >= b) break;
        // Only a hyphen that touches what stands before the stretch is a joiner. With a blank
        // between, a has already moved past from, and at the very start of the text from is 0: in
        // both cases the sign is a minus and stays.
        take(text[a] == '-' && a == from && from > 0, a, 1);
        if (a >= b) break;
        // The same at the other end: a hyphen right before the Hebrew letter or backquote that
        // ends the stretch.
        take(text[b - 1] == '-' && b == to && to < text.size(), b, -1);
        if (a >= b) break;
        // Only a surplus bracket goes: "(x+1" becomes "x+1", while "(x+1)" has one of each and
        // keeps both. Round and square brackets are counted apart.
        take((text[a] == '(' && count('(') > count(')')) || (text[a] == '[' && count('[') > count(']')), a, 1);
        if (a >= b) break;
        take((text[b - 1] == ')' && count(')') > count('(')) || (text[b - 1] == ']' && count(']') > count('[')), b, -1);
        if (moved || a >= b) continue;
        // A word without a Latin letter or digit at an end is sentence, not formula.
        const std::size_t first_end = std::find(text.begin() + a, text.begin() + b, U' ') - text.begin();
        // Reached only when no single character could be dropped, so a word starts exactly at a.
        // In "= x+1" the first word "=" goes as a whole, and the next pass takes the blank after
        // it.
        if (std::none_of(text.begin() + a, text.begin() + first_end, IsLatinOrDigit)) {
            a = first_end;
            moved = true;
            continue;
        }
        std::size_t last_start = b;
        while (last_start > a && text[last_start - 1] != ' ') --last_start;
        // Without a blank in the range last_start is a, so the word tested is the whole range.
        if (std::none_of(text.begin() + last_start, text.begin() + b, IsLatinOrDigit)) {
            b = last_start;
            moved = true;
        }
    }
    // The end is never below the start, so callers may take b - a as an unsigned length; a stretch
    // without a formula gives an empty range.
    return {a, std::max(a, b)};
}

// A formula holds a Latin letter or digit and a sign of arithmetic or a letter beside other
// characters: numbers listed in a sentence ("3, 5 and 7") are no formula, nor a word or a number
// alone, which the layout never breaks up.
bool IsFormula(const std::u32string& text, std::size_t a, std::size_t b) {
    // "x=2" and "3+5" pass. "3, 5" fails for want of a sign or letter, and "2x" fails because
    // letters and digits alone make it a single word. An empty range is refused too.
    const auto from = text.begin() + static_cast<std::ptrdiff_t>(a), to = text.begin() + static_cast<std::ptrdiff_t>(b);
    const bool has_sign = std::any_of(from, to, [](char32_t c) {
        return std::u32string_view(U"+-*/=^<>()[]{}|%").find(c) != std::u32string_view::npos ||
               (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    return a < b && has_sign && std::any_of(from, to, IsLatinOrDigit) && !std::all_of(from, to, IsLatinOrDigit);
}

// Names one code for a message. The page's own pi gets a remark because on paper it is easily
// taken for the course's pi sign, though the comparison sees two codes.
std::string Described(std::uint8_t code) {
    const std::string shown = ShownText(std::string(1, static_cast<char>(code)));
    if (IsControl(code)) return "the control code " + Number(code);
    if (code == kCodePagePi) return "\"" + shown + "\" (the code page's own pi, not the course's pi sign π)";
    return "\"" + shown + "\"";
}

// What a pupil should be asked for instead, for each way the comparison misjudges a reply.
const char* WayOut(Misjudgement kind) {
    switch (kind) {
        case Misjudgement::kMixedNumber:
            return "choose the question's numbers so that the fraction's numerator has one digit, or ask for the "
                   "answer as a whole number plus a fraction (3+5/6), and say the form in the question";
        case Misjudgement::kFactor:
            return "ask for numbers rather than this expression (its value at a given point; for a line its slope "
                   "and intercept apart: m=..., n=...), and say the form in the question";
        // Leaves the switch for the return below it, so the function returns a text whatever the
        // kind.
        case Misjudgement::kSum: break;
    }
    return "ask for a form without parentheses around a sum (multiplied out, or a number: the value at a given "
           "point), and say the form in the question";
}

// The replies the comparison misjudges, one warning for each way.
void CheckMisjudgedReplies(std::string_view stored, Findings& out) {
    // Within one kind, a later reply overwrites an earlier one on its side, so the warning quotes
    // at most one wrong reply that is taken and one right reply that is refused: the last of each
    // in the list.
    const std::vector<MisjudgedReply> replies = MisjudgedReplies(stored);
    for (const Misjudgement kind : {Misjudgement::kMixedNumber, Misjudgement::kFactor, Misjudgement::kSum}) {
        std::string wrong, right;
        for (const MisjudgedReply& r : replies)
            if (r.kind == kind) (r.taken ? wrong : right) = "\"" + ShownText(r.reply) + "\"";
        if (wrong.empty() && right.empty()) continue;
        std::string misjudged;
        // With both examples the sentence joins them: "the wrong reply ... would be taken, and the
        // right ... refused". With one, only its half is written.
        if (!wrong.empty()) misjudged = "the wrong reply " + wrong + " would be taken";
        if (!right.empty())
            misjudged += (misjudged.empty() ? "the right reply " : ", and the right ") + right + " refused";
        out.push_back({false, "the expected answer \"" + ShownText(stored) + "\" is compared without its " +
                                  (kind == Misjudgement::kMixedNumber ? "blanks" : "parentheses") + ", so " +
                                  misjudged + ": " + WayOut(kind)});
    }
}

}  // namespace

std::string ShownText(std::string_view stored) {
    std::string out;
    // Byte by byte, because each code is a character of its own. Code 9 becomes U+2409, the
    // picture of a tab; 127 has its picture at U+2421, out of the row that the first 32 follow.
    for (char byte : stored) {
        const auto code = static_cast<std::uint8_t>(byte);
        // A control code stands as its picture (U+2400 ...), so that it reaches no terminal; any
        // other code as the source writes it (the pi sign π, the code page's own pi ϖ).
        if (IsControl(code))
            tutor::AppendUtf8(out, code == 0x7F ? 0x2421 : 0x2400 + code);
        else
            out += ScreenBytesToUtf8(std::string_view(&byte, 1));
    }
    return out;
}

// Stored text is in screen order from left to right, so a Hebrew line is turned around whole: an
// item number standing at the right end comes first, where CheckItemNumber looks for it. A line
// without Hebrew is left alone.
std::u32string ReadingOrder(std::string_view stored) {
    std::u32string text = CodePoints(ScreenBytesToUtf8(stored));
    if (HasHebrewLetter(text)) std::reverse(text.begin(), text.end());
    return text;
}

std::u32string ReadingOrderOfTyped(std::string_view utf8, bool bidi) {
    std::u32string text = CodePoints(utf8);
    // Without the bidirectional layout the text was typed in screen order already, so it needs the
    // same turn as stored text.
    if (!bidi && HasHebrewLetter(text)) std::reverse(text.begin(), text.end());
    return text;
}

void CheckLength(int length, int width, int capacity, const std::string& what, const std::string& added,
                 Findings& out) {
    const std::string counted =
        added.empty() ? "" : ", counting the number \"" + added + "\" that the tool puts before it";
    // At most one finding, the graver one. With a width of 30 and a capacity of 40, 45 characters
    // give an error that asks for 5 fewer, and 35 a warning that asks for 5 fewer. A text cut just
    // to its capacity can therefore still draw the warning.
    if (length > capacity)
        out.push_back({true, what + " is " + Number(length) + " characters long" + counted + "; it holds " +
                                 Number(capacity) + ": shorten it by " + Number(length - capacity) +
                                 (length - capacity == 1 ? " character" : " characters")});
    else if (length > width)
        out.push_back({false, what + " runs past the right edge of the screen by " + Number(length - width) +
                                  (length - width == 1 ? " character" : " characters") + counted + ": shorten it by " +
                                  Number(length - width)});
}

void CheckClearOf(std::string_view stored, int x, int x_free, const std::string& what, const char* of, Findings& out) {
    const std::size_t first = stored.find_first_not_of(' ');
    // A text of blanks alone shows nothing, so it cannot stand under anything.
    if (first == std::string_view::npos) return;
    const int at = x + static_cast<int>(first) * tutor::kCharWidth;
    // The overlap is rounded up to whole characters. With characters 8 wide, an overlap of 20
    // gives (20 + 7) / 8 = 3, since two would clear only 16.
    if (at < x_free)
        out.push_back({false, what + " stands under " + of + " of the reports (it starts at x = " + Number(at) + ", " +
                                  Number(x_free) + " is free): shorten it by " +
                                  Number((x_free - at + tutor::kCharWidth - 1) / tutor::kCharWidth) + " characters"});
}

// Tells only the first control character and stops, so a line full of tabs gives one finding.
void CheckControlCharacters(std::string_view text, const std::string& what, Findings& out) {
    int column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. They are all
        // above 0x7F, so none of them can pass for a control code below.
        if ((byte & 0xC0) != 0x80) ++column;  // a character begins (in UTF-8; the column serves the source only)
        if (!IsControl(byte)) continue;
        const std::string name = byte == '\t' ? "a tab" : "a control character (code " + Number(byte) + ")";
        out.push_back({false,
                       what + " holds " + name + ", which the screen draws as a junk glyph: write blanks instead",
                       column});
        return;
    }
}

void CheckFormulas(std::string_view utf8, const LayoutOptions& options, const std::string& what, Findings& out) {
    const std::u32string text = CodePoints(utf8);
    // Only a line that has Hebrew and goes through the bidirectional layout can have its formulas
    // moved.
    if (!options.bidi || !HasHebrewLetter(text)) return;
    const LaidOutText typed = LayOut(utf8, options);
    // A line that cannot be laid out has no screen form to compare with, so nothing is said of it
    // here.
    if (!typed.ok) return;
    std::vector<std::pair<std::size_t, std::size_t>> moved;
    std::size_t start = 0;
    bool quoted = false;
    // Runs one step past the last character, so that the end of the text closes the last stretch
    // as a Hebrew letter would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // Skips both backquotes of a pair. They neither open nor close a quotation, and the
        // stretch goes on through them.
        if (i < text.size() && text[i] == '`' && i + 1 < text.size() && text[i + 1] == '`') {
            ++i;  // a literal backquote
            continue;
        }
        const bool quote = i < text.size() && text[i] == '`';
        if (i < text.size() && !quote && !IsHebrew(text[i])) continue;
        // A stretch within backquotes is already kept as typed. At an opening backquote quoted is
        // still false, so the stretch before it is examined; the flag turns only afterwards.
        if (!quoted) {
            const auto [a, b] = FormulaIn(text, start, i);
            // Moved: the formula does not stand on the screen as typed, and its backquotes change that.
            const std::string formula = Utf8Of(text.substr(a, b - a));
            std::string shown;
            int bad = 0;
            if (IsFormula(text, a, b) && Utf8ToScreenBytes(formula, shown, bad) &&
                typed.bytes.find(shown) == std::string::npos) {
                // The whole line again with this one formula enclosed, so each formula is judged
                // by itself. If the layout comes out the same, backquotes would not help, and the
                // formula is not reported.
                const std::string marked = Utf8Of(text.substr(0, a)) + "`" + formula + "`" + Utf8Of(text.substr(b));
                const LaidOutText kept = LayOut(marked, options);
                if (kept.ok && kept.bytes != typed.bytes) moved.emplace_back(a, b);
            }
        }
        if (quote) quoted = !quoted;
        start = i + 1;
    }
    if (moved.empty()) return;
    std::string formulas, marked;
    for (const auto& [a, b] : moved) {
        const std::string formula = Utf8Of(text.substr(a, b - a));
        formulas += (formulas.empty() ? "" : ", ") + formula;
        marked += (marked.empty() ? "`" : ", `") + formula + "`";
    }
    // The blanks that pad the line on the left are left out of the message.
    const std::size_t first = typed.bytes.find_first_not_of(' ');
    out.push_back({false,
                   what + ": the right-to-left layout moves " + (moved.size() == 1 ? "the formula " : "the formulas ") +
                       formulas + "; on the screen the line stands as \"" +
                       ShownText(std::string_view(typed.bytes).substr(first)) + "\". Put " +
                       (moved.size() == 1 ? "it" : "each") + " between backquotes to keep it as typed: " + marked,
                   static_cast<int>(moved.front().first) + 1});
}

void CheckAnswer(std::string_view stored, Findings& out) {
    // Most tests here use the normal form, as that is what a reply is compared by; the correction
    // screen and the Alt codes concern the answer as stored.
    const tutor::AnswerText normal = tutor::NormalForm(tutor::TextFromBytes<tutor::AnswerText::capacity>(stored));
    // Must come before the look at chars[0], which only a form that is not empty has. The capital
    // is made small for the advice by adding 'a' - 'A', which is 32: "Q" gives "x=q...".
    if (normal.empty())
        out.push_back({true, "the expected answer is empty once blanks and parentheses are left out: it matches only "
                             "an empty reply. Write the answer the pupil types"});
    else if (normal.chars[0] == 'Q' || normal.chars[0] == 'C')
        out.push_back({false, std::string("the expected answer begins with \"") + static_cast<char>(normal.chars[0]) +
                                  "\": typed at the first try it is taken as the " +
                                  (normal.chars[0] == 'Q' ? "leave" : "hint") +
                                  " command. Put something before it that the question asks for (\"x=" +
                                  static_cast<char>(normal.chars[0] + 'a' - 'A') + "...\", a number first)"});
    if (normal.size() > kLongestReply)
        out.push_back({true, "the expected answer is " + Number(normal.size()) +
                                 " characters long once blanks and parentheses are left out, and a reply holds at "
                                 "most " +
                                 Number(kLongestReply) + ": no reply matches it. Ask for a shorter form"});
    // Counts the stored bytes, blanks and parentheses included, so an answer can pass the length
    // test above and still be cut on the correction screen.
    if (static_cast<int>(stored.size()) > tutor::kShownAnswerLength)
        out.push_back({false, "the expected answer is longer than " + Number(tutor::kShownAnswerLength) +
                                  " characters: the correction screen shows only its first " +
                                  Number(tutor::kShownAnswerLength) +
                                  ". Ask for a shorter form, or write the whole answer in the solution's last line"});
    CheckMisjudgedReplies(stored, out);
    // Each code is reported once, at its first place, however often it recurs.
    std::set<std::uint8_t> told;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(stored[i]);
        if (tutor::TypedWithoutAltCode(code) || !told.insert(code).second) continue;
        // One byte is one character here, so the byte's index gives the column.
        const int column = static_cast<int>(i) + 1;
        // Codes up to kIgnoredKey act as keys on the answer line and can never become part of a
        // reply, hence an error. Higher codes can be typed, if awkwardly, and get a warning.
        if (code <= tutor::kIgnoredKey)
            out.push_back({true,
                           "the expected answer holds " + Described(code) +
                               ", which the pupil cannot type: the "
                               "answer line takes it as " +
                               (code == tutor::kEnterKey ? "Enter" : "an erase key") +
                               (code == tutor::kIgnoredKey ? " (it does nothing)" : "") +
                               ", so no reply matches. Leave it out",
                           column});
        else
            out.push_back({false,
                           "the expected answer holds " + Described(code) + ", which the pupil types only as Alt+" +
                               Number(code) +
                               " on the keypad: say so in the question, or write it with the keys of a keyboard "
                               "(without Alt codes a pupil types ASCII, the Hebrew letters, and π, the sign of pi, "
                               "as Alt+P)",
                           column});
    }
}

// Three separate warnings, so a question with nothing in it yet gets all of them at once.
void CheckQuestionParts(bool has_text, bool has_solution, bool has_hint, Findings& out) {
    if (!has_text)
        out.push_back({false, "the question has no text: the pupil sees an empty question. Write its lines in "
                              "text = [\"...\"]"});
    if (!has_solution)
        out.push_back({false, "the question has no solution: a pupil who answers wrong is shown an empty one. Write "
                              "its worked solution in solution = [\"...\"]"});
    if (!has_hint)
        out.push_back({false, "the question has no hint: a pupil who asks for it pays 5 points for an empty line. "
                              "Write one in hint = \"...\""});
}

void CheckLineEnd(std::string_view stored, bool right_to_left, bool aligned, const std::string& what, Findings& out) {
    const std::u32string text = CodePoints(ScreenBytesToUtf8(stored));
    if (!right_to_left || !aligned || HasHebrewLetter(text)) return;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    // (an ellipsis ends a formula, and so does the "!" of a factorial)
    const char32_t last = end == 0 ? 0 : text[end - 1];
    // "x=5." is reported; "x=..." is not, as a full stop stands before the last one. An empty or
    // blank line has last = 0 and leaves here too, so end is at least 1 below.
    if (!(last == '.' || last == ',' || last == ':' || last == ';') || (end >= 2 && text[end - 2] == '.')) return;
    const std::string sign = Utf8Of(text.substr(end - 1, 1));
    out.push_back({false, what + " holds no Hebrew letter, so it stands left to right, and the \"" + sign +
                              "\" that ends it lands at the right edge of the screen, where the question's Hebrew "
                              "lines begin. Leave the \"" +
                              sign +
                              "\" out (a formula on a line of its own needs none), or write the line's "
                              "formula after Hebrew words"});
}

void CheckItemNumber(std::u32string_view reading, int number, const std::string& what, Findings& out) {
    std::size_t i = 0;
    while (i < reading.size() && reading[i] == ' ') ++i;
    // One digit stands for the item, so number must lie between 0 and 9.
    const char32_t digit = static_cast<char32_t>('0' + number);
    // A second digit would make it another number: for item 1, "1. ..." passes and "12 ..." does
    // not.
    const bool begins = i < reading.size() && reading[i] == digit &&
                        !(i + 1 < reading.size() && reading[i + 1] >= '0' && reading[i + 1] <= '9');
    if (begins) return;
    // At most three characters, enough to recognise the item. A blank item gives an empty
    // quotation, as i may equal the size here.
    const std::u32string_view head = reading.substr(i, 3);
    out.push_back({false, what + " is item " + Number(number) + " of its menu, which the pupil picks with the digit " +
                              Number(number) + ": it must begin with " + Number(number) +
                              " (after blanks, read right to left in a Hebrew line), but it begins with \"" +
                              Utf8Of(head) + "\""});
}

}  // namespace coursetool
