#!/usr/bin/env python3
"""Growth exponents from a Google Benchmark JSON file.

Run a growth benchmark with --benchmark_out=FILE --benchmark_out_format=json, then
  bench/fit_growth.py FILE
prints, for each benchmark over a range of sizes, the slope of log(time) against
log(size) over all sizes and over the upper half (1 is linear, 2 quadratic).
The size is the last number in a benchmark's name (`BM_Load/4096/real_time` is BM_Load
at 4,096). `python3 -m doctest bench/fit_growth.py` checks that reading.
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


def split_size(name):
    """The benchmark's name without its size, and the size: the last all-digit part
    of the path, after options Google Benchmark appends (real_time, iterations:N, ...).

    >>> split_size("BM_Load/4096")
    ('BM_Load', 4096)
    >>> split_size("BM_Save/16384/real_time")
    ('BM_Save/real_time', 16384)
    >>> split_size("BM_Export/400/3/iterations:5/real_time")
    ('BM_Export/400/iterations:5/real_time', 3)
    >>> split_size("BM_Plain/min_time:0.500")
    ('BM_Plain/min_time:0.500', None)
    """
    parts = name.split("/")
    for i in range(len(parts) - 1, 0, -1):
        if parts[i].isdigit():
            return "/".join(parts[:i] + parts[i + 1:]), int(parts[i])
    return name, None


def main(path):
    runs = collections.defaultdict(list)
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name, size = split_size(b["name"])
        if size is not None:
            runs[name].append((size, b["real_time"]))
    for name, points in runs.items():
        if len(points) < 3:
            continue
        points.sort()
        upper = points[len(points) // 2 - 1:]
        print(f"{name}: exponent {slope(points):.2f} (upper half {slope(upper):.2f}); "
              f"times {[round(t, 3) for _, t in points]}")


if __name__ == "__main__":
    main(sys.argv[1])
