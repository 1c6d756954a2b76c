#!/usr/bin/env python3
"""Writes control files of large levelling networks, for timing.

    make_large_network.py N {--free|--connected} [--chain] [--sessions S
        --session-points B] [--pairs P] [--coordinates] OUT

writes OUT.agl (and OUT.koo, the planimetric coordinates, with --sessions
or --coordinates). The points lie on a square
grid with 1 km spacing, every point levelled to its right and upper
neighbour (--chain: one line of points, each levelled to the next). Free:
every fourth point is a datum point. Connected: the four corners of the
grid (the two ends of a chain) and every 1000th point are hierarchical
connection points with their true heights. --sessions adds S GPS sessions
of B points each (model 1, integration approach A*RE + B*HO), spread over
the network; --pairs adds P point pairs for the relative accuracy. True
heights come from a smooth surface, the observations carry noise of 1 mm
times the square root of the line length; the seed is fixed, so the files
are the same on every run.
"""
import math
import random
import sys

from make_network import grid_lines


def option(args, name, default):
    return int(args[args.index(name) + 1]) if name in args else default


def main():
    args = sys.argv[1:]
    plain = [a for i, a in enumerate(args) if not a.startswith("--") and
             (i == 0 or args[i - 1] not in ("--sessions", "--session-points", "--pairs"))]
    if len(plain) != 2 or ("--free" in args) == ("--connected" in args):
        sys.exit(__doc__)
    n, out = int(plain[0]), plain[1]
    free = "--free" in args
    chain = "--chain" in args
    sessions = option(args, "--sessions", 0)
    per_session = option(args, "--session-points", 8)
    pairs = option(args, "--pairs", 0)
    rnd = random.Random(4711)

    side = n if chain else math.ceil(math.sqrt(n))
    rows = math.ceil(n / side)
    corners = {0, side - 1, (rows - 1) * side, n - 1}
    points = []
    for k in range(n):
        x, y = k % side, k // side
        h = 100.0 + 5.0 * math.sin(x / 7.0) + 3.0 * math.cos(y / 5.0)
        if free:
            code = 1 if k % 4 == 0 else 0
        else:
            code = 4 if k in corners or k % 1000 == 999 else 0
        points.append((f"P{k + 1:06d}", h, code, x, y))

    lines = grid_lines(points, rnd)

    # Geoid: a constant plus a tilt, in metres per km of the reduced
    # coordinates (the engine reduces to the centroid of the points).
    cx = sum(p[3] for p in points) / n
    cy = sum(p[4] for p in points) / n
    blocks = []
    for s in range(sessions):
        start = (s * n) // max(sessions, 1)
        members = sorted({(start + j * 37) % n for j in range(per_session)})
        recs = []
        for m in members:
            name, h, _, x, y = points[m]
            g = 47.0 + 0.004 * (x - cx) - 0.003 * (y - cy)
            recs.append(f"{name:<11} {h + g + rnd.gauss(0.0, 0.002):15.4f}{0.0:10.6f}     ")
        blocks += [f"{len(recs):4d}{1:4d}{0.002:10.6f}{1.0:10.6f}", ""] + recs

    pair_lines = []
    for k in range(pairs):
        a, b = rnd.randrange(n), rnd.randrange(n)
        if a == b:
            b = (a + 1) % n
        pair_lines.append(f"{points[a][0]:<11} {points[b][0]:<11}")

    text = [
        "Benchmark", f"{'Freies' if free else 'Angeschlossenes'} Netz mit {n} Punkten", "13.12.2026", "2",
        f"{n} {pairs} 0.05 0.9",
        f"{len(lines)} 1 0.001 0 0 0 0",
        f"{sessions} {1 if sessions else 0} 0 1.0",
    ]
    for name, h, code, _, _ in points:
        height = h if code == 4 else h + rnd.uniform(-0.005, 0.005)
        text.append(f"{name:<11} {height:15.4f} {code:1d} {0.0:10.6f}")
    for k, (a, b, dh) in enumerate(lines, 1):
        text.append(f"{k % 10000:4d} {a:<11} {b:<11}{dh:15.5f}{1.0:10.5f}     ")
    text += blocks + pair_lines
    with open(out + ".agl", "w", newline="\n") as f:
        f.write("\n".join(text) + "\n")
    if sessions or "--coordinates" in args:
        with open(out + ".koo", "w", newline="\n") as f:
            f.write("1\n" + "".join(f"{p[0]:<11} {3500000.0 + 1000.0 * p[3]:15.4f} "
                                     f"{5400000.0 + 1000.0 * p[4]:15.4f}\n" for p in points))


if __name__ == "__main__":
    main()
