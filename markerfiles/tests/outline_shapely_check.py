#!/usr/bin/env python3
"""shapely's view of the marker's outline work, independent of its own geometry.

Input (argv[1]): pairs of lines. `gap G x y x y ...` (a counter-clockwise outline)
followed by `result x y ...` (ShrinkOutline's result with four gaps G): every vertex of
the outline lies inside or on the result, and the result's area is within the share
argv[2] (default 1 %) of the outline's mitred buffer by G. `notch A N x y ...` followed by `result x y ...` (the
outline after N notch cuts of total area A): the result is a simple, valid polygon
whose area is smaller by A within 0.1 % of A (and float rounding). Prints `ok` or one
fault a line.
"""
import sys

from shapely.geometry import Point, Polygon


def points(words):
    v = [float(w) for w in words]
    return list(zip(v[0::2], v[1::2]))


def main():
    lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
    share = float(sys.argv[2]) if len(sys.argv) > 2 else 0.01
    faults = []
    for i in range(0, len(lines), 2):
        head, result = lines[i], lines[i + 1]
        if head[0] == 'gap':
            gap = float(head[1])
            before = Polygon(points(head[2:]))
            after = Polygon(points(result[1:]))
            grown = after.buffer(1e-3)
            outside = [p for p in before.exterior.coords if not grown.contains(Point(p))]
            if outside:
                faults.append('piece %d gap %g: vertex %s outside the result' % (i // 2, gap, outside[0]))
            want = before.buffer(gap, join_style=2, mitre_limit=1e4).area
            if abs(after.area - want) > share * want:
                faults.append('piece %d gap %g: area %.4f, mitred buffer %.4f' % (i // 2, gap, after.area, want))
        else:
            cut = float(head[1])
            before = Polygon(points(head[3:]))
            after = Polygon(points(result[1:]))
            if not after.is_valid or not after.exterior.is_simple:
                faults.append('piece %d: the cut outline is not simple and valid' % (i // 2))
                continue
            lost = before.area - after.area
            if abs(lost - cut) > 0.001 * cut + 1e-6 * before.area:
                faults.append('piece %d: area smaller by %.6f, the cuts are %.6f' % (i // 2, lost, cut))
    print('\n'.join(faults) if faults else 'ok')


main()
