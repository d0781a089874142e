#!/usr/bin/env python3
"""Growth exponents from a Google Benchmark JSON file.

Run a growth benchmark with --benchmark_out=FILE --benchmark_out_format=json, then
  bench/fit_growth.py FILE
prints, for each benchmark over a range of sizes, the slope of log(time) against
log(size) over all sizes and over the upper half (1 is linear, 2 quadratic).
"""
import collections
import json
import math
import sys


def slope(points):
    xs = [math.log(n) for n, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def main(path):
    runs = collections.defaultdict(list)
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name, _, size = b["name"].rpartition("/")
        if size.isdigit():
            runs[name].append((int(size), b["real_time"]))
    for name, points in runs.items():
        if len(points) < 3:
            continue
        points.sort()
        upper = points[len(points) // 2 - 1:]
        print(f"{name}: exponent {slope(points):.2f} (upper half {slope(upper):.2f}); "
              f"times {[round(t, 3) for _, t in points]}")


if __name__ == "__main__":
    main(sys.argv[1])
