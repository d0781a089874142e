# Writes random graded AAMA piece files with ezdxf for the import program's tests,
# and what an import must give for them. Usage: ezdxf_random_aama.py FOLDER SEED COUNT
#
# Each file "aama_<k>.dxf" has 1 to 5 pieces, each a BLOCK with its PIECE and SIZE texts
# and a closed outline on the boundary layer, some vertices carrying a grade-rule
# label "# <rule>", placed by an INSERT with an offset, a rotation and x and y scales;
# its "aama_<k>.rul" grades it into 1 to 6 sizes. Files are in centimetres or in
# millimetres. Some pieces have their outline as an LWPOLYLINE (written in R2000, as
# ezdxf writes that entity), which the reader does not take.
#
# "expected.txt" lists for every file its unit and, for every POLYLINE piece and
# every size, the outline's vertices in centimetres as the pattern must hold them:
# the block's vertices graded by the rule file (a labelled vertex by its rule's
# offset from the sample size; the vertices between two moved ones by the share of
# squared distances from the first, kept within the span), then scaled, turned and
# moved by the INSERT. The LWPOLYLINE pieces are listed by name. One record a line:
#   file <name> <cm|mm> <size count>      a file
#   lwpolyline <piece>                    a piece whose outline is an LWPOLYLINE
#   outline <piece> <size> <n> x1 y1 ...  a POLYLINE piece's outline in one size
import math
import os
import random
import sys

import ezdxf

folder, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
SIZE_NAMES = ["XS", "S", "M", "L", "XL", "XXL"]


def star_polygon(n, radius):
    # A simple polygon: angles in order around the centre, radii at random.
    # Angles in order, kept apart so that no two vertices coincide.
    angles = [i * 2 * math.pi / n + rng.uniform(-0.2, 0.2) * 2 * math.pi / n for i in range(n)]
    return [(round(radius * rng.uniform(0.5, 1.0) * math.cos(a), 3), round(radius * rng.uniform(0.5, 1.0) * math.sin(a), 3))
            for a in angles]


def spread(p, q, start, end):
    # The squared-distance share of the vertices between start and end.
    if end - start < 2:
        return
    ds = (q[start][0] - p[start][0], q[start][1] - p[start][1])
    de = (q[end][0] - p[end][0], q[end][1] - p[end][1])
    length = (p[end][0] - p[start][0]) ** 2 + (p[end][1] - p[start][1]) ** 2
    if length == 0:
        return
    for i in range(start + 1, end):
        r = ((p[i][0] - p[start][0]) ** 2 + (p[i][1] - p[start][1]) ** 2) / length
        r = min(max(r, 0.0), 1.0)
        q[i] = (q[i][0] + ds[0] + (de[0] - ds[0]) * r, q[i][1] + ds[1] + (de[1] - ds[1]) * r)


def graded(vertices, labels, rules, sample, size):
    # The closed outline as read (the first vertex repeated at the end), graded.
    p = list(vertices) + [vertices[0]]
    q = list(p)
    moved = 0
    for i, v in enumerate(p):
        rule = labels.get(i % len(vertices))
        if rule is None:
            continue
        values = rules[rule]
        q[i] = (q[i][0] + values[size][0] - values[sample][0], q[i][1] + values[size][1] - values[sample][1])
        spread(p, q, moved, i)
        moved = i
    spread(p, q, moved, len(p) - 1)
    return q


def placed(points, insert, factor):
    x0, y0, angle, sx, sy = insert
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    out = []
    for x, y in points:
        px, py = x * sx, y * sy
        out.append(((px * c - py * s + x0) * factor, (px * s + py * c + y0) * factor))
    return out


expected = []
for k in range(count):
    cm = rng.random() < 0.5
    factor = 1.0 if cm else 0.1
    scale = 1.0 if cm else 10.0  # file units per centimetre
    size_count = rng.randint(1, 6)
    sizes = SIZE_NAMES[:size_count]
    sample = rng.randrange(size_count)
    piece_count = rng.randint(1, 5)
    lw_pieces = [rng.random() < 0.25 for _ in range(piece_count)]
    doc = ezdxf.new("R2000" if any(lw_pieces) else "R12")
    rules = {}
    record = {"file": "aama_%d.dxf" % k, "unit": "cm" if cm else "mm", "sizes": sizes, "pieces": [],
              "lwpolyline": []}
    for j in range(piece_count):
        name = "P%d_%d" % (k, j)
        block = doc.blocks.new(name="B%d" % j)
        block.add_text("PIECE: " + name, dxfattribs={"layer": "1", "insert": (0, 0), "height": 1 * scale})
        block.add_text("SIZE: " + sizes[sample], dxfattribs={"layer": "1", "insert": (0, 1 * scale), "height": 1 * scale})
        n = rng.randint(4, 9)
        vertices = [(x * scale, y * scale) for x, y in star_polygon(n, rng.uniform(8, 30))]
        labels = {}
        for i in range(n):
            if rng.random() < 0.6:
                rule = str(len(rules) + 1)
                rules[rule] = [(round(rng.uniform(-2, 2), 2) * scale, round(rng.uniform(-2, 2), 2) * scale)
                               for _ in range(size_count)]
                labels[i] = rule
                block.add_text("# " + rule, dxfattribs={"layer": "1", "insert": vertices[i], "height": 0.3 * scale})
        if lw_pieces[j]:
            block.add_lwpolyline(vertices, close=True, dxfattribs={"layer": "1"})
            record["lwpolyline"].append(name)
        else:
            block.add_polyline2d(vertices, close=True, dxfattribs={"layer": "1"})
        angle = rng.choice([0.0, 90.0, 180.0, 270.0, round(rng.uniform(-180, 180), 2)])
        sx = rng.choice([1.0, round(rng.uniform(0.5, 2), 2)])
        sy = rng.choice([sx, round(rng.uniform(0.5, 2), 2)])
        insert = (round(rng.uniform(-100, 100), 2) * scale, round(rng.uniform(-100, 100), 2) * scale, angle, sx, sy)
        attribs = {"rotation": angle, "xscale": sx, "yscale": sy}
        doc.modelspace().add_blockref("B%d" % j, (insert[0], insert[1]), dxfattribs=attribs)
        if lw_pieces[j]:
            continue
        outlines = {}
        for c, size in enumerate(sizes):
            outlines[size] = placed(graded(vertices, labels, rules, sample, c), insert, factor)
        record["pieces"].append({"name": name, "outlines": outlines})
    doc.header["$EXTMIN"] = (0, 0, 0)
    path = os.path.join(folder, record["file"])
    doc.saveas(path)
    with open(os.path.join(folder, "aama_%d.rul" % k), "w") as rul:
        rul.write("UNITS: METRIC\nNUMBER OF SIZES: %d\nSIZE LIST: %s\nSAMPLE SIZE: %s\n" %
                  (size_count, " ".join(sizes), sizes[sample]))
        for rule, values in rules.items():
            rul.write("RULE: DELTA %s\n" % rule)
            for x, y in values:
                rul.write("%g,%g\n" % (x, y))
        rul.write("END\n")
    expected.append(record)

with open(os.path.join(folder, "expected.txt"), "w") as out:
    for record in expected:
        out.write("file %s %s %d\n" % (record["file"], record["unit"], len(record["sizes"])))
        for name in record["lwpolyline"]:
            out.write("lwpolyline %s\n" % name)
        for piece in record["pieces"]:
            for size, points in piece["outlines"].items():
                out.write("outline %s %s %d %s\n" % (piece["name"], size, len(points),
                                                      " ".join("%.6f %.6f" % p for p in points)))
