#!/usr/bin/env python3
"""Recomputes the answers of subjects 1 and 2 of the sample course.

    python3 verify_subjects_1_2.py COURSE.toml

The subjects "אלגברה" and "סדרות" are found by name. For every question the
parameters are written down here once more, the answer is computed from them
(equations solved, sums added up, candidates searched), and the result is compared
with the course's `answer` the way the tutor compares: both sides upper-cased
in a-z, without blanks and parentheses, then as plain strings. The question text
must also still hold the parameters the computation uses (a few key fragments per
question), so that a changed text without a changed answer is caught.

Besides, the lines of the two subjects are checked against the screen: lengths,
the character set of code page 862, formulas in Hebrew lines kept between
backquotes, and the shape of each chapter.

Standard library only. Exit status 1 when anything is wrong.
"""

import math
import re
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from course_checks import course_from_arguments, fmt_num, normal_form  # noqa: E402

# --------------------------------------------------------------------------
# Text helpers

SIGN_MAP = {
    "\u05f3": "'", "\u05f4": '"', "\u05be": "-", "\u2013": "-", "\u2014": "-",
    "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2212": "-",
}

HEBREW = re.compile("[\u05d0-\u05ea]")


def line_text(line):
    """(text, bidi) of a course line: a string, or an inline table."""
    if isinstance(line, str):
        return line, True
    return line["text"], line.get("bidi", True)


def split_marks(text):
    """Splits a line at its formula marks: [(is_formula, piece), ...].
    Two backquotes stand for one literal backquote."""
    pieces, cur, formula, i = [], "", False, 0
    while i < len(text):
        if text.startswith("``", i):
            cur += "`"
            i += 2
        elif text[i] == "`":
            pieces.append((formula, cur))
            cur, formula = "", not formula
            i += 1
        else:
            cur += text[i]
            i += 1
    pieces.append((formula, cur))
    return pieces, formula  # formula is True here when a mark is left open


def displayed(line):
    text, bidi = line_text(line)
    text = "".join(SIGN_MAP.get(c, c) for c in text)
    if not bidi:
        return text
    pieces, _ = split_marks(text)
    return "".join(p for _, p in pieces)


def in_charset(text):
    try:
        text.encode("cp862")  # holds pi as well; the tool stores it as 0xEF
        return True
    except UnicodeEncodeError:
        return False


# Signs that the bidirectional layout would move about in a Hebrew line.
FORMULA_SIGNS = set("=+^/<>·²*|√±≤≥")


def neighbour(piece, i, step):
    """The nearest non-blank character before (step -1) or after (step 1) i."""
    i += step
    while 0 <= i < len(piece) and piece[i] == " ":
        i += step
    return piece[i] if 0 <= i < len(piece) else ""


def formula_problems(line):
    """Formula material outside the backquotes of a Hebrew line."""
    text, bidi = line_text(line)
    if not bidi or not HEBREW.search(text):
        return []
    pieces, open_mark = split_marks(text)
    found = []
    if open_mark:
        found.append("a formula mark is not closed")
    for is_formula, piece in pieces:
        if is_formula:
            continue
        # A sign between two Hebrew words ("זמן = דרך/מהירות") stays in place.
        signs = sorted({c for i, c in enumerate(piece) if c in FORMULA_SIGNS
                        and not (HEBREW.match(neighbour(piece, i, -1))
                                 and HEBREW.match(neighbour(piece, i, 1)))})
        if signs:
            found.append("sign(s) %s outside backquotes" % " ".join(signs))
        if re.search(r"(^|[\s(])-[0-9A-Za-z]", piece):
            found.append("a minus sign outside backquotes")
        if re.search(r"[A-Za-z][0-9]|[0-9][A-Za-z]|[A-Za-z]{2}", piece):
            found.append("a Latin term outside backquotes")
        if re.search(r"\([^\u05d0-\u05ea]|[^\u05d0-\u05ea]\)", piece):
            found.append("parentheses around a formula outside backquotes")
    return found


# --------------------------------------------------------------------------
# Exact arithmetic

def frac_sqrt(q):
    """The exact square root of a non-negative rational, or None."""
    q = F(q)
    if q < 0:
        return None
    n, d = math.isqrt(q.numerator), math.isqrt(q.denominator)
    if n * n == q.numerator and d * d == q.denominator:
        return F(n, d)
    return None


def linear_root(f):
    """The root of f, which must be a polynomial of degree 1 (checked)."""
    b = F(f(F(0)))
    a = F(f(F(1))) - b
    for x in (F(2), F(-3), F(7, 2)):
        if f(x) != a * x + b:
            raise ValueError("not linear")
    if a == 0:
        raise ValueError("no unique root")
    return -b / a


def quad_coefficients(f):
    """(a, b, c) of f(x) = a x^2 + b x + c, from samples (checked)."""
    c = F(f(F(0)))
    p, m = F(f(F(1))), F(f(F(-1)))
    a, b = (p + m) / 2 - c, (p - m) / 2
    for x in (F(2), F(-3), F(5, 2)):
        if f(x) != a * x * x + b * x + c:
            raise ValueError("not quadratic")
    return a, b, c


def quad_roots(a, b, c):
    """The real roots of a x^2 + b x + c, ascending; they must be rational."""
    a, b, c = F(a), F(b), F(c)
    if a == 0:
        return [linear_root(lambda x: b * x + c)]
    disc = b * b - 4 * a * c
    if disc < 0:
        return []
    r = frac_sqrt(disc)
    if r is None:
        raise ValueError("irrational roots")
    return sorted({(-b - r) / (2 * a), (-b + r) / (2 * a)})


def roots_of(f):
    return quad_roots(*quad_coefficients(f))


def only(values, what):
    values = list(values)
    if len(values) != 1:
        raise ValueError("%s: %d candidates %s" % (what, len(values), values))
    return values[0]


def arithmetic(a1, d, n):
    return [F(a1) + k * F(d) for k in range(n)]


def geometric(a1, q, n):
    out, t = [], F(a1)
    for _ in range(n):
        out.append(t)
        t *= q
    return out


def log_exact(base, value):
    """The exponent e, a rational p/k with small k, so that base^e = value."""
    base, value = F(base), F(value)
    for k in range(1, 13):
        for p in range(-200, 201):
            if pow_frac(base, F(p, k)) == value:
                return F(p, k)
    raise ValueError("no exact logarithm")


def pow_frac(base, e):
    """base^e for a rational exponent p/k, exactly, or None."""
    p, k = e.numerator, e.denominator
    v = base ** p
    if k == 1:
        return v
    root = [None, None]
    for i, part in enumerate((v.numerator, v.denominator)):
        r = round(abs(part) ** (1.0 / k))
        for cand in (r - 1, r, r + 1):
            if cand >= 0 and cand ** k == abs(part):
                root[i] = cand
        if root[i] is None or part < 0:
            return None
    return F(root[0], root[1])


# --------------------------------------------------------------------------
# Subject 1: algebra. Each function computes the expected answer string.

def alg_linear_1():
    # 3(x - 2) + 5 = 2x + 7
    x = linear_root(lambda x: 3 * (x - 2) + 5 - (2 * x + 7))
    return "x=" + fmt_num(x)


def alg_linear_2():
    # (x + 1)/3 - (x - 2)/4 = 2
    x = linear_root(lambda x: (x + 1) / 3 - (x - 2) / 4 - 2)
    return "x=" + fmt_num(x)


def alg_linear_3():
    # 3x + 2y = 7, 5x - 3y = 18, by Cramer's rule
    (a, b, e), (c, d, f) = (3, 2, 7), (5, -3, 18)
    det = F(a * d - b * c)
    x, y = (e * d - b * f) / det, (a * f - e * c) / det
    assert a * x + b * y == e and c * x + d * y == f
    return "x=%s,y=%s" % (fmt_num(x), fmt_num(y))


def alg_linear_4():
    # 2x + ay = 4, 4x + 6y = 5: no solution
    r1 = lambda a: (F(2), F(a), F(4))
    r2 = (F(4), F(6), F(5))
    # singular exactly when the determinant vanishes
    a = linear_root(lambda a: r1(a)[0] * r2[1] - r1(a)[1] * r2[0])
    k = r2[0] / r1(a)[0]
    rows_proportional = r1(a)[1] * k == r2[1]
    assert rows_proportional and r1(a)[2] * k != r2[2], "dependent, not inconsistent"
    return "a=" + fmt_num(a)


def alg_linear_5():
    # 5/(x - 1) = 3/(x + 1), cross-multiplied, then checked in the original
    x = linear_root(lambda x: 5 * (x + 1) - 3 * (x - 1))
    assert x not in (1, -1) and F(5) / (x - 1) == F(3) / (x + 1)
    return "x=" + fmt_num(x)


def alg_quad_1():
    # x^2 - 5x - 14 = 0
    r = quad_roots(1, -5, -14)
    return ",".join("x=" + fmt_num(x) for x in r)


def alg_quad_2():
    # x1^2 + x2^2 for x^2 - 6x + 4 = 0, by Vieta, checked on the real roots
    a, b, c = 1, -6, 4
    assert b * b - 4 * a * c > 0
    s, p = F(-b, a), F(c, a)
    value = s * s - 2 * p
    d = math.sqrt(b * b - 4 * a * c)
    r1, r2 = (-b - d) / (2 * a), (-b + d) / (2 * a)
    assert abs(r1 * r1 + r2 * r2 - float(value)) < 1e-9
    return fmt_num(value)


def alg_quad_3():
    # 2x^2 - 4x + m = 0 with exactly one solution
    m = linear_root(lambda m: (-4) ** 2 - 4 * 2 * m)
    assert len(quad_roots(2, -4, m)) == 1
    return "m=" + fmt_num(m)


def alg_quad_4():
    # x^2 + bx - 12 = 0 has the root 3; the other root
    b = linear_root(lambda b: 3 * 3 + b * 3 - 12)
    r = quad_roots(1, b, -12)
    return "x=" + fmt_num(only((x for x in r if x != 3), "other root"))


def alg_quad_5():
    # x - 5 sqrt(x) + 6 = 0, with t = sqrt(x) >= 0
    xs = sorted(t * t for t in quad_roots(1, -5, 6) if t >= 0)
    for x in xs:
        assert x - 5 * frac_sqrt(x) + 6 == 0
    return ",".join("x=" + fmt_num(x) for x in xs)


def alg_word_1():
    # 90 km apart, towards each other, meet after 2 h, one faster by 5 km/h
    dist, hours, diff = 90, 2, 5
    v = linear_root(lambda v: hours * v + hours * (v + diff) - dist)
    return fmt_num(v)


def alg_word_2():
    # together 6 h; the first alone needs 5 h less than the second alone
    together, diff = F(6), F(5)
    # multiplied out: together*(t+diff) + together*t = t*(t+diff)
    cands = [t for t in roots_of(lambda t: together * (t + diff) + together * t
                                 - t * (t + diff)) if t > 0]
    t = only(cands, "positive time")
    assert 1 / t + 1 / (t + diff) == 1 / together
    return fmt_num(t)


def alg_word_3():
    # two-digit number, digit sum 11, reversing the digits adds 27
    found = [n for n in range(10, 100)
             if n // 10 + n % 10 == 11 and (n % 10) * 10 + n // 10 - n == 27]
    return str(only(found, "number"))


def alg_word_4():
    # two equal percentage decreases, 500 to 405
    before, after = 500, 405
    q = frac_sqrt(F(after, before))
    p = 100 * (1 - q)
    search = [k for k in range(1, 100) if before * (1 - F(k, 100)) ** 2 == after]
    assert search == [p]
    return fmt_num(p)


def alg_word_5():
    # 240 km; 20 km/h faster would arrive 1 h earlier
    dist, faster, earlier = F(240), F(20), F(1)
    # dist*(v+faster) - dist*v = earlier*v*(v+faster)
    cands = [v for v in roots_of(lambda v: dist * (v + faster) - dist * v
                                 - earlier * v * (v + faster)) if v > 0]
    v = only(cands, "positive speed")
    assert dist / v - dist / (v + faster) == earlier
    return fmt_num(v)


def alg_log_1():
    # 4^x - 3*2^x - 4 = 0, t = 2^x > 0
    xs = [log_exact(2, t) for t in quad_roots(1, -3, -4) if t > 0]
    x = only(xs, "solution")
    assert F(4) ** x - 3 * F(2) ** x - 4 == 0
    return "x=" + fmt_num(x)


def alg_log_2():
    # log2(x) + log2(x - 2) = 3: x(x - 2) = 2^3, domain x > 2
    xs = [x for x in roots_of(lambda x: x * (x - 2) - 2 ** 3) if x > 0 and x - 2 > 0]
    x = only(xs, "solution")
    assert abs(math.log2(x) + math.log2(x - 2) - 3) < 1e-12
    return "x=" + fmt_num(x)


def alg_log_3():
    # log2(a) = 5; log4(a^3)
    a = F(2) ** 5
    value = log_exact(4, a ** 3)
    assert abs(math.log(a ** 3, 4) - float(value)) < 1e-9
    return fmt_num(value)


def alg_log_4():
    # x^2 - x - 6 < 0
    f = lambda x: x * x - x - 6
    r1, r2 = quad_roots(1, -1, -6)
    assert f((r1 + r2) / 2) < 0 and f(r1 - 1) > 0 and f(r2 + 1) > 0
    return "%s<x<%s" % (fmt_num(r1), fmt_num(r2))


def alg_log_5():
    # (1/2)^(x - 1) > 8
    base, shift, rhs = F(1, 2), 1, F(8)
    k = log_exact(base, rhs)          # x - shift = k at the boundary
    edge = k + shift
    holds = lambda x: base ** (x - shift) > rhs
    left, right = holds(edge - 1), holds(edge + 1)
    assert left != right and not holds(edge)
    return ("x<" if left else "x>") + fmt_num(edge)


# --------------------------------------------------------------------------
# Subject 2: sequences

def seq_arith_1():
    return fmt_num(arithmetic(7, 4, 20)[19])


def seq_arith_2():
    # a5 = 17, a12 = 45
    d = F(45 - 17, 12 - 5)
    a1 = 17 - 4 * d
    s = arithmetic(a1, d, 12)
    assert s[4] == 17 and s[11] == 45
    return "a1=%s,d=%s" % (fmt_num(a1), fmt_num(d))


def seq_arith_3():
    # 5, 8, 11, ...: the place of 200
    s = arithmetic(5, 8 - 5, 1000)
    return str(s.index(200) + 1)


def seq_arith_4():
    # the first 30 terms of 2, 5, 8, ...
    return fmt_num(sum(arithmetic(2, 5 - 2, 30)))


def seq_arith_5():
    # all two-digit numbers divisible by 7
    return str(sum(n for n in range(10, 100) if n % 7 == 0))


def seq_geom_1():
    return fmt_num(geometric(3, 2, 8)[7])


def seq_geom_2():
    # a2 = 12, a5 = 96
    q = only((F(k) for k in range(-20, 21) if F(k) ** 3 == F(96, 12)), "ratio")
    a1 = 12 / q
    s = geometric(a1, q, 5)
    assert s[1] == 12 and s[4] == 96
    return "a1=%s,q=%s" % (fmt_num(a1), fmt_num(q))


def seq_geom_3():
    # the first 8 terms of 3, 6, 12, ...
    return fmt_num(sum(geometric(3, F(6, 3), 8)))


def seq_geom_4():
    # x, x + 3, 4x geometric, x > 0
    xs = [x for x in roots_of(lambda x: (x + 3) ** 2 - x * (4 * x)) if x > 0]
    x = only(xs, "x")
    assert (x + 3) / x == (4 * x) / (x + 3)
    return "x=" + fmt_num(x)


def seq_geom_5():
    # positive terms, a1*a7 = 64: a4 for several ratios
    values = set()
    for q in (F(1), F(2), F(1, 2), F(3), F(2, 3), F(5, 4)):
        a1 = frac_sqrt(F(64) / q ** 6)     # a1^2 q^6 = 64, a1 > 0
        s = geometric(a1, q, 7)
        assert s[0] * s[6] == 64
        values.add(s[3])
    return fmt_num(only(values, "a4"))


def seq_sum_1():
    # 3 + 7 + 11 + ... = 210: how many terms
    total, n = F(0), 0
    for t in arithmetic(3, 4, 1000):
        total += t
        n += 1
        if total >= 210:
            break
    assert total == 210
    return str(n)


def seq_sum_2():
    # Sn = n^2 + 2n: a10
    S = lambda n: n * n + 2 * n
    return str(S(10) - S(9))


def seq_sum_3():
    # increasing arithmetic, sum 15; +1, +1, +4 gives a geometric sequence
    mid = F(15, 3)
    add = (1, 1, 4)
    g = lambda d: [mid - d + add[0], mid + add[1], mid + d + add[2]]
    ds = [d for d in roots_of(lambda d: g(d)[1] ** 2 - g(d)[0] * g(d)[2]) if d > 0]
    d = only(ds, "d")
    t = g(d)
    assert t[1] / t[0] == t[2] / t[1] and 3 * mid == 15
    return "d=" + fmt_num(d)


def seq_sum_4():
    # 15 terms, middle term 12: the sum, for several differences
    values = set()
    for d in (F(0), F(1), F(-2), F(7, 3)):
        a1 = 12 - 7 * d                   # a8 = 12
        s = arithmetic(a1, d, 15)
        assert s[7] == 12
        values.add(sum(s))
    return fmt_num(only(values, "sum"))


def seq_sum_5():
    # an = 3n + 1: a2 + a4 + ... + a20
    return str(sum(3 * n + 1 for n in range(2, 21, 2)))


def seq_inf_1():
    # 12 + 6 + 3 + ...
    terms = [F(12), F(6), F(3)]
    q = terms[1] / terms[0]
    assert terms[2] == terms[1] * q and abs(q) < 1
    s = terms[0] / (1 - q)
    assert abs(float(s - sum(geometric(12, q, 60)))) < 1e-12
    return fmt_num(s)


def seq_inf_2():
    # 1 + (x - 1) + (x - 1)^2 + ... = 3
    x = linear_root(lambda x: 1 - 3 * (1 - (x - 1)))
    q = x - 1
    assert abs(q) < 1 and 1 / (1 - q) == 3
    return "x=" + fmt_num(x)


def seq_inf_3():
    # a1 = 2, a(n+1) = 3a(n) - 1: a4
    a = 2
    for _ in range(3):
        a = 3 * a - 1
    return str(a)


def seq_inf_4():
    # 0.363636... as a geometric series
    s = F(36, 100) / (1 - F(1, 100))
    digits, r = "", s
    for _ in range(12):
        r *= 10
        digits += str(int(r))
        r -= int(r)
    assert int(s) == 0 and digits == "36" * 6
    return fmt_num(s)


def seq_inf_5():
    # a1 = 1, a(n+1) = a(n) + 2n: a10
    a = 1
    for n in range(1, 10):
        a = a + 2 * n
    return str(a)


# Per subject, per chapter: (compute, fragments the question text must hold).
SUBJECTS = {
    "אלגברה": [
        [(alg_linear_1, ["3(x - 2) + 5 = 2x + 7"]),
         (alg_linear_2, ["(x + 1)/3 - (x - 2)/4 = 2"]),
         (alg_linear_3, ["3x + 2y = 7", "5x - 3y = 18"]),
         (alg_linear_4, ["2x + ay = 4", "4x + 6y = 5", "אין פתרון"]),
         (alg_linear_5, ["5/(x - 1) = 3/(x + 1)"])],
        [(alg_quad_1, ["x² - 5x - 14 = 0", "מהקטן לגדול"]),
         (alg_quad_2, ["x² - 6x + 4 = 0", "x1² + x2²"]),
         (alg_quad_3, ["2x² - 4x + m = 0", "פתרון אחד"]),
         (alg_quad_4, ["x² + bx - 12 = 0", "x = 3"]),
         (alg_quad_5, ["x - 5√x + 6 = 0", "מהקטן לגדול"])],
        [(alg_word_1, ["90", "שעתיים", "ב-5"]),
         (alg_word_2, ["ב-6", "ב-5"]),
         (alg_word_3, ["11", "27", "דו-ספרתי"]),
         (alg_word_4, ["500", "405", "פעמיים"]),
         (alg_word_5, ["240", "ב-20", "שעה אחת"])],
        [(alg_log_1, ["4^x - 3·2^x - 4 = 0"]),
         (alg_log_2, ["log2(x) + log2(x - 2) = 3"]),
         (alg_log_3, ["log2(a) = 5", "log4(a^3)"]),
         (alg_log_4, ["x² - x - 6 < 0"]),
         (alg_log_5, ["(1/2)^(x - 1) > 8"])],
    ],
    "סדרות": [
        [(seq_arith_1, ["חשבונית", "7", "4", "ה-20"]),
         (seq_arith_2, ["a5 = 17", "a12 = 45"]),
         (seq_arith_3, ["5, 8, 11, ...", "200"]),
         (seq_arith_4, ["30", "2, 5, 8, ..."]),
         (seq_arith_5, ["דו-ספרתיים", "ב-7"])],
        [(seq_geom_1, ["a1 = 3", "q = 2", "a8"]),
         (seq_geom_2, ["a2 = 12", "a5 = 96"]),
         (seq_geom_3, ["8", "3, 6, 12, ..."]),
         (seq_geom_4, ["x, x + 3, 4x", "x > 0"]),
         (seq_geom_5, ["חיוביים", "a1·a7 = 64", "a4"])],
        [(seq_sum_1, ["3 + 7 + 11 + ...", "210"]),
         (seq_sum_2, ["Sn = n² + 2n", "a10"]),
         (seq_sum_3, ["15", "1 לראשון, 1 לשני ו-4", "עולה"]),
         (seq_sum_4, ["15", "12", "האמצעי"]),
         (seq_sum_5, ["an = 3n + 1", "a2 + a4 + a6 + ... + a20"])],
        [(seq_inf_1, ["12 + 6 + 3 + ..."]),
         (seq_inf_2, ["1 + (x - 1) + (x - 1)² + ...", "3"]),
         (seq_inf_3, ["a1 = 2", "a(n+1) = 3·a(n) - 1", "a4"]),
         (seq_inf_4, ["0.363636..."]),
         (seq_inf_5, ["a1 = 1", "a(n+1) = a(n) + 2n", "a10"])],
    ],
}

# Display limits of the lines (characters as shown).
LIMITS = {"subject name": 24, "subject title": 28, "subject leave": 30,
          "chapter name": 27, "text": 32, "solution": 32, "hint": 32}


# --------------------------------------------------------------------------

def check_line(problems, where, kind, line):
    shown = displayed(line)
    if len(shown) > LIMITS[kind]:
        problems.append("%s: %s line is %d characters long, more than %d: %s"
                        % (where, kind, len(shown), LIMITS[kind], shown))
    if not in_charset(shown):
        bad = "".join(sorted({c for c in shown if not in_charset(c)}))
        problems.append("%s: %s line has characters outside code page 862: %r"
                        % (where, kind, bad))
    for p in formula_problems(line):
        problems.append("%s: %s line: %s: %s" % (where, kind, p, line_text(line)[0]))
    if not shown.strip():
        problems.append("%s: %s line is empty" % (where, kind))


def check_question(problems, where, question, compute, fragments):
    for key in ("text", "solution", "answer", "hint"):
        if key not in question:
            problems.append("%s: no %s" % (where, key))
            return 0
    if not 1 <= len(question["text"]) <= 5:
        problems.append("%s: %d text lines" % (where, len(question["text"])))
    if not 1 <= len(question["solution"]) <= 4:
        problems.append("%s: %d solution lines" % (where, len(question["solution"])))
    for line in question["text"]:
        check_line(problems, where, "text", line)
    for line in question["solution"]:
        check_line(problems, where, "solution", line)
    check_line(problems, where, "hint", question["hint"])

    shown_text = " ".join(displayed(l) for l in question["text"])
    for frag in fragments:
        if frag not in shown_text:
            problems.append("%s: the text no longer holds %r, which the check computes "
                            "from" % (where, frag))

    given = question["answer"]
    given_nf = normal_form(given)
    if not given_nf:
        problems.append("%s: the answer's normal form is empty" % where)
    elif given_nf[0] in "QC":
        problems.append("%s: the answer %r begins with %s, a command letter"
                        % (where, given, given_nf[0]))
    if len(given) > 14:
        problems.append("%s: the answer %r is longer than 14 characters" % (where, given))
    if not given.isascii():
        problems.append("%s: the answer %r cannot be typed in ASCII" % (where, given))

    try:
        expected = compute()
    except (AssertionError, ValueError, ZeroDivisionError) as e:
        problems.append("%s: the computation failed: %s %s"
                        % (where, type(e).__name__, e))
        return 1
    if normal_form(expected) != given_nf:
        problems.append("%s: MISMATCH: computed %r, the course has %r"
                        % (where, expected, given))
    return 1


def main(argv):
    course = course_from_arguments(argv)

    problems, checked = [], 0
    subjects = course.get("subject", [])
    for name, chapters in SUBJECTS.items():
        found = [s for s in subjects if s.get("name") == name]
        if len(found) != 1:
            problems.append("subject %r: found %d times in the course" % (name, len(found)))
            continue
        subject = found[0]
        sno = subjects.index(subject) + 1
        here = "subject %d %r" % (sno, name)
        for key, kind in (("name", "subject name"), ("title", "subject title"),
                          ("leave", "subject leave")):
            if key not in subject:
                problems.append("%s: no %s" % (here, key))
            else:
                check_line(problems, here, kind, subject[key])
        got = subject.get("chapter", [])
        if len(got) != len(chapters):
            problems.append("%s: %d chapters, expected %d" % (here, len(got), len(chapters)))
        for cno, (chapter, question_checks) in enumerate(zip(got, chapters), start=1):
            cwhere = "%s chapter %d %r" % (here, cno, chapter.get("name", "?"))
            check_line(problems, cwhere, "chapter name", chapter.get("name", ""))
            questions = chapter.get("question", [])
            if len(questions) != len(question_checks):
                problems.append("%s: %d questions, expected %d"
                                % (cwhere, len(questions), len(question_checks)))
            for qno, (question, (compute, fragments)) in enumerate(
                    zip(questions, question_checks), start=1):
                checked += check_question(problems, "%s question %d" % (cwhere, qno),
                                          question, compute, fragments)

    for p in problems:
        print(p)
    if problems:
        print("%d problem(s) in subjects 1 and 2" % len(problems))
        return 1
    print("subjects 1 and 2: %d answers recomputed and matched, all lines fit" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
