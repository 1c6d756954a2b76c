#!/usr/bin/env python3
"""Checks that a GeoJSON file of kamir loads and has the members that
RFC 7946 requires, and the properties that kamir promises.

usage: check_geojson.py FILE.geojson"""
import json
import numbers
import sys


def position(p):
    return (isinstance(p, list) and len(p) >= 2
            and all(isinstance(c, numbers.Real) and not isinstance(c, bool) for c in p))


GEOMETRIES = {
    "Point": position,
    "LineString": lambda c: isinstance(c, list) and len(c) >= 2 and all(position(p) for p in c),
}
# The properties of each kind of feature and its geometry; the test values
# are numbers or null (not formed).
TESTS = ("residual", "redundancy", "tprio", "ktprio", "tpost", "ktpost", "gross_err", "boundary")
KINDS = {
    "point": ("Point", {"name": str, "class": str, "given_h": numbers.Real, "height": numbers.Real,
                        "sd_height": numbers.Real}),
    "levelling": ("LineString", {"nr": int, "from": str, "to": str, "dh": numbers.Real, "sigma": numbers.Real,
                                 "rejected": bool, "struck": bool}),
    "gps": ("LineString", {"session": int, "reference": str, "point": str, "dh": numbers.Real,
                           "redundancy": numbers.Real, "rejected": bool}),
}
COLLECTION = {"s0_prior": numbers.Real, "s0_post": numbers.Real, "global_test": dict}


def problems(doc):
    if not isinstance(doc, dict) or doc.get("type") != "FeatureCollection":
        yield "top level is not a FeatureCollection"
        return
    if "crs" in doc:
        yield "a crs member (RFC 7946 has none)"
    for name, t in COLLECTION.items():
        if not isinstance(doc.get(name), t):
            yield "member %s missing or not %s" % (name, t.__name__)
    features = doc.get("features")
    if not isinstance(features, list) or not features:
        yield "features is not a non-empty array"
        return
    for k, f in enumerate(features):
        where = "feature %d" % k
        if not isinstance(f, dict) or f.get("type") != "Feature":
            yield where + ": type is not Feature"
            continue
        g, props = f.get("geometry"), f.get("properties")
        if not isinstance(g, dict) or g.get("type") not in GEOMETRIES:
            yield where + ": geometry is not a Point or LineString"
            continue
        if not GEOMETRIES[g["type"]](g.get("coordinates")):
            yield where + ": bad coordinates"
        if not isinstance(props, dict):
            yield where + ": properties is not an object"
            continue
        kind = props.get("kind")
        if kind not in KINDS or KINDS[kind][0] != g["type"]:
            yield "%s: kind %r with a %s" % (where, kind, g["type"])
            continue
        for name, t in KINDS[kind][1].items():
            if not isinstance(props.get(name), t):
                yield "%s: property %s missing or not %s" % (where, name, t.__name__)
        for name in TESTS:
            if name not in props or not (props[name] is None or isinstance(props[name], numbers.Real)):
                yield "%s: property %s missing or not a number or null" % (where, name)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        doc = json.load(f)
    found = list(problems(doc))
    for p in found:
        print(sys.argv[1] + ": " + p)
    kinds = {f["properties"].get("kind") for f in doc.get("features", []) if isinstance(f, dict) and isinstance(f.get("properties"), dict)}
    if not found and not {"point", "levelling"} <= kinds:
        found.append("points and lines expected")
        print(sys.argv[1] + ": points and levelling lines expected, found " + ", ".join(sorted(kinds)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
