#!/usr/bin/env python3
"""The 5-unit course's checks read each question's data from its own text: a number, a word or
a formula changed in a question's text, with its answer left as it was, makes them fail.

    python3 changed_texts_test.py COURSE.toml

Each case changes one piece of one question's text (the piece must stand in one of its lines
exactly once) in a copy of the course read into memory, and runs the check of that question's
subject on it: it must find a problem. The unchanged course must pass, so that a problem means
the change was seen.
"""

import copy
import importlib
import sys

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import course_from_arguments, subject_problems  # noqa: E402

# (question s.c.q, a piece of its text, what it becomes)
CHANGES = [
    # Numbers of the sentences
    ("1.1.1", "12 מהבנות", "10 מהבנות"),
    ("1.1.2", "5 כדורים אדומים", "6 כדורים אדומים"),
    ("1.1.4", "ו-2 שחורים", "ו-3 שחורים"),
    ("1.1.5", "הוא 10", "הוא 11"),
    ("1.2.3", "ו-9%", "ו-8%"),
    ("1.3.2", "לפחות 3", "לפחות 2"),
    ("1.3.3", "4 תשובות", "5 תשובות"),
    ("1.3.4", "0.99", "0.999"),
    ("1.3.1", "גדול מ-4", "גדול מ-3"),
    ("1.4.2", "4 משחקים", "5 משחקים"),
    ("1.4.5", "ב-4", "ב-3"),
    # Data that no longer make sense: shares that do not add up
    ("1.2.2", "ובמכונה ב' 30%", "ובמכונה ב' 40%"),
    # Words the computation rests on: events, colours, who shoots first, which shot, which
    # coin, the game's rule
    ("1.2.4", "בלתי תלויים", "זרים"),
    ("1.2.5", "והוא לבן", "והוא שחור"),
    ("1.4.1", "ההוגן?", "השני?"),
    ("1.4.2", "זהות", "שונות"),
    ("1.4.3", "החמישית", "השישית"),
    ("1.4.4", "דן ראשון", "יוסי ראשון"),
    ("2.1.1", "זווית חדה", "זווית"),
    # Formulas
    ("1.1.3", "`P(A|B) = 3/4`", "`P(A|B) = 1/4`"),
    ("2.1.2", "`tan(α) = 2`", "`tan(α) = 3`"),
    ("2.1.3", "(1 - cos^2(x))", "(1 - sin^2(x))"),
    ("2.2.3", "`tan(y) = 1/3`", "`tan(y) = 1/4`"),
    ("2.2.4", "cos(20°)", "cos(30°)"),
    ("2.3.4", "של `2x`", "של `x`"),
    ("2.4.2", "x < 360°", "x ≤ 360°"),
    ("2.4.4", "`sin(x) = √3cos(x)`", "`sin(x) = cos(x)`"),
    ("2.4.5", "`cos(2x) = sin(x)`", "`cos(2x) = cos(x)`"),
    # Subject 3: a point, a bound or a coefficient that changes the result; a result that is
    # no longer in the form asked (an irrational value, a whole number where a fraction is
    # asked, a tangent through many crossings); the words of an extreme and of the time
    ("3.1.1", "`f'(π/4)`", "`f'(π/6)`"),
    ("3.1.2", "ציר ה-`y`", "ציר ה-`x`"),
    ("3.1.3", "`x = π/6`", "`x = π/4`"),
    ("3.1.5", "הגדול", "הקטן"),
    ("3.2.2", "המינימום", "המקסימום"),
    ("3.2.3", "`x = 2`", "`x = 3`"),
    ("3.2.5", "`x = ln(4)`", "`x = ln(3)`"),
    ("3.3.1", "ln(9 - x^2)", "ln(4 - x^2)"),
    ("3.3.4", "2ln(x)", "4ln(x)"),
    ("3.4.1", "97,200", "97,000"),
    ("3.4.3", "0.04t", "0.05t"),
    ("3.4.4", "שעתיים", "3 שעות"),
    ("3.4.5", "ממחצית", "מרבע"),
    # Subject 4: a coordinate, a length or a sign that changes the result; a change that
    # leaves a length a root or an angle not whole; the words naming a median's side, the angle
    # asked, the end a distance is measured from and which vector is projected on which
    ("4.1.1", "`t > 0`", "`t < 0`"),
    ("4.2.1", "`u - v`", "`u - 2v`"),
    ("4.1.2", "`C(3, 2, 1)`", "`C(3, 1, 1)`"),
    ("4.1.3", "לצלע `AB`", "לצלע `AC`"),
    ("4.1.4", "`u·v < 0`", "`u·v > 0`"),
    ("4.1.5", "מ-`A`", "מ-`B`"),
    ("4.2.2", "`u - v`", "`u + v`"),
    ("4.2.3", "`AMB`", "`AMC`"),
    ("4.2.4", "הישר `AC`", "הישר `AB`"),
    ("4.2.5", "`|u + v| = 7`", "`|u - v| = 7`"),
    ("4.3.1", "`C(2, 0, 4)`", "`C(2, 0, 3)`"),
    ("4.3.3", "s(1, 1, -4)", "s(1, 1, 4)"),
    ("4.3.5", "`x = (0, m, 3)", "`x = (0, m, 2)"),
    ("4.4.1", "t(-1, 2, 1)", "t(1, 2, 1)"),
    ("4.4.2", "`2x + y - z = -1`", "`2x + y + z = -1`"),
    ("4.4.5", "`B(1, 4, 0)`", "`B(1, 4, 4)`"),
    # Subject 5: a number or a sign that changes the result; the kind of number asked for
    # (purely imaginary, negative real), the part a root is chosen by, the conjugate and the
    # real coefficients the computation rests on; a sum formula, a step or a divisor that no
    # longer holds
    ("5.1.1", "+ az + b", "+ az - b"),
    ("5.1.2", "`z^2`", "`z^3`"),
    ("5.1.3", "המספר הצמוד", "המספר הנגדי"),
    ("5.1.3", "חיובי", "שלילי"),
    ("5.1.4", "`z + |z| = 2 + 8i`", "`z - |z| = 2 + 8i`"),
    ("5.1.5", "מדומה טהור", "ממשי"),
    ("5.2.1", "(-1 + i√3)", "(1 + i√3)"),
    ("5.2.2", "^6/", "^3/"),
    ("5.2.3", "`z^4·w^2`", "`z^4/w^2`"),
    ("5.2.4", "ממשי שלילי", "מדומה טהור"),
    ("5.2.5", "+ (1 - i)^5", "+ (1 + i)^5"),
    ("5.3.1", "- 5 + i = 0", "- 5 - i = 0"),
    ("5.3.1", "הממשי", "המדומה"),
    ("5.3.2", "ממשיים", "מרוכבים"),
    ("5.3.3", "`(2 + w)(2 + w^2)`", "`(3 + w)(3 + w^2)`"),
    ("5.3.4", "+ 6z^2", "- 6z^2"),
    ("5.3.5", "-4 + 4i√3", "4 + 4i√3"),
    ("5.4.1", "`11·12 + 12·13", "`12·13 + 13·14"),
    ("5.4.2", "+ 20^2", "+ 30^2"),
    ("5.4.3", "/6`", "/3`"),
    ("5.4.4", "מתחלק ב-5", "מתחלק ב-3"),
    ("5.4.4", "a·2^k", "a·7^k"),
    ("5.4.5", "> 2187", "> 2188"),
]


def problems_of(course, number):
    module = importlib.import_module("verify_subject_%d" % number)
    return subject_problems(course, number, module.SUBJECT_NAME, module.CHAPTERS)


def changed(course, place, piece, replacement):
    """A copy of the course with the piece of question s.c.q's text replaced, or None when
    the piece does not stand in exactly one line, once."""
    s, c, q = (int(n) - 1 for n in place.split("."))
    course = copy.deepcopy(course)
    lines = course["subject"][s]["chapter"][c]["question"][q]["text"]
    found = [i for i, line in enumerate(lines) if isinstance(line, str) and piece in line]
    if len(found) != 1 or lines[found[0]].count(piece) != 1:
        return None
    lines[found[0]] = lines[found[0]].replace(piece, replacement)
    return course


def main(argv):
    course = course_from_arguments(argv)
    failures = []
    for number in sorted({int(place[0]) for place, _, _ in CHANGES}):
        if problems_of(course, number):
            failures.append("subject %d: the unchanged course already fails its check" % number)
    for place, piece, replacement in CHANGES:
        copy_ = changed(course, place, piece, replacement)
        if copy_ is None:
            failures.append("%s: %r does not stand once in one line of its text" % (place, piece))
        elif not problems_of(copy_, int(place[0])):
            failures.append("%s: %r changed to %r, and the check still passes"
                            % (place, piece, replacement))
    for f in failures:
        print(f, file=sys.stderr)
    print("%d changed texts, %d unseen or missing" % (len(CHANGES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
