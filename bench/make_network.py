#!/usr/bin/env python3
"""Writes a control file for a levelling network of n points, for timing.

The points lie on a square grid with 1 km spacing; every point is levelled
to its right and upper neighbour. True heights come from a smooth surface,
the observations carry noise of 1 mm times the square root of the line
length (fixed seed, so the file is the same on every run). The network is
free with every fourth point a datum point; --planning writes the planning
case instead.

    make_network.py N [--planning] > netz.agl
"""
import math
import random
import sys


def grid_lines(points, rnd):
    """Levels every point (name, height, code, x, y) to its right and upper
    neighbour; the observed difference carries 1 mm of noise."""
    index = {(p[3], p[4]): p for p in points}
    lines = []
    for p in points:
        for dx, dy in ((1, 0), (0, 1)):
            q = index.get((p[3] + dx, p[4] + dy))
            if q:
                dh = q[1] - p[1] + rnd.gauss(0.0, 0.001)
                lines.append((p[0], q[0], dh))
    return lines


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    n = int(args[0])
    planning = "--planning" in sys.argv
    side = math.ceil(math.sqrt(n))
    rnd = random.Random(4711)

    points = []
    for k in range(n):
        x, y = k % side, k // side
        h = 100.0 + 5.0 * math.sin(x / 7.0) + 3.0 * math.cos(y / 5.0)
        points.append((f"P{k + 1:06d}", h, 1 if k % 4 == 0 else 0, x, y))

    lines = grid_lines(points, rnd)

    out = [
        "Benchmark", f"Gitternetz mit {n} Punkten", "12.12.2026",
        "1" if planning else "2",
        f"{n} 0 0.05 0.9",
        f"{len(lines)} 1 0.001 0 0 0 0",
        "0 0 0 1.0",
    ]
    for name, h, code, _, _ in points:
        # approximate heights a few millimetres off the truth
        out.append(f"{name:<11} {h + rnd.uniform(-0.005, 0.005):15.4f} {code:1d} {0.0:10.6f}")
    for k, (a, b, dh) in enumerate(lines, 1):
        out.append(f"{k % 10000:4d} {a:<11} {b:<11}{dh:15.5f}{1.0:10.5f}     ")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
