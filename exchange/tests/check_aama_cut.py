"""Checks the cutting lines of an AAMA export with ezdxf (and shapely for the
geometry), as a cutting room's reader would take them.

    check_aama_cut.py FILE.dxf EXPECTED.json

EXPECTED.json:
    {
      "tolerance": 0.01,                  # cm, default 0.01
      "sizes": ["36", "38"],              # optional: the rule file's size list
      "blocks": {                         # one entry per block that must be there
        "Front_38": [[x, y], ...],        # the cut line's corners, pattern cm
        "38": {"sewing": [[x, y], ...],   # or the sewing line and the seam width:
               "width": 1.0}              # the cut line is its mitred offset
      },                                  # (positive width: outside)
      "only": true                        # optional: no other block may be there
    }

A key names a block by its whole name, or by its size alone (the block whose name
ends with "_" and the key, when just one does). For every block: the file reads and
audits without error, layer 1 holds exactly one POLYLINE and it is closed, and the
polyline, put at its INSERT and turned into cm, lies within the tolerance of the
expected line and the expected line within the tolerance of it (both ways, so the
Hausdorff distance is at most the tolerance).

Prints one line per check ("OK ..." or "FAIL ...") and the measured distances.
Exit 0 when every check passes, 1 when one fails, 2 when the file does not read,
3 when ezdxf or shapely is missing."""
import json
import os
import sys

try:
    import ezdxf
    from shapely.geometry import LinearRing, Point, Polygon
except ImportError:
    sys.exit(3)

SCALE = 10.0  # the file is in mm, the pattern in cm


def ring_of(points):
    pts = [tuple(map(float, p)) for p in points]
    if len(pts) > 1 and pts[0] == pts[-1]:
        pts = pts[:-1]
    return LinearRing(pts)


def expected_ring(entry):
    if isinstance(entry, dict):
        sewing = Polygon(ring_of(entry["sewing"]))
        grown = sewing.buffer(float(entry["width"]), join_style=2, mitre_limit=100.0)
        return grown.exterior
    return ring_of(entry)


def both_ways(a, b, tol):
    """True when a lies within tol of b and b within tol of a; with the sampled
    Hausdorff distance for the report."""
    inside = a.within(b.buffer(tol, 32)) and b.within(a.buffer(tol, 32))
    return inside, max(farthest(a, b), farthest(b, a))


def farthest(a, b):
    """The largest distance from ten points along each segment of a to b."""
    pts = list(a.coords)
    far = 0.0
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        for k in range(10):
            t = k / 10.0
            far = max(far, b.distance(Point(x0 + t * (x1 - x0), y0 + t * (y1 - y0))))
    return far


def main():
    if len(sys.argv) != 3:
        print("usage: check_aama_cut.py FILE.dxf EXPECTED.json")
        return 2
    path = sys.argv[1]
    with open(sys.argv[2]) as f:
        expected = json.load(f)
    tol = float(expected.get("tolerance", 0.01))
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # any refusal is a failed export
        print("FAIL read", type(e).__name__, e)
        return 2
    failed = False

    def check(ok, text):
        nonlocal failed
        print(("OK " if ok else "FAIL ") + text)
        failed = failed or not ok

    auditor = doc.audit()
    check(not auditor.has_errors, "audit: %d errors, %d fixes" % (len(auditor.errors), len(auditor.fixes)))
    for err in auditor.errors:
        print("  audit error:", err.message)

    inserts = {}
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            inserts.setdefault(e.dxf.name, []).append(e.dxf.insert)
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    names = [b.name for b in blocks]

    def block_for(key):
        if key in names:
            return key
        ends = [n for n in names if n.endswith("_" + key)]
        return ends[0] if len(ends) == 1 else None

    wanted = expected.get("blocks", {})
    matched = set()
    for key, entry in wanted.items():
        name = block_for(key)
        if name is None:
            check(False, "block %s: not in the file (blocks: %s)" % (key, ", ".join(names)))
            continue
        matched.add(name)
        block = doc.blocks.get(name)
        polylines = [e for e in block if e.dxf.layer == "1" and e.dxftype() in ("POLYLINE", "LWPOLYLINE")]
        others = [e.dxftype() for e in block if e.dxf.layer == "1" and e.dxftype() not in ("POLYLINE", "LWPOLYLINE", "TEXT")]
        check(len(polylines) == 1 and not others,
              "block %s: layer 1 holds %d polylines%s" % (name, len(polylines),
                                                          " and " + ", ".join(others) if others else ""))
        if len(polylines) != 1:
            continue
        poly = polylines[0]
        check(poly.is_closed, "block %s: the cut line is closed" % name)
        where = inserts.get(name, [])
        check(len(where) == 1, "block %s: %d inserts" % (name, len(where)))
        if len(where) != 1:
            continue
        ox, oy = where[0].x, where[0].y
        pts = [((v.dxf.location.x + ox) / SCALE, (v.dxf.location.y + oy) / SCALE) for v in poly.vertices]
        if len(pts) < 3:
            check(False, "block %s: the cut line has %d points" % (name, len(pts)))
            continue
        got = ring_of(pts)
        want = expected_ring(entry)
        ok, distance = both_ways(got, want, tol)
        check(ok, "block %s: cut line within %.4f cm of the expected one (sampled distance %.5f, %d points)"
              % (name, tol, distance, len(pts)))
        if not ok:
            print("  file:    ", " ".join("(%.3f, %.3f)" % p for p in list(got.coords)[:8]))
            print("  expected:", " ".join("(%.3f, %.3f)" % p for p in list(want.coords)[:8]))

    if expected.get("only"):
        extra = [n for n in names if n not in matched]
        check(not extra, "no other blocks%s" % (": " + ", ".join(extra) if extra else ""))

    if "sizes" in expected:
        rule = os.path.splitext(path)[0] + ".rul"
        listed = None
        try:
            with open(rule, errors="replace") as f:
                for line in f:
                    if line.startswith("SIZE LIST:"):
                        listed = line[len("SIZE LIST:"):].split()
        except OSError as e:
            check(False, "rule file %s: %s" % (rule, e))
        else:
            check(listed == [str(s) for s in expected["sizes"]],
                  "rule file sizes %s (expected %s)" % (listed, expected["sizes"]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
