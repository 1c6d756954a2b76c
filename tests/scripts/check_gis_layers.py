#!/usr/bin/env python3
"""Checks what scripts/gis_layers.sh made of a kamir GeoJSON file: a
GeoPackage with one layer per kind (points Point, levelling and gps
LineString) holding every feature of its kind with its attributes, and a
Shapefile per layer. The values are checked against relations that hold
independently of how they were computed: each residual closes the
observation with the adjusted heights of the points layer, the normalised
residual is |v| / (sigma sqrt(r)), and the redundancy numbers of all
observations add up to the redundancy of the global test.

usage: check_gis_layers.py FILE.geojson FILE.gpkg SHAPEFILE_DIR EPSG_CODE"""
import json
import math
import os
import sqlite3
import struct
import sys

TESTS = ["residual", "redundancy", "tprio", "ktprio", "tpost", "ktpost", "gross_err", "boundary", "rejected"]
LAYERS = {
    "points": ("point", "POINT", 1, ["name", "class", "given_h", "height", "sd_height"] + TESTS),
    "levelling": ("levelling", "LINESTRING", 3, ["nr", "from", "to", "dh", "sigma", "length_km"] + TESTS + ["struck"]),
    "gps": ("gps", "LINESTRING", 3, ["session", "reference", "point", "dh"] + TESTS),
}


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, ok, what):
        if not ok:
            self.failed += 1
            print("FAIL: " + what)

    def near(self, got, want, tol, what):
        self.expect(got is not None and abs(got - want) <= tol, "%s: %r, expected %r +- %g" % (what, got, want, tol))


def rows(db, table):
    cur = db.execute('SELECT * FROM "%s"' % table)
    names = [d[0] for d in cur.description]
    return names, [dict(zip(names, r)) for r in cur.fetchall()]


def dbf_fields_and_count(path):
    """Field names and record count of a dBase file (the Shapefile's table)."""
    with open(path, "rb") as f:
        head = f.read(32)
        count, header_size = struct.unpack("<IH", head[4:10])
        names = []
        while True:
            d = f.read(32)
            if not d or d[0] == 0x0D:
                break
            names.append(d[:11].split(b"\0")[0].decode("ascii"))
    return names, count


def shape_type(path):
    with open(path, "rb") as f:
        return struct.unpack("<i", f.read(36)[32:36])[0]


def main():
    geojson, gpkg, shp, epsg = sys.argv[1:5]
    c = Checks()
    with open(geojson, encoding="utf-8") as f:
        doc = json.load(f)
    kinds = {}
    for feat in doc["features"]:
        kinds[feat["properties"]["kind"]] = kinds.get(feat["properties"]["kind"], 0) + 1

    db = sqlite3.connect(gpkg)
    geometry = dict(db.execute("SELECT table_name, geometry_type_name FROM gpkg_geometry_columns").fetchall())
    srs = {r[0] for r in db.execute("SELECT srs_id FROM gpkg_geometry_columns")}
    c.expect(srs == {int(epsg)}, "coordinate system %s, expected EPSG:%s" % (srs, epsg))
    c.expect(sorted(geometry) == sorted(LAYERS), "layers %s" % sorted(geometry))
    layer = {}
    for name, (kind, gtype, shp_type, fields) in LAYERS.items():
        c.expect(geometry.get(name) == gtype, "%s: geometry %s" % (name, geometry.get(name)))
        names, recs = rows(db, name)
        layer[name] = recs
        c.expect([n for n in names if n not in ("fid", "geom")] == fields, "%s: fields %s" % (name, names))
        c.expect(len(recs) == kinds.get(kind, 0) and recs, "%s: %d features" % (name, len(recs)))
        # Shapefile: its type, all features, the same field names (10 characters at most).
        dbf, count = dbf_fields_and_count(os.path.join(shp, name + ".dbf"))
        c.expect(shape_type(os.path.join(shp, name + ".shp")) == shp_type, "%s.shp: shape type" % name)
        c.expect(count == len(recs), "%s.dbf: %d records" % (name, count))
        c.expect(dbf == fields, "%s.dbf: fields %s" % (name, dbf))

    height = {p["name"]: p["height"] for p in layer["points"]}
    for p in layer["points"]:
        stochastic = p["class"] == "Stochastischer Anschlusspunkt"
        c.expect((p["residual"] is not None) == stochastic, "point %s: residual only at connection points" % p["name"])
        c.expect(p["sd_height"] >= 0.0, "point %s: sd_height" % p["name"])
    for l in layer["levelling"]:
        if l["struck"]:
            continue
        # v = H_to - H_from - dh, to the rounding of three 5-decimal values.
        v = height[l["to"]] - height[l["from"]] - l["dh"]
        c.near(l["residual"], v, 2e-5, "levelling %d residual" % l["nr"])
        # The normalised residual |v| sqrt(p) / (s0 sqrt(r)) with p = (s0/sigma)^2.
        if l["tprio"] is not None:
            v, sigma, r = abs(l["residual"]), l["sigma"], l["redundancy"]
            want = v / (sigma * math.sqrt(r))
            # Half a unit of the last written decimal of v, sigma, r and the value itself.
            tol = 5e-4 + want * (5e-7 / max(v, 5e-7) + 5e-7 / sigma + 5e-5 / (2 * r))
            c.near(l["tprio"], want, tol, "levelling %d tprio" % l["nr"])
    for o in layer["levelling"] + layer["gps"]:
        c.expect((o["ktprio"] is None) == (o["tprio"] is None), "critical value beside each test value")
    # The redundancy numbers add up to the redundancy f: trace(Qvv P) = f.
    total = sum(o["redundancy"] for k in layer for o in layer[k] if o["redundancy"] is not None)
    n = sum(len(recs) for recs in layer.values())
    c.near(total, doc["global_test"]["redundancy"], n * 5e-5, "sum of the redundancy numbers")
    gt = doc["global_test"]
    c.near(gt["test_value"], (doc["s0_post"] / doc["s0_prior"]) ** 2, 2e-4, "global test value (s0_post/s0)^2")
    c.expect(gt["accepted"] == (gt["test_value"] <= gt["critical_value"]), "global test verdict")
    print("%s: %d check(s) failed" % (gpkg, c.failed) if c.failed else "%s: layers %s" % (gpkg, kinds))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
