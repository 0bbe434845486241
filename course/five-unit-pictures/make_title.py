#!/usr/bin/env python3
"""Draws the 5-unit course's title picture, forward1.png, beside this script.

    python3 course/five-unit-pictures/make_title.py

An indexed PNG in the picture rules of docs/course-source.md: 198 pixels wide, palette index
the colour (0 black draws nothing, 1 light green, 2 light red, 3 yellow). It says "5 יחידות"
in the tutor's own 8 x 8 font (src/screen/font8x8.txt) drawn three times as large, "מתמטיקה"
under it twice as large, and draws a bell curve over its axis and three axes of space with a
vector. The last coloured pixel is green: the title screen's texts take its colour.
"""

import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = os.path.join(HERE, "..", "..", "src", "screen", "font8x8.txt")
WIDTH, HEIGHT = 198, 150
BLACK, GREEN, RED, YELLOW = 0, 1, 2, 3


def read_font(path):
    """{code: 8 rows of 8 booleans} from the font's text form."""
    glyphs, lines = {}, open(path, encoding="utf-8").read().split("\n")
    for i, line in enumerate(lines):
        m = re.match(r"0x([0-9A-Fa-f]{2}) ", line)
        if m:
            glyphs[int(m.group(1), 16)] = [[c == "#" for c in row] for row in lines[i + 1:i + 9]]
    return glyphs


def draw_text(pixels, glyphs, text, x, y, scale, colour):
    """Draws a text given in visual order (leftmost character first)."""
    for n, ch in enumerate(text.encode("cp862")):
        for row, bits in enumerate(glyphs[ch]):
            for col, on in enumerate(bits):
                if on:
                    for dy in range(scale):
                        for dx in range(scale):
                            plot(pixels, x + (n * 8 + col) * scale + dx, y + row * scale + dy, colour)


def plot(pixels, x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y][x] = colour


def line(pixels, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        plot(pixels, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)


def centred(text, scale):
    return (WIDTH - len(text) * 8 * scale) // 2


def draw(glyphs):
    pixels = [[BLACK] * WIDTH for _ in range(HEIGHT)]
    title = "תודיחי 5"                       # "5 יחידות" as the screen shows it, right to left
    draw_text(pixels, glyphs, title, centred(title, 3), 4, 3, YELLOW)
    subtitle = "הקיטמתמ"                     # "מתמטיקה"
    draw_text(pixels, glyphs, subtitle, centred(subtitle, 2), 34, 2, RED)
    # A bell curve over its axis, on the left.
    base, left, right = 128, 8, 92
    def bell(x):
        t = (x - (left + right) / 2) / 14.0
        return round(base - 48 * 2.718281828 ** (-t * t / 2))

    for x in range(left, right - 1):
        line(pixels, x, bell(x), x + 1, bell(x + 1), YELLOW)
    line(pixels, left - 2, base + 2, right + 2, base + 2, GREEN)
    # Three axes of space and a vector, on the right.
    ox, oy = 142, 112
    line(pixels, ox, oy, ox, oy - 50, GREEN)
    line(pixels, ox, oy, ox + 50, oy, GREEN)
    line(pixels, ox, oy, ox - 28, oy + 28, GREEN)
    line(pixels, ox, oy, ox + 34, oy - 36, RED)
    line(pixels, ox + 34, oy - 36, ox + 26, oy - 33, RED)
    line(pixels, ox + 34, oy - 36, ox + 31, oy - 28, RED)
    return pixels


def write_png(path, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    palette = bytes([0, 0, 0, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0x55, 0xFF, 0xFF, 0x55])
    raw = b"".join(b"\0" + bytes(row) for row in pixels)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", palette))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(os.path.join(HERE, "forward1.png"), draw(read_font(FONT)))
