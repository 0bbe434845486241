"""What the checks of the sample course (verify_*.py) share: the course named on their command
line, the tutor's normal form of an answer, and a rational number as the pupil types it.
"""

import os
import sys
import tomllib
from fractions import Fraction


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
