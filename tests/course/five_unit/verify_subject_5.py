#!/usr/bin/env python3
"""Recomputes the answers of subject 5 of the 5-unit course, complex numbers and mathematical
induction, from the questions' own texts.

    python3 verify_subject_5.py COURSE.toml

Complex numbers without roots in their formulas are exact: Gaussian rationals, a + bi with
Fraction parts. Where a formula holds √ or cis (angles in degrees), it is evaluated in floating
point and its result must be whole (a modulus, an argument in whole degrees, a + bi with whole a
and b) to within 1e-9. An answer in the form a + bi has whole a and b, with b at least 2, so that
the pupil writes it one way only. An induction question's formula is first checked against the
sum, the claim or the sequence's rule itself for the first natural numbers; its answer is then
computed from the formula and checked against the sum or the sequence itself. Exit status 1 when
anything is wrong.
"""

import cmath
import math
import re
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import CheckFailed, as_fraction, evaluate, fmt_num, roots, run_subject  # noqa: E402

TOLERANCE = 1e-9
A_PLUS_BI = r"כתבו בצורה `a \+ bi`\."
POLAR_FORM = r"בצורה `rcis\(α\)`, כאשר `α` במעלות ו-`0 ≤ α < 360`\. למשל: `\d+cis\(\d+\)`\."


class Gaussian:
    """An exact complex number re + im·i with Fraction parts, for the formula parser."""

    def __init__(self, re_, im=0):
        self.re, self.im = F(re_), F(im)

    @staticmethod
    def of(value):
        return value if isinstance(value, Gaussian) else Gaussian(value)

    def __add__(self, other):
        other = Gaussian.of(other)
        return Gaussian(self.re + other.re, self.im + other.im)

    __radd__ = __add__

    def __neg__(self):
        return Gaussian(-self.re, -self.im)

    def __sub__(self, other):
        return self + -Gaussian.of(other)

    def __rsub__(self, other):
        return Gaussian.of(other) - self

    def __mul__(self, other):
        other = Gaussian.of(other)
        return Gaussian(self.re * other.re - self.im * other.im, self.re * other.im + self.im * other.re)

    __rmul__ = __mul__

    def conjugate(self):
        return Gaussian(self.re, -self.im)

    def norm(self):
        return self.re * self.re + self.im * self.im

    def __truediv__(self, other):
        other = Gaussian.of(other)
        if other.norm() == 0:
            raise ZeroDivisionError("division by 0")
        top = self * other.conjugate()
        return Gaussian(top.re / other.norm(), top.im / other.norm())

    def __rtruediv__(self, other):
        return Gaussian.of(other) / self

    def __pow__(self, exponent):
        exponent = F(exponent)
        if exponent.denominator != 1:
            raise CheckFailed("a complex number to the power %s" % exponent)
        result, base = Gaussian(1), self if exponent >= 0 else Gaussian(1) / self
        for _ in range(abs(exponent.numerator)):
            result = result * base
        return result

    def __eq__(self, other):
        other = Gaussian.of(other)
        return self.re == other.re and self.im == other.im

    def __repr__(self):
        return "%s + %s·i" % (self.re, self.im)


I = Gaussian(0, 1)
NO_FUNCTIONS = {}
COMPLEX = {"sqrt": math.sqrt, "cis": lambda degrees: cmath.rect(1, math.radians(degrees)), "°": 1}


def exact(formula, **variables):
    """The formula's exact value, i being the imaginary unit."""
    return Gaussian.of(evaluate(formula, NO_FUNCTIONS, exact=True, i=I, **variables))


def numeric(formula, **variables):
    """The formula's value as a complex float (√ and cis allowed)."""
    return complex(evaluate(formula, COMPLEX, i=1j, **variables))


def whole(value, what):
    w = round(value)
    if abs(value - w) > TOLERANCE:
        raise CheckFailed("%s %r is not a whole number" % (what, value))
    return w


def fmt_a_plus_bi(z):
    """a + bi as the pupil types it; only whole a and b, a not 0 and b at least 2."""
    if isinstance(z, complex):
        z = Gaussian(whole(z.real, "the real part"), whole(z.imag, "the imaginary part"))
    if z.re.denominator != 1 or z.im.denominator != 1:
        raise CheckFailed("%r has parts that are not whole" % z)
    if z.re == 0 or z.im < 2:
        raise CheckFailed("%r is not written one way only in the form a + bi" % z)
    return "%d+%di" % (z.re, z.im)


def fmt_polar(z):
    """rcis(α): a whole modulus, a whole argument in degrees, 0 ≤ α < 360."""
    r = whole(abs(z), "the modulus")
    alpha = whole(math.degrees(cmath.phase(z)) % 360, "the argument") % 360
    return "%dcis(%d)" % (r, alpha)


def real_number(z, what):
    """A complex float that must be a real simple fraction."""
    if abs(z.imag) > TOLERANCE:
        raise CheckFailed("%s %r is not real" % (what, z))
    return as_fraction(z.real, what)


def exact_sqrt(q):
    """The square root of a non-negative Fraction that is a square of one."""
    q = F(q)
    if q < 0:
        raise CheckFailed("the square root of %s is not real" % q)
    top, bottom = math.isqrt(q.numerator), math.isqrt(q.denominator)
    if top * top != q.numerator or bottom * bottom != q.denominator:
        raise CheckFailed("%s is not the square of a fraction" % q)
    return F(top, bottom)


def complex_sqrt(w):
    """A square root of an exact complex number whose roots are exact."""
    modulus = exact_sqrt(w.norm())
    x = exact_sqrt((modulus + w.re) / 2)
    y = exact_sqrt((modulus - w.re) / 2)
    return Gaussian(x, y if w.im >= 0 else -y)


# --------------------------------------------------------------------------
# 5.1 Operations on complex numbers

def real_parameters(q):
    """The real a and b for which the given z solves an equation linear in a and b: its real
    and imaginary parts are two equations in them."""
    given, left, right = q.grab_all(r"נתון: `z = ([^`]+)`\. מצאו את המספרים הממשיים `a` ו-`b` שעבורם "
                                    r"`([^`=]+) = ([^`=]+)`\. כתבו את התשובה בצורה `a = \.\.\., b = \.\.\.`$",
                                    marked=True, numbers=False)[0]
    z = exact(given)

    def difference(a, b):
        return exact(left, z=z, a=a, b=b) - exact(right, z=z, a=a, b=b)

    origin = difference(0, 0)
    along_a, along_b = difference(1, 0) - origin, difference(0, 1) - origin
    if difference(2, 3) != origin + 2 * along_a + 3 * along_b:
        raise CheckFailed("%s = %s is not linear in a and b" % (left, right))
    det = along_a.re * along_b.im - along_b.re * along_a.im
    if det == 0:
        raise CheckFailed("%s = %s does not fix a and b" % (left, right))
    a = (-origin.re * along_b.im + along_b.re * origin.im) / det
    b = (-along_a.re * origin.im + origin.re * along_a.im) / det
    if difference(a, b) != 0:
        raise CheckFailed("a = %s, b = %s do not solve the equation" % (a, b))
    return "a=%s,b=%s" % (fmt_num(a), fmt_num(b))


def value_of_given(q):
    """נתון: `z = ...`. חשבו את `...(z)...`. כתבו בצורה `a + bi`."""
    name, given, formula = q.grab(r"נתון: `([zw]) = ([^`]+)`\. חשבו את `([^`]+)`\. " + A_PLUS_BI, marked=True)
    return fmt_a_plus_bi(exact(formula, **{name: exact(given)}))


def with_conjugate(q):
    """z·w + pz = c, w the conjugate of z and p real: with z = a + bi, the imaginary parts give
    pb = Im c and the real parts a^2 + b^2 + pa = Re c, of whose solutions the text picks the
    one with the sign it names."""
    p, right, sign = q.grab(r"המספר המרוכב `z` מקיים `z·w \+ (\d+)z = ([^`=]+)`, כאשר `w` הוא המספר הצמוד "
                            r"ל-`z`, וחלקו הממשי של `z` (חיובי|שלילי)\. מצאו את `z`\. " + A_PLUS_BI, marked=True)
    c = exact(right)
    if p == 0:
        raise CheckFailed("z·w = c fixes only the modulus of z")
    b = c.im / p
    root = exact_sqrt(p * p - 4 * (b * b - c.re))
    found = [Gaussian(a, b) for a in {(-p + root) / 2, (-p - root) / 2}
             if (a > 0 if sign == "חיובי" else a < 0)]
    if len(found) != 1:
        raise CheckFailed("%d solutions have their real part %s" % (len(found), sign))
    z = found[0]
    if z * z.conjugate() + p * z != c:
        raise CheckFailed("%s does not solve the equation" % z)
    return fmt_a_plus_bi(z)


def plus_modulus(q):
    """z + |z| = c: the modulus is real, so Im z = Im c, and Re z + |z| = Re c."""
    right, = q.grab(r"מצאו את המספר המרוכב `z` המקיים `z \+ \|z\| = ([^`]+)`\. " + A_PLUS_BI, marked=True)
    c = exact(right)
    b = c.im
    if c.re <= 0:
        raise CheckFailed("Re z + |z| = %s has no solution" % c.re)
    a = (c.re * c.re - b * b) / (2 * c.re)
    if a + exact_sqrt(a * a + b * b) != c.re:
        raise CheckFailed("z = %s + %si does not solve the equation" % (a, b))
    return fmt_a_plus_bi(Gaussian(a, b))


def parameter_for_kind(q):
    """The real a that makes z(a) purely imaginary, or real; exactly one a may do."""
    formula, kind = q.grab(r"נתון: `z = ([^`]+)`, כאשר `a` מספר ממשי\. ידוע ש-`z` מספר (מדומה טהור|ממשי)\. "
                           r"מצאו את `a`\. כתבו מספר בלבד\.", marked=True)
    vanishing, other = ("re", "im") if kind == "מדומה טהור" else ("im", "re")
    part = lambda a: float(getattr(exact(formula, a=F(a)), vanishing))
    found = []
    for root in roots(part, -100.0, 100.0):
        a = as_fraction(root, "a")
        z = exact(formula, a=a)
        if getattr(z, vanishing) == 0 and (kind == "ממשי" or getattr(z, other) != 0):
            found.append(a)
    if len(found) != 1:
        raise CheckFailed("z is %s for a in %s, not for one a" % (kind, found))
    return fmt_num(found[0])


# --------------------------------------------------------------------------
# 5.2 Polar form and de Moivre's theorem

def given_numbers(q):
    """The numbers the text names: `z = ...`, `w = ...`."""
    return {name: numeric(formula) for name, formula in
            q.grab_all(r"`([zw]) = ([^`]+)`", marked=True, numbers=False)}


def polar_of_given(q):
    name, = q.grab(r"כתבו את המספר `([zw]) = [^`]+` בהצגה קוטבית, " + POLAR_FORM, marked=True)
    return fmt_polar(given_numbers(q)[name])


def polar_of_expression(q):
    formula, = q.grab(r"חשבו את `([^`]+)` בהצגה קוטבית, " + POLAR_FORM, marked=True)
    return fmt_polar(numeric(formula, **given_numbers(q)))


def de_moivre_number(q):
    formula, = q.grab(r"חשבו בעזרת משפט דה-מואבר את `([^`]+)` כתבו מספר בלבד\.", marked=True)
    return fmt_num(real_number(numeric(formula), formula))


KINDS = {
    "ממשי חיובי": lambda z: abs(z.imag) < TOLERANCE and z.real > TOLERANCE,
    "ממשי שלילי": lambda z: abs(z.imag) < TOLERANCE and z.real < -TOLERANCE,
    "מדומה טהור": lambda z: abs(z.real) < TOLERANCE and abs(z.imag) > TOLERANCE,
}


def smallest_power(q):
    formula, kind = q.grab(r"מצאו את המספר הטבעי `n` הקטן ביותר שעבורו `([^`]+)` הוא מספר (ממשי חיובי|"
                           r"ממשי שלילי|מדומה טהור)\. כתבו מספר בלבד\.", marked=True)
    for n in range(1, 361):
        if KINDS[kind](numeric(formula, n=n) / abs(numeric(formula, n=n))):
            return str(n)
    raise CheckFailed("no n up to 360 makes %s %s" % (formula, kind))


# --------------------------------------------------------------------------
# 5.3 Equations over the complex numbers

def quadratic(formula):
    """The exact coefficients (a, b, c) of a quadratic equation in z, checked to be one."""
    left, right = formula.split("=")
    p = lambda z: exact(left, z=Gaussian.of(z)) - exact(right, z=Gaussian.of(z))
    c = p(0)
    a = (p(1) + p(-1)) * F(1, 2) - c
    b = (p(1) - p(-1)) * F(1, 2)
    if a == 0 or any(p(z) != a * z * z + b * z + c for z in (Gaussian(2, 1), Gaussian(-3, 5))):
        raise CheckFailed("%s is not a quadratic equation" % formula)
    return a, b, c


def quadratic_root(q):
    formula, part, sign = q.grab(r"את המשוואה `([^`]+)`\.? כתבו את הפתרון שחלקו (המדומה|הממשי) (חיובי|שלילי), "
                                 r"בצורה `a \+ bi`\.", marked=True)
    a, b, c = quadratic(formula)
    s = complex_sqrt(b * b - 4 * a * c)
    both = [(-b + s) / (2 * a), (-b - s) / (2 * a)]
    chosen = [z for z in both if (z.im if part == "המדומה" else z.re) * (1 if sign == "חיובי" else -1) > 0]
    if len(chosen) != 1:
        raise CheckFailed("%s of the solutions %s have the %s part %s" % (len(chosen), both, part, sign))
    return fmt_a_plus_bi(chosen[0])


def biquadratic_root(q):
    """The one solution, both of whose parts are positive, of az^4 + bz^2 + c = 0: a quadratic
    equation in u = z^2, each of whose solutions has two square roots."""
    formula, = q.grab(r"פתרו בשדה המרוכבים את המשוואה `([^`]+)` כתבו את הפתרון שחלקו הממשי וחלקו המדומה "
                      r"חיוביים, בצורה `a \+ bi`\.", marked=True)
    left, right = formula.split("=")
    p = lambda z: exact(left, z=Gaussian.of(z)) - exact(right, z=Gaussian.of(z))
    c = p(0)
    a = (p(2) - 4 * p(1) + 3 * c) * F(1, 12)
    b = p(1) - a - c
    # Eight points fix a polynomial of degree 7 or less: the formula is this one.
    others = (Gaussian(2, 1), Gaussian(-3, 5), Gaussian(1, -2), Gaussian(-1, 0), Gaussian(0, 3))
    if a == 0 or any(p(z) != a * z ** 4 + b * z ** 2 + c for z in others):
        raise CheckFailed("%s is not an equation az^4 + bz^2 + c = 0" % formula)
    s = complex_sqrt(b * b - 4 * a * c)
    solutions = []
    for u in ((-b + s) / (2 * a), (-b - s) / (2 * a)):
        root = complex_sqrt(u)
        solutions += [root, -root]
    if any(p(z) != 0 for z in solutions):
        raise CheckFailed("%s are not the solutions of %s" % (solutions, formula))
    chosen = [z for z in solutions if z.re > 0 and z.im > 0]
    if len(chosen) != 1:
        raise CheckFailed("%d of the solutions %s have both parts positive" % (len(chosen), solutions))
    return fmt_a_plus_bi(chosen[0])


def real_coefficients(q):
    """z^3 + bz^2 + cz + d = 0 with real b, c, d and a root that is not real: the conjugate is
    a root too, the product of the three roots is -d, and b and c follow from the roots."""
    equation_, root = q.grab(r"אחד הפתרונות של המשוואה `(z\^3 \+ bz\^2 \+ cz [+-] \d+ = -?\d+)`,? שמקדמיה "
                             r"ממשיים, הוא `([^`]+)`\. מצאו את `b` ואת `c`\. כתבו את התשובה בצורה "
                             r"`b = \.\.\., c = \.\.\.`$", marked=True)
    left, right = equation_.split("=")
    p = lambda z, b, c: exact(left, z=z, b=b, c=c) - exact(right, z=z, b=b, c=c)
    z1 = exact(root)
    if z1.im == 0:
        raise CheckFailed("the root %s is real: the other roots are not given" % root)
    z2 = z1.conjugate()
    r = -p(Gaussian(0), 0, 0) / (z1 * z2)
    b, c = -(z1 + z2 + r), z1 * z2 + r * (z1 + z2)
    for z in (z1, z2, r):
        if p(z, b, c) != 0:
            raise CheckFailed("%s is not a root with b = %s, c = %s" % (z, b, c))
    return "b=%s,c=%s" % (fmt_num(b.re), fmt_num(c.re))


def roots_of(formula):
    """Every solution of `z^n = c`, numerically, each checked."""
    n, right = re.fullmatch(r"z\^(\d+) = (.+)", formula).groups()
    n, c = int(n), numeric(right)
    found = [cmath.rect(abs(c) ** (1 / n), (cmath.phase(c) + 2 * math.pi * k) / n) for k in range(n)]
    for z in found:
        if abs(z ** n - c) > TOLERANCE * max(1, abs(c)):
            raise CheckFailed("%r is no solution of %s" % (z, formula))
    return found


def root_of_unity_value(q):
    name, formula, expression = q.grab(r"`([a-z])` הוא פתרון של המשוואה `(z\^\d+ = [^`]+)` שאינו ממשי\. "
                                       r"חשבו את ערך הביטוי `([^`]+)` כתבו מספר בלבד\.", marked=True)
    values = [real_number(numeric(expression, **{name: w}), expression)
              for w in roots_of(formula) if abs(w.imag) > TOLERANCE]
    if not values or any(v != values[0] for v in values):
        raise CheckFailed("%s is %s at the solutions that are not real" % (expression, values))
    return fmt_num(values[0])


def root_arguments(q):
    formula, = q.grab(r"פתרו את המשוואה `(z\^\d+ = [^`]+)`\. כתבו את הארגומנטים `α` של הפתרונות במעלות, בתחום "
                      r"`0 ≤ α < 360`, מספרים בלבד, מהקטן לגדול ומופרדים בפסיקים\.", marked=True)
    arguments = sorted(whole(math.degrees(cmath.phase(z)) % 360, "an argument") % 360 for z in roots_of(formula))
    return ",".join(str(a) for a in arguments)


# --------------------------------------------------------------------------
# 5.4 Mathematical induction

def with_factorials(formula):
    """The formula with n! written as fact(n), which the parser reads."""
    return re.sub(r"(\d+|[a-z]|\([^()]*\))!", r"fact(\1)", formula)


INTEGERS = {"fact": lambda v: F(math.factorial(int(v)))}


def value_at(formula, **variables):
    return evaluate(with_factorials(formula), INTEGERS, exact=True, **{k: F(v) for k, v in variables.items()})


def series(text):
    """The sum `t1 + t2 + ... + term(n)`: its general term, checked against the first terms."""
    parts = text.split(" + ... + ")
    if len(parts) != 2:
        raise CheckFailed("%r is not a sum `first terms + ... + last`" % text)
    firsts, general = parts[0].split(" + "), parts[1]
    for m, term in enumerate(firsts, start=1):
        if value_at(term) != value_at(general, n=m):
            raise CheckFailed("the term %s of %r is not %s at n = %d" % (term, text, general, m))
    return general


def sum_formula(left, right):
    """The general term of the sum, after checking the formula for n = 1 ... 30."""
    general = series(left)
    total = 0
    for n in range(1, 31):
        total += value_at(general, n=n)
        if value_at(right, n=n) != total:
            raise CheckFailed("%s = %s does not hold for n = %d" % (left, right, n))
    return general


def index_of(general, term):
    """The n at which the general term equals the written term."""
    found = [n for n in range(1, 1001) if value_at(general, n=n) == value_at(term)]
    if len(found) != 1:
        raise CheckFailed("%s stands at n in %s in the sum" % (term, found))
    return found[0]


PROVEN_SUM = r"ידוע שלכל `n` טבעי מתקיים: `([^`]+) =` `([^`]+)`\. "


def partial_sum(q):
    left, right, asked = q.grab(PROVEN_SUM + r"חשבו את `([^`]+)` כתבו מספר בלבד\.", marked=True)
    general = sum_formula(left, right)
    terms = asked.split(" + ... + ")
    firsts = terms[0].split(" + ")
    start, end = index_of(general, firsts[0]), index_of(general, terms[-1])
    if [index_of(general, t) for t in firsts] != list(range(start, start + len(firsts))) or end < start:
        raise CheckFailed("%s is not a run of the sum's terms" % asked)
    value = value_at(right, n=end) - value_at(right, n=start - 1) if start > 1 else value_at(right, n=end)
    if value != sum(value_at(general, n=n) for n in range(start, end + 1)):
        raise CheckFailed("the formula's difference is not the sum of %s" % asked)
    return fmt_num(value)


def sum_of_multiples(q):
    """A sum of the terms at n = d, 2d, 3d, ... of a proven sum, computed term by term."""
    left, right, asked = q.grab(PROVEN_SUM + r"חשבו את `([^`]+)` כתבו מספר בלבד\.", marked=True)
    general = sum_formula(left, right)
    parts = asked.split(" + ... + ")
    if len(parts) != 2:
        raise CheckFailed("%r is not a sum `first terms + ... + last`" % asked)
    firsts, last = [value_at(t) for t in parts[0].split(" + ")], value_at(parts[1])
    steps = [d for d in range(1, 51)
             if all(value_at(general, n=d * m) == v for m, v in enumerate(firsts, start=1))]
    if len(steps) != 1:
        raise CheckFailed("the first terms of %s are the sum's at every d-th n for d in %s" % (asked, steps))
    d = steps[0]
    ends = [m for m in range(len(firsts), 1001) if value_at(general, n=d * m) == last]
    if len(ends) != 1:
        raise CheckFailed("the last term of %s stands at n = %d·m for m in %s" % (asked, d, ends))
    return fmt_num(sum(value_at(general, n=d * m) for m in range(1, ends[0] + 1)))


def formula_constants(q):
    """The whole a and b for which a sum formula holds for every n (checked for n = 1 ... 20):
    exactly one pair may do."""
    left, right = q.grab(PROVEN_SUM + r"מצאו את `a` ואת `b`\. כתבו אותם בצורה `a=\.\.\.,b=\.\.\.`$", marked=True)
    general = series(left)
    sums, total = [], 0
    for n in range(1, 21):
        total += value_at(general, n=n)
        sums.append(total)
    found = [(a, b) for a in range(-20, 21) for b in range(-20, 21)
             if all(value_at(right, n=n, a=a, b=b) == sums[n - 1] for n in range(1, 21))]
    if len(found) != 1:
        raise CheckFailed("%s = %s holds for (a, b) in %s" % (left, right, found))
    return "a=%d,b=%d" % found[0]


def step_remainder(q):
    """The constant a of the step's right side, which is linear in a: the same a for every k,
    and a step that carries the claim from k to k + 1 (the part of a divisible too)."""
    claim, divisor, left, right = q.grab(r"מוכיחים באינדוקציה ש-`([^`]+)` מתחלק ב-(\d+) לכל `n` טבעי\. בשלב המעבר: "
                                         r"`([^`=]+) =` `([^`=]+)`\. מהו `a`\? כתבו מספר בלבד\.",
                                         marked=True)
    for n in range(1, 31):
        if value_at(claim, n=n) % divisor != 0:
            raise CheckFailed("%s is not divisible by %s at n = %d" % (claim, divisor, n))
    found = set()
    for k in range(1, 21):
        without, per_a = value_at(right, k=k, a=0), value_at(right, k=k, a=1) - value_at(right, k=k, a=0)
        if per_a == 0:
            raise CheckFailed("a has no part in %s at k = %d" % (right, k))
        found.add((value_at(left, k=k) - without) / per_a)
    if len(found) != 1:
        raise CheckFailed("no constant a makes %s = %s" % (left, right))
    a = found.pop()
    carries = all((value_at(right, k=k, a=a) - value_at(right, k=k, a=0)) % divisor == 0 for k in range(1, 21))
    if value_at(left, k=1) != value_at(claim, n=2) or not carries:
        raise CheckFailed("the step %s = %s does not carry the claim from k to k + 1" % (left, right))
    return fmt_num(a)


def first_term_above(q):
    """The first n at which a recursive sequence exceeds a bound, the sequence computed by its
    rule and checked against the formula proven for it."""
    first, rule, formula, bound = q.grab_all(
        r"סדרה מוגדרת על ידי `a1 = (-?\d+)` וכלל הנסיגה `a\(n \+ 1\) = ([^`]+)`\. ידוע ש-`a\(n\) = ([^`]+)`\. "
        r"מצאו את `n` הקטן ביותר שעבורו `a\(n\) > (-?\d+)`\. כתבו מספר בלבד\.", marked=True, numbers=False)[0]
    if "a(n)" not in rule:
        raise CheckFailed("the rule %r does not use a(n)" % rule)
    a, bound = F(first), F(bound)
    for n in range(1, 301):
        if value_at(formula, n=n) != a:
            raise CheckFailed("a(%d) = %s, not %s" % (n, a, formula))
        if a > bound:
            return str(n)
        a = value_at(rule.replace("a(n)", "(%s)" % a), n=n)
    raise CheckFailed("the sequence stays at most %s up to n = 300" % bound)


SUBJECT_NAME = "מרוכבים ואינדוקציה"

CHAPTERS = [
    ("פעולות במספרים מרוכבים",
     [real_parameters, value_of_given, with_conjugate, plus_modulus, parameter_for_kind]),
    ("הצגה קוטבית ומשפט דה-מואבר",
     [polar_of_given, de_moivre_number, polar_of_expression, smallest_power, de_moivre_number]),
    ("משוואות במספרים מרוכבים",
     [quadratic_root, real_coefficients, root_of_unity_value, biquadratic_root, root_arguments]),
    ("אינדוקציה מתמטית",
     [partial_sum, sum_of_multiples, formula_constants, step_remainder, first_term_above]),
]

if __name__ == "__main__":
    run_subject(sys.argv, 5, SUBJECT_NAME, CHAPTERS)
