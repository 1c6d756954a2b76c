// The coordinate system of the coordinate file: which texts PROJ takes,
// positions against closed forms, and runs whose system does not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "input/coordinates.h"
#include "io/crs.h"
#include "kamir/kamir.h"
#include "support.h"

using namespace kamir;
using kamir::test::ScratchDir;

namespace {

const std::string kExamples = KAMIR_EXAMPLES;

TEST(CoordinateSystem, TakesPlanimetricSystemsAndNamesTheTextOfOthers)
{
    const struct {
        const char* definition;
        const char* problem;  // part of the message, empty when taken
    } cases[] = {
        {"EPSG:31467", ""},                 // Gauss-Krueger zone 3
        {"EPSG:31467+5783", ""},            // with DHHN92 heights
        {"+proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0 +units=m +type=crs", ""},  // bound to WGS 84
        {"EPSG:9999999", "ist PROJ nicht bekannt"},
        {"Gauss-Krueger", "ist PROJ nicht bekannt"},
        {"EPSG:4326", "ist kein ebenes (projiziertes) Koordinatensystem"},   // geographic
        {"EPSG:4978", "ist kein ebenes (projiziertes) Koordinatensystem"},   // geocentric
        {"EPSG:5783", "ist kein ebenes (projiziertes) Koordinatensystem"},   // heights only
        {"+proj=utm +zone=32", "ist kein ebenes (projiziertes) Koordinatensystem"},  // an operation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        const io::CrsOpening o = io::open_crs(c.definition);
        if (*c.problem == '\0') {
            EXPECT_TRUE(o.transform);
            EXPECT_EQ(o.problem, "");
        } else {
            EXPECT_FALSE(o.transform);
            EXPECT_EQ(o.problem, "Das Koordinatensystem \"" + std::string(c.definition) + "\" " + c.problem);
        }
    }
}

TEST(CoordinateSystem, PositionsAgreeWithClosedForms)
{
    const double a = Ellipsoid::a, deg = std::numbers::pi / 180.0;
    // Spherical Mercator: x = a lambda, y = a ln tan(pi/4 + phi/2).
    const double web_north_45 = a * std::log(std::tan(std::numbers::pi / 4.0 + 22.5 * deg));
    // The ellipsoidal Mercator of a geographic coordinate file, by its own
    // formula (ISOLAT), on the WGS 84 ellipsoid.
    const double file_north_45 = a * ISOLAT(45.0 * deg, std::sqrt(Ellipsoid::e2));
    const struct {
        const char* definition;
        double east, north, lon, lat;
    } cases[] = {
        {"EPSG:32632", 500000.0, 0.0, 9.0, 0.0},  // UTM 32N: central meridian on the equator
        {"EPSG:3857", a * 12.5 * deg, 0.0, 12.5, 0.0},
        {"EPSG:3857", a * -70.0 * deg, web_north_45, -70.0, 45.0},
        {"+proj=merc +lon_0=0 +k=1 +x_0=0 +y_0=0 +datum=WGS84 +units=m +type=crs", a * 9.0 * deg, file_north_45,
         9.0, 45.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        const io::CrsOpening o = io::open_crs(c.definition);
        ASSERT_TRUE(o.transform) << o.problem;
        const auto p = o.transform->to_wgs84(c.east, c.north);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->lon, c.lon, 1e-9);
        EXPECT_NEAR(p->lat, c.lat, 1e-9);
    }
}

TEST(CoordinateSystem, AreaOfUseTellsTheZone)
{
    const io::CrsOpening zone3 = io::open_crs("EPSG:31467");  // 7.5 to 10.5 degrees east, Germany
    ASSERT_TRUE(zone3.transform);
    const auto inside = zone3.transform->to_wgs84(3500000.0, 5400000.0);
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->lon, 9.0, 0.01);  // the central meridian, up to the datum shift
    EXPECT_TRUE(zone3.transform->in_area(*inside));
    // Zone 4 coordinates taken as zone 3: a million metres east, some 13 degrees.
    const auto zone4 = zone3.transform->to_wgs84(4500000.0, 5400000.0);
    ASSERT_TRUE(zone4);
    EXPECT_FALSE(zone3.transform->in_area(*zone4));
    EXPECT_TRUE(zone3.transform->in_area({11.4, 48.7}));   // within the margin of a degree
    EXPECT_FALSE(zone3.transform->in_area({9.0, 45.0}));   // south of Germany
}

// The argument text's fifth field names the system; one that does not fit
// stops the run before the computation, with the text in its message.
TEST(CoordinateSystem, OneThatDoesNotFitStopsTheRunBeforeTheComputation)
{
    const std::string agl = kExamples + "/gps-integration.agl", koo = kExamples + "/gps-integration.koo";
    const std::string geographic = "0\nHP3001          48.75819027      9.16422432\n"
                                   "HP3002          48.75409785      9.24132097\n"
                                   "HP3003          48.77267004      9.29773328\n";
    const struct {
        const char* crs;
        bool geographic_file;
        const char* reason;
    } cases[] = {
        {"EPSG:9999999", false, "ist PROJ nicht bekannt"},
        {"EPSG:4326", false, "ist kein ebenes (projiziertes) Koordinatensystem"},
        {"EPSG:31468", false, "passt nicht zu den Lagekoordinaten von Punkt HP3006 (3522310.0000 / 5409480.0000)"},
        {"EPSG:31467", true, "passt nicht zur Koordinatendatei: sie enthaelt geographische Koordinaten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crs);
        ScratchDir dir;
        const std::string coords = c.geographic_file ? dir.write("g.koo", geographic) : koo;
        const test::EngineRun run =
            test::run_engine(test::argtext(agl, dir.path("n.aus"), coords) + "," + c.crs + ",");
        EXPECT_EQ(run.outcome.status, KAMIR_STOPPED);
        EXPECT_NE(run.outcome.message.find("Das Koordinatensystem \"" + std::string(c.crs) + "\" " + c.reason),
                  std::string::npos)
            << run.outcome.message;
        EXPECT_FALSE(test::file_exists(dir.path("n.aus.geojson")));
        if (test::file_exists(dir.path("n.aus.HTB"))) {
            EXPECT_EQ(test::read_file(dir.path("n.aus.HTB")).find("/GLOBALTEST"), std::string::npos);
        }
    }
}

TEST(CoordinateSystem, AFittingOneMakesTheGisFileWgs84)
{
    ScratchDir dir;
    const test::EngineRun run = test::run_engine(test::argtext(kExamples + "/gps-integration.agl", dir.path("n.aus"),
                                                               kExamples + "/gps-integration.koo") +
                                                 ", EPSG:31467 ,");
    ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    const std::string geojson = test::read_file(dir.path("n.aus.geojson"));
    EXPECT_NE(geojson.find("\n \"coordinate_system\": \"EPSG:31467\",\n"), std::string::npos);
    // HP3001 at 3512150 / 5402310: cs2cs EPSG:31467 EPSG:4326 gives 48.758190267 N, 9.164224315 E.
    EXPECT_NE(geojson.find("[9.164224315, 48.758190267]"), std::string::npos);
}

}  // namespace
