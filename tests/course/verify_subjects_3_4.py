#!/usr/bin/env python3
"""Recompute the answers of subjects 3 and 4 of the sample course.

Usage: python3 verify_subjects_3_4.py COURSE.toml

The subjects are found by their names, "גאומטריה וטריגונומטריה" and
"גאומטריה אנליטית". For every question the data of the problem is read from
the question's own text (its numbers out of a pattern that spells the sentence
out, its equations parsed); the answer is computed from it (Pythagoras, the
laws of sines and cosines, coordinates in space, distances, circle and conic
equations ...), written in the form the question asks for, and compared with the course's `answer` the
way the tutor compares: a-z upper-cased, blanks and parentheses removed, then
exact equality.

Besides the answer itself the script checks what makes an answer judgeable:
the worked solution must end with the result, a rounded answer must say how
many decimals, must not lie on a rounding boundary and must not end in a zero that a pupil would drop; and the
lines must fit the screen and the character set.

Exit status 1 and one line per problem if anything is wrong; otherwise a
one-line summary and exit status 0.
"""

import math
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from course_checks import (X, TextChanged, course_from_arguments, equation, fmt_num,  # noqa: E402
                           normal_form, rational, read, shown_text, sympy)

Y = sympy.Symbol("y", real=True)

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
    """The line y = mx + n as the questions ask it, m=...,n=...: its slope and intercept, which
    no factored form of the line can be compared with."""
    return f"m={fmt_num(F(m))},n={fmt_num(F(n))}"


# The form of a line's answer, after the line's equation: "... היא y = mx + n. מצאו ...".
LINE_FORM = r" היא y = mx \+ n\. מצאו את m ואת n\. כתבו בצורה m=\.\.\.,n=\.\.\.$"


# The form of a circle's answer: its equation "(x - a)^2 + y^2 = k" or "x^2 + (y - b)^2 = k", and
# the numbers asked of it, "a=...,k=...".
CIRCLE_FORM = (r" (\(x - a\)\^2 \+ y\^2 = k|x\^2 \+ \(y - b\)\^2 = k)\. מצאו את ([ab]) ואת k\. "
               r"כתבו בצורה ([ab])=\.\.\.,k=\.\.\.$")


def circle_numbers(form, a, b, k):
    """The centre's coordinate and k that the form asks for, the other coordinate 0 as the form
    has it."""
    equation_, letter, asked = form
    if letter != asked or letter not in equation_:
        raise ValueError(f"the form {equation_} names {letter}, the answer {asked}")
    other = b if letter == "a" else a
    if other != 0:
        raise ValueError(f"the circle's centre ({a}, {b}) is not of the form {equation_}")
    return f"{letter}={fmt_num(a if letter == 'a' else b)},k={fmt_num(k)}"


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
# Each function reads its data from the question's text t and returns the computed answer.
# ---------------------------------------------------------------------------

N = r"(\d+(?:\.\d+)?)"  # a length or an angle in a sentence
P = r"\((-?\d+),(-?\d+)\)"  # a point (x,y)


def ints(*texts):
    return [int(v) for v in texts]


def s3_1_1(t):
    # Right angle at C, legs AC, BC; the altitude to the hypotenuse.
    ac, bc = ints(*read(t, r"במשולש ABC הזווית C ישרה, נתון: AC = (\d+), BC = (\d+)\. חשבו את אורך הגובה ליתר AB\."))
    read(t, r"(רשמו מספר עשרוני)\.$")
    ab = exact_sqrt(ac * ac + bc * bc)
    area = F(ac * bc, 2)
    return exact_decimal(2 * area / ab)


def exact_decimal(q):
    """A fraction whose decimal ends, written as that decimal: 4.8, 12."""
    for places in range(7):
        if (q * 10 ** places).denominator == 1:
            return f"{float(q):.{places}f}"
    raise ValueError(f"{q} has no short decimal")


def s3_1_2(t):
    # DE parallel to BC: triangles ADE and ABC are similar.
    read(t, r"(הנקודה D על AB והנקודה E על AC, כך ש-DE מקביל ל-BC)")
    ad, db, de = ints(*read(t, r"נתון: AD = (\d+), DB = (\d+), DE = (\d+)\. חשבו את BC\. רשמו מספר שלם\."))
    return fmt_num(F(de) * (ad + db) / ad)


def s3_1_3(t):
    # Distance of a chord from the centre.
    r, chord = ints(*read(t, r"במעגל שרדיוסו (\d+) העבירו מיתר שאורכו (\d+)\. מהו מרחק המיתר ממרכז המעגל\?"))
    return fmt_num(exact_sqrt(r * r - F(chord, 2) ** 2))


def s3_1_4(t):
    # Cyclic quadrilateral: A = k*C and A + C = 180.
    k = int(read(t, r"המרובע ABCD חסום במעגל\. הזווית A גדולה פי (\d+) מהזווית C שמולה\. חשבו את הזווית A"))
    c = F(180, k + 1)
    return fmt_num(k * c)


def s3_1_5(t):
    # Tangent and secant from P: PT^2 = PA * PB.
    read(t, r"(המשיק PT \(T נקודת ההשקה\) והחותך PAB \(A בין P ל-B\))")
    pa, ab = ints(*read(t, r"נתון: PA = (\d+), AB = (\d+)\. חשבו את PT\."))
    return fmt_num(exact_sqrt(pa * (pa + ab)))


def s3_2_1(t):
    sin = F(read(t, r"הזווית α חדה, ונתון: sin α = (\d+/\d+) חשבו את tan α\."))
    cos = exact_sqrt(1 - sin * sin)  # acute angle: cos > 0
    return fmt_num(sin / cos)


def s3_2_2(t):
    # Right angle at C; cos A = AC / AB.
    ac, bc = ints(*read(t, r"במשולש ABC הזווית C ישרה, נתון: AC = (\d+), BC = (\d+)\. חשבו את cos A\."))
    ab = exact_sqrt(ac * ac + bc * bc)
    return fmt_num(F(ac) / ab)


def s3_2_3(t):
    # Height of a tower from the angle of elevation.
    dist, elev = ints(*read(t, r"מנקודה במרחק (\d+) מ' מרגלי מגדל רואים את ראשו בזווית הגבהה של (\d+)°\."
                            r" מהו גובה המגדל במטרים\?"))
    return Rounded(dist * math.tan(deg(elev)), decimals_asked(t))


def s3_2_4(t):
    # The angle opposite leg a in a right triangle with legs a, b.
    a, b, opposite = ints(*read(t, r"במשולש ישר זווית אורכי הניצבים הם (\d+) ו-(\d+)\. חשבו את הזווית שמול"
                                r" הניצב שאורכו (\d+), במעלות\."))
    if opposite not in (a, b):
        raise ValueError("no leg is %d long" % opposite)
    # Computed through the hypotenuse, not through the tangent of the solution.
    c = math.hypot(a, b)
    return Rounded(math.degrees(math.asin(opposite / c)), decimals_asked(t))


def s3_2_5(t):
    # Base of an isosceles triangle from the leg and the base angle.
    leg, base_angle = ints(*read(t, r"במשולש שווה שוקיים אורך השוק (\d+) וזווית הבסיס (\d+)°\. חשבו את אורך"
                                 r" הבסיס\."))
    apex = 180 - 2 * base_angle
    # Law of cosines at the apex, independent of the solution's cosine route.
    base = math.sqrt(2 * leg * leg - 2 * leg * leg * math.cos(deg(apex)))
    return Rounded(base, decimals_asked(t))


def s3_3_1(t):
    ab, ac, angle_a = ints(*read(t, r"נתון: AB = (\d+), AC = (\d+), והזווית A שווה ל-(\d+)°\. חשבו את אורך"
                                 r" הצלע BC\."))
    bc = math.sqrt(ab * ab + ac * ac - 2 * ab * ac * math.cos(deg(angle_a)))
    return fmt_num(as_int(bc))


def s3_3_2(t):
    sides = ints(*read(t, r"אורכי הצלעות של משולש הם (\d+), (\d+) ו-(\d+)\. חשבו את הזווית הגדולה ביותר"))
    a, b, c = sorted(sides)
    biggest = math.degrees(math.acos((a * a + b * b - c * c) / (2 * a * b)))
    # The same triangle checked by the law of sines: the angles add to 180.
    alpha = math.degrees(math.asin(a * math.sin(deg(biggest)) / c))
    beta = math.degrees(math.asin(b * math.sin(deg(biggest)) / c))
    assert abs(alpha + beta + biggest - 180) < 1e-9
    return fmt_num(as_int(biggest))


def s3_3_3(t):
    # BC is opposite A, AC is opposite B.
    bc, angle_a, angle_b = ints(*read(t, r"נתון: BC = (\d+), הזווית A היא (\d+)° והזווית B היא (\d+)°\. חשבו"
                                      r" את AC\."))
    return Rounded(bc * math.sin(deg(angle_b)) / math.sin(deg(angle_a)), decimals_asked(t))


def s3_3_4(t):
    ab, ac, angle_a = ints(*read(t, r"נתון: AB = (\d+), AC = (\d+), והזווית A היא (\d+)°\. חשבו את שטח"
                                 r" המשולש\."))
    # Area by Heron from the third side, not by the solution's sine formula.
    bc = math.sqrt(ab * ab + ac * ac - 2 * ab * ac * math.cos(deg(angle_a)))
    s = (ab + ac + bc) / 2
    area = math.sqrt(s * (s - ab) * (s - ac) * (s - bc))
    return fmt_num(as_int(area, 1e-7))


def s3_3_5(t):
    # Two paths from one point at an angle; the walkers' distance.
    angle, d1, d2 = ints(*read(t, r"שני שבילים יוצאים מנקודה אחת בזווית של (\d+)°\. דני הלך בשביל אחד (\d+)"
                               r" ק\"מ, ורונית בשני (\d+) ק\"מ\. מה המרחק בין דני לרונית"))
    p = (d1, 0.0)
    q = (d2 * math.cos(deg(angle)), d2 * math.sin(deg(angle)))
    return Rounded(math.dist(p, q), decimals_asked(t))


def s3_4_1(t):
    # A box with a square base: its space diagonal and height give its volume.
    diagonal, height = ints(*read(t, r"בתיבה שבסיסה ריבוע, אורך אלכסון התיבה (\d+) וגובה התיבה (\d+)\. חשבו"
                                  r" את נפח התיבה\."))
    # Put the box in coordinates, its base side s: |(s, s, h)| = diagonal.
    side2 = F(diagonal * diagonal - height * height, 2)
    side = math.sqrt(side2)
    assert abs(math.dist((0, 0, 0), (side, side, height)) - diagonal) < 1e-9
    return fmt_num(side2 * height)


def s3_4_2(t):
    # Box with base ABCD (AB = 6, BC = 8) in z = 0 and height h; angle of A'C with the base.
    ab, bc, h = ints(*read(t, r"הבסיס ABCD הוא מלבן שצלעותיו (\d+) ו-(\d+), וגובה התיבה (\d+)\. חשבו את"
                           r" הזווית בין האלכסון A'C לבין הבסיס\."))
    c, a1 = (ab, bc, 0), (0, 0, h)
    return fmt_num(as_int(angle_line_plane(sub(c, a1), (0, 0, 1))))


def s3_4_3(t):
    # Regular square pyramid: base edge s in z = 0 centred at the origin, apex at height h.
    s, h = ints(*read(t, r"בפירמידה ישרה שבסיסה ריבוע, אורך צלע הבסיס (\d+) והגובה (\d+)\. חשבו את הזווית"
                      r" בין פאה צדדית לבסיס,"))
    top = (0, 0, h)
    b1, b2 = (s / 2, -s / 2, 0), (s / 2, s / 2, 0)
    face_normal = cross(sub(b1, top), sub(b2, top))
    return Rounded(angle_planes(face_normal, (0, 0, 1)), decimals_asked(t))


def s3_4_4(t):
    # Regular square pyramid with base edge s and lateral edge e: its height.
    s, e = ints(*read(t, r"בפירמידה ישרה שבסיסה ריבוע, אורך צלע הבסיס (\d+) ואורך כל מקצוע צדדי (\d+)\."
                      r" חשבו את גובה הפירמידה\."))
    corner = (s / 2, s / 2, 0)
    h = math.sqrt(e * e - math.dist((0, 0, 0), corner) ** 2)
    assert abs(math.dist((0, 0, h), corner) - e) < 1e-9
    return fmt_num(as_int(h))


def s3_4_5(t):
    # Cube of edge a; angle of the diagonal AC' with the base ABCD.
    a = int(read(t, r"נתונה קובייה ABCDA'B'C'D' שאורך מקצועה (\d+)\. חשבו את הזווית בין האלכסון AC' לבסיס"
                 r" ABCD"))
    return Rounded(angle_line_plane(sub((a, a, a), (0, 0, 0)), (0, 0, 1)), decimals_asked(t))


def decimals_asked(t):
    """The number of decimals the text asks a rounded answer for."""
    for decimals, phrase in DECIMALS_PHRASE.items():
        if phrase in t:
            return decimals
    raise TextChanged("the text does not say to how many decimals to round: " + t)


# ---------------------------------------------------------------------------
# Subject 4: analytic geometry
# ---------------------------------------------------------------------------


def line_coefficients(text):
    """(a, b, c) of a line written as an equation in x and y: a x + b y + c = 0."""
    poly = sympy.Poly(equation(text, y=Y), X, Y)
    if poly.total_degree() != 1:
        raise TextChanged("not a line: %r" % text)
    return [rational(poly.coeff_monomial(m)) for m in (X, Y, 1)]


def circle_of(text):
    """(centre x, centre y, radius squared) of a circle's equation in x and y."""
    poly = sympy.Poly(equation(text, y=Y), X, Y)
    a2, b2 = rational(poly.coeff_monomial(X ** 2)), rational(poly.coeff_monomial(Y ** 2))
    if a2 != b2 or a2 == 0 or poly.coeff_monomial(X * Y) != 0 or poly.total_degree() != 2:
        raise TextChanged("not a circle: %r" % text)
    d, e, f = (rational(poly.coeff_monomial(m)) / a2 for m in (X, Y, 1))
    cx, cy = -d / 2, -e / 2
    return cx, cy, cx * cx + cy * cy - f


def parabola_2p(text):
    """2p of a parabola written y^2 = 2px."""
    return F(read(text, r"^y\^2 = (\d+)x$"))


def s4_1_1(t):
    x1, y1, x2, y2 = ints(*read(t, r"משוואת הישר העובר דרך הנקודות A" + P + " ו-B" + P + LINE_FORM))
    m = F(y2 - y1, x2 - x1)
    n = y1 - m * x1
    assert y2 == m * x2 + n
    return line(m, n)


def s4_1_2(t):
    # The line with the axes: triangle AOB.
    a, b, c = line_coefficients(read(t, r"הישר (.+?) חותך את הצירים בנקודות A ו-B\. חשבו את שטח המשולש AOB,"
                                        r" כאשר O ראשית הצירים\."))
    xa, yb = -c / a, -c / b
    # Area by the shoelace formula of O, A, B.
    pts = [(0, 0), (xa, 0), (0, yb)]
    area = abs(sum(pts[i][0] * pts[(i + 1) % 3][1] - pts[(i + 1) % 3][0] * pts[i][1] for i in range(3))) / 2
    return fmt_num(area)


def s4_1_3(t):
    px, py, given_line = read(t, r"משוואת הישר העובר דרך הנקודה " + P + r" ומאונך לישר (.+?)" + LINE_FORM)
    px, py = int(px), int(py)
    a, b, c = line_coefficients(given_line)
    given = -a / b
    m = -1 / given
    n = py - m * px
    assert m * given == -1
    return line(m, n)


def s4_1_4(t):
    first, second = read(t, r"נקודת החיתוך של הישרים (.+?) ו-(.+?)\. כתבו בצורה \(x,y\)")
    (a1, b1, c1), (a2, b2, c2) = line_coefficients(first), line_coefficients(second)
    det = a1 * b2 - a2 * b1
    x = (-c1 * b2 + c2 * b1) / det
    y = (-a1 * c2 + a2 * c1) / det
    return point(x, y)


def s4_1_5(t):
    # Distance of P from the line: by the foot of the perpendicular.
    px, py, given_line = read(t, r"חשבו את המרחק של הנקודה P" + P + r" מהישר (.+?)\. רשמו")
    px, py = int(px), int(py)
    a, b, c = line_coefficients(given_line)
    s = -(a * px + b * py + c) / (a * a + b * b)
    foot = (px + a * s, py + b * s)
    assert a * foot[0] + b * foot[1] + c == 0
    return fmt_num(exact_sqrt((foot[0] - px) ** 2 + (foot[1] - py) ** 2))


def s4_2_1(t):
    x1, y1, x2, y2 = ints(*read(t, r"הקטע AB הוא קוטר במעגל, A" + P + " ו-B" + P + r"\. משוואת המעגל היא"))
    cx, cy = F(x1 + x2, 2), F(y1 + y2, 2)
    k = (x1 - cx) ** 2 + (y1 - cy) ** 2
    assert k == (x2 - cx) ** 2 + (y2 - cy) ** 2
    return circle_numbers(read(t, r"משוואת המעגל היא" + CIRCLE_FORM), cx, cy, k)


def s4_2_2(t):
    cx, cy, k = circle_of(read(t, r"נתון המעגל (.+?) חשבו את רדיוס המעגל\."))
    return fmt_num(exact_sqrt(k))


def s4_2_3(t):
    # Centre (0, b) on the y axis, equally far from A and B.
    xa, ya, xb, yb = ints(*read(t, r"מרכז מעגל נמצא על ציר ה-y, והמעגל עובר דרך A" + P + " ו-B" + P + r"\."))
    b = F(xb * xb + yb * yb - xa * xa - ya * ya, 2 * (yb - ya))
    k = xa * xa + (b - ya) ** 2
    assert k == xb * xb + (b - yb) ** 2
    return circle_numbers(read(t, r"משוואתו" + CIRCLE_FORM), 0, b, k)


def s4_2_4(t):
    # Points P with |PO| = ratio * |PA|.
    ox, oy, ratio, ax, ay = ints(*read(t, r"הנקודות שמרחקן מ-O" + P + r" גדול פי (\d+) ממרחקן מ-A" + P +
                                       r" הוא המעגל"))
    assert (ox, oy) == (0, 0), "O is the origin"
    r2 = ratio * ratio
    # (r2 - 1)(x^2 + y^2) - 2 r2 ax x - 2 r2 ay y + r2 (ax^2 + ay^2) = 0
    cx, cy = F(r2 * ax, r2 - 1), F(r2 * ay, r2 - 1)
    k = cx * cx + cy * cy - F(r2 * (ax * ax + ay * ay), r2 - 1)
    # Check on points of the circle found: |PO| = ratio |PA| there.
    rad = math.sqrt(k)
    for step in range(12):
        px = float(cx) + rad * math.cos(step * math.pi / 6)
        py = float(cy) + rad * math.sin(step * math.pi / 6)
        assert abs(math.hypot(px, py) - ratio * math.hypot(px - ax, py - ay)) < 1e-9
    return circle_numbers(read(t, r"הוא המעגל" + CIRCLE_FORM), cx, cy, k)


def s4_2_5(t):
    # The circle, centre M, meets the x axis at the origin O and at A: the triangle OAM.
    a, b, k = circle_of(read(t, r"המעגל (.+?), שמרכזו M, חותך את ציר ה-x בראשית הצירים O ובנקודה נוספת A\. "
                                r"חשבו את שטח המשולש OAM\. רשמו מספר שלם\."))
    root = exact_sqrt(k - b * b)
    xs = {a - root, a + root}
    assert 0 in xs, "the circle must pass through the origin"
    (other,) = xs - {0}
    # Area by the shoelace formula of O, A and M.
    pts = [(0, 0), (other, 0), (a, b)]
    area = abs(sum(pts[i][0] * pts[(i + 1) % 3][1] - pts[(i + 1) % 3][0] * pts[i][1] for i in range(3))) / 2
    return fmt_num(area)


def s4_3_1(t):
    # y^2 = 2px through a point: p, then the focus (p/2, 0).
    px, py = ints(*read(t, r"הפרבולה y\^2 = 2px עוברת דרך הנקודה " + P + r"\. מצאו את מוקד הפרבולה\."))
    read(t, r"(כתבו את שיעורי המוקד בצורה \(x,y\))")
    p = F(py * py, 2 * px)
    return point(p / 2, 0)


def s4_3_2(t):
    directrix = int(read(t, r"מדריך הפרבולה y\^2 = 2px הוא הישר x = (-?\d+)\."))  # x = -p/2
    read(t, r"כתבו בצורה (y\^2=\.\.\.)")
    p = -2 * directrix
    # Check with a point of the parabola: its distances to focus and directrix agree.
    x = F(7)
    y2 = 2 * p * x
    assert (x - F(p, 2)) ** 2 + y2 == (x - directrix) ** 2
    return f"y^2={fmt_num(2 * p)}x"


def s4_3_3(t):
    parabola, x = read(t, r"הנקודה P נמצאת על הפרבולה (.+?), ושיעור ה-x שלה (\d+)\. חשבו את המרחק של P"
                       r" מהמוקד\.")
    two_p, x = parabola_2p(parabola), int(x)
    focus = (two_p / 4, 0)
    return fmt_num(exact_sqrt((x - focus[0]) ** 2 + two_p * x))


def s4_3_4(t):
    # A x^2 + B y^2 = C.
    aa, bb, cc = ints(*read(t, r"נתונה האליפסה (\d+)x\^2\+(\d+)y\^2=(\d+) חשבו את המרחק בין שני המוקדים"))
    a2, b2 = F(cc, aa), F(cc, bb)
    return fmt_num(2 * exact_sqrt(abs(a2 - b2)))


def s4_3_5(t):
    # Points as far from F as from the line x = d: (x - fx)^2 + (y - fy)^2 = (x - d)^2.
    fx, fy, d = ints(*read(t, r"הנקודות שמרחקן מהנקודה F" + P + r" שווה למרחקן מהישר x = (-?\d+)\."))
    read(t, r"כתבו בצורה (y\^2=\.\.\.)")
    locus = sympy.expand((X - fx) ** 2 + (Y - fy) ** 2 - (X - d) ** 2)
    poly = sympy.Poly(locus, X, Y)
    if fy != 0 or poly.coeff_monomial(1) != 0:
        raise ValueError("the locus is not of the form y^2 = kx: %s" % locus)
    k = -rational(poly.coeff_monomial(X))
    # Check: a point of the parabola is as far from F as from the line.
    x0 = F(9, 2)
    y0 = math.sqrt(k * x0)
    assert abs(math.hypot(x0 - fx, y0 - fy) - abs(x0 - d)) < 1e-9
    return f"y^2={fmt_num(k)}x"


def s4_4_1(t):
    # Tangent to the circle at P.
    given, px, py = read(t, r"משוואת המשיק למעגל (.+?) בנקודה " + P + LINE_FORM)
    a, b, k = circle_of(given)
    px, py = int(px), int(py)
    assert (px - a) ** 2 + (py - b) ** 2 == k, "P must lie on the circle"
    radius_slope = F(py - b, px - a)
    m = -1 / radius_slope
    return line(m, py - m * px)


def s4_4_2(t):
    given_line, given_circle = read(t, r"הישר (.+?) חותך את המעגל (.+?) בשתי נקודות\. מצאו את נקודת החיתוך"
                                       r" שברביע הראשון\.")
    la, lb, lc = line_coefficients(given_line)
    m, n = -la / lb, -lc / lb
    cx, cy, k = circle_of(given_circle)
    qa, qb, qc = 1 + m * m, 2 * m * (n - cy) - 2 * cx, cx * cx + (n - cy) ** 2 - k
    root = exact_sqrt(qb * qb - 4 * qa * qc)
    xs = [(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)]
    pts = [(x, m * x + n) for x in xs]
    first = [p for p in pts if p[0] > 0 and p[1] > 0]
    if len(first) != 1:
        raise ValueError("%d points of the two in the first quadrant" % len(first))
    return point(*first[0])


def s4_4_3(t):
    # y = mx + n tangent to y = x^2: x^2 - mx - n = 0 has one root.
    m, power = read(t, r"הישר y = (\d+)x \+ n משיק לפרבולה y = x\^(\d+)\?")
    m = int(m)
    if power != "2":
        raise ValueError("a parabola y = x^2 is expected")
    n = F(-m * m, 4)
    x0 = F(m, 2)
    assert 2 * x0 == m and x0 * x0 == m * x0 + n
    return f"n={fmt_num(n)}"


def s4_4_4(t):
    # Tangent to y^2 = 2px at (x1, y1): slope by differentiating y = sqrt(2px).
    parabola, x1, y1 = read(t, r"משוואת המשיק לפרבולה (.+?) בנקודה " + P + LINE_FORM)
    two_p, x1, y1 = parabola_2p(parabola), int(x1), int(y1)
    assert y1 * y1 == two_p * x1, "the point must lie on the parabola"
    m = two_p / 2 / y1
    return line(m, y1 - m * x1)


def s4_4_5(t):
    px, py, given = read(t, r"מהנקודה P" + P + r" העבירו משיק למעגל (.+?)\. חשבו את אורך קטע המשיק")
    a, b, k = circle_of(given)
    pm2 = (int(px) - a) ** 2 + (int(py) - b) ** 2
    assert pm2 > k, "P must lie outside the circle"
    return fmt_num(exact_sqrt(pm2 - k))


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

# The checks of the questions, by subject, as the other answer checks name them.
QUESTION_CHECKS = CHECKS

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
            problems.extend(answer_problems(where, q, compute))
    return count


def answer_problems(where, q, compute):
    """What is wrong with the question's answer against the one computed from its text."""
    text = shown_text(q)
    try:
        expected = compute(text)
    except (ValueError, AssertionError, ZeroDivisionError, TypeError) as e:
        return [f"{where}: the computation fails: {e}"]
    problems = []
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
    return problems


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
