#!/usr/bin/env python3
"""Recompute every answer of subject 5 (differential and integral calculus).

Usage: python3 verify_subject_5.py COURSE.toml

Each question's data is written down here once more; the expected answer is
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
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from course_checks import course_from_arguments, fmt_num, normal_form  # noqa: E402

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
    """y=mx+n."""
    return "y=" + fmt_poly(Poly([n, m]))


# --------------------------------------------------------------------------
# Chapter 1: rules of differentiation


def c1q1():
    f = X**3 - 4 * X**2 + 5 * X - 2
    d = f.deriv()
    for t in (-1.5, 0.3, 2.0):  # the rule agrees with a difference quotient
        agree(d(Fraction(t)), num_deriv(lambda v: f(v), t))
    return fmt_poly(d)


def c1q2():
    u, v = 2 * X + 1, X - 1
    x0 = Fraction(2)
    exact = (u.deriv()(x0) * v(x0) - u(x0) * v.deriv()(x0)) / v(x0) ** 2
    numeric = num_deriv(lambda t: (2 * t + 1) / (t - 1), 2.0)
    return fmt_num(agree(exact, numeric))


def c1q3():
    value = num_deriv(lambda t: math.sqrt(t * t + 9), 4.0)
    return fmt_num(recognise(value))


def c1q4():
    value = num_deriv(lambda t: math.log(t * t + 3), 1.0)
    return fmt_num(recognise(value))


def c1q5():
    value = num_deriv(lambda t: t * math.exp(2 * t - 2), 1.0)
    return fmt_num(recognise(value))


# --------------------------------------------------------------------------
# Chapter 2: investigating functions, tangents


def c2q1():
    f = X**3 - 3 * X**2 - 9 * X + 5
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


def c2q2():
    f = X**2 - 4 * X + 1
    x0 = Fraction(3)
    m = f.deriv()(x0)
    n = f(x0) - m * x0
    return fmt_line(m, n)


def c2q3():
    # f(x) = x^2 e^(-x).  Find where f' > 0 numerically, on a wide range.
    def f(t):
        return t * t * math.exp(-t)

    def fp(t):
        return num_deriv(f, t, 1e-5)

    pts = sign_change_points(fp, -30.0, 30.0)
    if len(pts) != 2:
        raise ValueError("expected two turning points, got %r" % pts)
    a, b = (recognise(p, 100, 1e-6) for p in pts)
    # increasing exactly between them, decreasing outside
    if not (fp(float(a) - 1) < 0 < fp((float(a) + float(b)) / 2) and fp(float(b) + 1) < 0):
        raise ValueError("increase is not between the turning points")
    # exact cross-check: (P e^-x)' = (P' - P) e^-x with P = x^2
    p = X**2
    if (p.deriv() - p).rational_roots() != [a, b]:
        raise ValueError("exact roots of f' disagree")
    return "%s<x<%s" % (fmt_num(a), fmt_num(b))


def c2q4():
    # f(x) = x^3 + a x^2 + 3, f'(2) = 0.  f'(2) is linear in a.
    def fprime_at_2(a):
        return (X**3 + a * X**2 + 3).deriv()(Fraction(2))

    base, slope = fprime_at_2(0), fprime_at_2(1) - fprime_at_2(0)
    a = -base / slope
    d1 = (X**3 + a * X**2 + 3).deriv()
    eps = Fraction(1, 100)
    if d1(2 - eps) * d1(2 + eps) >= 0:
        raise ValueError("f' does not change sign at x=2: no extremum")
    return "a=" + fmt_num(a)


def c2q5():
    # f(x) = x + 4/x, x > 0, tangent parallel to y = -3x.
    def f(t):
        return t + 4 / t

    slope = -3
    roots = sign_change_points(lambda t: num_deriv(f, t, 1e-6) - slope, 0.05, 50.0)
    if len(roots) != 1:
        raise ValueError("expected one point of tangency, got %r" % roots)
    x0 = recognise(roots[0], 100, 1e-6)
    n = Fraction(recognise(f(float(x0)), 100)) - slope * x0
    return fmt_line(Fraction(slope), n)


# --------------------------------------------------------------------------
# Chapter 3: antiderivatives, definite integrals


def c3q1():
    f = 3 * X**2 - 2 * X + 1
    F = f.integ()
    exact = F(Fraction(2)) - F(Fraction(0))
    return fmt_num(agree(exact, simpson(lambda t: f(t), 0.0, 2.0)))


def c3q2():
    fprime = 6 * X**2 - 4 * X
    F0 = fprime.integ()
    c = Fraction(5) - F0(Fraction(1))
    F = F0 + c
    if F.deriv().c != fprime.c or F(Fraction(1)) != 5:
        raise ValueError("F does not satisfy the conditions")
    return fmt_poly(F)


def c3q3():
    value = simpson(lambda t: (t + 1) / math.sqrt(t), 1.0, 4.0)
    # exact: (2/3)x^(3/2) + 2x^(1/2) at perfect squares 4 and 1
    def F(sq):  # sq = sqrt(x), an integer here
        return Fraction(2, 3) * sq**3 + 2 * sq
    return fmt_num(agree(F(2) - F(1), value, 1e-8))


def c3q4():
    value = simpson(lambda t: math.exp(2 * t), 0.0, math.log(3))
    return fmt_num(recognise(value))


def c3q5():
    # integral of 2x + 1 from 0 to k equals 12, k > 0
    F = (2 * X + 1).integ()
    eq = F - F(Fraction(0)) - 12
    positive = [k for k in eq.rational_roots() if k > 0]
    if len(positive) != 1:
        raise ValueError("expected one positive k, got %r" % positive)
    k = positive[0]
    agree(12, simpson(lambda t: 2 * t + 1, 0.0, float(k)))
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
    exact = sum(abs(F(b) - F(a)) for a, b in zip(xs, xs[1:]))
    numeric = simpson(lambda t: abs(diff(t)), float(xs[0]), float(xs[-1]), 20000)
    return agree(exact, numeric, 1e-6)


def c4q1():
    return fmt_num(area_between(2 * X, X**2))


def c4q2():
    return fmt_num(area_between(-X**2 + 2 * X + 3, X + 1))


def c4q3():
    value = simpson(lambda t: abs(math.sin(2 * t)), 0.0, math.pi / 2)
    return fmt_num(recognise(value))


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


def c4q4():
    # 60 m of fence, three sides: x, x and 60 - 2x.  Area x(60 - 2x).
    fence = 60
    area = X * (fence - 2 * X)
    return fmt_num(maximise(area, 0, Fraction(fence, 2)))


def c4q5():
    # 12 x 12 sheet, squares of side x cut from the corners.
    side = 12
    volume = X * (side - 2 * X) ** 2
    return fmt_num(maximise(volume, 0, Fraction(side, 2)))


COMPUTE = [
    [c1q1, c1q2, c1q3, c1q4, c1q5],
    [c2q1, c2q2, c2q3, c2q4, c2q5],
    [c3q1, c3q2, c3q3, c3q4, c3q5],
    [c4q1, c4q2, c4q3, c4q4, c4q5],
]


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
            try:
                expected = compute()
            except Exception as exc:  # a broken computation is a failure too
                problems.append("%s: computation failed: %s" % (where, exc))
                continue
            checked += 1
            nf = normal_form(given)
            if nf != normal_form(expected):
                problems.append("%s: answer %r, computed %r" % (where, given, expected))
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
