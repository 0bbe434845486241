#include "answer_readings.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "dialogue/ask_question.h"
#include "dialogue/normal_form.h"
#include "screen/code_page_862.h"

namespace coursetool {
namespace {

// An answer's value at a few points, each letter a number of its own there: two answers mean the
// same when they agree at every point.
constexpr int kPoints = 3;
using Sample = std::array<double, kPoints>;

constexpr std::uint8_t kMiddleDot = 0xFA, kRoot = 0xFB, kDegree = 0xF8, kAtLeast = 0xF2, kAtMost = 0xF3;
constexpr std::uint8_t kCodePagePi = 0xE3;

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
// A letter the reading takes for a number of its own: Latin (either case), Hebrew, Greek.
bool IsLetter(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0x80 && c <= 0x9A) ||
           (c >= 0xE0 && c <= 0xEE && c != kCodePagePi);
}
bool IsSeparator(std::uint8_t c) {
    return c == '=' || c == ',' || c == ';' || c == ':' || c == '<' || c == '>' || c == kAtLeast || c == kAtMost;
}

double LetterValue(std::uint8_t c, int point) {
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');  // the comparison ignores case
    return 1.3 + ((c * 37 + point * 101 + point * c) % 97) / 41.0;
}

struct Reading {
    bool ok = false;
    std::vector<Sample> parts;  // the values between separators, a tuple's one by one
    std::string separators;
};

// Reads an answer as a pupil means it. Blanks are dropped, except that a whole number, a blank
// and a fraction make a mixed number; juxtaposition multiplies.
class AnswerReader {
public:
    explicit AnswerReader(std::string_view text) : t_(text) {}

    Reading Read() {
        Reading r;
        Part(r);
        while (ok_ && Peek() != 0 && IsSeparator(Peek())) {
            r.separators += static_cast<char>(Take());
            Part(r);
        }
        r.ok = ok_ && Peek() == 0 && !r.parts.empty();
        return r;
    }

private:
    std::uint8_t At(std::size_t i) const { return i < t_.size() ? static_cast<std::uint8_t>(t_[i]) : 0; }
    void SkipBlanks() {
        while (At(i_) == ' ') ++i_;
    }
    std::uint8_t Peek() {
        SkipBlanks();
        return At(i_);
    }
    std::uint8_t Take() {
        const std::uint8_t c = Peek();
        ++i_;
        return c;
    }
    bool Fail() {
        ok_ = false;
        return false;
    }

    // A part: a sum, or a tuple in parentheses (a point, a vector) whose values count one by one.
    void Part(Reading& r) {
        if (Peek() == '(' && IsTuple()) {
            Take();
            do r.parts.push_back(Sum());
            while (ok_ && Peek() == ',' && Take());
            if (Take() != ')') Fail();
            return;
        }
        r.parts.push_back(Sum());
    }

    // At "(": whether a comma stands inside at its own depth and the part ends after its ")".
    bool IsTuple() const {
        int depth = 0;
        bool comma = false;
        for (std::size_t j = i_; j < t_.size(); ++j) {
            const std::uint8_t c = At(j);
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) {
                std::size_t k = j + 1;
                while (At(k) == ' ') ++k;
                return comma && (At(k) == 0 || IsSeparator(At(k)));
            }
            if (c == ',' && depth == 1) comma = true;
        }
        return false;
    }

    Sample Sum() {
        Sample total{};
        bool first = true;
        while (ok_) {
            double sign = 1;
            const std::uint8_t c = Peek();
            if (c == '+' || c == '-') {
                Take();
                sign = c == '-' ? -1 : 1;
            } else if (!first) {
                break;
            }
            const Sample term = Term();
            for (int p = 0; p < kPoints; ++p) total[p] += sign * term[p];
            first = false;
        }
        return total;
    }

    bool BeginsFactor(std::uint8_t c) const {
        return IsDigit(c) || IsLetter(c) || c == '(' || c == kRoot || c == tutor::kPiSign || c == kCodePagePi;
    }

    Sample Term() {
        Sample product = Power();
        while (ok_) {
            const std::uint8_t c = Peek();
            if (c == '*' || c == kMiddleDot || c == '/') {
                Take();
                const Sample next = Power();
                for (int p = 0; p < kPoints; ++p) product[p] = c == '/' ? product[p] / next[p] : product[p] * next[p];
            } else if (BeginsFactor(c)) {
                const Sample next = Power();
                for (int p = 0; p < kPoints; ++p) product[p] *= next[p];
            } else {
                break;
            }
        }
        return product;
    }

    Sample Power() {
        const Sample base = Factor();
        if (!ok_ || Peek() != '^') return base;
        Take();
        double sign = 1;
        if (Peek() == '-' || Peek() == '+') sign = Take() == '-' ? -1 : 1;
        const Sample exponent = Power();
        Sample out{};
        for (int p = 0; p < kPoints; ++p) out[p] = std::pow(base[p], sign * exponent[p]);
        return out;
    }

    Sample Factor() {
        Sample v{};
        const std::uint8_t c = Peek();
        if (c == '(') {
            Take();
            v = Sum();
            if (Take() != ')') Fail();
        } else if (c == kRoot) {
            Take();
            v = Power();
            for (double& x : v) x = std::sqrt(x);
        } else if (IsDigit(c)) {
            v.fill(Number());
        } else if (IsLetter(c)) {
            Take();
            for (int p = 0; p < kPoints; ++p) v[p] = LetterValue(c, p);
        } else if (c == tutor::kPiSign || c == kCodePagePi) {
            Take();
            v.fill(M_PI);
        } else {
            Fail();
        }
        while (ok_ && (Peek() == kDegree || Peek() == '%')) {
            if (Take() == '%')
                for (double& x : v) x /= 100;
        }
        return v;
    }

    // Digits and a decimal part; a blank and a fraction after them make a mixed number, a blank
    // and digits alone one number (a blank between thousands).
    double Number() {
        SkipBlanks();
        double whole = Digits();
        if (At(i_) == '.') {
            ++i_;
            double scale = 0.1;
            if (!IsDigit(At(i_))) Fail();
            while (IsDigit(At(i_))) {
                whole += (At(i_++) - '0') * scale;
                scale /= 10;
            }
            return whole;
        }
        const std::size_t after = i_;
        std::size_t j = i_;
        while (At(j) == ' ') ++j;
        if (j == i_ || !IsDigit(At(j))) return whole;
        i_ = j;
        const std::size_t start = i_;
        const double next = Digits();
        const std::size_t digits = i_ - start;
        std::size_t k = i_;
        while (At(k) == ' ') ++k;
        if (At(k) == '/') {
            std::size_t d = k + 1;
            while (At(d) == ' ') ++d;
            if (IsDigit(At(d))) {
                i_ = d;
                return whole + next / Digits();
            }
            i_ = after;
            return whole;
        }
        return whole * std::pow(10.0, static_cast<double>(digits)) + next;
    }

    double Digits() {
        double n = 0;
        while (IsDigit(At(i_))) n = n * 10 + (At(i_++) - '0');
        return n;
    }

    std::string_view t_;
    std::size_t i_ = 0;
    bool ok_ = true;
};

enum class Sameness { kSame, kDifferent, kUnknown };

Sameness Compare(std::string_view a, std::string_view b) {
    const Reading x = AnswerReader(a).Read(), y = AnswerReader(b).Read();
    if (!x.ok || !y.ok) return Sameness::kUnknown;
    if (x.parts.size() != y.parts.size() || x.separators != y.separators) return Sameness::kDifferent;
    bool compared = false;
    for (std::size_t i = 0; i < x.parts.size(); ++i) {
        for (int p = 0; p < kPoints; ++p) {
            const double u = x.parts[i][p], v = y.parts[i][p];
            if (!std::isfinite(u) || !std::isfinite(v)) continue;
            compared = true;
            if (std::fabs(u - v) > 1e-9 * (1 + std::fabs(u) + std::fabs(v))) return Sameness::kDifferent;
        }
    }
    return compared ? Sameness::kSame : Sameness::kUnknown;
}

std::uint8_t Byte(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0; }

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// The ")" that closes the "(" at `open`, or npos.
std::size_t Closing(std::string_view s, std::size_t open) {
    int depth = 0;
    for (std::size_t j = open; j < s.size(); ++j) {
        if (s[j] == '(') ++depth;
        if (s[j] == ')' && --depth == 0) return j;
    }
    return std::string_view::npos;
}

// Whether the sign at j joins two terms: it follows a term, not an operator, an opening or a
// separator.
bool IsBinarySign(std::string_view s, std::size_t j, std::size_t from) {
    if (s[j] != '+' && s[j] != '-') return false;
    std::size_t k = j;
    while (k > from && s[k - 1] == ' ') --k;
    if (k == from) return false;
    const std::uint8_t before = Byte(s, k - 1);
    return !(before == '(' || before == '^' || before == '*' || before == '/' || before == kMiddleDot ||
             before == '+' || before == '-' || IsSeparator(before));
}

// Whether [from, to) holds a sign joining two terms at its own depth.
bool HoldsSum(std::string_view s, std::size_t from, std::size_t to) {
    int depth = 0;
    for (std::size_t j = from; j < to; ++j) {
        if (s[j] == '(') ++depth;
        if (s[j] == ')') --depth;
        if (depth == 0 && IsBinarySign(s, j, from)) return true;
    }
    return false;
}

// A term of a sum split as sign, whole coefficient and the rest (which begins a factor or is empty).
struct Term {
    char sign = '+';
    long coefficient = 1;
    std::string rest;
};

// The terms of [from, to), false when one has no whole coefficient of its own (a decimal, a power
// of a number, a fraction).
bool SplitTerms(std::string_view s, std::size_t from, std::size_t to, std::vector<Term>& out) {
    std::size_t start = from;
    int depth = 0;
    for (std::size_t j = from; j <= to; ++j) {
        if (j < to && s[j] == '(') ++depth;
        if (j < to && s[j] == ')') --depth;
        if (j < to && !(depth == 0 && IsBinarySign(s, j, from))) continue;
        Term term;
        std::size_t k = start;
        if (s[k] == '+' || s[k] == '-') term.sign = s[k++];
        std::size_t digits = k;
        while (digits < j && IsDigit(Byte(s, digits))) ++digits;
        term.rest = std::string(s.substr(digits, j - digits));
        if (digits > k) term.coefficient = std::stol(std::string(s.substr(k, digits - k)));
        const std::uint8_t next = Byte(term.rest, 0);
        if ((digits == k && term.rest.empty()) || (digits - k) > 9 ||
            !(term.rest.empty() || IsLetter(next) || next == '(' || next == kRoot || next == tutor::kPiSign))
            return false;
        out.push_back(term);
        start = j;
    }
    return !out.empty();
}

std::string Joined(const std::vector<Term>& terms) {
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const Term& t = terms[i];
        if (i > 0 || t.sign == '-') out += t.sign;
        if (t.coefficient != 1 || t.rest.empty()) out += std::to_string(t.coefficient);
        out += t.rest;
    }
    return out;
}

// What the tutor's comparison sees of an answer.
std::string ComparedForm(std::string_view s) {
    return std::string(tutor::NormalForm(tutor::TextFromBytes<tutor::AnswerText::capacity>(s)).view());
}

class Finder {
public:
    explicit Finder(std::string_view stored) : expected_(stored), bare_(WithoutBlanks(stored)) {}

    std::vector<MisjudgedReply> Find() {
        if (Compare(expected_, expected_) != Sameness::kSame) return {};
        MixedNumbers();
        Factors();
        Sums();
        return found_;
    }

private:
    void Offer(Misjudgement kind, const std::string& reply, bool taken) {
        for (const MisjudgedReply& r : found_)
            if (r.kind == kind && r.taken == taken) return;
        if ((ComparedForm(reply) == ComparedForm(expected_)) != taken) return;
        const Sameness same = Compare(expected_, reply);
        if (same == (taken ? Sameness::kDifferent : Sameness::kSame)) found_.push_back({kind, reply, taken});
    }

    // An improper fraction, which a pupil may well have as a mixed number: a wrong mixed number made
    // of its digits (2 3/6 for 23/6) is taken. A blank between digits of the expected answer: the
    // reply without it. (The right mixed number, 3 5/6, is refused as a decimal is: the question
    // says the form.)
    void MixedNumbers() {
        const std::string_view e = expected_;
        for (std::size_t i = 0; i < e.size(); ++i) {
            const bool starts =
                IsDigit(Byte(e, i)) &&
                (i == 0 || !(IsDigit(Byte(e, i - 1)) || Byte(e, i - 1) == '.' || IsLetter(Byte(e, i - 1))));
            if (!starts) continue;
            std::size_t j = i;
            while (IsDigit(Byte(e, j))) ++j;
            std::size_t d = j + 1;
            while (IsDigit(Byte(e, d))) ++d;
            if (j - i > 9 || Byte(e, j) != '/' || d == j + 1 || d - j > 9 || Byte(e, d) == '.') continue;
            const long numerator = std::stol(std::string(e.substr(i, j - i)));
            const long denominator = std::stol(std::string(e.substr(j + 1, d - j - 1)));
            if (denominator == 0 || numerator <= denominator || numerator % denominator == 0) continue;
            for (std::size_t split = i + 1; split < j; ++split) {
                if (e[split] == '0' || std::stol(std::string(e.substr(split, j - split))) >= denominator) continue;
                Offer(Misjudgement::kMixedNumber, std::string(e.substr(0, split)) + " " + std::string(e.substr(split)),
                      true);
            }
        }
        for (std::size_t i = 0; i + 1 < e.size(); ++i) {
            if (!IsDigit(Byte(e, i)) || e[i + 1] != ' ') continue;
            std::size_t j = i + 1;
            while (Byte(e, j) == ' ') ++j;
            if (IsDigit(Byte(e, j)))
                Offer(Misjudgement::kMixedNumber, std::string(e.substr(0, i + 1)) + std::string(e.substr(j)), true);
        }
    }

    // Each sum that stands alone between separators and begins with a whole coefficient before a
    // letter: with the coefficient put before parentheses around the rest (y=6x+1, y=6(x+1)); and
    // its terms' common factor taken out (y=2x-2, y=2(x-1)).
    void Factors() {
        const std::string_view s = bare_;
        for (std::size_t from = 0; from < s.size();) {
            std::size_t to = from;
            int depth = 0;
            while (to < s.size() && !(depth == 0 && IsSeparator(Byte(s, to)))) {
                depth += s[to] == '(' ? 1 : s[to] == ')' ? -1 : 0;
                ++to;
            }
            Factor(from, to);
            from = to + 1;
        }
    }

    void Factor(std::size_t from, std::size_t to) {
        const std::string_view s = bare_;
        std::vector<Term> terms;
        if (from >= to || !HoldsSum(s, from, to) || !SplitTerms(s, from, to, terms) || terms.size() < 2) return;
        std::size_t digits = from + (s[from] == '+' || s[from] == '-');
        const std::size_t first_digit = digits;
        while (IsDigit(Byte(s, digits))) ++digits;
        const std::string before(s.substr(0, from)), after(s.substr(to));
        if (digits > first_digit && IsLetter(Byte(s, digits)))
            Offer(Misjudgement::kFactor,
                  std::string(s.substr(0, digits)) + "(" + std::string(s.substr(digits, to - digits)) + ")" + after,
                  true);
        bool letter = false;
        long common = 0;
        for (const Term& t : terms) {
            common = std::gcd(common, t.coefficient);
            letter = letter || !t.rest.empty();
        }
        if (common < 2 || !letter || terms.front().rest.empty()) return;
        for (Term& t : terms) t.coefficient /= common;
        Offer(Misjudgement::kFactor, before + std::to_string(common) + "(" + Joined(terms) + ")" + after, false);
    }

    // Each pair of parentheses around a sum: the reply without them (x+1/2 for (x+1)/2); where two
    // pairs meet, their meeting moved by one character ((k+13)(k+2) for (k+1)(3k+2)); a whole
    // factor before them multiplied in (2x-2 for 2(x-1)).
    void Sums() {
        const std::string_view s = bare_;
        for (std::size_t b = 1; b + 2 < s.size(); ++b) {
            if (s[b] != ')' || s[b + 1] != '(') continue;
            if (Byte(s, b + 3) != ')' && Byte(s, b + 3) != 0)
                Offer(Misjudgement::kSum, std::string(s.substr(0, b)) + s[b + 2] + ")(" + std::string(s.substr(b + 3)),
                      true);
            if (s[b - 1] != '(' && b >= 2 && s[b - 2] != '(')
                Offer(Misjudgement::kSum,
                      std::string(s.substr(0, b - 1)) + ")(" + s[b - 1] + std::string(s.substr(b + 2)), true);
        }
        for (std::size_t open = 0; open < s.size(); ++open) {
            if (s[open] != '(') continue;
            const std::size_t close = Closing(s, open);
            if (close == std::string_view::npos || !HoldsSum(s, open + 1, close)) continue;
            Offer(Misjudgement::kSum,
                  std::string(s.substr(0, open)) + std::string(s.substr(open + 1, close - open - 1)) +
                      std::string(s.substr(close + 1)),
                  true);
            Expanded(open, close);
        }
    }

    // A whole coefficient standing alone before the parentheses at the start of a part, multiplied
    // into the terms inside.
    void Expanded(std::size_t open, std::size_t close) {
        const std::string_view s = bare_;
        std::size_t start = open;
        while (start > 0 && IsDigit(Byte(s, start - 1))) --start;
        const bool alone =
            start < open && (start == 0 || IsSeparator(Byte(s, start - 1))) &&
            (close + 1 == s.size() || IsSeparator(Byte(s, close + 1)) || s[close + 1] == '+' || s[close + 1] == '-');
        std::vector<Term> terms;
        if (!alone || open - start > 9 || !SplitTerms(s, open + 1, close, terms)) return;
        const long factor = std::stol(std::string(s.substr(start, open - start)));
        for (Term& t : terms) t.coefficient *= factor;
        Offer(Misjudgement::kSum, std::string(s.substr(0, start)) + Joined(terms) + std::string(s.substr(close + 1)),
              false);
    }

    std::string expected_;
    std::string bare_;  // the expected answer without blanks
    std::vector<MisjudgedReply> found_;
};

}  // namespace

std::vector<MisjudgedReply> MisjudgedReplies(std::string_view stored) { return Finder(stored).Find(); }

bool SameValue(std::string_view a, std::string_view b) { return Compare(a, b) == Sameness::kSame; }
bool DifferentValue(std::string_view a, std::string_view b) { return Compare(a, b) == Sameness::kDifferent; }

ReplyJudgement JudgeReply(std::string_view expected, std::string_view reply) {
    using Outcome = ReplyJudgement::Outcome;
    const auto typed = tutor::TextFromBytes<tutor::AnswerText::capacity>(reply);
    ReplyJudgement j;
    j.compared = ComparedForm(reply);
    j.taken_after_hint = tutor::AnswersMatch(typed, tutor::TextFromBytes<tutor::AnswerText::capacity>(expected));
    const std::uint8_t first = j.compared.empty() ? ' ' : static_cast<std::uint8_t>(j.compared[0]);
    j.first_try = first == tutor::kLeaveCommand  ? Outcome::kLeave
                  : first == tutor::kHintCommand ? Outcome::kHint
                  : j.taken_after_hint           ? Outcome::kTaken
                                                 : Outcome::kRefused;
    return j;
}

}  // namespace coursetool
