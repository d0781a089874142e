#!/usr/bin/env python3
"""Checks the nesting benchmark's layouts with shapely, independently of both nesters.

For every layout file of the folder: no two pieces overlap beyond the engines' contact
tolerance (what is left of their common part after shrinking each piece by half of it
has no area), every piece lies in the board (the strip from x 0, height `board`) within
INSIDE cm, every demanded piece is placed exactly once, each orientation is one the piece
allows, each placed piece is its demanded shape turned by that orientation and moved
(not turned otherwise, not mirrored, not reshaped), and the utilization recomputed from
the polygons equals the printed one. Prints one verdict a layout.
libnest2d's layouts of the pieces themselves are expected to overlap (its no-fit
polygons treat pieces as convex): their faults are printed like any other, but only the
other layouts (ours, libnest2d on hulls) decide the exit status.
"""
import glob
import os
import sys

from shapely import affinity
from shapely.geometry import Polygon, box
from shapely.strtree import STRtree

TOLERANCE = 0.1        # cm, the engines' contact tolerance: pieces may reach into each other that far
SHRINK = TOLERANCE / 2  # cm, taken off each piece of a pair
INSIDE = 0.1            # cm, the engines' tolerance at the fabric's edges
# cm: a placed vertex lies this near its demanded place, which covers float steps of
# coordinates up to 20000 cm and libnest2d's 0.001 cm units.
CONGRUENT = 0.005


def read(path):
    head, allowed, shapes, pieces = {}, {}, {}, []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            w = line.split()
            if not w:
                continue
            if w[0] == "allowed":
                allowed[int(w[1])] = [float(a) for a in w[2:]]
            elif w[0] == "shape":
                xy = [float(v) for v in w[2:]]
                shapes[int(w[1])] = Polygon(list(zip(xy[0::2], xy[1::2])))
            elif w[0] == "piece":
                xy = [float(v) for v in w[3:]]
                if len(xy) < 6 or len(xy) % 2:
                    raise ValueError(f"{path}:{n}: a piece of fewer than 3 points")
                pieces.append((int(w[1]), float(w[2]), Polygon(list(zip(xy[0::2], xy[1::2])))))
            else:
                head[w[0]] = w[1]
    return head, allowed, shapes, pieces


def congruent(shape, angle, placed):
    """Whether `placed` is `shape` turned by `angle` degrees and moved: both outlines
    brought to the same box corner, no point of either lies farther than CONGRUENT from
    the other."""
    turned = affinity.rotate(shape, angle, origin=(0, 0))
    moved = affinity.translate(turned, placed.bounds[0] - turned.bounds[0], placed.bounds[1] - turned.bounds[1])
    return moved.boundary.hausdorff_distance(placed.boundary) <= CONGRUENT


def check(path):
    head, allowed, shapes, pieces = read(path)
    faults = []
    board = float(head["board"])
    demanded = int(head["demanded"])
    seen = {}
    for index, _, _ in pieces:
        seen[index] = seen.get(index, 0) + 1
    missing = [i for i in range(demanded) if i not in seen]
    twice = [i for i, k in seen.items() if k > 1 or i >= demanded]
    if missing:
        faults.append(f"{len(missing)} of {demanded} pieces not placed")
    if twice:
        faults.append(f"{len(twice)} pieces placed twice or unknown")
    wrong = [i for i, a, _ in pieces if not any(abs(((a - b) % 360)) < 1e-6 for b in allowed.get(i, [0]))]
    if wrong:
        faults.append(f"{len(wrong)} pieces in an orientation they do not allow")
    reshaped = [i for i, a, p in pieces if i not in shapes or not congruent(shapes[i], a, p)]
    if reshaped:
        faults.append(f"{len(reshaped)} pieces not congruent to their demanded shape at their orientation")
    invalid = [i for i, _, p in pieces if not p.is_valid]
    if invalid:
        faults.append(f"{len(invalid)} self-intersecting placed outlines")
    x0 = min((p.bounds[0] for _, _, p in pieces), default=0)
    x1 = max((p.bounds[2] for _, _, p in pieces), default=0)
    strip = box(min(0.0, x0) - INSIDE, -INSIDE, x1 + INSIDE, board + INSIDE)
    outside = [i for i, _, p in pieces if not strip.contains(p)]
    if x0 < -INSIDE:
        outside.append("x<0")
    if outside:
        faults.append(f"{len(outside)} pieces outside the board")
    shrunk = [p.buffer(-SHRINK, join_style=2) for _, _, p in pieces]
    tree = STRtree(shrunk)
    near = getattr(tree, "query_items", None) or tree.query  # shapely 1.8 and 2
    pairs, worst = 0, 0.0
    for a, pa in enumerate(shrunk):
        for b in near(pa):
            b = int(b)
            if b <= a:
                continue
            common = pa.intersection(shrunk[b]).area
            if common > 0:
                pairs += 1
                worst = max(worst, common / min(pieces[a][2].area, pieces[b][2].area))
    if pairs:
        faults.append(f"{pairs} overlapping pairs (worst {100 * worst:.1f} % of the smaller piece)")
    length = x1 - min(0.0, x0) if pieces else 0.0
    util = sum(p.area for _, _, p in pieces) / (length * board) if length > 0 else 0.0
    printed = float(head["utilization"])
    if abs(util - printed) > 1e-4 * max(printed, 1e-9):
        faults.append(f"utilization {100 * util:.3f} % recomputed, {100 * printed:.3f} % printed")
    verdict = "valid" if not faults else "INVALID: " + "; ".join(faults)
    print(f"{head['instance']:<9} {head['nester']:<16} {100 * util:7.2f} %  {verdict}")
    return not faults


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "nesting_layouts"
    files = sorted(glob.glob(os.path.join(folder, "*.txt")))
    if not files:
        print(f"check_nesting_layouts: no layout in {folder}")
        return 1
    print(f"layouts checked with shapely (overlap beyond {TOLERANCE} cm, board within {INSIDE} cm, "
          f"shapes within {CONGRUENT} cm):")
    failed = [f for f in files if not check(f) and "nest2d-0" not in f and "nest2d-rot" not in f]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
