#!/usr/bin/env python3
"""Writes the GPS integration example: gps-integration.agl (control file),
gps-planning.agl (the same network as a planning run),
gps-integration.koo (planimetric coordinates) and gps-session2.cov (the full
covariance matrix of session 2), all beside this script.

How the numbers are made:
  * Eight points with true heights H in the target (national) system and
    Gauss-Krueger-like coordinates over an area of about 10 km x 8 km; two of
    them (HP3007, HP3008) are hierarchical connection points (code 4) whose
    given heights are the true ones; the others carry approximate heights,
    the true heights rounded to the centimetre and shifted by a few cm.
  * GPS heights follow the integration approach IANSATZ 3:
        Hgps = H + N0 + A*RE + B*HO + C*RE^2 + D*RE*HO + E*HO^2
    with RE, HO the coordinates reduced to the centroid of the eight network
    points, in km (the engine reduces them the same way; the two extra
    records of the coordinate file belong to no network point and do not
    count). N0 is a constant geoid height; it cancels in the height
    differences of a session.
  * Noise (sub-millimetre, normal, fixed seed, so every run writes the same
    files): levelled differences get their record's sigma; session 1
    (model 1) gets SIGSES on every height difference; session 2 (model 0)
    gets independent noise on every GPS height, so the differences to the
    reference are correlated exactly as its covariance file says
    (C(i, j) = s^2 (delta_ij + 1)); session 3 (model 2) gets each record's
    own sigma, and one of its points is struck.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20260315)

# name: (easting m, northing m, true height m, type code)
POINTS = {
    "HP3001": (3512150.0, 5402310.0, 212.4381, 0),
    "HP3002": (3517820.0, 5401870.0, 198.7725, 0),
    "HP3003": (3521960.0, 5403950.0, 231.0560, 0),
    "HP3004": (3513480.0, 5406420.0, 187.3314, 0),
    "HP3005": (3518240.0, 5405610.0, 204.9902, 0),
    "HP3006": (3522310.0, 5409480.0, 245.6127, 0),
    "HP3007": (3511890.0, 5409870.0, 176.2048, 4),
    "HP3008": (3516940.0, 5410120.0, 193.8861, 4),
}
EXTRA_COORDINATES = {"TP0815": (3530000.0, 5400000.0), "TP0816": (3505000.0, 5415000.0)}

N0 = 47.8320
A, B, C, D, E = 0.0042, -0.0031, 0.00021, -0.00011, 0.00016  # m/km, m/km^2

CE = sum(p[0] for p in POINTS.values()) / len(POINTS)
CN = sum(p[1] for p in POINTS.values()) / len(POINTS)


def reduced(name):
    e, n = POINTS[name][:2]
    return (e - CE) / 1000.0, (n - CN) / 1000.0


def geoid(name):
    re, ho = reduced(name)
    return N0 + A * re + B * ho + C * re * re + D * re * ho + E * ho * ho


def true_h(name):
    return POINTS[name][2]


def approx_h(name):
    h = true_h(name)
    if POINTS[name][3] == 4:
        return h
    return round(h, 2) + rng.choice((-0.03, -0.02, 0.02, 0.04))


LEVELLING = [  # from, to, sigma (m)
    ("HP3007", "HP3004", 0.0007), ("HP3004", "HP3001", 0.0008), ("HP3001", "HP3002", 0.0009),
    ("HP3002", "HP3003", 0.0008), ("HP3003", "HP3006", 0.0009), ("HP3006", "HP3008", 0.0008),
    ("HP3008", "HP3007", 0.0007), ("HP3004", "HP3005", 0.0006), ("HP3005", "HP3002", 0.0007),
    ("HP3005", "HP3008", 0.0007),
]

SESSION1 = {"points": ["HP3001", "HP3002", "HP3004", "HP3007"], "sigses": 0.0008, "faklok": 1.0}
SESSION2 = {"points": ["HP3002", "HP3003", "HP3005", "HP3006", "HP3008"], "sigma_h": 0.0006, "faklok": 1.0}
SESSION3 = {
    "points": [("HP3004", 0.0007, ""), ("HP3005", 0.0008, ""), ("HP3006", 0.0009, ""),
               ("HP3001", 0.0008, "X"), ("HP3007", 0.0006, "")],
    "faklok": 1.2,
}


def f(value, width, decimals):
    return f"{value:{width}.{decimals}f}"


def point_record(name):
    e, n, h, code = POINTS[name]
    return f"{name:<11} {f(approx_h(name), 15, 4)} {code:1d} {f(0.0, 10, 6)}"


def levelling_record(nr, frm, to, sigma):
    dh = true_h(to) - true_h(frm) + rng.gauss(0.0, sigma)
    return f"{nr:4d} {frm:<11} {to:<11}{f(dh, 15, 5)}{f(sigma, 10, 5)}     "


def gps_record(name, h, sigma=0.0, flag=""):
    return f"{name:<11} {f(h, 15, 4)}{f(sigma, 10, 6)}{flag:<5}"


def header(ianz, model, sigses, faklok):
    return f"{ianz:4d}{model:4d}{f(sigses, 10, 6)}{f(faklok, 10, 6)}"


def session1():
    s = SESSION1
    ref = s["points"][-1]
    lines = [header(len(s["points"]), 1, s["sigses"], s["faklok"]), ""]
    for name in s["points"]:
        noise = 0.0 if name == ref else rng.gauss(0.0, s["sigses"])
        lines.append(gps_record(name, true_h(name) + geoid(name) + noise))
    return lines


def session2():
    s = SESSION2
    lines = [header(len(s["points"]), 0, 0.0, s["faklok"]), "gps-session2.cov"]
    for name in s["points"]:
        lines.append(gps_record(name, true_h(name) + geoid(name) + rng.gauss(0.0, s["sigma_h"])))
    return lines


def session2_covariance():
    """c = 0.001 and the matrix in mm^2; the reference's row and column are 0."""
    n = len(SESSION2["points"])
    var = (SESSION2["sigma_h"] * 1000.0) ** 2
    rows = ["0.001"]
    for i in range(n):
        row = [0.0 if n - 1 in (i, j) else var * ((i == j) + 1) for j in range(n)]
        rows.append(" ".join(f"{v:.4f}" for v in row))
    return rows


def session3():
    s = SESSION3
    pts = s["points"]
    lines = [header(len(pts), 2, 0.0, s["faklok"]), ""]
    for k, (name, sigma, flag) in enumerate(pts):
        noise = 0.0 if k == len(pts) - 1 else rng.gauss(0.0, sigma)
        lines.append(gps_record(name, true_h(name) + geoid(name) + noise, sigma, flag))
    return lines


def control_file():
    lines = ["Kamir-Entwicklerteam, Beispiel", "GPS-Hoehenintegration Musterstadt", "15.03.2026", "2",
             f"{len(POINTS)} 0 0.05 0.9", f"{len(LEVELLING)} 0 0 0 0 0 0", "3 3 0 1.0"]
    lines += [point_record(name) for name in POINTS]
    lines += [levelling_record(k + 1, *obs) for k, obs in enumerate(LEVELLING)]
    lines += session1() + session2() + session3()
    return lines


def coordinate_file():
    lines = ["1"]
    for name, (e, n, *_rest) in list(POINTS.items()) + list(EXTRA_COORDINATES.items()):
        lines.append(f"{name:<11} {f(e, 15, 4)} {f(n, 15, 4)}")
    return lines


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    control = control_file()
    write("gps-integration.agl", control)
    # The same network as a planning run (line 4: 1).
    write("gps-planning.agl", control[:3] + ["1"] + control[4:])
    write("gps-integration.koo", coordinate_file())
    write("gps-session2.cov", session2_covariance())
