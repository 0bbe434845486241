#!/usr/bin/env python3
"""Recomputes the answers of subject 2 of the 5-unit course, trigonometric identities and
equations, from the questions' own texts.

    python3 verify_subject_2.py COURSE.toml

Angles are in degrees. A value asked of given angles is the text's own formula evaluated at
every angle the givens allow (its range, or all of 0°-360° when the text gives none): the
values must agree, and be a simple fraction. A simplification is the trigonometric function
of the stated argument that equals the text's expression; an equation's solutions are its
roots in the text's range, found numerically and each checked to be exact in whole degrees.
Exit status 1 when anything is wrong.
"""

import math
import re
import sys

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import CheckFailed, as_fraction, equation, evaluate, fmt_num, run_subject, \
    whole_roots  # noqa: E402

ANGLE = r"(α|x|y)"
VALUE = r"(-?\d+(?:/\d+)?|√\d+)"
INVERSE = {"sin": math.asin, "cos": math.acos, "tan": math.atan}


def angles_of(function, value):
    """Every angle in [0°, 360°) whose function has the value."""
    v = evaluate(value)
    a = math.degrees(INVERSE[function](v))
    other = {"sin": 180 - a, "cos": -a, "tan": a + 180}[function]
    return sorted({round(t % 360, 9) for t in (a, other)})


def angle_range(q, name):
    """The open range of the angle: a given range, acute, or the whole turn."""
    given = [(low, high) for low, n, high in q.grab_all(r"`(\d+)° < " + ANGLE + r" < (\d+)°`",
                                                        marked=True, required=False) if n == name]
    if given:
        return float(given[0][0]), float(given[0][1])
    if re.search(r"זווית חדה|זוויות חדות", q.text):
        return 0.0, 90.0
    return 0.0, 360.0


def given_angles(q):
    """Every assignment of the angles that satisfies the text's givens and ranges: a given of
    the angle itself, or of the angle shifted by whole degrees, tan(α + 45°)."""
    givens = q.grab_all(r"`(sin|cos|tan)\(" + ANGLE + r"(?: ([+-]) (\d+)°)?\) = " + VALUE + r"`", marked=True,
                        numbers=False, required=False)
    choices = {}
    for function, name, sign, shift, value in givens:
        low, high = angle_range(q, name)
        shift = (float(shift) if sign == "+" else -float(shift)) if shift else 0.0
        shifted = sorted({round((a - shift) % 360, 9) for a in angles_of(function, value)})
        # tan repeats every 180°: both of its angles of a turn, shifted, stay solutions.
        if function == "tan":
            shifted = sorted({round(a % 360, 9) for b in shifted for a in (b, b + 180)})
        found = [a for a in shifted if low < a < high]
        if not found:
            raise CheckFailed("no angle %s in (%s, %s) has %s = %s" % (name, low, high, function, value))
        choices[name] = found
    assignments = [{}]
    for name, found in choices.items():
        assignments = [dict(a, **{name: v}) for a in assignments for v in found]
    return assignments


def one_value(values, what):
    values = list(values)
    if any(abs(v - values[0]) > 1e-9 for v in values):
        raise CheckFailed("%s differs between the angles the givens allow: %s" % (what, values))
    return values[0]


def value_of_target(q, pattern):
    """The value of the formula the pattern picks from the text, at the given angles."""
    target = " ".join(part for part in q.grab(pattern, marked=True) if part)
    return as_fraction(one_value((evaluate(target, **a) for a in given_angles(q)), target), target)


def asked_value(q):
    """חשבו את `...`. כתבו שבר מצומצם."""
    return fmt_num(value_of_target(q, r"חשבו את `([^`]+)`\. כתבו שבר מצומצם\."))


def expression_value(q):
    """חשבו את ערך הביטוי: `...` כתבו שבר מצומצם."""
    return fmt_num(value_of_target(q, r"חשבו את ערך הביטוי: `([^`]+)` כתבו שבר מצומצם\."))


def number_value(q):
    """חשבו בלי מחשבון את ערך הביטוי `...` (on one or two lines) כתבו שבר מצומצם."""
    return fmt_num(value_of_target(q, r"חשבו בלי מחשבון את ערך הביטוי `([^`]+)`(?: `([^`]+)`)? "
                                      r"כתבו שבר מצומצם\."))


def product_from_sum(q):
    total, = q.grab(r"נתון: `sin\(x\) \+ cos\(x\) = (\d+/\d+)`\. חשבו את `sin\(x\)·cos\(x\)`\.",
                    marked=True)
    if total * total > 2:
        raise CheckFailed("sin(x) + cos(x) is at most √2")
    # The angles where sin(x) + cos(x) has the value, and the product at each of them.
    s = math.degrees(math.asin(float(total) / math.sqrt(2)))
    xs = [s - 45, 135 - s]
    for x in xs:
        if abs(evaluate("sin(x) + cos(x)", x=x) - float(total)) > 1e-12:
            raise CheckFailed("no angle has sin(x) + cos(x) = %s" % total)
    return fmt_num(as_fraction(one_value((evaluate("sin(x)·cos(x)", x=x) for x in xs), "the product")))


def angle_sum(q):
    q.grab(r"`x` ו-`y` זוויות חדות", marked=True)
    target, = q.grab(r"חשבו את `([^`]+)` במעלות\. כתבו מספר בלבד\.", marked=True)
    value = one_value((evaluate(target, **a) for a in given_angles(q)), target)
    if abs(value - round(value)) > 1e-9:
        raise CheckFailed("%s = %r is not a whole number of degrees" % (target, value))
    return str(round(value))


def simplified(q):
    expression, argument = q.grab(r"פשטו את הביטוי: `([^`]+)` כתבו את התוצאה כפונקציה "
                                  r"טריגונומטרית אחת של `([^`]+)`\.", marked=True)
    points = [7.0, 23.0, 41.0, 58.0, 77.0, 104.0, 151.0, 199.0]
    found = []
    for function in ("sin", "cos", "tan"):
        candidate = "%s(%s)" % (function, argument)
        if all(abs(evaluate(expression, x=x) - evaluate(candidate, x=x)) < 1e-9 for x in points):
            found.append(candidate)
    if len(found) != 1:
        raise CheckFailed("%s is %s" % (expression, found or "no function of %s" % argument))
    return found[0]


def solutions_in_range(q):
    formula, low, low_sign, high_sign, high = q.grab(
        r"פתרו את המשוואה `([^`]+)` בתחום `(\d+)° (≤|<) x (≤|<) (\d+)°`\. כתבו את הפתרונות "
        r"במעלות, מספרים בלבד, מהקטן לגדול ומופרדים בפסיקים\.", marked=True)
    found = whole_roots(equation(formula), float(low), float(high), low_sign == "≤", high_sign == "≤")
    if not found:
        raise CheckFailed("%s has no solution in the range" % formula)
    return ",".join(str(x) for x in found)


def general_solution(q):
    formula, period, least, most = q.grab(
        r"פתרו את המשוואה `([^`]+)` כתבו את הפתרון הכללי במעלות בצורה `x = a \+ (\d+)k`, "
        r"כאשר `k` מספר שלם ו-`(\d+) ≤ a < (\d+)`\.", marked=True)
    f = equation(formula)
    if (least, most) != (0, period):
        raise CheckFailed("a's range is not one period")
    firsts = whole_roots(f, 0.0, float(period), True, False)
    if len(firsts) != 1:
        raise CheckFailed("%s has %s in one period, not one solution" % (formula, firsts))
    a = firsts[0]
    # Every solution of a whole turn, and beyond it, is a + period·k.
    turn = whole_roots(f, -360.0, 720.0)
    if turn != [a + k * period for k in range(-360 // period, 720 // period + 1)
                if -360 <= a + k * period <= 720]:
        raise CheckFailed("%s has the solutions %s, not %s + %sk" % (formula, turn, a, period))
    return "x=%d+%dk" % (a, period)


SUBJECT_NAME = "טריגונומטריה"

CHAPTERS = [
    ("זהויות יסוד",
     [asked_value, expression_value, simplified, product_from_sum, asked_value]),
    ("סכום והפרש של זוויות",
     [asked_value, asked_value, angle_sum, number_value, asked_value]),
    ("זווית כפולה",
     [asked_value, asked_value, asked_value, simplified, number_value]),
    ("משוואות טריגונומטריות",
     [solutions_in_range, solutions_in_range, solutions_in_range, general_solution,
      solutions_in_range]),
]

if __name__ == "__main__":
    run_subject(sys.argv, 2, SUBJECT_NAME, CHAPTERS)
