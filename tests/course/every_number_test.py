#!/usr/bin/env python3
"""Every number of every question's text is read by that question's answer check: changing any
one of them, with the answer left as it was, makes the check fail.

    python3 every_number_test.py sample COURSE.toml
    python3 every_number_test.py 5-unit COURSE.toml

For each question of the course, each number standing in its text lines (whole numbers and
decimals, in the sentences and in the formulas) is changed in turn, one occurrence at a time, in
a copy of the question, and the question's own check is run on the copy: it must find a problem
(the answer computed from the changed text differs, or the text no longer reads as the check
expects). A whole number n becomes n + 1, a decimal gains one in its last place (0.36 becomes
0.37). The unchanged question must pass first, so that a problem means the change was seen.

Some changes rightly leave the answer as it was; EXCEPTIONS names each with its reason, and a
change named there that the check does see is a failure too: it is then to be taken out.
"""

import glob
import importlib.util
import os
import re
import sys
import time
import tomllib

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
HERE = os.path.dirname(os.path.abspath(__file__))
FIVE_UNIT = os.path.join(HERE, "five_unit")
sys.path[:0] = [FIVE_UNIT, HERE]

NUMBER = re.compile(r"\d+(?:\.\d+)?")

# Changes that rightly leave the answer as it was, by course: (question s.c.q, the changed
# number in square brackets with some of the line around it, why the answer stays).
EXCEPTIONS = {
    "sample": [
        ("1.1.4", "ay = [4]", "the system stays without a solution: 5 is not half of 5"),
        ("1.1.4", "6y = [5]", "the system stays without a solution: 6 is not twice 4"),
        ("3.4.5", "מקצועה [6]", "the angle does not depend on the size of the cube"),
        ("4.1.3", "3y = [6]", "a line parallel to the given one has the same slope"),
        ("4.1.4", "`([2],-5)`", "an example of the form only"),
        ("4.1.4", "`(2,-[5])`", "an example of the form only"),
        ("5.1.1", "5x - [2]", "the constant term has no part in the derivative"),
        ("5.2.4", "ax^2 + [3]", "the constant term has no part in f'(x)"),
    ],
    "5-unit": [
        ("2.1.5", "`[90]° < α", "the range still holds the one angle of the second quadrant"),
        ("2.1.5", "α < [180]°", "the range still holds the one angle of the second quadrant"),
        ("2.3.1", "sin(α) = [3]/5", "2·sin(α)·cos(α) is the same for sin(α) = 4/5"),
        ("2.3.1", "`[90]° < α", "the range still holds the one angle of the second quadrant"),
        ("2.3.1", "α < [180]°", "the range still holds the one angle of the second quadrant"),
        ("2.4.3", "`[0]° ≤ x", "the range gains no solution and loses none"),
        ("2.4.3", "x ≤ [180]°", "the range gains no solution and loses none"),
        ("2.4.5", "`[0]° ≤ x", "the range gains no solution and loses none"),
        ("2.4.5", "x ≤ [360]°", "the range gains no solution and loses none"),
        ("3.2.3", "2x - [4]", "the tangent meets the x-axis 1/2 before the point, whatever the constant"),
        ("3.4.3", "`N(t) = [500]", "the doubling time does not depend on the number at the start"),
        ("4.3.3", "([1], 3, 2)", "the angle between the lines does not depend on their points"),
        ("4.3.3", "(1, [3], 2)", "the angle between the lines does not depend on their points"),
        ("4.3.3", "(1, 3, [2])", "the angle between the lines does not depend on their points"),
        ("4.4.4", "2z = [1]", "the angle between the planes does not depend on their constants"),
        ("4.4.5", "3z = [6]", "the angle does not depend on the plane's constant"),
        ("5.2.1", "`[3]cis(45)`", "an example of the form only"),
        ("5.2.1", "`3cis([45])`", "an example of the form only"),
        ("5.2.3", "`[3]cis(45)`", "an example of the form only"),
        ("5.2.3", "`3cis([45])`", "an example of the form only"),
        ("5.4.2", "`1^[2] + 2^2", "1 to any power is 1: the sum's first term stays"),
    ],
}


def load(path, name):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def sample_checks(course):
    """(place, question, check) of every question of the sample course: check(question) is the
    list of problems its answer check finds."""
    subjects = course["subject"]
    out = []
    for path in sorted(glob.glob(os.path.join(HERE, "verify_*.py"))):
        module = load(path, "sample_" + os.path.basename(path)[:-3])
        for name, chapters in module.QUESTION_CHECKS.items():
            (sno,) = [i for i, s in enumerate(subjects, start=1) if s.get("name") == name]
            for cno, (chapter, computes) in enumerate(zip(subjects[sno - 1]["chapter"], chapters), start=1):
                for qno, (question, compute) in enumerate(zip(chapter["question"], computes), start=1):
                    place = "%d.%d.%d" % (sno, cno, qno)
                    out.append((place, question, bound(module.answer_problems, place, compute)))
    return out


def bound(answer_problems, place, compute):
    return lambda question: answer_problems(place, question, compute)


def five_unit_checks(course):
    """(place, question, check) of every question of the 5-unit course."""
    import five_checks  # the one the subjects' checks import
    out = []
    for path in sorted(glob.glob(os.path.join(FIVE_UNIT, "verify_subject_*.py"))):
        sno = int(re.search(r"(\d+)\.py$", path).group(1))
        module = load(path, "five_unit_subject_%d" % sno)
        chapters = course["subject"][sno - 1]["chapter"]
        for cno, (chapter, (_, checks)) in enumerate(zip(chapters, module.CHAPTERS), start=1):
            for qno, (question, check) in enumerate(zip(chapter["question"], checks), start=1):
                place = "%d.%d.%d" % (sno, cno, qno)
                out.append((place, question, five_unit_check(five_checks, place, check)))
    return out


def five_unit_check(five_checks, place, check):
    def problems(question):
        found = []
        five_checks.check_question(found, five_checks.Question(place, question), check)
        return found
    return problems


def places(course):
    """s.c.q of every question of the course."""
    return ["%d.%d.%d" % (sno, cno, qno)
            for sno, subject in enumerate(course.get("subject", []), start=1)
            for cno, chapter in enumerate(subject.get("chapter", []), start=1)
            for qno, _ in enumerate(chapter.get("question", []), start=1)]


def fails(check, question):
    """Whether the check finds a problem with the question; a check that breaks down on it,
    as a run of the check would, fails too."""
    try:
        return bool(check(question))
    except Exception:  # noqa: BLE001 - any breakdown of a check is its failure
        return True


def changed_number(text):
    """The number written one step further: n + 1, or one more in a decimal's last place."""
    if "." not in text:
        return str(int(text) + 1)
    whole, places = text.split(".")
    digits = str(int(whole + places) + 1).rjust(len(whole + places), "0")
    return digits[:-len(places)] + "." + digits[-len(places):]


def line_text(line):
    return line["text"] if isinstance(line, dict) else line


def with_line(question, index, text):
    """A copy of the question with its text line index replaced by text."""
    lines = list(question["text"])
    lines[index] = dict(lines[index], text=text) if isinstance(lines[index], dict) else text
    return dict(question, text=lines)


def mutations(question):
    """(the changed line, marked with the number in brackets; the changed question)."""
    for index, line in enumerate(question["text"]):
        text = line_text(line)
        for m in NUMBER.finditer(text):
            marked = text[:m.start()] + "[" + m.group() + "]" + text[m.end():]
            changed = text[:m.start()] + changed_number(m.group()) + text[m.end():]
            yield marked, with_line(question, index, changed)


def main(argv):
    if len(argv) != 3 or argv[1] not in EXCEPTIONS:
        print("usage: python3 %s sample|5-unit COURSE.toml" % os.path.basename(argv[0]), file=sys.stderr)
        return 2
    kind = argv[1]
    with open(argv[2], "rb") as f:
        course = tomllib.load(f)
    started = time.monotonic()
    checks = sample_checks(course) if kind == "sample" else five_unit_checks(course)
    exceptions = {(place, snippet): [reason, 0] for place, snippet, reason in EXCEPTIONS[kind]}
    checked = {place for place, _, _ in checks}
    failures = ["%s: the question has no check" % place for place in places(course) if place not in checked]
    count = 0
    for place, question, check in checks:
        # The question as its changes are made, but with its first line as it was.
        found = check(with_line(question, 0, line_text(question["text"][0])))
        if found:
            failures.append("%s: the unchanged question fails its check: %s" % (place, found[0]))
            continue
        for marked, changed in mutations(question):
            count += 1
            excused = [key for key in exceptions if key[0] == place and key[1] in marked]
            for key in excused:
                exceptions[key][1] += 1
            seen = fails(check, changed)
            if excused and seen:
                failures.append("%s: %s is seen now: take it out of the exceptions" % (place, marked))
            elif not excused and not seen:
                failures.append("%s: the number in brackets changed in %r leaves the check passing"
                                % (place, marked))
    for (place, snippet), (reason, matched) in exceptions.items():
        if matched != 1:
            failures.append("%s: the exception %r matches %d changes, not one" % (place, snippet, matched))
    for f in failures:
        print(f)
    print("%s: %d numbers of %d questions changed in %.1f s, %d excused, %d failures"
          % (kind, count, len(checks), time.monotonic() - started, len(exceptions), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
