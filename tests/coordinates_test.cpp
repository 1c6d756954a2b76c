// The coordinate file, the geographic conversion and the reduction.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/stop.h"
#include "input/coordinates.h"
#include "io/fields.h"
#include "io/records.h"
#include "support.h"

using namespace kamir;
using kamir::test::ScratchDir;

namespace {

std::string planimetric(const std::string& name, double east, double north)
{
    // The record layout of a type 1 file: the name fitted to 11 characters, a blank, then east and
    // north, each 15 wide with 4 decimals.
    return io::fit(name, 11) + " " + io::fmt_f(15, 4, east) + " " + io::fmt_f(15, 4, north);
}

// Channels, a point table and a coordinate list around one file.
struct Area {
    ScratchDir dir;
    std::istringstream keys;
    std::ostringstream screen;
    Console con{keys, screen};
    Channels ch{con};
    RunState rs;
    WorkArrays w;

    Area(const std::string& coord_text, const std::vector<std::string>& points)
    {
        ch.coords.open(dir.write("k.koo", coord_text));
        ch.report.open(dir.path("r.aus"));
        ch.results.open(dir.path("r.aus.HTB"));
        // One more than the count of newlines, so a last line without a newline also has room.
        const int lines = static_cast<int>(std::count(coord_text.begin(), coord_text.end(), '\n'));
        EXPECT_TRUE(allocate_group_b(w, lines + 1, 1u << 30));
        // The point tables are indexed from 1; slot 0 holds only a blank name and zeros.
        rs.net.card.IHOEH = static_cast<int>(points.size());
        w.pts.NAMEH.assign(points.size() + 1, std::string(11, ' '));
        for (std::size_t k = 0; k < points.size(); ++k) w.pts.NAMEH[k + 1] = io::fit(points[k], 11);
        w.pts.RE.assign(points.size() + 1, 0.0);
        w.pts.HO.assign(points.size() + 1, 0.0);
        w.pts.IKOO.assign(points.size() + 1, 0);
    }
    // The count KOOLES returns is kept in NKOO as well as returned.
    int read() { return rs.net.area.NKOO = KOOLES(ch, w.koo); }
    std::string report()
    {
        // Closing flushes the stream before the file is read back.
        ch.report.close();
        return kamir::test::read_file(dir.path("r.aus"));
    }
    std::string results()
    {
        ch.results.close();
        return kamir::test::read_file(dir.path("r.aus.HTB"));
    }
};

TEST(Coordinates, IsometricLatitudeAndMercatorNorthing)
{
    const double pi = 4.0 * std::atan(1.0);
    // e is the first eccentricity, the root of e2.
    const double e = std::sqrt(Ellipsoid::e2);
    // e^2 is the value (a^2 - b^2) / a^2 of the two axes.
    EXPECT_NEAR(Ellipsoid::e2, (Ellipsoid::a * Ellipsoid::a - Ellipsoid::b * Ellipsoid::b) /
                                   (Ellipsoid::a * Ellipsoid::a), 1e-12);
    EXPECT_NEAR(ISOLAT(pi / 4, e), 0.87663, 5e-6);
    // Multiplied by the semi-major axis, the isometric latitude of 45 degrees gives a Mercator
    // northing of about 5591296 m.
    EXPECT_NEAR(Ellipsoid::a * ISOLAT(pi / 4, e), 5591296.0, 1.0);
    EXPECT_NEAR(ISOLAT(0.0, e), 0.0, 1e-15);
    // On the sphere (e = 0) the isometric latitude is ln tan(pi/4 + phi/2).
    EXPECT_NEAR(ISOLAT(0.3, 0.0), std::log(std::tan(pi / 4 + 0.15)), 1e-15);
}

TEST(Coordinates, TypeLineSelectsTheRecordLayout)
{
    {
        Area a("1\n" + planimetric("P1", 1000.5, 2000.25) + "\n", {"P1"});
        ASSERT_EQ(a.read(), 1);
        EXPECT_EQ(a.w.koo.name[1], "P1         ");
        EXPECT_DOUBLE_EQ(a.w.koo.east[1], 1000.5);
        EXPECT_DOUBLE_EQ(a.w.koo.north[1], 2000.25);
    }
    {
        // Geographic: latitude 0 and longitude 0 give (0, 0); 45 / 10 degrees.
        Area a("0\nP0                   0.0                0.0\nP45                 45.0               10.0\n", {});
        // In a type 0 record the first value is the latitude and the second the longitude, both in
        // degrees.
        ASSERT_EQ(a.read(), 2);
        EXPECT_EQ(a.w.koo.east[1], 0.0);
        EXPECT_NEAR(a.w.koo.north[1], 0.0, 1e-6);  // tan(pi/4) rounds
        EXPECT_NEAR(a.w.koo.north[2], 5591296.0, 1.0);
        // The easting is a times the longitude in radians: 6378137 x pi/18, about 1113194.9 m for
        // 10 degrees.
        EXPECT_NEAR(a.w.koo.east[2], 6378137.0 * 10.0 * std::atan(1.0) * 4.0 / 180.0, 1e-6);
    }
    {
        // No type line: line 1 is already a record; a blank line is a
        // record with a blank name.
        Area a(planimetric("P1", 1, 2) + "\n\n" + planimetric("P2", 3, 4) + "\n", {});
        // Three records: the blank middle line counts as one.
        ASSERT_EQ(a.read(), 3);
        EXPECT_EQ(a.w.koo.name[2], std::string(11, ' '));
        EXPECT_EQ(a.w.koo.east[2], 0.0);
        EXPECT_DOUBLE_EQ(a.w.koo.north[3], 4.0);
    }
}

TEST(Coordinates, UnreadableRecordIsAnInputError)
{
    Area a("1\nP1                12x.0            5.0\n", {});
    // "12x.0" cannot be read as a number, so KOOLES throws.
    EXPECT_THROW(a.read(), io::InputError);
}

TEST(Coordinates, ReductionToTheCentroidAndListing)
{
    const std::string text = planimetric("A", 0, 0) + "\n" + planimetric("B", 3000, 0) + "\n" +
                             planimetric("C", 0, 4000) + "\n" + planimetric("FREMD", 9e5, 9e5) + "\n";
    // Table order is C, NOCOORD, A, B; FREMD stands only in the file and NOCOORD only in the
    // table.
    Area a(text, {"C", "NOCOORD", "A", "B"});
    a.read();
    SORTLA(a.ch, a.rs, a.w.pts, a.w.koo);
    // Only the three points found in both count.
    EXPECT_EQ(a.rs.net.area.NLAGE, 3);
    // Centroid of A, B and C: east (0 + 3000 + 0) / 3 = 1000, north (0 + 0 + 4000) / 3 = 1333.333.
    EXPECT_DOUBLE_EQ(a.rs.net.area.RESCHW, 1000.0);
    EXPECT_NEAR(a.rs.net.area.HOSCHW, 4000.0 / 3.0, 1e-9);
    // Reduced coordinates in km: A (-1, -1.333), B (2, -1.333), C (-1, 2.667).
    EXPECT_NEAR(a.w.pts.RE[1], -1.0, 1e-12);
    EXPECT_NEAR(a.w.pts.HO[1], 8.0 / 3.0, 1e-12);
    // NOCOORD has no record, so its index stays 0 and its reduced coordinates stay 0.
    EXPECT_EQ(a.w.pts.IKOO[2], 0);
    EXPECT_EQ(a.w.pts.RE[2], 0.0);
    EXPECT_NEAR(a.w.pts.RE[4], 2.0, 1e-12);
    EXPECT_NEAR(a.w.pts.HO[4], -4.0 / 3.0, 1e-12);

    const std::string rep = a.report();
    EXPECT_NE(rep.find("         IN DER GEBIETSDATEI (    1000.000 /      1333.333)\n"), std::string::npos);
    // The extents of 3000 m east and 4000 m north are shown as 3.00 and 4.00, and the diagonal as
    // sqrt(3² + 4²) = 5.00.
    EXPECT_NE(rep.find("         RECHTSWERT :           3.00\n"), std::string::npos);
    EXPECT_NE(rep.find("         HOCHWERT   :           4.00\n"), std::string::npos);
    EXPECT_NE(rep.find("         DIAGONALE  :           5.00\n"), std::string::npos);
    EXPECT_NE(rep.find("A                    0.0000          0.0000     -1.000     -1.333\n"), std::string::npos);
    EXPECT_NE(rep.find("C                    0.0000       4000.0000     -1.000      2.667\n"), std::string::npos);
    // The results file lists the matched points in table order with their file coordinates,
    // leaving out NOCOORD and FREMD.
    EXPECT_EQ(a.results(), "\n/LAGEKOORDINATEN FUER GPS-INTEGRATION\n"
                           "; NAME(I)          EASTERN(I)    NORTHERN(I)\n"
                           " C                    0.0000       4000.0000\n"
                           " A                    0.0000          0.0000\n"
                           " B                 3000.0000          0.0000\n");
}

TEST(Coordinates, LastOccurrenceWinsAndFewerThanThreePointsStop)
{
    const std::string text = planimetric("A", 1, 1) + "\n" + planimetric("B", 2, 2) + "\n" +
                             planimetric("A", 5, 5) + "\n";
    Area a(text, {"A", "B"});
    a.read();
    // Only A and B match, fewer than three, so SORTLA throws a stop.
    EXPECT_THROW(SORTLA(a.ch, a.rs, a.w.pts, a.w.koo), RunStop);
    EXPECT_EQ(a.rs.net.area.NLAGE, 2);  // A counts once
    // A's index points to record 3, its last occurrence, whose east is 5.
    EXPECT_EQ(a.w.pts.IKOO[1], 3);
    EXPECT_DOUBLE_EQ(a.w.koo.east[3], 5.0);
    EXPECT_EQ(a.screen.str(), " FEHLERMELDUNG / UNTERPROGRAMM  S O R T L A\n"
                              " WENIGER ALS 3 PUNKTE (GPS-PUNKTE) IM KOORDINATENVERZEICHNIS\n"
                              " BEFINDEN SICH ZUGLEICH AUCH AUF DER LAGEKOORDINATENDATEI\n"
                              " ==> KEINE GPS-INTEGRATION MOEGLICH: PROGRAMMABRUCH, SORRY \n");
    EXPECT_EQ(a.report(), "");  // nothing goes to the report
}

}  // namespace
