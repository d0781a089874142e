"""Answers geometry questions about our outlines with shapely, an independent polygon
library. Reads one question a line from the file named on the command line and prints
one answer a line; prints <skip> alone when shapely is not installed.

  difference N x y ... M x y ...       area of the first polygon minus the second
  within T N x y ... sx sy ex ey       1 when the segment lies within the polygon grown by T
  meets N x y ... sx sy ex ey          1 when the segment meets the polygon or its outline
  depth D N x y ... M x y ...          the shortest shift of the first polygon in
                                       direction D (1 +y, 2 -y, 3 +x, 4 -x) after which
                                       the two share no area
"""
import sys

try:
    from shapely.affinity import translate
    from shapely.geometry import LineString, Polygon
except ImportError:
    print("<skip>")
    sys.exit(0)


def polygon(words, at):
    n = int(words[at])
    pts = [(float(words[at + 1 + 2 * k]), float(words[at + 2 + 2 * k])) for k in range(n)]
    return Polygon(pts), at + 1 + 2 * n


def depth(direction, a, b):
    dx, dy = {1: (0, 1), 2: (0, -1), 3: (1, 0), 4: (-1, 0)}[direction]
    apart = lambda d: translate(a, dx * d, dy * d).intersection(b).area < 1e-7
    if apart(0):
        return 0.0
    lo, hi = 0.0, 1.0
    while not apart(hi):
        lo, hi = hi, hi * 2
    for _ in range(60):
        mid = (lo + hi) / 2
        if apart(mid):
            hi = mid
        else:
            lo = mid
    return hi


def answer(words):
    kind = words[0]
    if kind == "difference":
        a, at = polygon(words, 1)
        b, _ = polygon(words, at)
        return repr(a.difference(b).area)
    if kind == "within":
        a, at = polygon(words, 2)
        s = [float(w) for w in words[at:at + 4]]
        line = LineString([(s[0], s[1]), (s[2], s[3])])
        return "1" if a.buffer(float(words[1])).covers(line) else "0"
    if kind == "meets":
        a, at = polygon(words, 1)
        s = [float(w) for w in words[at:at + 4]]
        return "1" if a.intersects(LineString([(s[0], s[1]), (s[2], s[3])])) else "0"
    if kind == "depth":
        a, at = polygon(words, 2)
        b, _ = polygon(words, at)
        return repr(depth(int(words[1]), a, b))
    raise SystemExit("unknown question " + kind)


with open(sys.argv[1]) as questions:
    for line in questions:
        if line.strip():
            print(answer(line.split()))
