"""What the checks of the sample course (verify_*.py) share: the course named on their command
line, the tutor's normal form of an answer, a rational number as the pupil types it, and the
reading of a question's data out of its text.
"""

import os
import re
import sys
import tomllib
from fractions import Fraction

import sympy
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr,
                                        standard_transformations)


def course_from_arguments(argv):
    """The course source named by the one argument, read; exits with status 2 without it."""
    if len(argv) != 2:
        print("usage: python3 %s COURSE.toml" % os.path.basename(argv[0]), file=sys.stderr)
        sys.exit(2)
    with open(argv[1], "rb") as f:
        return tomllib.load(f)


def normal_form(text):
    """Upper-case a-z only (not Greek or Hebrew), then drop blanks, "(" and ")"."""
    up = "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)
    return "".join(c for c in up if c not in " ()")


def fmt_num(q):
    """An integer, or a reduced fraction a/b with the sign in front: 7, -4, 24/5, -1/2."""
    q = Fraction(q)
    if q.denominator == 1:
        return str(q.numerator)
    return "%d/%d" % (q.numerator, q.denominator)


# --------------------------------------------------------------------------
# Reading a question's data from its text
#
# Each check reads the numbers and formulas it computes from out of the question's own text, with a
# pattern that spells out the sentence around them: a changed number changes the data, and a
# changed word makes the pattern fail, so the text cannot drift from its answer unnoticed.


class TextChanged(ValueError):
    """The question's text no longer reads as the check expects."""


def shown_text(question):
    """The question's text lines as the pupil reads them, joined by blanks: formula marks dropped
    (a doubled mark is one backquote), the plain forms of the typographic signs."""
    lines = []
    for line in question.get("text", []):
        text = line["text"] if isinstance(line, dict) else line
        text = text.replace("``", "\0").replace("`", "").replace("\0", "`")
        lines.append("".join(PLAIN_SIGNS.get(c, c) for c in text))
    return " ".join(lines)


PLAIN_SIGNS = {
    "\u05f3": "'", "\u05f4": '"', "\u05be": "-", "\u2013": "-", "\u2014": "-",
    "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2212": "-",
}


def read(text, pattern):
    """The groups of pattern (a regular expression) where it matches the text: a string for one
    group, a tuple for more. Raises TextChanged when the text does not match."""
    match = re.search(pattern, text)
    if match is None:
        raise TextChanged("the text no longer reads /%s/: %s" % (pattern, text))
    groups = match.groups()
    return groups[0] if len(groups) == 1 else groups


def numbers(*texts):
    """Each text a number as written in the course (7, -4, 3/5, 0.36), exactly."""
    return [Fraction(t) for t in texts]


X = sympy.Symbol("x", real=True)
_TRANSFORMS = standard_transformations + (implicit_multiplication_application, convert_xor)


def formula(text, **names):
    """A formula as the course writes it (implicit products, ^ for powers, · √ π, log2(u) for
    the logarithm to base 2, e and ln) as a sympy expression in x and the letters it uses."""
    t = re.sub(r"√(\w+)", r"sqrt(\1)", text).replace("√", "sqrt")
    t = t.replace("·", "*").replace("π", "pi")
    t = re.sub(r"log(\d+)\(([^()]*)\)", r"(log(\2)/log(\1))", t)
    t = re.sub(r"\bln\b", "log", t)
    local = {"x": X, "e": sympy.E, "pi": sympy.pi, "log": sympy.log, "sqrt": sympy.sqrt,
             "sin": sympy.sin, "cos": sympy.cos, "tan": sympy.tan, "exp": sympy.exp}
    local.update(names)
    try:
        return parse_expr(t, local_dict=local, transformations=_TRANSFORMS)
    except (SyntaxError, TypeError, sympy.SympifyError) as e:
        raise TextChanged("cannot read the formula %r: %s" % (text, e))


def equation(text, **names):
    """An equation "left = right" as the expression left - right."""
    sides = text.split("=")
    if len(sides) != 2:
        raise TextChanged("not an equation: %r" % text)
    return formula(sides[0], **names) - formula(sides[1], **names)


def rational(value):
    """A sympy number that must be rational, as a Fraction."""
    value = sympy.nsimplify(value)
    if not value.is_Rational:
        raise ValueError("%s is not rational" % value)
    return Fraction(int(value.p), int(value.q))


def near_fraction(value):
    """Whether a real sympy number is, to 12 digits, a fraction with a denominator up to 10^4."""
    v = complex(sympy.N(value, 30)).real
    return abs(v - float(Fraction(v).limit_denominator(10 ** 4))) < 1e-12 * max(1.0, abs(v))


def solves_numerically(expression, var, s):
    """Whether s makes the expression 0, logarithms of positive numbers only, to 20 digits."""
    at = expression.subs(var, s)
    try:
        value = complex(sympy.N(at, 30))
        logs = [complex(sympy.N(a, 30)) for a in at.atoms(sympy.log)]
    except (TypeError, ZeroDivisionError):
        return False
    return abs(value) < 1e-20 and all(abs(a.imag) < 1e-20 for a in logs)


def solutions(expression, var=X):
    """The real solutions of expression = 0 in var, ascending; they must be rational. Solutions
    outside the domain (a denominator or a logarithm's argument) are not solutions."""
    free = sympy.Symbol("free")  # solved without assumptions, which sympy handles more widely
    found = []
    for s in sympy.solve(expression.subs(var, free), free):
        if sympy.im(s) != 0:
            continue
        if not near_fraction(s):
            # Irrational: no answer a pupil types, a failure if it solves the equation. That is
            # told numerically, since simplifying a cubic's radicals takes seconds.
            if solves_numerically(expression, var, s):
                raise ValueError("%s is not rational" % s)
            continue
        value = sympy.simplify(expression.subs(var, s))
        if value.is_zero and all(sympy.im(a) == 0 for a in expression.subs(var, s).atoms(sympy.log)):
            found.append(rational(s))
    return sorted(set(found))
