#!/usr/bin/env python3
"""Writes the key script of a whole course: every chapter of every subject answered.

In each chapter the first three questions are answered right (the second typed wrongly first and
erased key by key, the third with blanks around its signs), the fourth after buying its hint, and
the fifth wrongly (one digit too many), so that the run shows every kind of question screen and
answer line: praise, hint, erasing, and correction with the worked solution.

    full_course_keys.py COURSE.toml > full-course.keys
"""
import sys
import tomllib


def script(course):
    lines = ["<Space><Space><Space>"]  # the title and both introduction screens
    subjects = course["subject"]
    for s, subject in enumerate(subjects, start=1):
        lines.append(str(s))
        chapters = subject["chapter"]
        for c, chapter in enumerate(chapters, start=1):
            lines.append(str(c))
            for q, question in enumerate(chapter["question"], start=1):
                answer = question["answer"].replace("<", "<lt>")
                if q == 2:
                    typo = "9" * len(question["answer"])
                    lines.append(typo + "<Backspace>" * len(typo) + answer + "<Enter>")
                elif q == 3:
                    spaced = answer.replace("=", " = ").replace(",", " , ")
                    lines.append(spaced + "<Enter>")
                elif q == 4:
                    lines.append("c<Enter>" + answer + "<Enter>")
                elif q == 5:
                    # wrong by one digit; the correction waits for a key
                    lines.append(answer + "1<Enter><Enter>")
                else:
                    lines.append(answer + "<Enter>")
        lines.append(str(len(chapters) + 1))  # back to the subject menu
        lines.append("<Enter>")               # the subject report
    lines.append(str(len(subjects) + 1))      # leave
    lines.append("<Enter>")                   # the overall report
    lines.append("<Enter>")                   # the end picture
    return "\n".join(lines) + "\n"


def main():
    with open(sys.argv[1], "rb") as f:
        course = tomllib.load(f)
    sys.stdout.write(script(course))


if __name__ == "__main__":
    main()
