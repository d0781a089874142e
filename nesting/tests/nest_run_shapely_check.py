#!/usr/bin/env python3
"""shapely's verdict on a whole nesting run, independent of the engine's own geometry.

Input (argv[1]): a first line `fabric W`, then per piece a line `piece laid x y x y ...`
(its outline before the run) followed by a line `after x y x y ...` (after it), laid
being 1 for a piece on the run's bed and 0 for one reported as not laid. Checks: no two
laid pieces overlap (their common area is 0 after shrinking each by 0.05 cm), every
laid piece lies within x >= -0.1 and 0 <= y <= W within 0.1, every piece was only
translated (a piece not laid did not move), each piece is listed once. Prints `ok` or one
fault a line.
"""
import sys

from shapely.geometry import Polygon

SHRINK = 0.05
EDGE = 0.1
SAME = 1e-3  # cm: a translated outline's vertices keep their offsets within float error


def points(words):
    v = [float(w) for w in words]
    return list(zip(v[0::2], v[1::2]))


def main():
    lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
    width = float(lines[0][1])
    pieces = []
    for i in range(1, len(lines), 2):
        head, tail = lines[i], lines[i + 1]
        if head[0] != "piece" or tail[0] != "after":
            print(f"malformed input at piece {len(pieces)}")
            return 1
        pieces.append((head[1] == "1", points(head[2:]), points(tail[1:])))
    faults = []
    laid = []
    for n, (on, before, after) in enumerate(pieces):
        if len(before) != len(after) or len(before) < 3:
            faults.append(f"piece {n}: {len(before)} points before, {len(after)} after")
            continue
        dx, dy = after[0][0] - before[0][0], after[0][1] - before[0][1]
        if not on and (abs(dx) > SAME or abs(dy) > SAME):
            faults.append(f"piece {n}: not laid but moved by ({dx:.3f}, {dy:.3f})")
        if any(abs(a[0] - b[0] - dx) > SAME or abs(a[1] - b[1] - dy) > SAME for a, b in zip(after, before)):
            faults.append(f"piece {n}: not only translated")
        if on:
            p = Polygon(after)
            x0, y0, x1, y1 = p.bounds
            if x0 < -EDGE or y0 < -EDGE or y1 > width + EDGE:
                faults.append(f"piece {n}: outside the fabric, box ({x0:.3f}, {y0:.3f}, {x1:.3f}, {y1:.3f})")
            laid.append((n, p.buffer(-SHRINK, join_style=2)))
    for i in range(len(laid)):
        for j in range(i + 1, len(laid)):
            a, b = laid[i][1], laid[j][1]
            if a.bounds[2] < b.bounds[0] or b.bounds[2] < a.bounds[0] or a.bounds[3] < b.bounds[1] or b.bounds[3] < a.bounds[1]:
                continue
            common = a.intersection(b).area
            if common > 0:
                faults.append(f"pieces {laid[i][0]} and {laid[j][0]} overlap by {common:.6f} cm2")
    print("\n".join(faults) if faults else "ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
