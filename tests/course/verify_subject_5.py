#!/usr/bin/env python3
"""Recompute every answer of subject 5 (differential and integral calculus).

Usage: python3 verify_subject_5.py COURSE.toml

Each question's function and numbers are read from its own text; the answer is
computed from it (exactly with fractions and polynomials where the question
is algebraic, numerically with derivatives, integrals and root finding where
it is not, with the numeric value recognised as a small fraction and also
checked against an exact computation where there is one) and formatted the
way the question asks for it.  The result is compared with the course's
`answer` after the tutor's normal form: a-z upper-cased, blanks and
parentheses removed, then equality of the whole strings.

Exits 1 and names each mismatch if there is any, else prints a summary and
exits 0.
"""

import math
import re
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from course_checks import X as SX  # noqa: E402
from course_checks import course_from_arguments, fmt_num, formula, normal_form, rational, read, shown_text, sympy  # noqa: E402

SUBJECT_NAME = "חשבון דיפרנציאלי"
CHAPTER_NAMES = [
    "כללי גזירה",
    "חקירת פונקציות ומשיקים",
    "פונקציה קדומה ואינטגרל",
    "שטחים ובעיות קיצון",
]


# --------------------------------------------------------------------------
# Exact polynomials with rational coefficients


class Poly:
    def __init__(self, coeffs):
        """coeffs[i] is the coefficient of x^i."""
        cs = [Fraction(c) for c in coeffs]
        while cs and cs[-1] == 0:
            cs.pop()
        self.c = cs

    @staticmethod
    def x():
        return Poly([0, 1])

    def degree(self):
        return len(self.c) - 1

    def __add__(self, other):
        other = as_poly(other)
        n = max(len(self.c), len(other.c))
        return Poly([self.coef(i) + other.coef(i) for i in range(n)])

    __radd__ = __add__

    def __neg__(self):
        return Poly([-a for a in self.c])

    def __sub__(self, other):
        return self + (-as_poly(other))

    def __rsub__(self, other):
        return as_poly(other) - self

    def __mul__(self, other):
        other = as_poly(other)
        if not self.c or not other.c:
            return Poly([])
        out = [Fraction(0)] * (len(self.c) + len(other.c) - 1)
        for i, a in enumerate(self.c):
            for j, b in enumerate(other.c):
                out[i + j] += a * b
        return Poly(out)

    __rmul__ = __mul__

    def __pow__(self, n):
        out = Poly([1])
        for _ in range(n):
            out = out * self
        return out

    def coef(self, i):
        return self.c[i] if 0 <= i < len(self.c) else Fraction(0)

    def __call__(self, v):
        acc = Fraction(0) if isinstance(v, (int, Fraction)) else 0.0
        for a in reversed(self.c):
            acc = acc * v + a
        return acc

    def deriv(self):
        return Poly([i * a for i, a in enumerate(self.c)][1:])

    def integ(self):
        """The antiderivative with constant term 0."""
        return Poly([0] + [a / (i + 1) for i, a in enumerate(self.c)])

    def rational_roots(self):
        """All rational roots, sorted, each once."""
        if not self.c:
            raise ValueError("zero polynomial")
        cs = list(self.c)
        roots = set()
        while cs and cs[0] == 0:  # factor out x
            roots.add(Fraction(0))
            cs.pop(0)
        if len(cs) <= 1:
            return sorted(roots)
        den = math.lcm(*(a.denominator for a in cs))
        ints = [int(a * den) for a in cs]
        a0, an = abs(ints[0]), abs(ints[-1])
        ps = [d for d in range(1, a0 + 1) if a0 % d == 0]
        qs = [d for d in range(1, an + 1) if an % d == 0]
        p = Poly(cs)
        for num in ps:
            for q in qs:
                for cand in (Fraction(num, q), Fraction(-num, q)):
                    if p(cand) == 0:
                        roots.add(cand)
        return sorted(roots)


def as_poly(v):
    return v if isinstance(v, Poly) else Poly([v])


X = Poly.x()


# --------------------------------------------------------------------------
# Numerics


def num_deriv(f, x, h=1e-4):
    """Five-point central difference."""
    return (-f(x + 2 * h) + 8 * f(x + h) - 8 * f(x - h) + f(x - 2 * h)) / (12 * h)


def simpson(f, a, b, n=2000):
    if n % 2:
        n += 1
    h = (b - a) / n
    s = f(a) + f(b)
    for i in range(1, n):
        s += (4 if i % 2 else 2) * f(a + i * h)
    return s * h / 3


def bisect(g, lo, hi, steps=200):
    glo = g(lo)
    if glo == 0:
        return lo
    if glo * g(hi) > 0:
        raise ValueError("no sign change in [%r, %r]" % (lo, hi))
    for _ in range(steps):
        mid = (lo + hi) / 2
        gm = g(mid)
        if gm == 0:
            return mid
        if (gm > 0) == (glo > 0):
            lo, glo = mid, gm
        else:
            hi = mid
    return (lo + hi) / 2


def sign_change_points(g, lo, hi, n=4000):
    """Roots of g in [lo, hi] where g changes sign, found on a grid."""
    pts = []
    step = (hi - lo) / n
    prev_x, prev_g = lo, g(lo)
    for i in range(1, n + 1):
        x = lo + i * step
        gx = g(x)
        if prev_g == 0:
            pts.append(prev_x)
        elif prev_g * gx < 0:
            pts.append(bisect(g, prev_x, x))
        prev_x, prev_g = x, gx
    return pts


def recognise(value, max_den=1000, tol=1e-6):
    """The small fraction that a float stands for, or an error."""
    fr = Fraction(value).limit_denominator(max_den)
    if abs(float(fr) - value) > tol:
        raise ValueError("%r is not close to a small fraction" % value)
    return fr


def agree(exact, numeric, tol=1e-6):
    if abs(float(exact) - numeric) > tol:
        raise ValueError("exact %s and numeric %r disagree" % (exact, numeric))
    return exact


# --------------------------------------------------------------------------
# Formatting as the questions ask


def fmt_poly(p, var="x"):
    """Descending powers: 3x^2-8x+5, coefficient 1 left out."""
    if not p.c:
        return "0"
    out = ""
    for i in range(p.degree(), -1, -1):
        a = p.coef(i)
        if a == 0:
            continue
        sign = "-" if a < 0 else "+"
        mag = abs(a)
        if i == 0:
            body = fmt_num(mag)
        else:
            power = var if i == 1 else "%s^%d" % (var, i)
            body = power if mag == 1 else fmt_num(mag) + power
        if not out:
            out = ("-" if sign == "-" else "") + body
        else:
            out += sign + body
    return out


def fmt_line(m, n):
    """The line y = mx + n as the questions ask it: m=...,n=..."""
    return "m=%s,n=%s" % (fmt_num(m), fmt_num(n))


# The form of a tangent's answer, after the line's data: "... היא y = mx + n. מצאו ...".
LINE_FORM = r" היא y = mx \+ n\. מצאו את m ואת n\. כתבו בצורה m=\.\.\.,n=\.\.\.$"


# --------------------------------------------------------------------------
# Reading the functions of the questions' texts


def poly_of(text):
    """A polynomial in x as the text writes it, as an exact Poly."""
    expr = formula(text)
    if not expr.is_polynomial(SX):
        raise ValueError("not a polynomial: %r" % text)
    return Poly([rational(c) for c in reversed(sympy.Poly(expr, SX).all_coeffs())])


def function_of(expr):
    """A sympy expression in x as a function of a float."""
    return sympy.lambdify(SX, expr, "math")


def value_of(text):
    """A number the text writes as a formula (2, ln 3, π/2) as a sympy number."""
    return sympy.nsimplify(formula(text))


def exact(value):
    """A sympy number that must be rational, as a Fraction."""
    return rational(sympy.simplify(value))


# --------------------------------------------------------------------------
# Chapter 1: rules of differentiation


def in_form(t, p):
    """The coefficients of the polynomial p that the text's form asks for: the form
    "ax^2 + bx + c" names a letter for each power, each coefficient not 0 and no other term, and
    the answer lists the letters "a=...,b=...,c=...", in the form's order."""
    form, asked = read(t, r" = ((?:[a-z]x(?:\^\d+)? \+ )+[a-z])\.(?: .*)? ((?:[a-z]=\.\.\.,)*[a-z]=\.\.\.)$")
    letters = dict((letter, int(k or 1) if x else 0)
                   for letter, x, k in re.findall(r"([a-z])(x)?(?:\^(\d+))?", form))
    terms = [i for i, a in enumerate(p.c) if a != 0]
    if sorted(letters.values()) != terms:
        raise ValueError("%s is not of the form %s" % (fmt_poly(p), form))
    names = re.findall(r"([a-z])=", asked)
    if names != list(letters):
        raise ValueError("the form names %s, the answer %s" % (list(letters), names))
    return ",".join("%s=%s" % (name, fmt_num(p.c[letters[name]])) for name in names)


def c1q1(t):
    f = poly_of(read(t, r"גזרו את הפונקציה f\(x\) = (.+?) הנגזרת: f'\(x\) = "))
    d = f.deriv()
    for v in (-1.5, 0.3, 2.0):  # the rule agrees with a difference quotient
        agree(d(Fraction(v)), num_deriv(lambda w: f(w), v))
    return in_form(t, d)


def derivative_at(t):
    """f'(x0) of "f(x) = ... חשבו את f'(x0)": exact, and by a difference quotient."""
    text, x0 = read(t, r"נתונה הפונקציה f\(x\) = (.+?) חשבו את f'\((-?\d+)\)\.")
    f = formula(text)
    value = exact(sympy.diff(f, SX).subs(SX, int(x0)))
    return fmt_num(agree(value, num_deriv(function_of(f), float(x0))))


# --------------------------------------------------------------------------
# Chapter 2: investigating functions, tangents


def c2q1(t):
    f = poly_of(read(t, r"מצאו את נקודת המינימום המקומי של f\(x\) = (.+?)\. כתבו"))
    d1, d2 = f.deriv(), f.deriv().deriv()
    crit = d1.rational_roots()
    if len(crit) != d1.degree():
        raise ValueError("critical points are not all rational")
    minima = [x for x in crit if d2(x) > 0]
    if len(minima) != 1:
        raise ValueError("expected one local minimum, got %r" % minima)
    x0 = minima[0]
    # a local minimum indeed: f is larger a little to both sides
    eps = Fraction(1, 1000)
    if not (f(x0 - eps) > f(x0) < f(x0 + eps)):
        raise ValueError("not a local minimum")
    return "(%s,%s)" % (fmt_num(x0), fmt_num(f(x0)))


def c2q2(t):
    text, x0 = read(t, r"משוואת המשיק לגרף f\(x\) = (.+?) בנקודה שבה x = (-?\d+)" + LINE_FORM)
    f, x0 = poly_of(text), Fraction(x0)
    m = f.deriv()(x0)
    return fmt_line(m, f(x0) - m * x0)


def c2q3(t):
    # Where f' > 0, found numerically on a wide range, then checked exactly.
    expr = formula(read(t, r"מצאו את תחום העלייה של f\(x\) = (.+?) כתבו בצורה a<x<b"))
    f = function_of(expr)

    def fp(v):
        return num_deriv(f, v, 1e-5)

    pts = sign_change_points(fp, -30.0, 30.0)
    if len(pts) != 2:
        raise ValueError("expected two turning points, got %r" % pts)
    a, b = (recognise(p, 100, 1e-6) for p in pts)
    # increasing exactly between them, decreasing outside
    if not (fp(float(a) - 1) < 0 < fp((float(a) + float(b)) / 2) and fp(float(b) + 1) < 0):
        raise ValueError("increase is not between the turning points")
    if sorted(rational(r) for r in sympy.solve(sympy.diff(expr, SX), SX)) != [a, b]:
        raise ValueError("exact roots of f' disagree")
    return "%s<x<%s" % (fmt_num(a), fmt_num(b))


def c2q4(t):
    text, x0 = read(t, r"לפונקציה f\(x\) = (.+?) יש נקודת קיצון ב-x = (-?\d+)\. מצאו את a\.")
    a_sym = sympy.Symbol("a")
    f = formula(text, a=a_sym)
    (a,) = sympy.solve(sympy.diff(f, SX).subs(SX, int(x0)), a_sym)
    d1 = poly_of(str(sympy.expand(f.subs(a_sym, a)))).deriv()
    eps = Fraction(1, 100)
    x0 = Fraction(x0)
    if d1(x0 - eps) * d1(x0 + eps) >= 0:
        raise ValueError("f' does not change sign at x=%s: no extremum" % x0)
    return "a=" + fmt_num(rational(a))


def c2q5(t):
    text, slope = read(t, r"משוואת המשיק לגרף f\(x\) = (.+?) כאשר x > 0, המקביל לישר y = (-?\d+)x," + LINE_FORM)
    f, slope = function_of(formula(text)), int(slope)
    roots = sign_change_points(lambda v: num_deriv(f, v, 1e-6) - slope, 0.05, 50.0)
    if len(roots) != 1:
        raise ValueError("expected one point of tangency, got %r" % roots)
    x0 = recognise(roots[0], 100, 1e-6)
    n = Fraction(recognise(f(float(x0)), 100)) - slope * x0
    return fmt_line(Fraction(slope), n)


# --------------------------------------------------------------------------
# Chapter 3: antiderivatives, definite integrals


def definite_integral(t):
    """The definite integral of "f(x) = ... בין x = a ל-x = b", exact and by Simpson's rule."""
    text, lo, hi = read(t, r"חשבו את האינטגרל המסוים של f\(x\) = (.+?) בין x = (.+?) ל-x = (.+?)\. רשמו")
    f, lo, hi = formula(text), value_of(lo), value_of(hi)
    value = exact(sympy.integrate(f, (SX, lo, hi)))
    return fmt_num(agree(value, simpson(function_of(f), float(lo), float(hi)), 1e-8))


def c3q2(t):
    text, x0, y0 = read(t, r"מצאו פונקציה F\(x\) שנגזרתה F'\(x\) = (.+?) ושמקיימת F\((-?\d+)\) = (-?\d+), בצורה F\(x\) = ")
    fprime, x0, y0 = poly_of(text), Fraction(x0), Fraction(y0)
    F0 = fprime.integ()
    F = F0 + (y0 - F0(x0))
    if F.deriv().c != fprime.c or F(x0) != y0:
        raise ValueError("F does not satisfy the conditions")
    return in_form(t, F)


def c3q5(t):
    text, lo, total = read(t, r"מצאו את k > 0 שעבורו האינטגרל של (.+?) בין x = (-?\d+) ל-x = k שווה ל-(\d+)\.")
    f, lo, total = poly_of(text), Fraction(lo), Fraction(total)
    F = f.integ()
    eq = F - F(lo) - total
    positive = [k for k in eq.rational_roots() if k > 0]
    if len(positive) != 1:
        raise ValueError("expected one positive k, got %r" % positive)
    k = positive[0]
    agree(total, simpson(lambda v: f(v), float(lo), float(k)))
    return "k=" + fmt_num(k)


# --------------------------------------------------------------------------
# Chapter 4: areas, optimisation


def area_between(upper, lower):
    """Exact area enclosed by two polynomial graphs between their
    outermost intersections, with a numeric cross-check of |difference|."""
    diff = upper - lower
    xs = diff.rational_roots()
    if len(xs) != diff.degree():
        raise ValueError("intersections are not all rational")
    F = diff.integ()
    exact_area = sum(abs(F(b) - F(a)) for a, b in zip(xs, xs[1:]))
    numeric = simpson(lambda v: abs(diff(v)), float(xs[0]), float(xs[-1]), 20000)
    return agree(exact_area, numeric, 1e-6)


def area_between_graphs(t):
    upper, lower = read(t, r"חשבו את השטח הכלוא בין הפרבולה y = (.+?) לישר y = (.+?)\. רשמו")
    return fmt_num(area_between(poly_of(upper), poly_of(lower)))


def c4q3(t):
    text, lo, hi = read(t, r"השטח המוגבל על ידי הגרף של y = (.+?) וציר ה-x בתחום (.+?) ≤ x ≤ (.+?)\. רשמו")
    f, lo, hi = formula(text), value_of(lo), value_of(hi)
    g = function_of(f)
    value = recognise(simpson(lambda v: abs(g(v)), float(lo), float(hi)))
    # Exactly, when the graph keeps one side of the axis there.
    agree(exact(abs(sympy.integrate(f, (SX, lo, hi)))), float(value))
    return fmt_num(value)


def maximise(p, lo, hi):
    """Largest value of polynomial p on the open interval (lo, hi), at a
    critical point; checked against a fine grid."""
    crit = [x for x in p.deriv().rational_roots() if lo < x < hi]
    if not crit:
        raise ValueError("no critical point inside")
    best = max(p(x) for x in crit)
    n = 6000
    grid = max(p(float(lo) + (float(hi) - float(lo)) * i / n) for i in range(1, n))
    if grid > float(best) + 1e-9 or float(best) - grid > 1e-2:
        raise ValueError("grid maximum %r disagrees with %s" % (grid, best))
    return best


def c4q4(t):
    # Fence on three sides: x, x and fence - 2x.  Area x(fence - 2x).
    fence = int(read(t, r"לחקלאי יש (\d+) מטר גדר\. הוא גודר חלקה מלבנית הצמודה לקיר, כך שהצד שלאורך"
                     r" הקיר אינו מגודר\. מהו השטח הגדול ביותר"))
    area = X * (fence - 2 * X)
    return fmt_num(maximise(area, 0, Fraction(fence, 2)))


def c4q5(t):
    # A square sheet, squares of side x cut from the corners.
    side = int(read(t, r"מפח ריבועי שצלעו (\d+) ס\"מ חותכים בכל פינה ריבוע שצלעו x, ומקפלים לקופסה פתוחה\."
                    r" מהו הנפח הגדול ביותר"))
    volume = X * (side - 2 * X) ** 2
    return fmt_num(maximise(volume, 0, Fraction(side, 2)))


COMPUTE = [
    [c1q1, derivative_at, derivative_at, derivative_at, derivative_at],
    [c2q1, c2q2, c2q3, c2q4, c2q5],
    [definite_integral, c3q2, definite_integral, definite_integral, c3q5],
    [area_between_graphs, area_between_graphs, c4q3, c4q4, c4q5],
]


# The checks of the questions, by subject, as the other answer checks name them.
QUESTION_CHECKS = {SUBJECT_NAME: COMPUTE}


def answer_problems(where, question, compute):
    """What is wrong with the question's answer against the one computed from its text."""
    given = question.get("answer", "")
    try:
        expected = compute(shown_text(question))
    except Exception as exc:  # a broken computation is a failure too
        return ["%s: computation failed: %s" % (where, exc)]
    if normal_form(given) != normal_form(expected):
        return ["%s: answer %r, computed %r" % (where, given, expected)]
    return []


# --------------------------------------------------------------------------


def main(argv):
    course = course_from_arguments(argv)

    subjects = [s for s in course.get("subject", []) if s.get("name") == SUBJECT_NAME]
    if len(subjects) != 1:
        print("subject %r found %d times, expected once" % (SUBJECT_NAME, len(subjects)))
        return 1
    subject = subjects[0]

    problems = []
    chapters = subject.get("chapter", [])
    if len(chapters) != len(COMPUTE):
        problems.append("the subject has %d chapters, expected %d" % (len(chapters), len(COMPUTE)))

    checked = 0
    for ci, (chapter, funcs) in enumerate(zip(chapters, COMPUTE), start=1):
        if chapter.get("name") != CHAPTER_NAMES[ci - 1]:
            problems.append("chapter %d: named %r, expected %r"
                            % (ci, chapter.get("name"), CHAPTER_NAMES[ci - 1]))
        questions = chapter.get("question", [])
        if len(questions) != len(funcs):
            problems.append("chapter %d: %d questions, expected %d" % (ci, len(questions), len(funcs)))
        for qi, (question, compute) in enumerate(zip(questions, funcs), start=1):
            where = "chapter %d question %d" % (ci, qi)
            given = question.get("answer", "")
            problems.extend(answer_problems(where, question, compute))
            checked += 1
            nf = normal_form(given)
            if not nf:
                problems.append("%s: the answer's normal form is empty" % where)
            elif nf[0] in "QC":
                problems.append("%s: the answer %r would be taken as a command" % (where, given))
            if len(given) > 14:
                problems.append("%s: the answer %r is longer than 14 characters" % (where, given))

    for p in problems:
        print(p)
    if problems:
        print("%d problem(s) in subject %r" % (len(problems), SUBJECT_NAME))
        return 1
    print("subject %r: all %d answers agree with the computation" % (SUBJECT_NAME, checked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
