#!/usr/bin/env python3
"""Recomputes the answers of subjects 1 and 2 of the sample course.

    python3 verify_subjects_1_2.py COURSE.toml

The subjects "אלגברה" and "סדרות" are found by name. For every question the
data is read from the question's own text: its formula lines parsed, its
numbers taken out of the sentence by a pattern that spells the sentence out
(a changed word makes the pattern fail, a changed number changes the data).
The answer is computed from them (equations solved, sums added up, candidates
searched) and compared with the course's `answer` the way the tutor compares:
both sides upper-cased in a-z, without blanks and parentheses, then as plain
strings.

Besides, the lines of the two subjects are checked against the screen: lengths,
the character set of code page 862, formulas in Hebrew lines kept between
backquotes, and the shape of each chapter.

Exit status 1 when anything is wrong.
"""

import math
import re
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from course_checks import (X, course_from_arguments, equation, fmt_num, formula, normal_form,  # noqa: E402
                           numbers, rational, read, shown_text, solutions, sympy)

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
# Subject 1: algebra. Each function reads its data from the question's text t and computes the
# expected answer string.

NUM = r"(-?\d+(?:/\d+)?)"  # a number in a sentence: 7, -4, 3/5
Y = sympy.Symbol("y", real=True)
A, B, M = sympy.symbols("a b m", real=True)


def equation_of(t, before, after):
    """The equation between the words before and after in the text."""
    return read(t, before + r" (.+?=.+?) " + after)


def x_form(values):
    return ",".join("x=" + fmt_num(v) for v in values)


def alg_linear_1(t):
    return "x=" + fmt_num(only(solutions(equation(equation_of(t, "המשוואה:", "כתבו"))), "solution"))


def alg_linear_3(t):
    first, second = read(t, r"המשוואות: (.+?= ?-?\d+) (.+?= ?-?\d+) כתבו")
    found = sympy.solve([equation(first, y=Y), equation(second, y=Y)], [X, Y], dict=True)
    (sol,) = found
    return "x=%s,y=%s" % (fmt_num(rational(sol[X])), fmt_num(rational(sol[Y])))


def alg_linear_4(t):
    first, second = read(t, r"לאיזה ערך של a אין פתרון למערכת המשוואות: (.+?= ?-?\d+) (.+?= ?-?\d+) כתבו")
    rows = [sympy.Poly(equation(e, y=Y, a=A), X, Y) for e in (first, second)]
    matrix = sympy.Matrix([[r.coeff_monomial(X), r.coeff_monomial(Y)] for r in rows])
    consts = [-r.coeff_monomial(1) for r in rows]
    cands = []
    for a in sympy.solve(matrix.det(), A):
        m = matrix.subs(A, a)
        augmented = m.row_join(sympy.Matrix(consts).subs(A, a))
        if m.rank() < augmented.rank():  # singular and inconsistent: no solution
            cands.append(rational(a))
    return "a=" + fmt_num(only(cands, "a"))


def alg_quad_1(t):
    read(t, r"מהקטן לגדול בצורה x=\.\.\.,x=\.\.\.")
    return x_form(solutions(equation(equation_of(t, "המשוואה:", "כתבו"))))


def alg_quad_2(t):
    first, second, eq = read(t, r"נסמן ב-(x\d+), (x\d+) את שורשי המשוואה (.+? = 0)\. חשבו את \1\^2 \+ \2\^2 בלי"
                             r" לפתור")
    if first == second:
        raise ValueError("the two roots are both named %s" % first)
    a, b, c = (rational(k) for k in sympy.Poly(equation(eq), X).all_coeffs())
    if b * b - 4 * a * c <= 0:
        raise ValueError("the equation has no two real roots")
    s, p = -b / a, c / a
    value = s * s - 2 * p
    roots = sympy.solve(equation(eq), X)
    assert sympy.simplify(sum(r ** 2 for r in roots) - sympy.Rational(value.numerator, value.denominator)) == 0
    return fmt_num(value)


def alg_quad_3(t):
    eq = read(t, r"לאיזה ערך של m יש למשוואה (.+? = 0) פתרון אחד בלבד\?")
    a, b, c = sympy.Poly(equation(eq, m=M), X).all_coeffs()
    cands = [rational(m) for m in sympy.solve(b * b - 4 * a * c, M)]
    m = only(cands, "m")
    assert len(solutions(equation(eq, m=sympy.Rational(m.numerator, m.denominator)))) == 1
    return "m=" + fmt_num(m)


def alg_quad_4(t):
    eq, root = read(t, r"אחד הפתרונות של המשוואה (.+? = 0) הוא x = " + NUM + r"\. מצאו את הפתרון השני")
    e = equation(eq, b=B)
    (b,) = sympy.solve(e.subs(X, sympy.Rational(root)), B)
    others = [x for x in solutions(e.subs(B, b)) if x != F(root)]
    return "x=" + fmt_num(only(others, "other root"))


def alg_word_1(t):
    dist, diff, late = numbers(*read(
        t, r"ערים רחוקות זו מזו (\d+) ק\"מ\. שני רוכבים יצאו מהן באותה שעה זה לקראת זה\. אחד מהם מהיר"
        r" מהשני ב-(\d+) קמ\"ש, והאיטי הגיע ליעדו (\d+) דקות אחריו\. מהי מהירות האיטי\?"))
    v = sympy.Symbol("v")
    speeds = [s for s in solutions(dist / v - dist / (v + diff) - late / 60, v) if s > 0]
    return fmt_num(only(speeds, "positive speed"))


def alg_word_2(t):
    together, diff, word = read(
        t, r"מסיימים עבודה יחד ב-(\d+) שעות\. הראשון לבדו מסיים אותה ב-(\d+) שעות (פחות|יותר) מהשני לבדו\."
        r" בכמה שעות מסיים הראשון לבדו")
    together, diff = numbers(together, diff)
    second = diff if word == "פחות" else -diff  # the second's time, less the first's
    t1 = sympy.Symbol("t")
    times = [s for s in solutions(1 / t1 + 1 / (t1 + second) - sympy.Rational(1) / together, t1)
             if s > 0 and s + second > 0]
    return fmt_num(only(times, "positive time"))


def alg_word_3(t):
    total, word, change = read(
        t, r"סכום הספרות של מספר דו-ספרתי הוא (\d+)\. אם מחליפים את סדר הספרות, המספר (גדל|קטן) ב-(\d+)\.")
    total, change = int(total), int(change) * (1 if word == "גדל" else -1)
    found = [n for n in range(10, 100)
             if n // 10 + n % 10 == total and (n % 10) * 10 + n // 10 - n == change]
    return str(only(found, "number"))


def alg_word_4(t):
    word, before, after = read(t, r"מחיר מוצר (ירד|עלה) פעמיים באותו אחוז, מ-(\d+) ש\"ח ל-(\d+) ש\"ח\.")
    read(t, r"(בלי הסימן %)")
    before, after = numbers(before, after)
    sign = -1 if word == "ירד" else 1
    search = [k for k in range(1, 100) if before * (1 + sign * F(k, 100)) ** 2 == after]
    return str(only(search, "percentage"))


def alg_word_5(t):
    dist, faster, earlier = read(
        t, r"מכונית עברה (\d+) ק\"מ\. אילו נסעה מהר יותר ב-(\d+) קמ\"ש, הייתה מגיעה (שעה אחת|\d+ שעות)"
        r" מוקדם יותר\.")
    earlier = 1 if earlier == "שעה אחת" else int(earlier.split()[0])
    dist, faster = numbers(dist, faster)
    v = sympy.Symbol("v")
    speeds = [s for s in solutions(dist / v - dist / (v + faster) - earlier, v) if s > 0]
    return fmt_num(only(speeds, "positive speed"))


def alg_log_3(t):
    b1, value, b2, power = read(t, r"ידוע ש-log(\d+)\(a\) = " + NUM + r"\. חשבו את log(\d+)\(a\^(\d+)\)\.")
    a = F(int(b1)) ** F(value)
    return fmt_num(log_exact(int(b2), a ** int(power)))


def inequality_answer(t, before):
    """The solution set of the inequality after the words before, from the signs of its two sides
    between the points where they meet or where it is not defined: a<x<b, x<a or x>a."""
    text = read(t, before + r" (.+? [<>] .+?) (?:`?log|כתבו)")
    left, op, right = re.split(r" ([<>]) ", text)
    f = formula(left) - formula(right)
    if op == "<":
        f = -f
    # f > 0 where the inequality holds; its edges are where f is 0 or where it stops being defined.
    edges = set(solutions(f))
    for arg in f.atoms(sympy.log):
        edges.update(solutions(arg.args[0]))
    edges = sorted(edges)
    points = [edges[0] - 1] + [(p + q) / 2 for p, q in zip(edges, edges[1:])] + [edges[-1] + 1]

    def holds(v):
        value = f.subs(X, sympy.Rational(v.numerator, v.denominator))
        return bool(value.is_real) and bool(value > 0)

    # The pieces between the edges where it holds, each (from, to), None for no end.
    ends = [None] + edges + [None]
    pieces = [(ends[i], ends[i + 1]) for i, p in enumerate(points) if holds(p)]
    if len(pieces) != 1:
        raise ValueError("the solution set has %d pieces" % len(pieces))
    (lo, hi), = pieces
    if lo is not None and hi is not None:
        return "%s<x<%s" % (fmt_num(lo), fmt_num(hi))
    if lo is None and hi is not None:
        return "x<" + fmt_num(hi)
    if hi is None and lo is not None:
        return "x>" + fmt_num(lo)
    raise ValueError("the inequality holds everywhere")


# --------------------------------------------------------------------------
# Subject 2: sequences


def seq_arith_1(t):
    i, ai, j, k, sum_jk, n = read(
        t, r"בסדרה חשבונית a(\d+) = " + NUM + r" ו-a(\d+) \+ a(\d+) = " + NUM + r"\. חשבו את האיבר ה-(\d+) של")
    a1, d = sympy.symbols("a1 d")
    sol = sympy.solve([a1 + (int(i) - 1) * d - sympy.Rational(ai),
                       2 * a1 + (int(j) + int(k) - 2) * d - sympy.Rational(sum_jk)], [a1, d])
    return fmt_num(rational(sol[a1] + (int(n) - 1) * sol[d]))


def seq_arith_2(t):
    i, ai, j, aj = read(t, r"בסדרה חשבונית a(\d+) = " + NUM + r" ו-a(\d+) = " + NUM + r"\. מצאו את האיבר"
                        r" הראשון ואת ההפרש\.")
    i, j, (ai, aj) = int(i), int(j), numbers(ai, aj)
    d = (aj - ai) / (j - i)
    a1 = ai - (i - 1) * d
    s = arithmetic(a1, d, max(i, j))
    assert s[i - 1] == ai and s[j - 1] == aj
    read(t, r"כתבו בצורה (a1=\.\.\.,d=\.\.\.)$")
    return "a1=%s,d=%s" % (fmt_num(a1), fmt_num(d))


def seq_arith_3(t):
    t1, t2, t3, value = numbers(*read(t, r"החשבונית " + NUM + ", " + NUM + ", " + NUM + r", \.\.\. מה מקומו"
                                      r" של המספר " + NUM + r" בסדרה\?"))
    d = t2 - t1
    assert t3 - t2 == d
    s = arithmetic(t1, d, 1000)
    return str(s.index(value) + 1)


def seq_arith_4(t):
    n, t1, t2, t3 = read(t, r"חשבו את סכום (\d+) האיברים הראשונים של הסדרה החשבונית " + NUM + ", " + NUM +
                         ", " + NUM + r", \.\.\.")
    t1, t2, t3 = numbers(t1, t2, t3)
    assert t3 - t2 == t2 - t1
    return fmt_num(sum(arithmetic(t1, t2 - t1, int(n))))


def seq_arith_5(t):
    digits, k = read(t, r"סכום כל המספרים ה(דו|תלת)-ספרתיים המתחלקים ב-(\d+)\.")
    lo = 10 if digits == "דו" else 100
    return str(sum(n for n in range(lo, 10 * lo) if n % int(k) == 0))


def seq_geom_1(t):
    sign, first, second, n = read(
        t, r"בסדרה הנדסית שמנתה (חיובית|שלילית) סכום שני האיברים הראשונים הוא (\d+), וסכום האיברים השלישי"
        r" והרביעי הוא (-?\d+)\. חשבו את a(\d+)\.")
    first, second = numbers(first, second)
    qs = [q for q in sympy.solve(sympy.Symbol("q") ** 2 - sympy.Rational(second / first))
          if (q > 0) == (sign == "חיובית")]
    q = rational(only(qs, "ratio"))
    a1 = first / (1 + q)
    s = geometric(a1, q, int(n))
    assert s[0] + s[1] == first and s[2] + s[3] == second
    return fmt_num(s[-1])


def seq_geom_2(t):
    i, ai, j, aj = read(t, r"בסדרה הנדסית a(\d+) = " + NUM + r" ו-a(\d+) = " + NUM + r"\. מצאו את האיבר"
                        r" הראשון ואת המנה\.")
    i, j, (ai, aj) = int(i), int(j), numbers(ai, aj)
    q = only((F(k) for k in range(-20, 21) if k != 0 and F(k) ** (j - i) == aj / ai), "ratio")
    a1 = ai / q ** (i - 1)
    s = geometric(a1, q, max(i, j))
    assert s[i - 1] == ai and s[j - 1] == aj
    read(t, r"כתבו בצורה (a1=\.\.\.,q=\.\.\.)$")
    return "a1=%s,q=%s" % (fmt_num(a1), fmt_num(q))


def seq_geom_3(t):
    t1, t2, t3, total = numbers(*read(t, r"בסדרה ההנדסית " + NUM + r", " + NUM + r", " + NUM +
                                      r", \.\.\. כדי לקבל סכום " + NUM + r"\?"))
    q = t2 / t1
    assert t3 == t2 * q
    partial, n = F(0), 0
    for term in geometric(t1, q, 200):
        partial, n = partial + term, n + 1
        if partial == total:
            return str(n)
    raise ValueError("no number of terms sums to %s" % total)


def seq_geom_4(t):
    terms = read(t, r"המספרים (.+?), (.+?), (.+?) הם שלושה איברים עוקבים של סדרה הנדסית, ו-x > 0\.")
    a, b, c = (formula(term) for term in terms)
    xs = [x for x in solutions(b * b - a * c) if x > 0]
    x = only(xs, "x")
    v = sympy.Rational(x.numerator, x.denominator)
    assert b.subs(X, v) / a.subs(X, v) == c.subs(X, v) / b.subs(X, v)
    return "x=" + fmt_num(x)


def seq_geom_5(t):
    i, j, product, k = read(t, r"בסדרה הנדסית שכל איבריה חיוביים, נתון: a(\d+)·a(\d+) = (\d+)\. חשבו את a(\d+)\.")
    i, j, k, product = int(i), int(j), int(k), F(product)
    values = set()
    for q in (F(1), F(2), F(1, 2), F(3), F(2, 3), F(5, 4)):
        # a1^2 q^(i+j-2) = product, a1 > 0: exact only when the exponent is even
        a1 = frac_sqrt(product / q ** (i + j - 2))
        if a1 is None:
            raise ValueError("a%d·a%d does not fix a%d" % (i, j, k))
        s = geometric(a1, q, max(i, j, k))
        assert s[i - 1] * s[j - 1] == product
        values.add(s[k - 1])
    return fmt_num(only(values, "a%d" % k))


def seq_sum_1(t):
    t1, t2, t3, total = numbers(*read(t, r"בסדרה החשבונית " + NUM + r", " + NUM + r", " + NUM +
                                      r", \.\.\. כדי לקבל סכום " + NUM + r"\?"))
    assert t3 - t2 == t2 - t1
    partial, n = F(0), 0
    for term in arithmetic(t1, t2 - t1, 1000):
        partial, n = partial + term, n + 1
        if partial == total:
            return str(n)
    raise ValueError("no number of terms sums to %s" % total)


def seq_sum_2(t):
    sn, k = read(t, r"סכום n האיברים הראשונים של סדרה הוא Sn = (.+?)\. חשבו את a(\d+)\.")
    n = sympy.Symbol("n")
    s = formula(sn, n=n)
    return fmt_num(rational(s.subs(n, int(k)) - s.subs(n, int(k) - 1)))


def seq_sum_3(t):
    total, add1, add2, add3 = read(
        t, r"סדרה חשבונית עולה שסכומה (\d+) והפרשה d\. מוסיפים (\d+) לראשון, (\d+) לשני ו-(\d+) לשלישי"
        r" ומתקבלת סדרה הנדסית\.")
    mid = F(total) / 3
    add = numbers(add1, add2, add3)
    d = sympy.Symbol("d")
    g = [mid - d + add[0], mid + add[1], mid + d + add[2]]
    ds = [v for v in solutions(g[1] ** 2 - g[0] * g[2], d) if v > 0]
    return "d=" + fmt_num(only(ds, "d"))


def seq_sum_4(t):
    count, middle = read(t, r"לסדרה חשבונית יש (\d+) איברים, והאיבר האמצעי שלה הוא " + NUM + r"\.")
    count, middle = int(count), F(middle)
    if count % 2 == 0:
        raise ValueError("an even count has no middle term")
    values = set()
    for d in (F(0), F(1), F(-2), F(7, 3)):
        a1 = middle - (count // 2) * d
        values.add(sum(arithmetic(a1, d, count)))
    return fmt_num(only(values, "sum"))


def seq_sum_5(t):
    rule, first, second, third, last = read(
        t, r"נתונה הסדרה an = (.+?)\. חשבו את הסכום a(\d+) \+ a(\d+) \+ a(\d+) \+ \.\.\. \+ a(\d+) ")
    n = sympy.Symbol("n")
    a = formula(rule, n=n)
    first, second, third, last = int(first), int(second), int(third), int(last)
    step = second - first
    assert third - second == step and (last - first) % step == 0
    return fmt_num(rational(sum(a.subs(n, k) for k in range(first, last + 1, step))))


def seq_inf_1(t):
    total, two, sign = read(t, r"טור הנדסי אינסופי מתכנס הוא (\d+), וסכום שני איבריו הראשונים (\d+)\. מנת"
                            r" הטור (חיובית|שלילית)\. חשבו את האיבר הראשון\.")
    total, two = numbers(total, two)
    q = sympy.Symbol("q")
    # a1 = total (1 - q); a1 (1 + q) = two
    qs = [v for v in solutions(total * (1 - q) * (1 + q) - two, q) if abs(v) < 1 and (v > 0) == (sign == "חיובית")]
    v = only(qs, "ratio")
    a1 = total * (1 - v)
    assert a1 / (1 - v) == total and a1 + a1 * v == two
    return fmt_num(a1)


def seq_inf_2(t):
    # The ratio stands twice, the same both times.
    q_text, total = read(t, r"סכום הטור 1 \+ \((.+?)\) \+ \(\1\)\^2 \+ \.\.\. הוא (\d+)\?")
    q = formula(q_text)
    xs = solutions(1 / (1 - q) - int(total))
    x = only(xs, "x")
    assert abs(q.subs(X, sympy.Rational(x.numerator, x.denominator))) < 1, "the series does not converge"
    return "x=" + fmt_num(x)


def recursion(t, after):
    """(a1, step) of the recursion "a1 = ..., a(n+1) = ..." that the text states before the words
    after: step(a, n) gives a(n+1) from a = a(n)."""
    first, rule = read(t, r"כלל הנסיגה a1 = " + NUM + r", +a\(n\+1\) = (.+?) " + after)
    a, n = sympy.symbols("A n")
    rule_expr = formula(rule.replace("a(n)", "A"), A=a, n=n)
    return F(first), lambda value, k: rational(rule_expr.subs({a: value, n: k}))


def seq_inf_3(t):
    count = int(read(t, r"חשבו את סכום (\d+) האיברים הראשונים\."))
    value, step = recursion(t, "חשבו את סכום")
    terms = [value]
    for k in range(1, count):
        terms.append(step(terms[-1], k))
    return fmt_num(sum(terms))


def seq_inf_4(t):
    digits = read(t, r"השבר העשרוני המחזורי 0\.(\d+)\.\.\. כשבר מצומצם")
    periods = [p for p in range(1, len(digits) // 2 + 1) if digits == digits[:p] * (len(digits) // p)]
    if not periods:
        raise ValueError("the digits %s do not repeat" % digits)
    period = periods[0]
    block = digits[:period]
    # a geometric series: a1 = 0.block, q = 10^-period
    s = F(int(block), 10 ** period) / (1 - F(1, 10 ** period))
    return fmt_num(s)


def seq_inf_5(t):
    k = int(read(t, r"חשבו את a(\d+)\. רשמו"))
    value, step = recursion(t, "חשבו את")
    for n in range(1, k):
        value = step(value, n)
    return fmt_num(value)


def log_notes(t):
    """Each logarithm the text uses, log2(...), has its note "log2 - לוגריתם בבסיס 2." with the
    same base, and each note names a logarithm the text uses."""
    notes = re.findall(r"log(\d+) - לוגריתם בבסיס (\d+)\.", t)
    for name, base in notes:
        if name != base:
            raise ValueError("log%s is noted as the logarithm to base %s" % (name, base))
    used, noted = set(re.findall(r"log(\d+)\(", t)), {name for name, _ in notes}
    if used != noted:
        raise ValueError("logarithms used to bases %s, noted to bases %s" % (sorted(used), sorted(noted)))


def solved_equation(t):
    log_notes(t)
    return x_form(solutions(equation(equation_of(t, "המשוואה:", "(?:`?log|כתבו)"))))


def inequality_after_colon(t):
    log_notes(t)
    return inequality_answer(t, "אי-השוויון:")


# Per subject, per chapter: the function that computes each question's answer from its text.
SUBJECTS = {
    "אלגברה": [
        [alg_linear_1, alg_linear_1, alg_linear_3, alg_linear_4, alg_linear_1],
        [alg_quad_1, alg_quad_2, alg_quad_3, alg_quad_4, alg_quad_1],
        [alg_word_1, alg_word_2, alg_word_3, alg_word_4, alg_word_5],
        [solved_equation, solved_equation, alg_log_3, inequality_after_colon, inequality_after_colon],
    ],
    "סדרות": [
        [seq_arith_1, seq_arith_2, seq_arith_3, seq_arith_4, seq_arith_5],
        [seq_geom_1, seq_geom_2, seq_geom_3, seq_geom_4, seq_geom_5],
        [seq_sum_1, seq_sum_2, seq_sum_3, seq_sum_4, seq_sum_5],
        [seq_inf_1, seq_inf_2, seq_inf_3, seq_inf_4, seq_inf_5],
    ],
}

# The checks of the questions, by subject, as the other answer checks name them.
QUESTION_CHECKS = SUBJECTS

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


def check_question(problems, where, question, compute):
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

    problems.extend(answer_problems(where, question, compute))
    return 1


def answer_problems(where, question, compute):
    """What is wrong with the question's answer against the one computed from its text."""
    try:
        expected = compute(shown_text(question))
    except (AssertionError, ValueError, ZeroDivisionError, TypeError) as e:
        return ["%s: the computation failed: %s %s" % (where, type(e).__name__, e)]
    if normal_form(expected) != normal_form(question["answer"]):
        return ["%s: MISMATCH: computed %r, the course has %r" % (where, expected, question["answer"])]
    return []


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
            for qno, (question, compute) in enumerate(zip(questions, question_checks), start=1):
                checked += check_question(problems, "%s question %d" % (cwhere, qno), question, compute)

    for p in problems:
        print(p)
    if problems:
        print("%d problem(s) in subjects 1 and 2" % len(problems))
        return 1
    print("subjects 1 and 2: %d answers recomputed and matched, all lines fit" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
