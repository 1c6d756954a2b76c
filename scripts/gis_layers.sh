#!/bin/sh
# Splits a kamir GeoJSON file into a GeoPackage with one layer per kind of
# feature (points, levelling, gps), each with its own attributes, and with
# a third argument writes a Shapefile per layer into that directory.
# Arguments after the third go to every ogr2ogr call (-a_srs EPSG:31467
# names the coordinate system of a file that has none).
#
# usage: gis_layers.sh REPORT.geojson OUT.gpkg [SHAPEFILE_DIR [OGR2OGR_OPTION...]]
set -eu
[ $# -ge 2 ] || { sed -n 's/^# usage: //p' "$0" >&2; exit 64; }
in=$1 gpkg=$2 shp=${3:-}
[ $# -ge 3 ] && shift 3 || shift 2

tests=residual,redundancy,tprio,ktprio,tpost,ktpost,gross_err,boundary,rejected
ogr2ogr -f GPKG "$gpkg" "$in" "$@" -nln points -nlt POINT -where "kind = 'point'" \
  -select "name,class,given_h,height,sd_height,$tests"
ogr2ogr -update -f GPKG "$gpkg" "$in" "$@" -nln levelling -nlt LINESTRING -where "kind = 'levelling'" \
  -select "nr,from,to,dh,sigma,length_km,$tests,struck"
# A network without GPS sessions has no GPS fields to select.
if grep -q '"kind": "gps"' "$in"; then
  ogr2ogr -update -f GPKG "$gpkg" "$in" "$@" -nln gps -nlt LINESTRING -where "kind = 'gps'" \
    -select "session,reference,point,dh,$tests"
fi
[ -z "$shp" ] || ogr2ogr -f "ESRI Shapefile" "$shp" "$gpkg"
