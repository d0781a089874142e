#!/usr/bin/env python3
"""Converts a Hershey stroke font in James Hurt's ".jhf" layout into the simple stroke
font "VekSimple.fnt" that the plot output uses for single-byte characters.

Run once by hand; its output is kept in data/program/VekSimple.fnt:
    python3 data/tools/hershey_to_fnt.py /usr/share/hershey-fonts/futural.jhf \
        > data/program/VekSimple.fnt
(Debian package hershey-fonts-data; "futural" is the simplex Roman alphabet, glyphs
for the characters 32 to 126 in order.)

Layout written: a block per character, "*" and the character on its first line,
then one stroke per line as "x,y x,y ...", coordinates on a 24 x 48 grid (middle at
12, 24; y up). A block holds at most 10 strokes of at most 20 points each, which is
what the readers' buffers hold: longer strokes are split, and a glyph that would
still need more strokes has its strokes thinned until it fits.
"""
import sys

MAX_STROKES = 10
MAX_POINTS = 20

NOTICE = [
    "; VekSimple.fnt: simple stroke font for plotting single-byte characters.",
    "; Made by data/tools/hershey_to_fnt.py from the Hershey simplex Roman font.",
    "; The Hershey Fonts were originally created by Dr. A. V. Hershey while working",
    "; at the U. S. National Bureau of Standards.",
    "; The format of the Font data in this distribution was originally created by",
    "; James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821",
    "; (mit-eddie!ci-dandelion!hurt)",
]


def read_jhf(path):
    """The glyphs of the file in order: each a list of strokes of (x, y), y down."""
    glyphs = []
    text = open(path, encoding="ascii").read().splitlines()
    line = 0
    while line < len(text):
        record = text[line]
        line += 1
        if len(record) < 8:
            continue
        count = int(record[5:8])
        body = record[8:]
        # A record may continue on following lines until it holds its pairs.
        while len(body) < 2 * count and line < len(text):
            body += text[line]
            line += 1
        pairs = [body[i:i + 2] for i in range(2, 2 * count, 2)]
        strokes, current = [], []
        for p in pairs:
            if p == " R":
                if current:
                    strokes.append(current)
                current = []
                continue
            current.append((ord(p[0]) - ord("R"), ord(p[1]) - ord("R")))
        if current:
            strokes.append(current)
        glyphs.append(strokes)
    return glyphs


def to_grid(x, y):
    gx = min(24, max(0, round(12 + x * 1.0)))
    gy = min(48, max(0, round(24 - y * 1.5)))
    return gx, gy


def split(stroke, limit):
    """Pieces of at most `limit` points, each starting where the last ended."""
    pieces = []
    start = 0
    while start < len(stroke) - 1 or not pieces:
        pieces.append(stroke[start:start + limit])
        start += limit - 1
    return pieces


def fit(strokes):
    strokes = [s for s in strokes if len(s) >= 2]
    step = 1
    while True:
        thinned = []
        for s in strokes:
            kept = s[::step]
            if kept[-1] != s[-1]:
                kept.append(s[-1])
            thinned.extend(split(kept, MAX_POINTS))
        if len(thinned) <= MAX_STROKES:
            return thinned
        step += 1


def main():
    glyphs = read_jhf(sys.argv[1])
    out = list(NOTICE)
    for index, strokes in enumerate(glyphs):
        code = 32 + index
        if code > 126:
            break
        grid = [[to_grid(x, y) for x, y in s] for s in strokes]
        out.append("*" + chr(code))
        for s in fit(grid):
            out.append(" ".join("%d,%d" % p for p in s))
    out.append("END")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
