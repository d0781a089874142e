# Judges outline pairs with shapely, an independent polygon library. Each input line
# is "tolerance|ax ay ax ay ...|bx by ...", outlines closed; each output line holds
# the area the two outlines share after both are shrunk by the tolerance, whether
# they are apart or only touch (1 or 0), and whether both are valid polygons.
import sys

from shapely.geometry import Polygon


def outline(text):
    v = [float(s) for s in text.split()]
    return Polygon(list(zip(v[0::2], v[1::2])))


with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as out:
    for line in cases:
        tolerance, a, b = line.strip().split("|")
        t = float(tolerance)
        pa, pb = outline(a), outline(b)
        valid = pa.is_valid and pb.is_valid
        shared = pa.buffer(-t).intersection(pb.buffer(-t)).area if valid else 0.0
        separate = valid and (pa.disjoint(pb) or pa.touches(pb))
        out.write("%.9g %d %d\n" % (shared, int(separate), int(valid)))
