#!/usr/bin/env python3
"""Recompute the answers of subjects 3 and 4 of the sample course.

Usage: python3 verify_subjects_3_4.py COURSE.toml

The subjects are found by their names, "גאומטריה וטריגונומטריה" and
"גאומטריה אנליטית". For every question the data of the problem is kept here,
the answer is computed from it (Pythagoras, the laws of sines and cosines,
coordinates in space, distances, circle and conic equations ...), written in
the form the question asks for, and compared with the course's `answer` the
way the tutor compares: a-z upper-cased, blanks and parentheses removed, then
exact equality.

Besides the answer itself the script checks what makes an answer judgeable:
the data it computes from must stand in the question text (so text and
computation cannot drift apart), the worked solution must end with the
result, a rounded answer must say how many decimals, must not lie on a
rounding boundary and must not end in a zero that a pupil would drop; and the
lines must fit the screen and the character set.

Exit status 1 and one line per problem if anything is wrong; otherwise a
one-line summary and exit status 0.
"""

import math
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from course_checks import course_from_arguments, fmt_num, normal_form  # noqa: E402

GEOMETRY = "גאומטריה וטריגונומטריה"
ANALYTIC = "גאומטריה אנליטית"

# ---------------------------------------------------------------------------
# The ways answers are written
# ---------------------------------------------------------------------------


class Rounded:
    """A computed value together with the number of decimals asked for."""

    def __init__(self, value, decimals):
        self.value = value
        self.decimals = decimals

    def text(self):
        return f"{self.value:.{self.decimals}f}"


def exact_sqrt(q):
    """Square root of a non-negative rational that is a perfect square."""
    q = F(q)
    if q < 0:
        raise ValueError(f"square root of negative {q}")
    n, d = q.numerator, q.denominator
    rn, rd = math.isqrt(n), math.isqrt(d)
    if rn * rn != n or rd * rd != d:
        raise ValueError(f"{q} is not a perfect square")
    return F(rn, rd)


def as_int(x, tol=1e-9):
    """A floating result that must be a whole number."""
    r = round(x)
    if abs(x - r) > tol:
        raise ValueError(f"{x!r} is not a whole number")
    return r


def point(x, y):
    return f"({fmt_num(x)},{fmt_num(y)})"


def line(m, n):
    """y=mx+n with the usual simplifications (y=x+2, y=-3x+13, y=5)."""
    m, n = F(m), F(n)
    if m == 0:
        return f"y={fmt_num(n)}"
    slope = {1: "", -1: "-"}.get(m, fmt_num(m))
    rest = "" if n == 0 else (f"+{fmt_num(n)}" if n > 0 else f"-{fmt_num(-n)}")
    return f"y={slope}x{rest}"


def shifted_square(var, centre):
    """x^2, (x-3)^2 or (x+3)^2."""
    centre = F(centre)
    if centre == 0:
        return f"{var}^2"
    sign = "-" if centre > 0 else "+"
    return f"({var}{sign}{fmt_num(abs(centre))})^2"


def circle(a, b, k):
    return f"{shifted_square('x', a)}+{shifted_square('y', b)}={fmt_num(k)}"


def deg(x):
    return math.radians(x)


# ---------------------------------------------------------------------------
# Small vector helpers for the questions in space
# ---------------------------------------------------------------------------


def sub(p, q):
    return tuple(a - b for a, b in zip(p, q))


def dot(u, v):
    return sum(a * b for a, b in zip(u, v))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def norm(u):
    return math.sqrt(dot(u, u))


def angle_line_plane(direction, normal):
    """Angle in degrees between a line and a plane."""
    return math.degrees(math.asin(abs(dot(direction, normal)) / (norm(direction) * norm(normal))))


def angle_planes(n1, n2):
    return math.degrees(math.acos(abs(dot(n1, n2)) / (norm(n1) * norm(n2))))


# ---------------------------------------------------------------------------
# Subject 3: geometry and trigonometry
# Each function returns (computed answer, strings the question text must hold).
# ---------------------------------------------------------------------------


def s3_1_1():
    # Right angle at C, legs AC, BC; the altitude to the hypotenuse.
    ac, bc = 6, 8
    ab = exact_sqrt(ac * ac + bc * bc)
    area = F(ac * bc, 2)
    h = 2 * area / ab
    return fmt_num(h), [f"AC = {ac}", f"BC = {bc}", "שבר מצומצם"]


def s3_1_2():
    # DE parallel to BC: triangles ADE and ABC are similar.
    ad, db, de = 4, 6, 8
    bc = F(de) * (ad + db) / ad
    return fmt_num(bc), [f"AD = {ad}", f"DB = {db}", f"DE = {de}", "מספר שלם"]


def s3_1_3():
    # Distance of a chord from the centre.
    r, chord = 10, 16
    d = exact_sqrt(r * r - F(chord, 2) ** 2)
    return fmt_num(d), [f"שרדיוסו {r}", f"שאורכו {chord}", "מספר שלם"]


def s3_1_4():
    # Cyclic quadrilateral: A = k*C and A + C = 180.
    k = 3
    c = F(180, k + 1)
    a = k * c
    assert a + c == 180
    return fmt_num(a), [f"פי {k}", "חסום במעגל", "מספר בלבד"]


def s3_1_5():
    # Tangent and secant from P: PT^2 = PA * PB.
    pa, ab = 4, 12
    pt = exact_sqrt(pa * (pa + ab))
    return fmt_num(pt), [f"PA = {pa}", f"AB = {ab}", "מספר שלם"]


def s3_2_1():
    sin = F(3, 5)
    cos = exact_sqrt(1 - sin * sin)  # acute angle: cos > 0
    return fmt_num(sin / cos), [f"sin α = {fmt_num(sin)}", "tan α", "שבר מצומצם"]


def s3_2_2():
    # Right angle at C; cos A = AC / AB.
    ac, bc = 15, 8
    ab = exact_sqrt(ac * ac + bc * bc)
    return fmt_num(F(ac) / ab), [f"AC = {ac}", f"BC = {bc}", "cos A", "שבר מצומצם"]


def s3_2_3():
    # Height of a tower from the angle of elevation.
    dist, elev = 30, 38
    h = dist * math.tan(deg(elev))
    return Rounded(h, 2), [f"במרחק {dist}", f"{elev}°"]


def s3_2_4():
    # The angle opposite leg a in a right triangle with legs a, b.
    a, b = 5, 7
    # Computed through the hypotenuse, not through the tangent of the solution.
    c = math.hypot(a, b)
    angle = math.degrees(math.asin(a / c))
    return Rounded(angle, 1), [f"הם {a} ו-{b}", f"מול הניצב {a}", "במעלות"]


def s3_2_5():
    # Base of an isosceles triangle from the leg and the base angle.
    leg, base_angle = 10, 50
    apex = 180 - 2 * base_angle
    # Law of cosines at the apex, independent of the solution's cosine route.
    base = math.sqrt(2 * leg * leg - 2 * leg * leg * math.cos(deg(apex)))
    return Rounded(base, 2), [f"השוק {leg}", f"הבסיס {base_angle}°"]


def s3_3_1():
    ab, ac, angle_a = 8, 5, 60
    bc = math.sqrt(ab * ab + ac * ac - 2 * ab * ac * math.cos(deg(angle_a)))
    return fmt_num(as_int(bc)), [f"AB = {ab}", f"AC = {ac}", f"{angle_a}°", "מספר שלם"]


def s3_3_2():
    sides = (3, 5, 7)
    a, b, c = sorted(sides)
    biggest = math.degrees(math.acos((a * a + b * b - c * c) / (2 * a * b)))
    # The same triangle checked by the law of sines: the angles add to 180.
    alpha = math.degrees(math.asin(a * math.sin(deg(biggest)) / c))
    beta = math.degrees(math.asin(b * math.sin(deg(biggest)) / c))
    assert abs(alpha + beta + biggest - 180) < 1e-9
    return fmt_num(as_int(biggest)), [f"{a}, {b} ו-{c}", "במעלות", "מספר בלבד"]


def s3_3_3():
    # BC is opposite A, AC is opposite B.
    bc, angle_a, angle_b = 10, 30, 45
    ac = bc * math.sin(deg(angle_b)) / math.sin(deg(angle_a))
    return Rounded(ac, 2), [f"BC = {bc}", f"`A` היא {angle_a}°", f"`B` היא {angle_b}°"]


def s3_3_4():
    ab, ac, angle_a = 8, 10, 150
    # Area by Heron from the third side, not by the solution's sine formula.
    bc = math.sqrt(ab * ab + ac * ac - 2 * ab * ac * math.cos(deg(angle_a)))
    s = (ab + ac + bc) / 2
    area = math.sqrt(s * (s - ab) * (s - ac) * (s - bc))
    return fmt_num(as_int(area, 1e-7)), [f"AB = {ab}", f"AC = {ac}", f"{angle_a}°", "מספר שלם"]


def s3_3_5():
    # Two paths from one point at an angle; the walkers' distance.
    angle, d1, d2 = 70, 6, 9
    # Put the walkers in coordinates and measure.
    p = (d1, 0.0)
    q = (d2 * math.cos(deg(angle)), d2 * math.sin(deg(angle)))
    d = math.dist(p, q)
    return Rounded(d, 2), [f"{angle}°", f"{d1} ק\"מ", f"{d2} ק\"מ"]


def s3_4_1():
    length, width, height = 12, 4, 3
    d = math.dist((0, 0, 0), (length, width, height))
    return fmt_num(as_int(d)), [f"אורך {length}", f"רוחב {width}", f"וגובה {height}", "מספר שלם"]


def s3_4_2():
    # Box with base ABCD (AB = 6, BC = 8) in z = 0 and height 10; angle of A'C with the base.
    ab, bc, h = 6, 8, 10
    a, c = (0, 0, 0), (ab, bc, 0)
    a1 = (0, 0, h)
    angle = angle_line_plane(sub(c, a1), (0, 0, 1))
    return fmt_num(as_int(angle)), [f"6 ו-8", f"התיבה {h}", "A'C", "במעלות"]


def s3_4_3():
    # Regular square pyramid: base edge s in z = 0 centred at the origin, apex at height h.
    s, h = 6, 4
    top = (0, 0, h)
    b1, b2 = (s / 2, -s / 2, 0), (s / 2, s / 2, 0)
    face_normal = cross(sub(b1, top), sub(b2, top))
    angle = angle_planes(face_normal, (0, 0, 1))
    return Rounded(angle, 1), [f"הבסיס {s}", f"והגובה {h}", "פאה צדדית", "במעלות"]


def s3_4_4():
    # Regular square pyramid with base edge s and lateral edge e: its height.
    s, e = 8, 9
    corner = (s / 2, s / 2, 0)
    # The apex stands over the centre; find h with |apex - corner| = e.
    h = math.sqrt(e * e - math.dist((0, 0, 0), corner) ** 2)
    assert abs(math.dist((0, 0, h), corner) - e) < 1e-9
    return fmt_num(as_int(h)), [f"הבסיס {s}", f"צדדי {e}", "מספר שלם"]


def s3_4_5():
    # Cube of edge a; angle of the diagonal AC' with the base ABCD.
    a = 6
    A, C1 = (0, 0, 0), (a, a, a)
    angle = angle_line_plane(sub(C1, A), (0, 0, 1))
    return Rounded(angle, 2), [f"מקצועה {a}", "AC'", "במעלות"]


# ---------------------------------------------------------------------------
# Subject 4: analytic geometry
# ---------------------------------------------------------------------------


def s4_1_1():
    (x1, y1), (x2, y2) = (1, 3), (3, 7)
    m = F(y2 - y1, x2 - x1)
    n = y1 - m * x1
    assert y2 == m * x2 + n
    return line(m, n), [f"A({x1},{y1})", f"B({x2},{y2})", "y=mx+n"]


def s4_1_2():
    # Line ax + by = c with the axes: triangle AOB.
    a, b, c = 3, 4, 24
    xa, yb = F(c, a), F(c, b)
    # Area by the shoelace formula of O, A, B.
    pts = [(0, 0), (xa, 0), (0, yb)]
    area = abs(sum(pts[i][0] * pts[(i + 1) % 3][1] - pts[(i + 1) % 3][0] * pts[i][1] for i in range(3))) / 2
    return fmt_num(area), [f"{a}x + {b}y = {c}", "AOB", "מספר שלם"]


def s4_1_3():
    # Through P perpendicular to ax + by = c.
    px, py = 4, 1
    a, b, c = 1, -3, 6
    given = F(-a, b)
    m = -1 / given
    n = py - m * px
    assert m * given == -1
    return line(m, n), [f"({px},{py})", "x - 3y = 6", "y=mx+n"]


def s4_1_4():
    # y = 2x - 1 and x + y = 8, as a1 x + b1 y = c1 and a2 x + b2 y = c2 (Cramer).
    a1, b1, c1 = -2, 1, -1
    a2, b2, c2 = 1, 1, 8
    det = a1 * b2 - a2 * b1
    x = F(c1 * b2 - c2 * b1, det)
    y = F(a1 * c2 - a2 * c1, det)
    return point(x, y), ["y = 2x - 1", "x + y = 8", "(x,y)"]


def s4_1_5():
    # Distance of P from ax + by + c = 0: by the foot of the perpendicular.
    px, py = 1, 2
    a, b, c = 3, 4, 14
    t = F(-(a * px + b * py + c), a * a + b * b)
    foot = (px + a * t, py + b * t)
    assert a * foot[0] + b * foot[1] + c == 0
    d = exact_sqrt((foot[0] - px) ** 2 + (foot[1] - py) ** 2)
    return fmt_num(d), [f"P({px},{py})", "3x + 4y + 14 = 0", "מספר שלם"]


def s4_2_1():
    (x1, y1), (x2, y2) = (-1, 4), (7, -4)
    cx, cy = F(x1 + x2, 2), F(y1 + y2, 2)
    k = (x1 - cx) ** 2 + (y1 - cy) ** 2
    assert k == (x2 - cx) ** 2 + (y2 - cy) ** 2
    assert cy == 0, "the question's form (x-a)^2+y^2=k needs the centre on the x axis"
    return circle(cx, cy, k), [f"A({x1},{y1})", f"B({x2},{y2})", "(x-a)^2+y^2=k"]


def s4_2_2():
    # x^2 + y^2 + Dx + Ey + F = 0.
    d, e, f = -4, 10, 13
    cx, cy = F(-d, 2), F(-e, 2)
    r = exact_sqrt(cx * cx + cy * cy - f)
    return fmt_num(r), ["x^2+y^2-4x+10y+13=0", "מספר שלם"]


def s4_2_3():
    # Centre (0, b) on the y axis, equally far from A and B.
    (xa, ya), (xb, yb) = (4, 0), (2, 6)
    b = F(xb * xb + yb * yb - xa * xa - ya * ya, 2 * (yb - ya))
    k = xa * xa + (b - ya) ** 2
    assert k == xb * xb + (b - yb) ** 2
    return circle(0, b, k), [f"A({xa},{ya})", f"B({xb},{yb})", "x^2+(y-b)^2=k"]


def s4_2_4():
    # x^2 + y^2 + Dx + Ey + k = 0 with radius r.
    d, e, r = -2, 4, 3
    k = F(d, 2) ** 2 + F(e, 2) ** 2 - r * r
    return f"k={fmt_num(k)}", ["x^2+y^2-2x+4y+k=0", f"ל-{r}?", "k=..."]


def s4_2_5():
    # Circle (x-a)^2+(y-b)^2=k meets the x axis at the origin and at A.
    a, b, k = 3, 4, 25
    # (x-a)^2 = k - b^2
    root = exact_sqrt(k - b * b)
    xs = {a - root, a + root}
    assert 0 in xs, "the circle must pass through the origin"
    (other,) = xs - {0}
    return point(other, 0), ["(x-3)^2+(y-4)^2=25", "ראשית הצירים", "(x,y)"]


def s4_3_1():
    two_p = 12  # y^2 = 2px
    p = F(two_p, 2)
    return point(p / 2, 0), [f"y^2 = {two_p}x", "(x,y)"]


def s4_3_2():
    directrix = -5  # x = -p/2
    p = -2 * directrix
    # Check with a point of the parabola: its distances to focus and directrix agree.
    x = F(7)
    y2 = 2 * p * x
    assert (x - F(p, 2)) ** 2 + y2 == (x - directrix) ** 2
    return f"y^2={fmt_num(2 * p)}x", [f"x = {directrix}", "y^2=..."]


def s4_3_3():
    two_p, x = 16, 6
    focus = (F(two_p, 4), 0)
    y2 = two_p * x
    dist = exact_sqrt((x - focus[0]) ** 2 + y2)
    return fmt_num(dist), [f"y^2 = {two_p}x", f"שלה {x}", "מספר שלם"]


def s4_3_4():
    # A x^2 + B y^2 = C.
    aa, bb, cc = 16, 25, 400
    a2, b2 = F(cc, aa), F(cc, bb)
    c = exact_sqrt(abs(a2 - b2))
    return fmt_num(2 * c), [f"{aa}x^2+{bb}y^2={cc}", "מספר שלם"]


def s4_3_5():
    # Points P with |PO| = ratio * |PA|.
    ratio = 2
    ax, ay = 3, 0
    r2 = ratio * ratio
    # (r2 - 1)(x^2 + y^2) - 2 r2 ax x - 2 r2 ay y + r2 (ax^2 + ay^2) = 0
    cx, cy = F(r2 * ax, r2 - 1), F(r2 * ay, r2 - 1)
    k = cx * cx + cy * cy - F(r2 * (ax * ax + ay * ay), r2 - 1)
    # Check on points of the circle found: |PO| = ratio |PA| there.
    rad = math.sqrt(k)
    for t in range(12):
        px = float(cx) + rad * math.cos(t * math.pi / 6)
        py = float(cy) + rad * math.sin(t * math.pi / 6)
        assert abs(math.hypot(px, py) - ratio * math.hypot(px - ax, py - ay)) < 1e-9
    return circle(cx, cy, k), ["O(0,0)", f"A({ax},{ay})", "כפול", "(x-a)^2+y^2=k"]


def s4_4_1():
    # Tangent to (x-a)^2+(y-b)^2=k at P.
    a, b, k = 1, 2, 5
    px, py = 3, 3
    assert (px - a) ** 2 + (py - b) ** 2 == k, "P must lie on the circle"
    radius_slope = F(py - b, px - a)
    m = -1 / radius_slope
    n = py - m * px
    return line(m, n), ["(x-1)^2+(y-2)^2=5", f"({px},{py})", "y=mx+n"]


def s4_4_2():
    # y = mx + n with x^2 + y^2 = k.
    m, n, k = 1, 1, 25
    qa, qb, qc = 1 + m * m, 2 * m * n, n * n - k
    root = exact_sqrt(qb * qb - 4 * qa * qc)
    xs = [F(-qb - root, 2 * qa), F(-qb + root, 2 * qa)]
    pts = [(x, m * x + n) for x in xs]
    first = [p for p in pts if p[0] > 0 and p[1] > 0]
    assert len(first) == 1
    return point(*first[0]), ["y = x + 1", "x^2 + y^2 = 25", "(x,y)"]


def s4_4_3():
    # y = mx + n tangent to y = x^2: x^2 - mx - n = 0 has one root.
    m = 2
    n = F(-m * m, 4)
    # Check: the tangent at the double root x0 = m/2 of y = x^2 has slope 2*x0 = m.
    x0 = F(m, 2)
    assert 2 * x0 == m and x0 * x0 == m * x0 + n
    return f"n={fmt_num(n)}", [f"y = {m}x + n", "y = x^2", "n=..."]


def s4_4_4():
    # Tangent to y^2 = 2px at (x1, y1): slope by differentiating y = sqrt(2px).
    two_p = 8
    x1, y1 = 2, 4
    assert y1 * y1 == two_p * x1, "the point must lie on the parabola"
    # y = sqrt(2p x) -> y' = p / sqrt(2 p x) = p / y1
    m = F(two_p, 2) / y1
    n = y1 - m * x1
    return line(m, n), [f"y^2 = {two_p}x", f"({x1},{y1})", "y=mx+n"]


def s4_4_5():
    px, py = 7, 6
    a, b, k = 1, -2, 36
    pm2 = (px - a) ** 2 + (py - b) ** 2
    assert pm2 > k, "P must lie outside the circle"
    return fmt_num(exact_sqrt(pm2 - k)), [f"P({px},{py})", "(x-1)^2+(y+2)^2=36", "מספר שלם"]


CHECKS = {
    GEOMETRY: [
        [s3_1_1, s3_1_2, s3_1_3, s3_1_4, s3_1_5],
        [s3_2_1, s3_2_2, s3_2_3, s3_2_4, s3_2_5],
        [s3_3_1, s3_3_2, s3_3_3, s3_3_4, s3_3_5],
        [s3_4_1, s3_4_2, s3_4_3, s3_4_4, s3_4_5],
    ],
    ANALYTIC: [
        [s4_1_1, s4_1_2, s4_1_3, s4_1_4, s4_1_5],
        [s4_2_1, s4_2_2, s4_2_3, s4_2_4, s4_2_5],
        [s4_3_1, s4_3_2, s4_3_3, s4_3_4, s4_3_5],
        [s4_4_1, s4_4_2, s4_4_3, s4_4_4, s4_4_5],
    ],
}

# Chapters drawn with the compact layout (subject 3, chapters 3 and 4): they
# are to use all five text lines and all four solution lines.
COMPACT = {(GEOMETRY, 3), (GEOMETRY, 4)}

# How the text states the number of decimals.
DECIMALS_PHRASE = {1: "לספרה אחת אחרי הנקודה", 2: "לשתי ספרות אחרי הנקודה"}

# ---------------------------------------------------------------------------
# Form of the lines
# ---------------------------------------------------------------------------


def line_text(item):
    """A line is a string or an inline table with a `text`."""
    return item["text"] if isinstance(item, dict) else item


def displayed(text):
    """The line as drawn: formula marks dropped, a doubled mark is one backquote."""
    return text.replace("``", "\0").replace("`", "").replace("\0", "`")


def screen_chars_ok(text):
    try:
        text.replace("π", "").encode("cp862")
        return True
    except UnicodeEncodeError:
        return False


def has_hebrew(text):
    return any("\u05d0" <= c <= "\u05ea" for c in text)


def check_form(where, q, compact, problems):
    text = [line_text(t) for t in q.get("text", [])]
    solution = [line_text(t) for t in q.get("solution", [])]
    hint = line_text(q.get("hint", ""))
    answer = q.get("answer", "")

    if not 1 <= len(text) <= 5:
        problems.append(f"{where}: {len(text)} text lines")
    if not 1 <= len(solution) <= 4:
        problems.append(f"{where}: {len(solution)} solution lines")
    if compact and (len(text) != 5 or len(solution) != 4):
        problems.append(f"{where}: compact chapter, wants 5 text and 4 solution lines,"
                        f" has {len(text)} and {len(solution)}")
    for kind, lines in (("text", text), ("solution", solution), ("hint", [hint])):
        for i, t in enumerate(lines, 1):
            shown = displayed(t)
            if len(shown) > 32:
                problems.append(f"{where}: {kind} line {i} has {len(shown)} characters: {shown}")
            if not screen_chars_ok(shown):
                problems.append(f"{where}: {kind} line {i} has a character outside code page 862: {shown}")
            if t.count("`") % 2:
                problems.append(f"{where}: {kind} line {i} has an unpaired formula mark: {t}")
            if not shown.strip():
                problems.append(f"{where}: {kind} line {i} is empty")
    if not hint.strip():
        problems.append(f"{where}: no hint")

    nf = normal_form(answer)
    if not nf:
        problems.append(f"{where}: the answer's normal form is empty")
    elif nf[0] in "QC":
        problems.append(f"{where}: the answer {answer!r} begins with {nf[0]} (a command)")
    if len(answer) > 14:
        problems.append(f"{where}: the answer {answer!r} is longer than 14 characters")
    if not screen_chars_ok(answer) or has_hebrew(answer):
        problems.append(f"{where}: the answer {answer!r} cannot be typed as it stands")
    if solution and nf not in normal_form(displayed(solution[-1])):
        problems.append(f"{where}: the last solution line does not show the answer {answer!r}")
    if len(nf) >= 3 and nf in normal_form(displayed(hint)):
        problems.append(f"{where}: the hint gives the answer away")
    joined = " ".join(text)
    if not any(word in joined for word in ("כתבו", "רשמו", "עגלו")):
        problems.append(f"{where}: the text does not say how to write the answer")


# ---------------------------------------------------------------------------


def check_subject(name, subject, problems):
    checks = CHECKS[name]
    for key, limit in (("name", 24), ("title", 28), ("leave", 30)):
        shown = displayed(line_text(subject.get(key, "")))
        if not shown or len(shown) > limit:
            problems.append(f"{name}: subject {key} {shown!r} is empty or longer than {limit}")
    chapters = subject.get("chapter", [])
    if len(chapters) != len(checks):
        problems.append(f"{name}: {len(chapters)} chapters, expected {len(checks)}")
    count = 0
    for ci, (chapter, chapter_checks) in enumerate(zip(chapters, checks), 1):
        cname = displayed(line_text(chapter.get("name", "")))
        if not cname or len(cname) > 27:
            problems.append(f"{name} / chapter {ci}: name {cname!r} is empty or longer than 27")
        questions = chapter.get("question", [])
        if len(questions) != len(chapter_checks):
            problems.append(f"{name} / chapter {ci} ({cname}): {len(questions)} questions,"
                            f" expected {len(chapter_checks)}")
        for qi, (q, compute) in enumerate(zip(questions, chapter_checks), 1):
            where = f"{name} / chapter {ci} ({cname}) / question {qi}"
            count += 1
            check_form(where, q, (name, ci) in COMPACT, problems)
            text = displayed(" ".join(line_text(t) for t in q.get("text", [])))
            try:
                expected, shows = compute()
            except (ValueError, AssertionError, ZeroDivisionError) as e:
                problems.append(f"{where}: the computation fails: {e}")
                continue
            for s in shows:
                if displayed(s) not in text:
                    problems.append(f"{where}: the text does not hold {displayed(s)!r},"
                                    " which the computation uses")
            if isinstance(expected, Rounded):
                scaled = expected.value * 10 ** expected.decimals
                if abs(scaled - math.floor(scaled) - 0.5) < 1e-3:
                    problems.append(f"{where}: {expected.value!r} lies too near a rounding boundary")
                shown = expected.text()
                if shown.endswith("0"):
                    problems.append(f"{where}: the rounded answer {shown} ends in 0,"
                                    " a pupil may well leave it off")
                if DECIMALS_PHRASE[expected.decimals] not in text:
                    problems.append(f"{where}: the text does not ask for"
                                    f" {expected.decimals} decimal(s)")
                expected = shown
            got = q.get("answer", "")
            if normal_form(expected) != normal_form(got):
                problems.append(f"{where}: the course answers {got!r}, the computation gives {expected!r}")
    return count


def main(argv):
    course = course_from_arguments(argv)
    subjects = course.get("subject", [])
    problems = []
    total = 0
    for name in CHECKS:
        found = [s for s in subjects if line_text(s.get("name", "")) == name]
        if len(found) != 1:
            problems.append(f"{name}: found {len(found)} subjects of this name, expected 1")
            continue
        total += check_subject(name, found[0], problems)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) in subjects 3 and 4")
        return 1
    print(f"subjects 3 and 4: all {total} answers recomputed and matched")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
