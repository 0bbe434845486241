#!/usr/bin/env python3
"""Recomputes the answers of subject 1 of the 5-unit course, probability and statistics,
from the questions' own texts.

    python3 verify_subject_1.py COURSE.toml

Probabilities are exact: counted over the outcomes (tables, draws, dice, sequences of coin
tosses, the weeks of rain) or multiplied along the branches of a tree. Exit status 1 when
anything is wrong.
"""

import itertools
import math
import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import CheckFailed, fmt_decimal, fmt_num, run_subject  # noqa: E402

PERCENT = r"(\d+(?:\.\d+)?)%"


def percent(p):
    return F(p) / 100


def probabilities(q):
    """The probabilities the text gives as formulas: {"A": 1/2, "A|B": 3/4, ...}."""
    return {event: value for event, value in q.grab_all(r"`P\(([AB|]+)\) = (\d+/\d+)`", marked=True)}


def ordered_draws(counts):
    """Every ordered pair of two balls drawn without replacement: (colour, colour), each
    pair of balls once."""
    balls = [colour for colour, n in counts.items() for _ in range(int(n))]
    return [(balls[i], balls[j]) for i, j in itertools.permutations(range(len(balls)), 2)]


def share(outcomes, event, given=lambda o: True):
    """P(event | given) over equally likely outcomes."""
    space = [o for o in outcomes if given(o)]
    if not space:
        raise CheckFailed("the condition holds for no outcome")
    return F(sum(1 for o in space if event(o)), len(space))


def bayes(priors, likelihoods, index):
    """P(cause index | the event), by the tree: each branch its prior times its likelihood."""
    if sum(priors) != 1:
        raise CheckFailed("the branches' probabilities %s do not add up to 1" % priors)
    branches = [p * l for p, l in zip(priors, likelihoods)]
    return branches[index] / sum(branches)


def binomial(n, p, k):
    n, k = int(n), int(k)
    return math.comb(n, k) * F(p) ** k * (1 - F(p)) ** (n - k)


# --------------------------------------------------------------------------
# 1.1 Conditional probability

def class_table(q):
    total, girls, girls_five, boys_five = q.grab(
        r"בכיתה (\d+) תלמידים, (\d+) מהם בנות\. (\d+) מהבנות ו-(\d+) מהבנים לומדים 5 יחידות\. "
        r"בוחרים באקראי תלמיד שאינו לומד 5 יחידות\. מה ההסתברות שזה בן\? כתבו שבר מצומצם\.")
    if girls_five > girls or boys_five > total - girls:
        raise CheckFailed("more pupils learn 5 units than there are")
    pupils = [("girl", i < girls_five) for i in range(int(girls))] + \
             [("boy", i < boys_five) for i in range(int(total - girls))]
    return fmt_num(share(pupils, lambda p: p[0] == "boy", lambda p: not p[1]))


def both_red(q):
    red, blue = q.grab(
        r"בכד (\d+) כדורים אדומים ו-(\d+) כחולים\. מוציאים באקראי שני כדורים, בזה אחר זה ובלי "
        r"החזרה\. מה ההסתברות ששני הכדורים אדומים\? כתבו שבר מצומצם\.")
    draws = ordered_draws({"red": red, "blue": blue})
    return fmt_num(share(draws, lambda d: d == ("red", "red")))


def reversed_condition(q):
    p = probabilities(q)
    q.grab(r"חשבו את `P\(B\|A\)`\. כתבו שבר מצומצם\.", marked=True)
    both = p["B"] * p["A|B"]
    if both > min(p["A"], p["B"]):
        raise CheckFailed("P(A and B) = %s is more than P(A) or P(B)" % both)
    return fmt_num(both / p["A"])


def first_given_second(q):
    white, black = q.grab(
        r"בכד (\d+) כדורים לבנים ו-(\d+) שחורים\. מוציאים באקראי שני כדורים, בזה אחר זה ובלי "
        r"החזרה\. ידוע שהכדור השני לבן\. מה ההסתברות שגם הראשון לבן\? כתבו שבר מצומצם\.")
    draws = ordered_draws({"white": white, "black": black})
    return fmt_num(share(draws, lambda d: d[0] == "white", lambda d: d[1] == "white"))


def dice_given_one(q):
    face, least = q.grab(
        r"מטילים שתי קוביות הוגנות\. ידוע שלפחות באחת מהן התקבל (\d+)\. מה ההסתברות שסכום "
        r"התוצאות הוא (\d+) לפחות\? כתבו שבר מצומצם\.")
    pairs = list(itertools.product(range(1, 7), repeat=2))
    return fmt_num(share(pairs, lambda d: sum(d) >= least, lambda d: face in d))


# --------------------------------------------------------------------------
# 1.2 Tree diagrams and Bayes' formula

def late_workers(q):
    men, late_men, late_women = q.grab(
        PERCENT + r" מהעובדים במפעל הם גברים\. " + PERCENT + r" מהגברים ו-" + PERCENT +
        r" מהנשים מאחרים לעבודה\. בוחרים עובד באקראי\. מה ההסתברות שהעובד מאחר\? "
        r"כתבו מספר עשרוני\.")
    priors = [percent(men), 1 - percent(men)]
    late = [percent(late_men), percent(late_women)]
    return fmt_decimal(sum(p * l for p, l in zip(priors, late)))


def faulty_machine(q):
    share_a, share_b, faulty_a, faulty_b = q.grab(
        r"במכונה א' מיוצרים " + PERCENT + r" מהמוצרים, ובמכונה ב' " + PERCENT + r"\. פגומים " +
        PERCENT + r" ממוצרי א' ו-" + PERCENT + r" ממוצרי ב'\. מוצר שנבחר באקראי פגום\. מה "
        r"ההסתברות שהוא ממכונה ב'\? כתבו שבר מצומצם\.")
    return fmt_num(bayes([percent(share_a), percent(share_b)],
                         [percent(faulty_a), percent(faulty_b)], 1))


def medical_test(q):
    ill, found, false_positive = q.grab(
        PERCENT + r" מהאנשים חולים במחלה\. בדיקה מזהה " + PERCENT + r" מהחולים, ו-" + PERCENT +
        r" מהבריאים מקבלים בה בטעות תוצאה חיובית\. מה ההסתברות שאדם שתוצאתו חיובית חולה\? "
        r"כתבו שבר מצומצם\.")
    return fmt_num(bayes([percent(ill), 1 - percent(ill)],
                         [percent(found), percent(false_positive)], 0))


def at_least_one_independent(q):
    q.grab(r"המאורעות A ו-B בלתי תלויים, P\(A\) = \d+/\d+ ו-P\(B\) = \d+/\d+\. מה ההסתברות "
           r"שיתרחש לפחות אחד מהם\? כתבו שבר מצומצם\.")
    p = probabilities(q)
    # The four outcomes of two independent events, each the product of its parts.
    outcomes = {(a, b): (p["A"] if a else 1 - p["A"]) * (p["B"] if b else 1 - p["B"])
                for a in (True, False) for b in (True, False)}
    return fmt_num(sum(w for (a, b), w in outcomes.items() if a or b))


def two_urns(q):
    white_a, black_a, white_b, black_b = q.grab(
        r"בכד א' (\d+) כדורים לבנים ו-(\d+) שחורים, ובכד ב' (\d+) לבנים ו-(\d+) שחורים\. מכד "
        r"שנבחר באקראי הוציאו כדור, והוא לבן\. מה ההסתברות שנבחר כד א'\? כתבו שבר מצומצם\.")
    return fmt_num(bayes([F(1, 2), F(1, 2)],
                         [white_a / (white_a + black_a), white_b / (white_b + black_b)], 0))


# --------------------------------------------------------------------------
# 1.3 The binomial distribution

def die_exactly(q):
    """A fair die tossed n times, a number above a bound exactly twice: counted over every
    sequence of faces, and checked against the binomial formula."""
    n, bound = q.grab(r"מטילים קובייה הוגנת (\d+) פעמים\. מה ההסתברות שבדיוק פעמיים יתקבל מספר "
                      r"גדול מ-(\d+)\? כתבו שבר מצומצם\.")
    k = 2
    tosses = list(itertools.product(range(1, 7), repeat=int(n)))
    value = share(tosses, lambda t: sum(1 for face in t if face > bound) == k)
    if value != binomial(n, F(sum(1 for face in range(1, 7) if face > bound), 6), k):
        raise CheckFailed("the count and the binomial formula disagree")
    return fmt_num(value)


def shooter_at_least(q):
    p, n, least = q.grab(
        r"קלע פוגע במטרה בהסתברות (\d+/\d+) בכל ירייה, באופן בלתי תלוי\. הוא יורה (\d+) "
        r"יריות\. מה ההסתברות שיפגע לפחות (\d+) פעמים\? כתבו שבר מצומצם\.")
    return fmt_num(sum(binomial(n, p, k) for k in range(int(least), int(n) + 1)))


def guessing_variance(q):
    n, options = q.grab(
        r"במבחן (\d+) שאלות אמריקאיות, ולכל שאלה (\d+) תשובות, שאחת מהן נכונה\. תלמיד עונה על "
        r"כל השאלות באקראי\. חשבו את השונות של מספר התשובות הנכונות\. כתבו שבר מצומצם\.")
    p = 1 / options
    dist = [(k, binomial(n, p, k)) for k in range(int(n) + 1)]
    mean = sum(k * w for k, w in dist)
    return fmt_num(sum((k - mean) ** 2 * w for k, w in dist))


def smallest_tosses(q):
    bound, = q.grab(r"מטילים מטבע הוגן n פעמים\. מהו ה-n הקטן ביותר שעבורו ההסתברות לקבל עץ "
                    r"לפחות פעם אחת גדולה מ-(\d+(?:\.\d+)?)\? כתבו מספר שלם\.")
    for n in range(1, 1000):
        if 1 - binomial(n, F(1, 2), 0) > bound:
            return str(n)
    raise CheckFailed("no n up to 1000")


def exactly_given_one(q):
    n, k = q.grab(r"מטילים מטבע הוגן (\d+) פעמים\. ידוע שהתקבל עץ לפחות פעם אחת\. מה ההסתברות "
                  r"שעץ התקבל בדיוק (\d+) פעמים\? כתבו שבר מצומצם\.")
    tosses = list(itertools.product((0, 1), repeat=int(n)))
    return fmt_num(share(tosses, lambda t: sum(t) == k, lambda t: sum(t) >= 1))


# --------------------------------------------------------------------------
# 1.4 Combined problems

ORDINALS = {"השנייה": 2, "השלישית": 3, "הרביעית": 4, "החמישית": 5, "השישית": 6}


def coin_by_heads(q):
    """A fair coin or a biased one, chosen at random, and only heads in n tosses: Bayes over
    every sequence of tosses of each coin."""
    biased, n = q.grab(r"בקופסה מטבע הוגן ומטבע שבו ההסתברות לעץ (\d+/\d+)\. בוחרים אחד מהם באקראי "
                       r"ומטילים אותו (\d+) פעמים, ובכולן התקבל עץ\. מה ההסתברות שנבחר "
                       r"ההוגן\? כתבו שבר מצומצם\.")
    def all_heads(p):
        tosses = itertools.product((True, False), repeat=int(n))
        return sum(math.prod(p if t else 1 - p for t in toss) for toss in tosses if all(toss))
    return fmt_num(bayes([F(1, 2), F(1, 2)], [all_heads(F(1, 2)), all_heads(biased)], 0))


def games_won(q):
    """A game won when n fair tosses all agree, played several times: exactly k wins."""
    tosses, games, wins = q.grab(r"במשחק מטילים מטבע הוגן (\d+) פעמים, ומנצחים אם כל ההטלות זהות\. "
                                 r"משחקים (\d+) משחקים\. מה ההסתברות לנצח בדיוק ב-(\d+) מהם\? "
                                 r"כתבו שבר מצומצם\.")
    sequences = list(itertools.product((0, 1), repeat=int(tosses)))
    win = share(sequences, lambda t: len(set(t)) == 1)
    return fmt_num(binomial(games, win, wins))


def hit_on_shot(q):
    """Shooting until the k-th hit: the probability that it comes at shot n, summed over the
    sequences of n shots whose k-th hit is the last."""
    p, shot = q.grab(r"קלע פוגע במטרה בהסתברות (\d+/\d+) בכל ירייה, באופן בלתי תלוי\. הוא יורה עד "
                           r"שהוא פוגע פעמיים\. מה ההסתברות שהפגיעה השנייה תהיה בירייה "
                           r"(השנייה|השלישית|הרביעית|החמישית|השישית)\? כתבו שבר מצומצם\.")
    k, n = 2, ORDINALS[shot]
    total = F(0)
    for shots in itertools.product((True, False), repeat=n):
        if shots[-1] and sum(shots) == k:
            total += math.prod(p if s else 1 - p for s in shots)
    return fmt_num(total)


def first_to_hit(q):
    """Two shooters in turn, the first to hit wins: the first's chance, a geometric series
    checked against its partial sums."""
    p, r = q.grab(r"דן ויוסי יורים בתורות, דן ראשון\. דן פוגע בהסתברות (\d+/\d+), ויוסי בהסתברות "
                  r"(\d+/\d+)\. מנצח מי שפוגע ראשון\. מה ההסתברות שדן ינצח\? כתבו שבר מצומצם\.")
    miss = (1 - p) * (1 - r)
    if not 0 < p <= 1 or not 0 <= r <= 1 or miss == 1:
        raise CheckFailed("no one ever hits")
    value = p / (1 - miss)
    partial = sum(miss ** i * p for i in range(200))
    if abs(float(value - partial)) > 1e-12:
        raise CheckFailed("the series does not sum to %s" % value)
    return fmt_num(value)


def rain_given_days(q):
    p, days, least = q.grab(r"בכל יום ההסתברות לגשם היא (\d+/\d+), ללא תלות בימים האחרים\. ידוע שבשבוע "
                            r"של (\d+) ימים ירד גשם ב-(\d+) ימים לפחות\. מה ההסתברות שירד גשם בכל "
                            r"הימים\? כתבו שבר מצומצם\.")
    weeks = list(itertools.product((True, False), repeat=int(days)))
    weight = {w: math.prod(p if d else 1 - p for d in w) for w in weeks}
    given = sum(v for w, v in weight.items() if sum(w) >= least)
    if given == 0:
        raise CheckFailed("the condition never holds")
    return fmt_num(sum(v for w, v in weight.items() if all(w)) / given)


SUBJECT_NAME = "הסתברות וסטטיסטיקה"

CHAPTERS = [
    ("הסתברות מותנית",
     [class_table, both_red, reversed_condition, first_given_second, dice_given_one]),
    ("דיאגרמת עץ ונוסחת בייס",
     [late_workers, faulty_machine, medical_test, at_least_one_independent, two_urns]),
    ("התפלגות בינומית",
     [die_exactly, shooter_at_least, guessing_variance, smallest_tosses, exactly_given_one]),
    ("בעיות משולבות",
     [coin_by_heads, games_won, hit_on_shot, first_to_hit, rain_given_days]),
]

if __name__ == "__main__":
    run_subject(sys.argv, 1, SUBJECT_NAME, CHAPTERS)
