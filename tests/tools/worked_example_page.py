#!/usr/bin/env python3
"""Runs the worked example of docs/course-source.md as the page writes it.

Every ```sh block of the section is run in order in one shell, from a folder laid out as the top
of the repository after `bash scripts/start`: the folder that scripts/start builds into holds the
programs of this build, and docs/ is the repository's. HOME is a fresh folder. Each block must end
with status 0; the check must find nothing, and a plain block right after a ```sh block is that
block's standard output, word for word.

usage: worked_example_page.py SOURCE_DIR BUILD_DIR
       worked_example_page.py --fresh SOURCE_DIR
With --fresh, the repository's files are copied into a new folder, `bash scripts/start` builds
them there as the README says (without a display it plays the tour headless and ends), and the
page runs on that fresh build.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def section(page):
    start = page.index("## A worked example")
    end = page.index("\n## ", start + 1)
    return page[start:end]


def blocks(text):
    """(kind, body, follows_previous) of each fenced block; kind is the info string."""
    found = []
    last_end = None
    for m in re.finditer(r"^```(\w*)\n(.*?)^```$", text, re.M | re.S):
        between = text[last_end:m.start()] if last_end is not None else "x"
        found.append((m.group(1), m.group(2), between.strip() == ""))
        last_end = m.end()
    return found


def start_folder(source):
    with open(os.path.join(source, "scripts", "start"), encoding="utf-8") as f:
        m = re.search(r"^\s*build=([\w.-]+)\s*$", f.read(), re.M)
    assert m, "scripts/start names the folder it builds into"
    return m.group(1)


def fresh_build(source, work):
    """A copy of the repository's files, built by scripts/start as a new reader does; its top."""
    top = os.path.join(work, "fresh")
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listed.returncode != 0:  # no git checkout: the tree but for the build folders
        shutil.copytree(source, top, symlinks=True, ignore=shutil.ignore_patterns("build*", ".git"))
        names = []
    else:
        names = listed.stdout.decode().split("\0")
    for name in filter(None, names):
        if not os.path.lexists(os.path.join(source, name)):
            continue  # removed in the work tree, not yet in the index
        os.makedirs(os.path.dirname(os.path.join(top, name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(top, name), follow_symlinks=False)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["TMPDIR"] = work
    started = subprocess.run(["bash", "scripts/start"], cwd=top, env=env, capture_output=True, text=True,
                             timeout=1500)
    if started.returncode != 0:
        print("FAIL: bash scripts/start ended with status", started.returncode)
        print(started.stdout[-3000:], started.stderr[-3000:])
        return None
    return top


def main():
    if sys.argv[1] == "--fresh":
        with tempfile.TemporaryDirectory() as work:
            top = fresh_build(os.path.abspath(sys.argv[2]), work)
            if top is None:
                return 1
            return run_page(top, os.path.join(top, start_folder(top)))
    return run_page(sys.argv[1], os.path.abspath(sys.argv[2]))


def run_page(source, build):
    with open(os.path.join(source, "docs", "course-source.md"), encoding="utf-8") as f:
        text = section(f.read())
    folder = start_folder(source)
    failures = []
    if f'export PATH="$PWD/{folder}:$PATH"' not in text:
        failures.append(f"the page does not put {folder}/, where scripts/start builds, on the PATH")

    found = blocks(text)
    commands = [(i, body) for i, (kind, body, _) in enumerate(found) if kind == "sh"]
    with tempfile.TemporaryDirectory() as work:
        top = os.path.join(work, "repository")
        home = os.path.join(work, "home")
        os.makedirs(top)
        os.makedirs(home)
        os.symlink(build, os.path.join(top, folder))
        os.symlink(os.path.abspath(os.path.join(source, "docs")), os.path.join(top, "docs"))
        script = ["set -e"]
        for n, (_, body) in enumerate(commands):
            script.append(f"{{\n{body}}} >{work}/out.{n} 2>{work}/err.{n}")
            script.append(f"echo {n} >{work}/done")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME")}
        env["HOME"] = home
        run = subprocess.run(["bash", "-c", "\n".join(script)], cwd=top, env=env, timeout=300)

        def read(name):
            path = os.path.join(work, name)
            return open(path, encoding="utf-8").read() if os.path.exists(path) else None

        if run.returncode != 0:
            done = read("done")
            n = int(done) + 1 if done else 0
            failures.append(f"block {n} ended with status {run.returncode}:\n{commands[n][1]}"
                            f"stdout: {read(f'out.{n}')}\nstderr: {read(f'err.{n}')}")
        else:
            for n, (i, body) in enumerate(commands):
                if body.strip().startswith("coursetool check"):
                    if read(f"err.{n}") != "0 errors, 0 warnings\n":
                        failures.append(f"the check found problems: {read(f'err.{n}')}")
                if i + 1 < len(found) and found[i + 1][0] == "" and found[i + 1][2]:
                    shown = found[i + 1][1]
                    if read(f"out.{n}") != shown:
                        failures.append(f"{body.strip()} writes\n{read(f'out.{n}')}\nbut the page shows\n{shown}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(commands)} blocks of commands run" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
