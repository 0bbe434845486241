#!/usr/bin/env python3
"""Prints the table of bench/run from the results it left in one folder.

    report.py RESULTS-FOLDER
"""
import json
import os
import sys

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def duration(ns):
    """A time in the unit that suits it."""
    if ns < 1e3:
        return f"{ns:.1f} ns"
    if ns < 1e6:
        return f"{ns / 1e3:.2f} µs"
    if ns < 1e9:
        return f"{ns / 1e6:.2f} ms"
    return f"{ns / 1e9:.2f} s"


def load_engine(folder):
    with open(os.path.join(folder, "engine.json")) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        b["ns"] = b["real_time"] * UNITS[b["time_unit"]]
        runs[b["name"]] = b
    return runs


def load_process(folder, name):
    path = os.path.join(folder, f"process-{name}.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        result = json.load(f)["results"][0]
    return {"mean": result["mean"] * 1e9, "stddev": (result.get("stddev") or 0.0) * 1e9}


def load_figures(folder):
    figures = {}
    with open(os.path.join(folder, "figures.txt")) as f:
        for line in f:
            key, _, value = line.strip().partition(" ")
            figures[key] = value
    return figures


def verdict(met):
    return "met" if met else "MISSED"


def main():
    folder = sys.argv[1]
    engine = load_engine(folder)
    figures = load_figures(folder)
    rows = []  # figure, measured, limit, ratio, target, verdict

    def engine_row(label, name, ratio_key, target=None, met=None):
        b = engine.get(name)
        if b is None:
            return
        limit = b.get("limit_ns")
        ratio = b.get(ratio_key)
        limit_text = duration(limit) if limit else ""
        ratio_text = f"{ratio:.1f}×" if ratio else ""
        rows.append((label, duration(b["ns"]), limit_text, ratio_text, target or "",
                     verdict(met(b)) if met else ""))

    clear = engine.get("BM_ClearFrame")
    copy = engine.get("BM_CopyFrame")
    if clear:
        rows.append(("memset of the 64,000-byte frame", duration(clear["ns"]), "", "", "", ""))
    if copy:
        rows.append(("memcpy of the 64,000-byte frame", duration(copy["ns"]), "", "", "", ""))
    engine_row("ShowPicture, 20 full records (mixed runs)", "BM_ShowPicture/full20", "x_memset",
               "≤ 4× memset", lambda b: b["x_memset"] <= 4)
    engine_row("ShowPicture, 20 records of 1-pixel runs", "BM_ShowPicture/onepixel20", "x_memset",
               "≤ 4× memset", lambda b: b["x_memset"] <= 4)
    for name in ("forward1", "wolf", "blank", "end"):
        b = engine.get(f"BM_ShowPicture/{name}")
        label = f"ShowPicture {name}" + (f" ({os.path.getsize(os.path.join(folder, 'course', name + '.pic')) // 128} records)"
                                        if os.path.exists(os.path.join(folder, "course", name + ".pic")) else "")
        if b:
            engine_row(label, f"BM_ShowPicture/{name}", "x_memset")
    engine_row("ShowPicture, empty file (file and clearing alone)", "BM_ShowPicture/empty", "x_memset")
    engine_row("picture runs alone, 20 full records, from memory", "BM_DrawPictureRuns", "x_memset")
    engine_row("outtextxy, 38 characters (limit: fill their cells)", "BM_OutTextXY38", "x_cells")
    engine_row("question screen (frame, 5 lines, answer, feedback, solution)", "BM_QuestionScreen", "x_memset",
               "< 50 µs", lambda b: b["ns"] < 50e3)
    engine_row("NormalForm, 34 characters (limit: copy the text)", "BM_NormalForm34", "x_copy")
    engine_row("LoadChapter (limit: open, pread 1815 B, close)", "BM_LoadChapter", "x_read")
    engine_row("LoadGrades (limit: open, pread 60 B, close)", "BM_LoadGrades", "x_read")
    engine_row("SaveGrades (limit: open, pwrite 60 B, fsync, close)", "BM_SaveGrades", "x_write")
    save = engine.get("BM_SaveGrades")
    if save and "fsync_ns" in save:
        rows.append(("  of which the flush to the disk (fsync)", duration(save["fsync_ns"]), "", "", "", ""))

    start = load_process(folder, "start")
    first = load_process(folder, "first-key")
    course = load_process(folder, "course")
    screens = load_process(folder, "screens")
    start_text = duration(start["mean"]) if start else ""
    if start:
        rows.append(("an empty process (true): started, linked, ended", duration(start["mean"]), "", "", "", ""))
    if first:
        rows.append(("time to the first key wait (start to exit there)", duration(first["mean"]), start_text,
                     f"{first['mean'] / start['mean']:.1f}×" if start else "", "< 5 ms", verdict(first["mean"] < 5e6)))
    keys = figures.get("keys", "?")
    if course:
        rows.append((f"full course headless, {keys} keys, no screens",
                     f"{duration(course['mean'])} ± {duration(course['stddev'])}", start_text,
                     f"{course['mean'] / start['mean']:.1f}×" if start else "", "< 20 ms", verdict(course["mean"] < 20e6)))
    n_screens = int(figures.get("screens", "0") or 0)
    if screens and course and n_screens:
        per = (screens["mean"] - course["mean"]) / n_screens
        rows.append((f"full course with --screens, {n_screens} screens",
                     f"{duration(screens['mean'])} ± {duration(screens['stddev'])}", "", "", "", ""))
        rows.append(("  per written screen", duration(per), "", "", "< 2 ms", verdict(per < 2e6)))
    for key, label in (("peak_first_key_kb", "peak memory, to the first key wait"),
                       ("peak_course_kb", "peak memory, full course headless"),
                       ("peak_screens_kb", "peak memory, full course with --screens")):
        if key in figures:
            kb = int(figures[key])
            rows.append((label, f"{kb / 1024:.1f} MB", "", "", "< 8 MB", verdict(kb < 8 * 1024)))

    if "peak_window_kb" in figures:
        kb = int(figures["peak_window_kb"])
        rows.append(("peak memory, the window (Xvfb): drawn, 60 keys, waiting", f"{kb / 1024:.1f} MB", "", "",
                     "< 40 MB", verdict(kb < 40 * 1024)))
    if "idle_cpu_ns" in figures:
        ns = int(figures["idle_cpu_ns"])
        share = ns / 5e9 * 100
        rows.append(("window waiting at a key for 5 s: processor time", f"{ns / 1e9:.4f} s ({share:.2f}% of a core)",
                     "", "", "< 1% of a core", verdict(share < 1)))
    if "latency" in figures:
        parts = figures["latency"].split()
        values = dict(zip(parts[0::2], parts[1::2]))
        median, p90, most = (float(values[k]) for k in ("median", "p90", "max"))
        frame = 1000 / 60
        rows.append((f"window key to presented frame, {values['samples']} keys: median", f"{median:.2f} ms",
                     f"{frame:.2f} ms", f"{median / frame:.2f} frame", "< 1 frame at 60 Hz", verdict(median < frame)))
        rows.append(("  90th percentile / worst", f"{p90:.2f} ms / {most:.2f} ms", "", "", "< 1 frame at 60 Hz",
                     verdict(p90 < frame)))

    header = ("Figure", "Measured", "Limit (same run)", "Ratio", "Target", "")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = "| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |"
    print(line)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")


if __name__ == "__main__":
    main()
