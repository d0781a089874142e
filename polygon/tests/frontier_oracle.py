"""Checks frontiers against shapely, an independent polygon library.

Reads a case file: blocks of lines, "case <name> <gap>", then "piece x y x y ..." lines
and one "frontier x y x y ..." line (or "staircase ..." for a box staircase with its
boxes as "box xmin ymin xmax ymax" lines). Prints every fault; exits 1 on any.
"""
import sys

from shapely.geometry import Polygon, box
from shapely.validation import make_valid


def points(values):
    v = [float(t) for t in values]
    return list(zip(v[0::2], v[1::2]))


def check_outline(name, gap, pieces, frontier, faults):
    free = make_valid(Polygon(frontier))
    if free.area <= 0:
        faults.append(f"{name}: the frontier encloses no fabric")
        return
    # Beyond the gap: the frontier may bridge gaps and cut nearly straight corners.
    core = free.buffer(-gap)
    for i, p in enumerate(pieces):
        reach = make_valid(Polygon(p)).intersection(core).area
        if reach > 1e-6:
            faults.append(f"{name}: piece {i} reaches {reach:.6f} cm2 into the free fabric")


def check_staircase(name, boxes, stairs, faults):
    # The region right of the staircase, closed at x = 10000.
    free = make_valid(Polygon(stairs))
    for i, b in enumerate(boxes):
        xmin, ymin, xmax, ymax = b
        inside = box(xmin, max(ymin, 0.0), xmax, ymax).intersection(free.buffer(-1e-3)).area
        if inside > 1e-6:
            faults.append(f"{name}: box {i} reaches {inside:.6f} cm2 right of the staircase")


def main(path):
    faults = []
    case = None
    with open(path) as f:
        for line in f.read().splitlines() + ["case end 0"]:
            word, *rest = line.split()
            if word == "case":
                if case is not None:
                    if case["frontier"] is not None:
                        check_outline(case["name"], case["gap"], case["pieces"], case["frontier"], faults)
                    if case["stairs"] is not None:
                        check_staircase(case["name"], case["boxes"], case["stairs"], faults)
                case = {"name": rest[0], "gap": float(rest[1]), "pieces": [], "boxes": [],
                        "frontier": None, "stairs": None}
            elif word == "piece":
                case["pieces"].append(points(rest))
            elif word == "box":
                case["boxes"].append([float(t) for t in rest])
            elif word == "frontier":
                case["frontier"] = points(rest)
            elif word == "staircase":
                case["stairs"] = points(rest)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
