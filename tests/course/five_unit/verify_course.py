#!/usr/bin/env python3
"""Checks the shape of the 5-unit course and that every question has its check.

    python3 verify_course.py COURSE.toml

The course has five subjects of four chapters, five questions each. A subject with a check of
its own here (verify_subject_N.py) is checked question by question by it; every question of a
subject without one must be the placeholder, exactly as five_checks.py has it, so that no
question stands in the course unchecked. Adding a subject is writing its questions in place
of the placeholders and its verify_subject_N.py. Exit status 1 when anything is wrong.
"""

import glob
import os
import re
import sys

sys.dont_write_bytecode = True  # the checks run in the source tree: no __pycache__ beside them
from five_checks import course_from_arguments, is_placeholder  # noqa: E402


def checked_subjects():
    """The numbers of the subjects that have a check file beside this one."""
    here = os.path.dirname(os.path.abspath(__file__))
    names = (os.path.basename(p) for p in glob.glob(os.path.join(here, "verify_subject_*.py")))
    return sorted(int(m.group(1)) for m in (re.fullmatch(r"verify_subject_(\d+)\.py", n) for n in names) if m)


def main(argv):
    course = course_from_arguments(argv)
    checked = checked_subjects()
    subjects = course.get("subject", [])
    problems = []
    if len(subjects) != 5:
        problems.append("%d subjects, not 5" % len(subjects))
    problems += ["verify_subject_%d.py checks a subject the course does not have" % n
                 for n in checked if not 1 <= n <= len(subjects)]
    placeholders = 0
    for sno, subject in enumerate(subjects, start=1):
        chapters = subject.get("chapter", [])
        if len(chapters) != 4:
            problems.append("subject %d: %d chapters, not 4" % (sno, len(chapters)))
        for cno, chapter in enumerate(chapters, start=1):
            questions = chapter.get("question", [])
            if len(questions) != 5:
                problems.append("%d.%d: %d questions, not 5" % (sno, cno, len(questions)))
            for qno, question in enumerate(questions, start=1):
                if is_placeholder(question):
                    placeholders += 1
                elif sno not in checked:
                    problems.append("%d.%d.%d: neither a placeholder nor checked: subject %d has "
                                    "no verify_subject_%d.py" % (sno, cno, qno, sno, sno))
    for p in problems:
        print(p, file=sys.stderr)
    print("the course: subjects %s checked, %d placeholders, %d problems"
          % (", ".join(map(str, checked)) or "none", placeholders, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
