#!/usr/bin/env python3
"""The answer checks read each question's data from its own text: a number or a word changed in a
question's text, with its answer left as it was, makes them fail.

    python3 changed_texts_test.py COURSE.toml

Each case copies the course source, changes one piece of one question's text (the piece must stand
there exactly once), and runs the three checks (verify_*.py) on the copy: at least one of them must
fail. The unchanged copy must pass, so that a failure means the change was seen.
"""

import contextlib
import glob
import importlib.util
import io
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
HERE = os.path.dirname(os.path.abspath(__file__))

# (question s.c.q, a piece of its text, what it becomes)
CHANGES = [
    ("1.1.1", "4/(x - 2) + 3", "4/(x - 2) + 2"),
    ("1.1.3", "5x - 3y = 18", "5x - 3y = 20"),
    ("1.3.1", "54 דקות", "45 דקות"),
    ("1.3.2", "שעות פחות מהשני", "שעות יותר מהשני"),
    ("1.3.4", "ירד פעמיים", "עלה פעמיים"),
    ("1.4.4", "log3(x + 1) < 1", "log3(x + 1) < 2"),
    ("2.1.1", "a3 = 11", "a3 = 13"),
    ("2.2.5", "a1·a7 = 64", "a1·a7 = 81"),
    ("2.3.3", "חשבונית", "הנדסית"),
    ("2.4.3", "a(n) + 4", "a(n) + 5"),
    ("3.1.3", "שרדיוסו 10", "שרדיוסו 17"),
    ("3.2.3", "38°", "39°"),
    ("3.3.2", "3, 5 ו-7", "3, 5 ו-6"),
    ("3.3.5", "דני הלך", "דני רץ"),
    ("3.4.5", "לשתי ספרות", "לספרה אחת"),
    ("4.1.3", "ומאונך", "ומקביל"),
    ("4.2.5", "(y-4)^2=25", "(y-4)^2=34"),
    ("4.2.5", "`OAM`", "`OAB`"),
    ("4.3.5", "x = -2", "x = -3"),
    ("5.1.2", "(2x + 1)/(x - 1)", "(3x + 1)/(x - 1)"),
    ("5.3.4", "e^(2x)", "e^(3x)"),
    ("5.4.4", "60 מטר", "80 מטר"),
]

HEADERS = re.compile(r"^\[\[subject(\.chapter(\.question)?)?\]\]\s*$", re.M)


def text_span(source, place):
    """Where the text list of question s.c.q stands in the source: (start, end)."""
    want = tuple(int(n) for n in place.split("."))
    counts = [0, 0, 0]
    headers = list(HEADERS.finditer(source))
    for i, header in enumerate(headers):
        level = header.group(0).count(".")
        counts[level] += 1
        counts[level + 1:] = [0] * (2 - level)
        if level == 2 and tuple(counts) == want:
            end = headers[i + 1].start() if i + 1 < len(headers) else len(source)
            text = re.compile(r"^text = \[\n(.*?)^\]", re.M | re.S).search(source, header.end(), end)
            if text is None:
                break
            return text.start(1), text.end(1)
    raise SystemExit("no text of question %s in the source" % place)


def changed(source, place, old, new):
    start, end = text_span(source, place)
    piece = source[start:end]
    if piece.count(old) != 1:
        raise SystemExit("question %s: %r stands %d times in its text, not once" % (place, old, piece.count(old)))
    return source[:start] + piece.replace(old, new) + source[end:]


def load_checks():
    checks = []
    sys.path.insert(0, HERE)
    for path in sorted(glob.glob(os.path.join(HERE, "verify_*.py"))):
        spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        checks.append((os.path.basename(path), module.main))
    return checks


def failing(checks, path):
    """The names of the checks that fail on the course at path, and what they said."""
    names, said = [], io.StringIO()
    for name, main in checks:
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = main([name, path])
        if status != 0:
            names.append(name)
            said.write(out.getvalue())
    return names, said.getvalue()


def main(argv):
    if len(argv) != 2:
        print("usage: python3 %s COURSE.toml" % os.path.basename(argv[0]), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        source = f.read()
    checks = load_checks()
    problems = []
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "course.toml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(source)
        names, said = failing(checks, path)
        if names:
            print("the unchanged course fails %s:\n%s" % (", ".join(names), said))
            return 1
        for place, old, new in CHANGES:
            with open(path, "w", encoding="utf-8") as f:
                f.write(changed(source, place, old, new))
            names, said = failing(checks, path)
            if not names:
                problems.append("question %s: %r -> %r in its text leaves every check passing" % (place, old, new))
            else:
                first = said.splitlines()[0] if said else ""
                print("question %s: %r -> %r fails %s: %s" % (place, old, new, ", ".join(names), first))
    for p in problems:
        print(p)
    if problems:
        print("%d change(s) of a question's text went unseen" % len(problems))
        return 1
    print("every one of %d changes of a question's text fails the checks" % len(CHANGES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
