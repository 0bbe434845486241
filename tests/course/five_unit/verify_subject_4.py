#!/usr/bin/env python3
"""Recomputes the answers of subject 4 of the 5-unit course, vectors in space, from the
questions' own texts.

    python3 verify_subject_4.py COURSE.toml

Vectors, points, lines `x = (a, b, c) + t(d, e, f)` and planes `ax + by + cz = d` are read
from the sentences and computed with exactly, in Fractions: systems of equations are solved
by elimination, and a length is exact only when it is the root of a square, since the pupil
types a number. An angle is found from its cosine or sine and must be a whole number of
degrees. An answer a form of the text cannot state without doubt (a plane whose coefficients
are 0, 1 or fractions; a length that is a root) fails the check rather than the pupil.
Exit status 1 when anything is wrong.
"""

import math
import re
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import CheckFailed, evaluate, fmt_num, run_subject  # noqa: E402

N = r"(-?\d+)"
VECTOR = r"\(" + N + r", " + N + r", " + N + r"\)"
LINE = r"x = " + VECTOR + r" \+ [ts]" + VECTOR
PLANE = r"([-\dxyz +]+?) = " + N
POINT_FORM = r"כתבו את התשובה בצורה \(x, y, z\)\."
DEGREES_FORM = r"כתבו במעלות, מספר בלבד\."


# --------------------------------------------------------------------------
# Vectors, exactly

def vector(*parts):
    return tuple(F(p) for p in parts)


def add(u, v):
    return tuple(a + b for a, b in zip(u, v))


def sub(u, v):
    return tuple(a - b for a, b in zip(u, v))


def scale(k, u):
    return tuple(k * a for a in u)


def dot(u, v):
    return sum(a * b for a, b in zip(u, v))


def parallel(u, v):
    """Whether u and v have one direction (or one of them is 0)."""
    return all(u[i] * v[j] == u[j] * v[i] for i in range(3) for j in range(3))


def exact_root(square, what):
    """The square root of a Fraction, which must be rational: the pupil types a number."""
    if square < 0:
        raise CheckFailed("%s: the square %s is negative" % (what, square))
    top, bottom = math.isqrt(square.numerator), math.isqrt(square.denominator)
    if F(top, bottom) ** 2 != square:
        raise CheckFailed("%s is the root of %s, not a number the pupil can type" % (what, square))
    return F(top, bottom)


def length(u, what="the length"):
    return exact_root(dot(u, u), what)


def whole_degrees(cosine, what):
    """The angle in degrees whose cosine is given, which must be whole."""
    angle = math.degrees(math.acos(max(-1.0, min(1.0, cosine))))
    if abs(angle - round(angle)) > 1e-9:
        raise CheckFailed("%s is %r°, not a whole number of degrees" % (what, angle))
    return round(angle)


def cosine(u, v):
    if not any(u) or not any(v):
        raise CheckFailed("a zero vector has no direction")
    return float(dot(u, v)) / math.sqrt(dot(u, u) * dot(v, v))


def solve(rows):
    """The one solution of the linear equations, each row its coefficients and then its right
    side, by elimination in Fractions; a system without exactly one solution fails."""
    rows = [[F(a) for a in row] for row in rows]
    unknowns = len(rows[0]) - 1
    pivots = []
    for col in range(unknowns):
        found = [r for r in range(len(rows)) if r not in pivots and rows[r][col] != 0]
        if not found:
            raise CheckFailed("the equations do not fix unknown %d" % (col + 1))
        p = found[0]
        pivots.append(p)
        for r in range(len(rows)):
            if r != p and rows[r][col] != 0:
                k = rows[r][col] / rows[p][col]
                rows[r] = [a - k * b for a, b in zip(rows[r], rows[p])]
    for r in range(len(rows)):
        if r not in pivots and rows[r][-1] != 0:
            raise CheckFailed("the equations contradict each other")
    return [rows[p][-1] / rows[p][col] for col, p in enumerate(pivots)]


def fmt_vector(u):
    return "(%s)" % ",".join(fmt_num(a) for a in u)


# --------------------------------------------------------------------------
# Reading the text

def points(q):
    """The named points of the text: {"A": (1, 2, 3), ...}."""
    found = {}
    for name, *xyz in q.grab_all(r"\b([A-Z])" + VECTOR, numbers=False):
        if name in found:
            raise CheckFailed("the point %s is given twice" % name)
        found[name] = vector(*xyz)
    return found


def line(groups):
    """A line read by LINE: its point and its direction, which must not be 0."""
    point, direction = vector(*groups[:3]), vector(*groups[3:])
    if not any(direction):
        raise CheckFailed("the line %s + t%s has no direction" % (point, direction))
    return point, direction


def plane(groups):
    """A plane read by PLANE: its normal (a, b, c) and d, from the formula's own terms."""
    left, right = groups
    if not re.fullmatch(r"-?\d*[xyz]( [+-] \d*[xyz])*", left):
        raise CheckFailed("%r is not a plane's left side ax + by + cz" % left)

    def at(x, y, z):
        return evaluate(left, exact=True, x=F(x), y=F(y), z=F(z))

    base = at(0, 0, 0)
    normal = (at(1, 0, 0) - base, at(0, 1, 0) - base, at(0, 0, 1) - base)
    if not any(normal):
        raise CheckFailed("%r has no normal" % left)
    return normal, F(right)


def strings(q, pattern):
    """The groups of the pattern, searched in the text, as the text writes them."""
    return q.grab_all(pattern, numbers=False)[0]


def numbers_only(q, pattern):
    """The vectors the pattern's groups spell, three numbers each."""
    values = strings(q, pattern)
    return [vector(*values[i:i + 3]) for i in range(0, len(values), 3)]


# --------------------------------------------------------------------------
# 4.1 Operations on vectors

def equal_length_parameter(q):
    """The t > 0 for which |u + t·v| = |u|: |u + t·v|^2 - |u|^2 = t(2u·v + t|v|^2) = 0, each
    root checked by the lengths themselves."""
    u, v = numbers_only(q, r"נתונים הווקטורים u = " + VECTOR + r" ו-v = " + VECTOR + r"\.")
    q.grab(r"מצאו את t > 0 שעבורו \|u \+ t·v\| = \|u\|\. כתבו שבר מצומצם\.")
    if not any(v):
        raise CheckFailed("v is 0: every t keeps the length")
    found = [t for t in (F(0), -2 * dot(u, v) / dot(v, v))
             if t > 0 and dot(add(u, scale(t, v)), add(u, scale(t, v))) == dot(u, u)]
    if len(found) != 1:
        raise CheckFailed("the t > 0 that keep the length: %s" % found)
    return fmt_num(found[0])


def parallelogram(name, given):
    """The four vertices of the parallelogram `name`, three of them given: the fourth is the
    sum of its neighbours less the opposite vertex."""
    missing = [i for i, c in enumerate(name) if c not in given]
    if len(given) != 3 or len(missing) != 1 or set(given) - set(name):
        raise CheckFailed("%s: three of its vertices must be given, %s are" % (name, sorted(given)))
    i = missing[0]
    before, after, opposite = (given[name[(i + k) % 4]] for k in (-1, 1, 2))
    if parallel(sub(before, opposite), sub(after, opposite)):
        raise CheckFailed("the three vertices are on one line")
    return dict(given, **{name[i]: sub(add(before, after), opposite)})


def parallelogram_diagonals(q):
    """The acute angle between the diagonals of a parallelogram three of whose vertices are given."""
    name, = strings(q, r"^([A-Z]{4}) היא מקבילית, ונתונים הקדקודים [A-Z]" + VECTOR + r", [A-Z]" + VECTOR +
                    r" ו-[A-Z]" + VECTOR + r"\. חשבו את הזווית החדה בין האלכסונים\. " + DEGREES_FORM)[:1]
    vertex = parallelogram(name, points(q))
    first = sub(vertex[name[2]], vertex[name[0]])
    second = sub(vertex[name[3]], vertex[name[1]])
    return str(whole_degrees(abs(cosine(first, second)), "the angle"))


def median_length(q):
    side = strings(q, r"במשולש ABC נתונים הקדקודים A" + VECTOR + r", B" + VECTOR + r" ו-C" + VECTOR +
                   r"\. חשבו את אורך התיכון לצלע ([A-Z]{2})\. כתבו מספר בלבד\.")[-1]
    given = points(q)
    apex, = set("ABC") - set(side)
    if parallel(sub(given["B"], given["A"]), sub(given["C"], given["A"])):
        raise CheckFailed("A, B and C are on one line: no triangle")
    middle = scale(F(1, 2), add(given[side[0]], given[side[1]]))
    return fmt_num(length(sub(middle, given[apex]), "the median"))


def parallel_of_length(q):
    """The vector v = k·u of the given length, k's sign fixed by the sign of u·v."""
    groups = strings(q, r"הווקטור v מקביל לווקטור u = " + VECTOR + r", \|v\| = (\d+) ו-u·v ([<>]) 0\. "
                     r"מצאו את v\. " + POINT_FORM)
    u, size, sign = vector(*groups[:3]), F(groups[3]), groups[4]
    if not any(u) or size == 0:
        raise CheckFailed("u or v is 0: it has no direction")
    k = size / length(u, "|u|") * (1 if sign == ">" else -1)
    v = scale(k, u)
    if dot(v, v) != size * size or (dot(u, v) > 0) != (sign == ">"):
        raise CheckFailed("%s is not the vector asked for" % (v,))
    return fmt_vector(v)


def point_at_distance(q):
    """The point of the segment AB at the given distance from one of its ends."""
    end, distance = strings(q, r"נתונות הנקודות A" + VECTOR + r" ו-B" + VECTOR + r"\. מצאו את הנקודה P על "
                            r"הקטע AB שמרחקה מ-([AB]) הוא (\d+)\. " + POINT_FORM)[-2:]
    given = points(q)
    start, other = given[end], given["B" if end == "A" else "A"]
    whole_length = length(sub(other, start), "|AB|")
    distance = F(distance)
    if not 0 < distance < whole_length:
        raise CheckFailed("no point of the segment, %s long, is %s from %s" % (whole_length, distance, end))
    return fmt_vector(add(start, scale(distance / whole_length, sub(other, start))))


# --------------------------------------------------------------------------
# 4.2 The scalar product and angles

def angle_between_combinations(q):
    """The angle between two combinations a·u ± b·v of the given vectors."""
    u, v = numbers_only(q, r"נתונים הווקטורים u = " + VECTOR + r" ו-v = " + VECTOR + r"\.")
    found = strings(q, r"חשבו את הזווית בין הווקטורים (\d*)u ([+-]) (\d*)v ו-(\d*)u ([+-]) (\d*)v\. " +
                    DEGREES_FORM)

    def combination(a, sign, b):
        return add(scale(F(a or 1), u), scale(F(b or 1) * (1 if sign == "+" else -1), v))

    first, second = combination(*found[:3]), combination(*found[3:])
    return str(whole_degrees(cosine(first, second), "the angle"))


def perpendicular_parameter(q):
    u, v = numbers_only(q, r"נתונים הווקטורים u = " + VECTOR + r" ו-v = " + VECTOR + r"\.")
    a, sign, b = strings(q, r"מצאו את k שעבורו הווקטור u \+ k·v מאונך לווקטור (\d*)u ([+-]) (\d*)v\. "
                         r"כתבו שבר מצומצם\.")
    w = add(scale(F(a or 1), u), scale(F(b or 1) * (1 if sign == "+" else -1), v))
    if dot(v, w) == 0:
        raise CheckFailed("v is perpendicular to %s: k makes no difference" % (w,))
    # (u + k·v)·w = 0
    return fmt_num(-dot(u, w) / dot(v, w))


def angle_at_midpoint(q):
    """The angle at the midpoint M of a side of the triangle ABC, between M's rays to two
    other points of the triangle."""
    side, corner = strings(q, r"במשולש ABC: A" + VECTOR + r", B" + VECTOR + r", C" + VECTOR + r", והנקודה M היא "
                           r"אמצע הצלע ([A-C]{2})\. חשבו את הזווית ([A-CM]M[A-C])\. " + DEGREES_FORM)[-2:]
    given = points(q)
    if parallel(sub(given["B"], given["A"]), sub(given["C"], given["A"])):
        raise CheckFailed("A, B and C are on one line: no triangle")
    m = scale(F(1, 2), add(given[side[0]], given[side[1]]))
    first, last = given[corner[0]], given[corner[2]]
    if first == last or side[0] == side[1]:
        raise CheckFailed("the angle %s has one ray twice" % corner)
    return str(whole_degrees(cosine(sub(first, m), sub(last, m)), "the angle " + corner))


def projection_length(q):
    """The length of a segment's projection on a line through two of the given points."""
    q.grab(r"נתונות הנקודות A" + VECTOR + r", B" + VECTOR + r" ו-C" + VECTOR + r"\. ")
    segment, line_ = strings(q, r"חשבו את אורך ההיטל של הקטע ([A-C]{2}) על הישר ([A-C]{2})\. כתבו שבר מצומצם\.")
    given = points(q)
    a = sub(given[segment[1]], given[segment[0]])
    b = sub(given[line_[1]], given[line_[0]])
    # The projection of a on b is |a|·|cos(α)| = |a·b|/|b| long.
    return fmt_num(abs(dot(a, b)) / length(b, "|%s|" % line_))


def angle_from_lengths(q):
    """The angle between u and v from |u|, |v| and the length of a combination a·u ± b·v:
    |au + bv|^2 = a^2|u|^2 + 2ab·u·v + b^2|v|^2 gives u·v."""
    lu, lv, a, sign, b, size = strings(q, r"נתון: \|u\| = (\d+), \|v\| = (\d+) ו-\|(\d*)u ([+-]) (\d*)v\| = (\d+)\. "
                                       r"חשבו את הזווית בין u ל-v\. " + DEGREES_FORM)
    lu, lv, size = F(lu), F(lv), F(size)
    a, b = F(a or 1), F(b or 1) * (1 if sign == "+" else -1)
    if lu == 0 or lv == 0:
        raise CheckFailed("a vector of length 0 makes no angle")
    product = (size * size - a * a * lu * lu - b * b * lv * lv) / (2 * a * b)
    if abs(product) > lu * lv:
        raise CheckFailed("no vectors have these lengths: u·v = %s" % product)
    return str(whole_degrees(float(product / (lu * lv)), "the angle"))


# --------------------------------------------------------------------------
# 4.3 Lines in space

def equidistant_point(q):
    """The point P = A + t·AB of the line AB as far from the origin as from C: |P|^2 = |P - C|^2
    is 2P·C = |C|^2, linear in t."""
    q.grab(r"ישר עובר דרך הנקודות A" + VECTOR + r" ו-B" + VECTOR + r"\. מצאו על הישר את הנקודה P שמרחקה "
           r"מראשית הצירים שווה למרחקה מ-C" + VECTOR + r"\. " + POINT_FORM)
    given = points(q)
    a, c = given["A"], given["C"]
    u = sub(given["B"], a)
    if not any(u) or dot(u, c) == 0:
        raise CheckFailed("no one point of the line AB is as far from O as from C")
    t = (dot(c, c) - 2 * dot(a, c)) / (2 * dot(u, c))
    p = add(a, scale(t, u))
    if dot(p, p) != dot(sub(p, c), sub(p, c)):
        raise CheckFailed("%s is not as far from O as from C" % (p,))
    return fmt_vector(p)


def intersection(first, second):
    """The point where two lines meet: A + tu = B + sv, solved in t and s."""
    (a, u), (b, v) = first, second
    if parallel(u, v):
        raise CheckFailed("the lines are parallel")
    t, _ = solve([[u[i], -v[i], b[i] - a[i]] for i in range(3)])
    return add(a, scale(t, u))


def line_through_points_meets_line(q):
    """Where the line through A and B meets a line given by its equation."""
    groups = strings(q, r"ישר עובר דרך הנקודות A" + VECTOR + r" ו-B" + VECTOR + r"\. מצאו את נקודת החיתוך "
                     r"שלו עם הישר " + LINE + r" " + POINT_FORM)
    a, b = vector(*groups[:3]), vector(*groups[3:6])
    return fmt_vector(intersection(line(a + sub(b, a)), line(groups[6:])))


def angle_with_line_through_points(q):
    """The angle between the line through A and B and a line given by its equation."""
    groups = strings(q, r"ישר עובר דרך הנקודות A" + VECTOR + r" ו-B" + VECTOR + r"\. חשבו את הזווית בינו "
                     r"לבין הישר " + LINE + r" " + DEGREES_FORM)
    a, b = vector(*groups[:3]), vector(*groups[3:6])
    (_, u), (_, v) = line(a + sub(b, a)), line(groups[6:])
    # Lines meet at an angle of 0° to 90°: the acute one of the two the directions make.
    return str(whole_degrees(abs(cosine(u, v)), "the angle"))


def distance_point_line(q):
    groups = strings(q, r"נתונים הנקודה P" + VECTOR + r" והישר " + LINE + r"\. חשבו את מרחק הנקודה "
                     r"מהישר\. כתבו מספר בלבד\.")
    p = vector(*groups[:3])
    a, u = line(groups[3:])
    # The foot Q = A + tu, where PQ is perpendicular to u.
    foot = add(a, scale(dot(sub(p, a), u) / dot(u, u), u))
    return fmt_num(length(sub(foot, p), "the distance"))


def parameter_for_meeting(q):
    """Two lines, a point of one holding the letter m: the m for which they meet."""
    component = r"(-?\d+|m)"
    triple = r"\(" + component + r", " + component + r", " + component + r"\)"
    groups = strings(q, r"מצאו את m שעבורו הישרים x = " + triple + r" \+ t" + VECTOR + r" ו-x = " +
                     triple + r" \+ s" + VECTOR + r" נחתכים\. כתבו מספר בלבד\.")
    a, u, b, v = groups[:3], vector(*groups[3:6]), groups[6:9], vector(*groups[9:])
    if (a + b).count("m") != 1:
        raise CheckFailed("m must stand once in the lines' points")
    if parallel(u, v):
        raise CheckFailed("the lines are parallel")
    # A + tu = B + sv in the unknowns t, s and m: tu - sv, with m on the left as it stands in
    # A or taken over from B, equals what B and A hold besides it.
    rows = []
    for i in range(3):
        m_side = (1 if a[i] == "m" else -1 if b[i] == "m" else 0)
        left = F(0) if a[i] == "m" else F(a[i])
        right = F(0) if b[i] == "m" else F(b[i])
        rows.append([u[i], -v[i], m_side, right - left])
    _, _, m = solve(rows)
    return fmt_num(m)


# --------------------------------------------------------------------------
# 4.4 Planes in space

def plane_through_point_and_line(q):
    """The plane through a point and a line: through the point and two points of the line."""
    groups = strings(q, r"מצאו את משוואת המישור העובר דרך הנקודה A" + VECTOR + r" ודרך הישר " + LINE +
                     r" כתבו בצורה x \+ by \+ cz = d\.")
    a = vector(*groups[:3])
    p, u = line(groups[3:])
    return plane_in_form(a, p, add(p, u))


def plane_in_form(a, b, c):
    """The plane through three points, written x + by + cz = d."""
    ab, ac = sub(b, a), sub(c, a)
    if parallel(ab, ac):
        raise CheckFailed("the points are on one line: they fix no plane")
    # The normal (1, nb, nc), perpendicular to AB and to AC.
    nb, nc = solve([[ab[1], ab[2], -ab[0]], [ac[1], ac[2], -ac[0]]])
    normal = (F(1), nb, nc)
    d = dot(normal, a)
    if any(dot(normal, p) != d for p in (b, c)):
        raise CheckFailed("the plane found misses a point")
    for name, k in (("b", nb), ("c", nc)):
        # The form writes by and cz: a coefficient 0 or ±1 would be written otherwise, and a
        # fraction is no coefficient a pupil writes there.
        if k.denominator != 1 or abs(k) <= 1:
            raise CheckFailed("%s = %s: the form x + by + cz = d does not say how to write it" % (name, k))
    return "x%+dy%+dz=%s" % (nb, nc, fmt_num(d))


def plane_divides_segment(q):
    """The ratio AP : PB in which a plane cuts the segment AB: P = A + t·AB in the plane."""
    groups = strings(q, r"המישור " + PLANE + r" חותך את הקטע AB, כאשר A" + VECTOR + r" ו-B" + VECTOR +
                     r", בנקודה P\. חשבו את היחס AP : PB\. כתבו שבר מצומצם\.")
    normal, d = plane(groups[:2])
    a, b = vector(*groups[2:5]), vector(*groups[5:8])
    if dot(normal, sub(b, a)) == 0:
        raise CheckFailed("the segment AB is parallel to the plane")
    t = (d - dot(normal, a)) / dot(normal, sub(b, a))
    if not 0 < t < 1:
        raise CheckFailed("the plane meets the line AB outside the segment (t = %s)" % t)
    if dot(normal, add(a, scale(t, sub(b, a)))) != d:
        raise CheckFailed("the point found is not in the plane")
    return fmt_num(t / (1 - t))


def foot_on_plane(q):
    """The foot of the perpendicular from P to the plane: P + t·n in the plane."""
    groups = strings(q, r"מהנקודה P" + VECTOR + r" מורידים אנך למישור " + PLANE + r"\. מצאו את רגל האנך\. " +
                     POINT_FORM)
    p = vector(*groups[:3])
    normal, d = plane(groups[3:])
    foot = add(p, scale((d - dot(normal, p)) / dot(normal, normal), normal))
    if dot(normal, foot) != d or not parallel(sub(foot, p), normal):
        raise CheckFailed("%s is not the foot of the perpendicular" % (foot,))
    return fmt_vector(foot)


def normal_through(a, b, c):
    """A normal of the plane through three points, perpendicular to AB and to AC."""
    ab, ac = sub(b, a), sub(c, a)
    if parallel(ab, ac):
        raise CheckFailed("the three points are on one line: they fix no plane")
    normal = (ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0])
    if dot(normal, ab) != 0 or dot(normal, ac) != 0:
        raise CheckFailed("the normal found is not perpendicular to the plane")
    return normal


def angle_plane_through_points(q):
    """The angle between the plane through A, B and C and a plane given by its equation."""
    groups = strings(q, r"חשבו את הזווית בין המישור העובר דרך A" + VECTOR + r", B" + VECTOR + r" ו-C" + VECTOR +
                     r" לבין המישור " + PLANE + " " + DEGREES_FORM)
    given = points(q)
    n1 = normal_through(given["A"], given["B"], given["C"])
    n2, _ = plane(groups[9:])
    if parallel(n1, n2):
        raise CheckFailed("the planes are parallel")
    return str(whole_degrees(abs(cosine(n1, n2)), "the angle"))


def angle_line_through_points_plane(q):
    """The angle between the line through A and B and a plane given by its equation."""
    groups = strings(q, r"ישר עובר דרך הנקודות A" + VECTOR + r" ו-B" + VECTOR + r"\. חשבו את הזווית בינו "
                     r"לבין המישור " + PLANE + r" " + DEGREES_FORM)
    a, b = vector(*groups[:3]), vector(*groups[3:6])
    _, u = line(a + sub(b, a))
    normal, _ = plane(groups[6:])
    # The line's angle with the plane is 90° less its angle with the normal.
    return str(90 - whole_degrees(abs(cosine(u, normal)), "the angle with the normal"))


SUBJECT_NAME = "וקטורים"

CHAPTERS = [
    ("פעולות על וקטורים",
     [equal_length_parameter, parallelogram_diagonals, median_length, parallel_of_length, point_at_distance]),
    ("מכפלה סקלרית וזוויות",
     [angle_between_combinations, perpendicular_parameter, angle_at_midpoint, projection_length,
      angle_from_lengths]),
    ("ישרים במרחב",
     [equidistant_point, line_through_points_meets_line, angle_with_line_through_points,
      distance_point_line, parameter_for_meeting]),
    ("מישורים במרחב",
     [plane_through_point_and_line, plane_divides_segment, foot_on_plane, angle_plane_through_points,
      angle_line_through_points_plane]),
]

if __name__ == "__main__":
    run_subject(sys.argv, 4, SUBJECT_NAME, CHAPTERS)
