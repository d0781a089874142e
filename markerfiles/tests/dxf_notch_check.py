"""Reads a marker DXF export with ezdxf and measures each block's notch lines (layer
4) against the block's piece outline (the closed polyline on layer 100): a notch line
touches the outline when one of its ends lies within the tolerance (file units, argv
2) of it. Prints "NOTCHES <count> OFF <lines that do not touch> MAX <largest gap>".
Exit 2 when the file does not read."""
import math
import sys

import ezdxf


def gap(p, outline):
    best = math.inf
    for a, b in zip(outline, outline[1:] + outline[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
        best = min(best, math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy))
    return best


try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:  # any refusal is a failed export
    print("ERROR", type(e).__name__, e)
    sys.exit(2)
tolerance = float(sys.argv[2])
count = off = 0
largest = 0.0
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    outlines = [[(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
                for e in block if e.dxftype() == "POLYLINE" and e.dxf.layer == "100"]
    for e in block:
        if e.dxftype() != "LINE" or e.dxf.layer != "4":
            continue
        count += 1
        if not outlines:
            off += 1
            continue
        g = min(gap((p.x, p.y), o) for p in (e.dxf.start, e.dxf.end) for o in outlines)
        largest = max(largest, g)
        if g > tolerance:
            off += 1
print("NOTCHES %d OFF %d MAX %.3f" % (count, off, largest))
