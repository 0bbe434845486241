#!/usr/bin/env python3
"""Recomputes the answers of subject 3 of the 5-unit course, functions (trigonometric,
exponential and logarithmic; growth and decay), from the questions' own texts.

    python3 verify_subject_3.py COURSE.toml

The variable of the trigonometric functions is in radians. Each function is read from its
question's formula and evaluated by the shared formula parser on dual numbers, which carry the
derivative along with the value, so a derivative is exact to the last digits without any rule
of differentiation written here. Integrals are summed numerically (Simpson's rule, the range
cut at every crossing for an area), extremes found from the roots of the derivative and
checked against the function over a wide range, a domain found by where the formula can be
evaluated. A numeric result must then be the simple fraction, whole number or rounded decimal
the question asks for. Exit status 1 when anything is wrong.
"""

import math
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import CheckFailed, as_fraction, evaluate, fmt_decimal, fmt_num, roots, \
    run_subject  # noqa: E402


# --------------------------------------------------------------------------
# Functions of x and their derivatives

class Dual:
    """a + b·ε with ε² = 0: evaluated through a formula, b becomes the derivative."""

    def __init__(self, a, b=0.0):
        self.a, self.b = a, b

    @staticmethod
    def of(v):
        return v if isinstance(v, Dual) else Dual(float(v))

    def __add__(self, o):
        o = Dual.of(o)
        return Dual(self.a + o.a, self.b + o.b)

    __radd__ = __add__

    def __neg__(self):
        return Dual(-self.a, -self.b)

    def __sub__(self, o):
        return self + (-Dual.of(o))

    def __rsub__(self, o):
        return Dual.of(o) - self

    def __mul__(self, o):
        o = Dual.of(o)
        return Dual(self.a * o.a, self.a * o.b + self.b * o.a)

    __rmul__ = __mul__

    def __truediv__(self, o):
        o = Dual.of(o)
        return Dual(self.a / o.a, (self.b * o.a - self.a * o.b) / (o.a * o.a))

    def __rtruediv__(self, o):
        return Dual.of(o) / self

    def __pow__(self, o):
        if isinstance(o, Dual):
            return _exp(o * _ln(self))
        return Dual(self.a ** o, o * self.a ** (o - 1) * self.b)

    def __rpow__(self, base):
        value = base ** self.a
        return Dual(value, value * math.log(base) * self.b)


def _lifted(f, df):
    """f on numbers, and on dual numbers with its derivative df."""
    def g(v):
        if isinstance(v, Dual):
            return Dual(f(v.a), df(v.a) * v.b)
        return f(v)
    return g


_exp = _lifted(math.exp, math.exp)
_ln = _lifted(math.log, lambda v: 1 / v)

FUNCTIONS = {
    "sin": _lifted(math.sin, math.cos),
    "cos": _lifted(math.cos, lambda v: -math.sin(v)),
    "tan": _lifted(math.tan, lambda v: 1 / math.cos(v) ** 2),
    "ln": _ln,
    "sqrt": _lifted(math.sqrt, lambda v: 0.5 / math.sqrt(v)),
    "e": math.e,
    "π": math.pi,
    "°": math.pi / 180,
}


def value_of(text):
    """A number written as the course writes it: 3, π/4, ln(3), e^2."""
    return evaluate(text, FUNCTIONS)


def function(formula, variable="x"):
    """f(v) for the formula, a real number or ValueError where f is undefined."""
    def f(v):
        y = evaluate(formula, FUNCTIONS, **{variable: v})
        if isinstance(y, complex):
            raise ValueError("not real")
        return y
    return f


def derivative(formula):
    return lambda v: evaluate(formula, FUNCTIONS, x=Dual(v, 1.0)).b


def defined(f, v):
    try:
        f(v)
        return True
    except (ValueError, ZeroDivisionError, OverflowError):
        return False


def integral(f, low, high, steps=4000):
    """Simpson's rule: exact to far below the simple fractions the answers are."""
    h = (high - low) / steps
    total = f(low) + f(high)
    for i in range(1, steps):
        total += (4 if i % 2 else 2) * f(low + i * h)
    return total * h / 3


def area(f, g, low, high):
    """The area between the graphs of f and g over [low, high], cut where they cross."""
    difference = lambda v: f(v) - g(v)  # noqa: E731
    cuts = [low] + [r for r in roots(difference, low, high, (high - low) / 400) if low < r < high] + [high]
    return sum(abs(integral(difference, a, b)) for a, b in zip(cuts, cuts[1:]))


def read(q, pattern):
    """The groups of the pattern in the text with its formula marks, as strings."""
    return q.grab_all(pattern, marked=True, numbers=False)[0]


FORM = r"כתבו (מספר שלם|שבר מצומצם)\."


def in_form(value, form, what="the result"):
    """The value as the text asks for it: a whole number, or a fraction that is not one."""
    exact = as_fraction(value, what)
    if form == "מספר שלם" and exact.denominator != 1:
        raise CheckFailed("%s %s is not a whole number" % (what, exact))
    if form == "שבר מצומצם" and exact.denominator == 1:
        raise CheckFailed("%s %s is whole, not a fraction" % (what, exact))
    return fmt_num(exact)


def line_of(m, n):
    """The line y = mx + n as m=...,n=...: its slope and intercept, each a number, so that no
    factored form of the line can be compared with it."""
    return "m=%s,n=%s" % (fmt_num(as_fraction(m, "the slope")), fmt_num(as_fraction(n, "the intercept")))


def only(found, what):
    if len(found) != 1:
        raise CheckFailed("%s: %s, not one" % (what, found or "none"))
    return found[0]


# --------------------------------------------------------------------------
# Derivatives, tangents and extremes

def derivative_value(q):
    formula, point, form = read(q, r"נתונה הפונקציה `f\(x\) = ([^`]+)` חשבו את `f'\(([^`]+)\)`\. " + FORM)
    return in_form(derivative(formula)(value_of(point)), form, "f'(%s)" % point)


def tangent_at_axis(q):
    formula, axis = read(q, r"משוואת המשיק לגרף הפונקציה `f\(x\) = ([^`]+)` בנקודת החיתוך שלו עם ציר "
                            r"ה-`(x|y)` היא `y = mx \+ n`\. מצאו את `m` ואת `n`\. כתבו בצורה `m=\.\.\.,n=\.\.\.`$")
    f = function(formula)
    if axis == "y":
        x0 = 0.0
    else:
        x0 = only(roots(lambda v: f(v), -50.0, 50.0, 0.01), "the graph's crossings of the x-axis")
    m = derivative(formula)(x0)
    return line_of(m, f(x0) - m * x0)


def tangent_meets_axis(q):
    formula, point, form = read(q, r"העבירו משיק לגרף הפונקציה `f\(x\) = ([^`]+)` בנקודה שבה `x = ([^`]+)`\. "
                                   r"מצאו את שיעור ה-`x` של נקודת החיתוך של המשיק עם ציר ה-`x`\. " + FORM)
    x0 = value_of(point)
    m = derivative(formula)(x0)
    if abs(m) < 1e-12:
        raise CheckFailed("the tangent at x = %s is parallel to the x-axis" % point)
    return in_form(x0 - function(formula)(x0) / m, form, "the crossing")


def extreme_point_x(q):
    kind, formula = read(q, r"מצאו את שיעור ה-`x` של נקודת ה(מינימום|מקסימום) של הפונקציה "
                            r"`f\(x\) = ([^`]+)` כתבו בצורה `x=\.\.\.`\.")
    df = derivative(formula)
    # A minimum where f' goes from - to +, a maximum where it goes from + to -.
    sign = 1 if kind == "מינימום" else -1
    found = [r for r in roots(df, -10.0, 10.0, 0.01) if sign * df(r - 1e-4) < 0 < sign * df(r + 1e-4)]
    return "x=" + fmt_num(as_fraction(only(found, "the points of %s" % kind)))


def extreme_value(q):
    formula, kind, form = read(q, r"נתונה הפונקציה `f\(x\) = ([^`]+)` מצאו את הערך ה(גדול|קטן) ביותר של "
                                  r"הפונקציה\. " + FORM)
    f, df = function(formula), derivative(formula)
    sign = 1 if kind == "גדול" else -1
    critical = [r for r in roots(df, -10.0, 10.0, 0.01) if defined(f, r)]
    if not critical:
        raise CheckFailed("f' has no root")
    best = max(sign * f(r) for r in critical)
    # The function over a wide range, where it is defined, never goes beyond that value, and
    # reaches its best inside the range, not at an end where it could go on.
    xs = [v for v in (-10 + 0.001 * math.sqrt(2) + i * 0.01 for i in range(2000)) if defined(f, v)]
    ys = [sign * f(v) for v in xs]
    if max(ys) > best + 1e-9:
        raise CheckFailed("f goes beyond its value at the roots of f'")
    if max(ys[0], ys[-1]) > best - 1e-3:
        raise CheckFailed("f comes near its best at the end of the range: it may have none")
    return in_form(sign * best, form, "the greatest value" if sign > 0 else "the least value")


def domain_interval(q):
    formula, = read(q, r"מצאו את תחום ההגדרה של הפונקציה `f\(x\) = ([^`]+)` כתבו בצורה `a<x<b`\.")
    f = function(formula)
    step = 0.01
    xs = [-50 + 0.001 * math.sqrt(2) + i * step for i in range(10000)]
    inside = [defined(f, v) for v in xs]
    starts = [i for i in range(1, len(xs)) if inside[i] and not inside[i - 1]]
    ends = [i for i in range(len(xs) - 1) if inside[i] and not inside[i + 1]]
    if inside[0] or inside[-1] or len(starts) != 1 or len(ends) != 1:
        raise CheckFailed("the domain is not one bounded interval")

    def edge(out, inn):
        for _ in range(60):
            mid = (out + inn) / 2
            if defined(f, mid):
                inn = mid
            else:
                out = mid
        return as_fraction(inn, "an end of the domain")

    low, high = edge(xs[starts[0] - 1], xs[starts[0]]), edge(xs[ends[0] + 1], xs[ends[0]])
    if defined(f, float(low)) or defined(f, float(high)):
        raise CheckFailed("an end of the domain belongs to it: not a<x<b")
    return "%s<x<%s" % (fmt_num(low), fmt_num(high))


# --------------------------------------------------------------------------
# Integrals and areas

def definite_integral(q):
    formula, low, high, form = read(q, r"חשבו את האינטגרל המסוים של הפונקציה `f\(x\) = ([^`]+)` "
                                       r"בין `x = ([^`]+)` ל-`x = ([^`]+)`\. " + FORM)
    return in_form(integral(function(formula), value_of(low), value_of(high)), form, "the integral")


def area_in_range(q):
    upper, lower, low, high, form = read(q, r"חשבו את השטח הכלוא בין הגרפים של `y = ([^`]+)` ושל "
                                            r"`y = ([^`]+)` בתחום `([^`]+) ≤ x ≤ ([^`]+)`\. " + FORM)
    return in_form(area(function(upper), function(lower), value_of(low), value_of(high)), form, "the area")


def area_to_line(q):
    first, second, line, form = read(q, r"חשבו את השטח הכלוא בין הגרפים של `y = ([^`]+)` ושל "
                                        r"`y = ([^`]+)` לבין הישר `x = ([^`]+)`\. " + FORM)
    f, g = function(first), function(second)
    meet = only(roots(lambda v: f(v) - g(v), -20.0, 20.0, 0.01), "the graphs' crossings")
    end = value_of(line)
    return in_form(area(f, g, min(meet, end), max(meet, end)), form, "the area")


# --------------------------------------------------------------------------
# Growth and decay

DURATIONS = {"שנתיים": 2, "שעתיים": 2}


def duration(word, number):
    """A span of time as the text says it: a number of years or hours, or a word for two."""
    return F(number) if number else F(DURATIONS[word])


def whole_number(text):
    return F(text.replace(",", ""))


def rational_root(value, n):
    """The rational r with r^n = value, or a failure when there is none."""
    r = F(value ** (1 / n)).limit_denominator(10000)
    if r ** n != value:
        raise CheckFailed("%s has no rational root of order %s" % (value, n))
    return r


def yearly_decrease(q):
    price, word, years, value = read(
        q, r"מכונית נקנתה ב-([\d,]+) ש\"ח\. ערכה יורד בכל שנה באותו אחוז מערכה בתחילת השנה\. "
           r"אחרי (שנתיים|(\d+) שנים) ערכה ([\d,]+) ש\"ח\. מהו אחוז הירידה בכל שנה\? כתבו מספר בלבד\.")
    kept = rational_root(whole_number(value) / whole_number(price), int(duration(word, years)))
    if not 0 < kept < 1:
        raise CheckFailed("the value does not decrease")
    return fmt_decimal(100 * (1 - kept))


def rounded(t):
    """t to two decimals, as the question asks; a value on the edge of its rounding fails."""
    if abs(abs(t * 100 - round(t * 100)) - 0.5) < 1e-6:
        raise CheckFailed("%r stands on the edge of its rounding" % t)
    return "%.2f" % t


def time_to_share(q):
    """The time until a share of the amount is left, from the half-life: the root of the
    amount's decay, (1/2)^(t/T) less the share."""
    half, left = read(q, r"זמן מחצית החיים של חומר רדיואקטיבי הוא (\d+) שנים\. אחרי כמה שנים יישארו ממנו "
                         r"(\d+(?:\.\d+)?)% מהכמות ההתחלתית\? עגלו לשתי ספרות אחרי הנקודה, וכתבו מספר בלבד\.")
    share_left = float(left) / 100
    if not 0 < share_left < 1:
        raise CheckFailed("%s%% is not a share of the amount that decays to" % left)
    amount = lambda t: 0.5 ** (t / float(half)) - share_left  # noqa: E731
    return rounded(only(roots(amount, 0.0, 100.0 * float(half), float(half) / 8), "the times"))


def doubling_time(q):
    formula, = read(q, r"מספר החיידקים אחרי `t` שעות הוא `N\(t\) = ([^`]+)` אחרי כמה שעות יוכפל מספרם\? "
                       r"עגלו לשתי ספרות אחרי הנקודה העשרונית, וכתבו מספר בלבד\.")
    n = function(formula, "t")
    return rounded(only(roots(lambda v: n(v) - 2 * n(0), 0.0, 1000.0, 0.5), "the times of the doubling"))


def initial_count(q):
    word, first, count_first, second, count_second = read(
        q, r"מספר החיידקים אחרי `t` שעות הוא `N\(t\) = a·e\^\(kt\)`, `a` ו-`k` קבועים\. "
           r"אחרי (שעתיים|(\d+) שעות) היו (\d+) חיידקים, ואחרי (\d+) שעות (\d+)\. "
           r"כמה חיידקים היו בתחילה\? כתבו מספר שלם\.")
    t1, t2 = float(duration(word, first)), float(second)
    n1, n2 = float(count_first), float(count_second)
    k = math.log(n2 / n1) / (t2 - t1)
    a = n1 * math.exp(-k * t1)
    if abs(a * math.exp(k * t2) - n2) > 1e-6 * n2:
        raise CheckFailed("N(t) = %r·e^(%rt) does not give the second count" % (a, k))
    return in_form(a, "מספר שלם", "the initial count")


SHARES = {"ממחצית": F(1, 2), "משליש": F(1, 3), "מרבע": F(1, 4)}


def years_below(q):
    percent, share = read(q, r"כמות של חומר קטנה בכל שנה ב-(\d+(?:\.\d+)?)% מהכמות שהייתה בתחילת השנה\. "
                             r"אחרי כמה שנים שלמות תהיה הכמות לראשונה קטנה (ממחצית|משליש|מרבע) הכמות "
                             r"ההתחלתית\? כתבו מספר שלם\.")
    kept = 1 - F(percent) / 100
    if not 0 < kept < 1:
        raise CheckFailed("the amount does not decrease")
    amount, years = F(1), 0
    while amount >= SHARES[share]:
        amount, years = amount * kept, years + 1
    return str(years)


SUBJECT_NAME = "פונקציות"

CHAPTERS = [
    ("פונקציות טריגונומטריות",
     [derivative_value, tangent_at_axis, definite_integral, area_in_range, extreme_value]),
    ("פונקציות מעריכיות",
     [derivative_value, extreme_point_x, tangent_meets_axis, definite_integral, area_to_line]),
    ("פונקציות לוגריתמיות",
     [domain_interval, derivative_value, tangent_at_axis, extreme_value, definite_integral]),
    ("גדילה ודעיכה",
     [yearly_decrease, time_to_share, doubling_time, initial_count, years_below]),
]

if __name__ == "__main__":
    run_subject(sys.argv, 3, SUBJECT_NAME, CHAPTERS)
