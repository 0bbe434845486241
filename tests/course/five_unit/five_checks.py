"""What the checks of the 5-unit course (verify_*.py beside this file) share.

Each question is checked by a function that reads its data from the question's own text: a
regular expression over the sentence picks out its numbers and formulas, and fails loudly,
naming the pattern and the text, when the sentence no longer reads that way. The function
computes the answer from that data and returns it in the form the question asks for; the
runner compares it with the course's `answer` after the tutor's normal form (a-z upper-cased,
blanks and parentheses removed), and checks that the solution's last line shows the answer.

A subject's file, verify_subject_N.py, holds its check functions and one table of them,
chapter by chapter:

    SUBJECT_NAME = "the subject's name"
    CHAPTERS = [("chapter name", [check_1, check_2, check_3, check_4, check_5]), ...]
    if __name__ == "__main__":
        run_subject(sys.argv, N, SUBJECT_NAME, CHAPTERS)

verify_course.py finds it by its name and so stops requiring the subject's placeholders, and
changed_texts_test.py runs it on copies of the course with changed texts (its CHANGES name
the cases, a few for each subject).

Formulas are evaluated by a small parser of their own (evaluate, equation): numbers, +, -,
·, *, /, ^, implicit products (5sin(x), 2x), sin^2(x) for sin(x)^2, √3, °, and the functions
sin, cos, tan (on degrees with DEGREES, on radians with RADIANS, which also has e, ln and
log). Probabilities and the other data are exact Fractions.

Standard library only.
"""

import math
import os
import re
import sys
from fractions import Fraction

# After this folder, so that its own verify_subject_N.py are found before the sample course's.
sys.path.append(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from course_checks import course_from_arguments, fmt_num, normal_form  # noqa: E402,F401

# The question that stands in a chapter still to be written, exactly as the course has it.
PLACEHOLDER = {
    "text": ["שאלות הפרק הזה עדיין בכתיבה.", "כתבו 0 כדי להמשיך."],
    "solution": ["שאלות הפרק ייכתבו בהמשך.", "התשובה: `0`"],
    "answer": "0",
    "hint": "כתבו 0 כדי להמשיך",
}

SIGN_MAP = {"\u05f3": "'", "\u05f4": '"', "\u05be": "-", "\u2013": "-", "\u2014": "-",
            "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2212": "-"}


class CheckFailed(Exception):
    """The question's text does not read as its check expects, or its data make no sense."""


def is_placeholder(question):
    return all(question.get(key) == value for key, value in PLACEHOLDER.items())


def line_text(line):
    """The text of a course line: a string, or an inline table with its text."""
    return line if isinstance(line, str) else line["text"]


def plain(text):
    """The line with the screen's plain signs and the formula marks taken out."""
    text = "".join(SIGN_MAP.get(c, c) for c in text)
    return text.replace("``", "\0").replace("`", "").replace("\0", "`")


class Question:
    """One question of the course: its place, its text and what the check reads from it."""

    def __init__(self, place, question):
        self.place = place
        self.raw = question
        lines = [line_text(line) for line in question["text"]]
        # The sentences as one text, the lines joined by a blank: `marked` keeps the formula
        # marks, `text` has them taken out.
        self.marked = " ".join(" ".join(lines).split())
        self.text = plain(self.marked)
        self.answer = question["answer"]
        self.solution = [plain(line_text(line)) for line in question["solution"]]

    def grab(self, pattern, marked=False):
        """The groups of the pattern, searched in the text (with its formula marks when
        marked): strings, or numbers as Fractions where a group is a number."""
        return self.grab_all(pattern, marked)[0]

    def grab_all(self, pattern, marked=False, numbers=True, required=True):
        """The groups of every match of the pattern (numbers left as strings unless numbers);
        none at all fails when required."""
        text = self.marked if marked else self.text
        read = number_or_text if numbers else (lambda g: g)
        found = [tuple(read(g) for g in m.groups()) for m in re.finditer(pattern, text)]
        if required and not found:
            raise CheckFailed("the text no longer reads /%s/:\n    %s" % (pattern, text))
        return found

    def formulas(self):
        """The formulas of the text, between their marks, in order."""
        return re.findall(r"`([^`]+)`", self.marked)


def number_or_text(group):
    if group is not None and re.fullmatch(r"-?\d+(\.\d+)?(/\d+)?", group):
        return Fraction(group)
    return group


def fmt_decimal(q):
    """A whole number, or the exact decimal with as few digits as it needs: 3, 15.87, -0.5."""
    q = Fraction(q)
    for places in range(0, 7):
        scaled = q * 10 ** places
        if scaled.denominator == 1:
            n = abs(scaled.numerator)
            digits = str(n).rjust(places + 1, "0")
            whole, frac = digits[:len(digits) - places], digits[len(digits) - places:]
            return ("-" if q < 0 else "") + whole + ("." + frac if places else "")
    raise CheckFailed("%s is not a short decimal" % q)


def as_fraction(value, what="the value"):
    """A float that must be a simple fraction, as that fraction."""
    q = Fraction(value).limit_denominator(1000)
    if abs(float(q) - value) > 1e-9:
        raise CheckFailed("%s %r is not a simple fraction" % (what, value))
    return q


# --------------------------------------------------------------------------
# Formulas

def _degrees(f):
    return lambda v: f(math.radians(v))


DEGREES = {"sin": _degrees(math.sin), "cos": _degrees(math.cos), "tan": _degrees(math.tan),
           "sqrt": math.sqrt, "°": 1}
RADIANS = {"sin": math.sin, "cos": math.cos, "tan": math.tan, "sqrt": math.sqrt,
           "ln": math.log, "log": math.log10, "e": math.e, "°": math.pi / 180}

_TOKEN = re.compile(r"\s*(?:(\d+(?:\.\d+)?)|([A-Za-z\u03b1-\u03c9]+)|(\S))")


def _tokens(text):
    out, i = [], 0
    text = text.replace("·", "*").replace("√", " sqrt ")
    while i < len(text):
        m = _TOKEN.match(text, i)
        if not m or m.end() == i:
            break
        i = m.end()
        if m.group(1):
            out.append(("num", m.group(1)))
        elif m.group(2):
            out.append(("name", m.group(2)))
        elif m.group(3):
            out.append(("op", m.group(3)))
    return out


class _Parser:
    def __init__(self, text, names, numbers):
        self.toks, self.i, self.names, self.num = _tokens(text), 0, names, numbers
        self.text = text

    def peek(self):
        return self.toks[self.i] if self.i < len(self.toks) else ("end", "")

    def take(self, op=None):
        tok = self.peek()
        if op is not None and tok != ("op", op):
            raise CheckFailed("the formula %r: %r expected at %r" % (self.text, op, tok[1]))
        self.i += 1
        return tok

    def whole(self):
        value = self.sum()
        if self.peek()[0] != "end":
            raise CheckFailed("the formula %r: cannot read from %r" % (self.text, self.peek()[1]))
        return value

    def sum(self):
        value = self.product()
        while self.peek() in (("op", "+"), ("op", "-")):
            op = self.take()[1]
            rhs = self.product()
            value = value + rhs if op == "+" else value - rhs
        return value

    def starts_factor(self):
        kind, tok = self.peek()
        return kind in ("num", "name") or tok in ("(", "√")

    def product(self):
        value = self.signed()
        while True:
            if self.peek() in (("op", "*"), ("op", "/")):
                op = self.take()[1]
                rhs = self.signed()
                value = value * rhs if op == "*" else value / rhs
            elif self.starts_factor():
                value = value * self.power()
            else:
                return value

    def signed(self):
        if self.peek() == ("op", "-"):
            self.take()
            return -self.signed()
        if self.peek() == ("op", "+"):
            self.take()
        return self.power()

    def power(self):
        base = self.atom()
        if self.peek() == ("op", "^"):
            self.take()
            return base ** self.signed()
        return base

    def atom(self):
        kind, tok = self.take()
        if kind == "num":
            value = self.num(tok)
            if self.peek() == ("op", "°"):
                self.take()
                value = value * self.names["°"]
            return value
        if kind == "name":
            if tok in self.names and callable(self.names[tok]):
                exponent = None
                if self.peek() == ("op", "^"):    # sin^2(x) is sin(x)^2
                    self.take()
                    exponent = self.atom()
                if self.peek() == ("op", "("):
                    self.take()
                    value = self.names[tok](self.sum())
                    self.take(")")
                else:                              # √3 and √x take what follows
                    value = self.names[tok](self.atom())
                return value if exponent is None else value ** exponent
            if tok in self.names:
                return self.names[tok]
            if all(c in self.names for c in tok):
                # xy is x·y, and a power after it is the last letter's: bz^2 is b·z^2. The
                # letters are read one by one, the next ones as the product's next factors.
                self.i -= 1
                self.toks[self.i:self.i + 1] = [("name", c) for c in tok]
                return self.names[self.take()[1]]
            raise CheckFailed("the formula %r: unknown name %r" % (self.text, tok))
        if tok == "(":
            value = self.sum()
            self.take(")")
            return value
        raise CheckFailed("the formula %r: cannot read %r" % (self.text, tok))


def evaluate(formula, functions=DEGREES, exact=False, **variables):
    """The value of a formula for the given variables: floats, or Fractions when exact (and
    the formula has no function)."""
    names = dict(functions)
    names.update(variables)
    number = Fraction if exact else float
    return _Parser(formula, names, number).whole()


def equation(formula, functions=DEGREES, variable="x"):
    """f(v) = left side - right side of an equation `... = ...`."""
    sides = formula.split("=")
    if len(sides) != 2:
        raise CheckFailed("%r is not an equation" % formula)
    return lambda v: (evaluate(sides[0], functions, **{variable: v})
                      - evaluate(sides[1], functions, **{variable: v}))


def roots(f, low, high, step=0.25):
    """The roots of f in [low, high], found where f changes sign or |f| has a minimum near 0
    (a double root), each refined, then checked: a pole, where f also changes sign, is no root.
    f is taken as undefined (skipped) where it raises."""
    def value(v):
        try:
            return f(v)
        except (ZeroDivisionError, ValueError, OverflowError):
            return math.nan

    n = int(round((high - low) / step))
    xs = [low + (high - low) * i / n for i in range(n + 1)]
    ys = [value(v) for v in xs]
    found = []
    for i in range(n + 1):
        if ys[i] == 0:
            found.append(xs[i])
        if i < n and ys[i] * ys[i + 1] < 0:
            a, b = xs[i], xs[i + 1]
            for _ in range(80):
                m = (a + b) / 2
                if value(a) * value(m) <= 0:
                    b = m
                else:
                    a = m
            found.append((a + b) / 2)
        if 0 < i < n and abs(ys[i]) <= abs(ys[i - 1]) and abs(ys[i]) <= abs(ys[i + 1]) \
                and abs(ys[i]) < 1e-2:
            a, b = xs[i - 1], xs[i + 1]
            for _ in range(100):
                m1, m2 = a + (b - a) / 3, b - (b - a) / 3
                if abs(value(m1)) < abs(value(m2)):
                    b = m2
                else:
                    a = m1
            found.append((a + b) / 2)
    out = []
    for r in sorted(found):
        if abs(value(r)) < 1e-7 and not any(abs(r - o) < 1e-6 for o in out):
            out.append(r)
    return out


def whole_roots(f, low, high, include_low=True, include_high=True):
    """The roots of f in the range, each a whole number (checked), ascending."""
    out = []
    for r in roots(f, low, high):
        w = round(r)
        if abs(r - w) > 1e-6 or abs(f(w)) > 1e-9:
            raise CheckFailed("a root %r is not a whole number" % r)
        if (w > low or include_low and w == low) and (w < high or include_high and w == high):
            out.append(w)
    return sorted(set(out))


# --------------------------------------------------------------------------
# The run

def check_question(problems, q, check):
    try:
        expected = check(q)
    except (CheckFailed, ArithmeticError, ValueError) as e:
        problems.append("%s: %s: %s" % (q.place, check.__name__, e))
        return
    if normal_form(expected) != normal_form(q.answer):
        problems.append("%s: %s computed %r, the course has %r"
                        % (q.place, check.__name__, expected, q.answer))
    if normal_form(q.answer) not in normal_form(q.solution[-1]):
        problems.append("%s: the solution's last line %r does not show the answer %r"
                        % (q.place, q.solution[-1], q.answer))


def subject_problems(course, number, name, chapters):
    """What is wrong with subject `number`: its name, its chapters' names, and each question
    against its check."""
    subjects = course.get("subject", [])
    if len(subjects) < number:
        return ["the course has no subject %d" % number]
    subject = subjects[number - 1]
    problems = []
    if subject.get("name") != name:
        problems.append("subject %d is %r, not %r" % (number, subject.get("name"), name))
    got = subject.get("chapter", [])
    if len(got) != len(chapters):
        problems.append("subject %d: %d chapters, %d checked" % (number, len(got), len(chapters)))
    for cno, (chapter, (chapter_name, checks)) in enumerate(zip(got, chapters), start=1):
        if chapter.get("name") != chapter_name:
            problems.append("%d.%d is %r, not %r" % (number, cno, chapter.get("name"), chapter_name))
        questions = chapter.get("question", [])
        if len(questions) != len(checks):
            problems.append("%d.%d: %d questions, %d checks" % (number, cno, len(questions), len(checks)))
        for qno, (question, check) in enumerate(zip(questions, checks), start=1):
            place = "%d.%d.%d" % (number, cno, qno)
            if is_placeholder(question):
                problems.append("%s: still a placeholder, but %s checks it" % (place, check.__name__))
                continue
            check_question(problems, Question(place, question), check)
    return problems


def run_subject(argv, number, name, chapters):
    """Checks subject `number` of the course named on the command line; exits 1 on a problem."""
    course = course_from_arguments(argv)
    problems = subject_problems(course, number, name, chapters)
    for p in problems:
        print(p, file=sys.stderr)
    count = sum(len(checks) for _, checks in chapters)
    print("subject %d: %d questions checked, %d problems" % (number, count, len(problems)))
    sys.exit(1 if problems else 0)
