#!/usr/bin/env python3
"""Checks the WGS 84 positions of kamir's GeoJSON against PROJ's cs2cs.

usage: geojson_wgs84.py KAMIR CONTROL COORDS CRS WORKDIR

CRS is a Gauss-Krueger system (EPSG:3146x), whose axes are northing,
easting, and whose geographic counterpart EPSG:4326 answers latitude,
longitude: cs2cs is fed and read in that order.

1. KAMIR --crs CRS on CONTROL and the planimetric COORDS: every point's
   position is cs2cs's longitude/latitude of its coordinates to 1e-8
   degrees, every levelling line ends at its points' positions, the
   collection names CRS in "coordinate_system" and has no "crs" member.
2. COORDS rewritten as a geographic file (type line 0, cs2cs's latitude and
   longitude to 8 decimals), run without --crs: the positions are the
   file's degrees as they stand, and "coordinate_system" is EPSG:4326."""
import json
import os
import subprocess
import sys

TOLERANCE = 1e-8  # degrees


def fail(why):
    print("geojson_wgs84: " + why, file=sys.stderr)
    sys.exit(1)


def planimetric_records(path):
    """Name -> (easting, northing) of a coordinate file with type line 1."""
    with open(path) as f:
        lines = f.read().splitlines()
    if lines[0].strip() != "1":
        fail(path + " is not a planimetric coordinate file with type line")
    return {l[0:11].rstrip(): (float(l[12:27]), float(l[28:43])) for l in lines[1:] if l.strip()}


def cs2cs_lonlat(crs, records):
    """Name -> (longitude, latitude) by cs2cs."""
    names = sorted(records)
    given = "".join("%.4f %.4f\n" % (records[n][1], records[n][0]) for n in names)
    out = subprocess.run(["cs2cs", "-d", "12", crs, "EPSG:4326"], input=given, capture_output=True,
                         text=True, check=True).stdout.splitlines()
    if len(out) != len(names):
        fail("cs2cs answered %d lines for %d points" % (len(out), len(names)))
    result = {}
    for name, line in zip(names, out):
        lat, lon = (float(v) for v in line.split()[:2])
        result[name] = (lon, lat)
    return result


def run_kamir(kamir, control, coords, report, options):
    run = subprocess.run([kamir] + options + [control, report, coords], capture_output=True, text=True)
    if run.returncode != 0:
        fail("kamir %s ended with %d: %s" % (" ".join(options), run.returncode, run.stderr))
    with open(report + ".geojson") as f:
        return json.load(f)


def check_positions(doc, expected, coordinate_system, tolerance):
    if "crs" in doc:
        fail("the collection has the obsolete crs member")
    if doc.get("coordinate_system") != coordinate_system:
        fail("coordinate_system is %r, expected %r" % (doc.get("coordinate_system"), coordinate_system))
    at = {}
    for f in doc["features"]:
        g, p = f["geometry"], f["properties"]
        if g["type"] == "Point":
            at[p["name"]] = g["coordinates"]
    # The coordinate file may hold more points than the network.
    if len(at) < 3 or not set(at) <= set(expected):
        fail("points %s, coordinate file %s" % (sorted(at), sorted(expected)))
    for name, got in at.items():
        lon, lat = expected[name]
        if abs(got[0] - lon) > tolerance or abs(got[1] - lat) > tolerance:
            fail("%s at %r, expected [%.10f, %.10f]" % (name, got, lon, lat))
    lines = 0
    for f in doc["features"]:
        g, p = f["geometry"], f["properties"]
        if g["type"] != "LineString":
            continue
        # Levelling lines run from "from" to "to", GPS height differences
        # from the session's reference point to its "point".
        ends = ("reference", "point") if p["kind"] == "gps" else ("from", "to")
        if p["kind"] == "levelling":
            lines += 1
        if g["coordinates"] != [at[p[ends[0]]], at[p[ends[1]]]]:
            fail("%s feature %s does not end at its points" % (p["kind"], p.get("nr", p.get("session"))))
    if lines == 0:
        fail("no levelling line to check")


def main():
    kamir, control, coords, crs, work = sys.argv[1:6]
    os.makedirs(work, exist_ok=True)
    records = planimetric_records(coords)
    expected = cs2cs_lonlat(crs, records)
    # The example's points lie in Germany, within its Gauss-Krueger zone.
    for lon, lat in expected.values():
        if not (6.0 < lon < 15.0 and 47.0 < lat < 55.5):
            fail("cs2cs puts a point outside Germany: %r, %r" % (lon, lat))
    doc = run_kamir(kamir, control, coords, os.path.join(work, "crs.aus"), ["--crs", crs])
    check_positions(doc, expected, crs, TOLERANCE)

    geographic = os.path.join(work, "geographic.koo")
    with open(geographic, "w") as f:
        f.write("0\n")
        for name in sorted(expected):
            lon, lat = expected[name]
            f.write("%-11s %15.8f %15.8f\n" % (name, lat, lon))
    as_written = {n: (round(lon, 8), round(lat, 8)) for n, (lon, lat) in expected.items()}
    doc = run_kamir(kamir, control, geographic, os.path.join(work, "geographic.aus"), [])
    check_positions(doc, as_written, "EPSG:4326", 1e-12)


main()
