/*
 * Reads the planimetric coordinate file and prepares the integration area. KOOLES fills the
 * coordinate list, converting geographic degrees to Mercator metres on the ellipsoid. SORTLA then
 * gives each height point the last list entry with its name, stops when fewer than three match,
 * and computes the centroid and extent of the matched points. It writes these to the report and
 * results file while the metres are at hand. Only then does it store each matched point's east and
 * north in RE and HO, as kilometres from the centroid.
 */
#include "input/coordinates.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/stop.h"
#include "io/fields.h"
#include "io/records.h"

namespace kamir {

using namespace io;

namespace {

// A first line with at most one non-blank character in its first 80
// columns is the type line.
bool is_type_line(const std::string& line)
{
    // A type line such as "0" has one non-blank character, while a record carries a name and two
    // numbers; a blank first line also counts as a type line.
    int nonblank = 0;
    for (std::size_t k = 0; k < line.size() && k < 80; ++k)
        if (line[k] != ' ') ++nonblank;
    return nonblank <= 1;
}

}  // namespace

double ISOLAT(double phi, double e)
{
    const double pi = 4.0 * std::atan(1.0);
    const double es = e * std::sin(phi);
    // Isometric latitude: ln tan(pi/4 + phi/2) minus the ellipsoidal term. phi 0 gives 0, e 0
    // leaves the spherical form, and the value diverges toward the poles.
    return std::log(std::tan(pi / 4.0 + phi / 2.0)) - (e / 2.0) * std::log((1.0 + es) / (1.0 - es));
}

int KOOLES(Channels& ch, CoordinateList& koo)
{
    ch.progress("... EINLESEN DER LAGEKOORDINATEN ZUM GEBIET");
    TextFile& f = ch.coords;
    f.rewind();
    std::string first;
    if (!f.next(first)) return 0;  // an empty file holds no records

    // Without a type line the file holds metric coordinates (type 1) and its first line is read
    // again as a record; with one, ListRead consumes it so the records follow.
    int type = 1;
    if (is_type_line(first)) {
        f.rewind();
        ListRead(f, "Typzeile der Koordinatendatei").integer(type, "KOORDINATENTYP");
    } else {
        f.rewind();
    }
    // Only type 0 is geographic; every other value reads metres.
    const bool geographic = type == 0;
    koo.geographic = geographic;
    if (geographic) {
        koo.lon.assign(koo.name.size(), 0.0);
        koo.lat.assign(koo.name.size(), 0.0);
    }
    const double pi = 4.0 * std::atan(1.0);
    const double e = std::sqrt(Ellipsoid::e2);

    // The list was sized by the line count; it cannot hold more records.
    const int capacity = static_cast<int>(koo.name.size()) - 1;
    int n = 0;
    std::string line;
    while (n < capacity && f.next(line)) {
        FixedRecord rec(f, line);
        ++n;
        koo.name[static_cast<std::size_t>(n)] = rec.text(1, 11);
        if (geographic) {
            const double latitude = rec.real(13, 15, 8, "BREITE");
            // The Mercator projection has no northing at or beyond a pole.
            if (!(std::fabs(latitude) < 90.0)) rec.out_of_range(13, 15, "BREITE");
            const double longitude = rec.real(29, 15, 8, "LAENGE");
            koo.lat[static_cast<std::size_t>(n)] = latitude;
            koo.lon[static_cast<std::size_t>(n)] = longitude;
            const double phi = latitude * pi / 180.0;
            const double lambda = longitude * pi / 180.0;
            // Mercator on the ellipsoid: east = a * lambda and north = a * isometric latitude, so
            // latitude 0 and longitude 0 give 0 and 0.
            koo.east[static_cast<std::size_t>(n)] = Ellipsoid::a * lambda;
            koo.north[static_cast<std::size_t>(n)] = Ellipsoid::a * ISOLAT(phi, e);
        } else {
            koo.east[static_cast<std::size_t>(n)] = rec.real(13, 15, 4, "RECHTSWERT");
            koo.north[static_cast<std::size_t>(n)] = rec.real(29, 15, 4, "HOCHWERT");
        }
    }
    return n;
}

std::vector<int> coordinate_entries(const Names& NAMEH, int ihoeh, const CoordinateList& koo, int nkoo)
{
    std::unordered_map<std::string_view, int> last;
    last.reserve(static_cast<std::size_t>(nkoo));
    // insert_or_assign lets a later duplicate name overwrite an earlier one, so the last entry
    // wins; the string_view keys point into koo.name, which must stay unchanged while the map
    // lives.
    for (int j = 1; j <= nkoo; ++j) last.insert_or_assign(koo.name[static_cast<std::size_t>(j)], j);
    std::vector<int> entry(static_cast<std::size_t>(ihoeh) + 1, 0);
    for (int i = 1; i <= ihoeh; ++i)
        if (const auto hit = last.find(NAMEH[static_cast<std::size_t>(i)]); hit != last.end())
            entry[static_cast<std::size_t>(i)] = hit->second;
    return entry;
}

namespace {

// Gives every point the last entry of its name in the list (IKOO: that
// entry, 0 for none); returns the number of such points. The metres stay
// in the list; RE and HO are 0 until reduced.
int match_coordinates(PointTable& pts, int ihoeh, const CoordinateList& koo, int nkoo)
{
    const std::vector<int> entry = coordinate_entries(pts.NAMEH, ihoeh, koo, nkoo);
    int nlage = 0;
    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Every point starts with RE and HO at 0; only matched points get values, in
        // reduce_to_centroid.
        pts.RE[u] = pts.HO[u] = 0.0;
        pts.IKOO[u] = entry[u];
        if (pts.IKOO[u] > 0) ++nlage;
    }
    return nlage;
}

// Centroid and extent (metres) of the points with coordinates.
struct AreaExtent {
    double RESCHW = 0.0, HOSCHW = 0.0, dre = 0.0, dho = 0.0;
};

// East and north (metres) of point i with coordinates.
double east_of(const PointTable& pts, const CoordinateList& koo, std::size_t u)
{
    return koo.east[static_cast<std::size_t>(pts.IKOO[u])];
}
double north_of(const PointTable& pts, const CoordinateList& koo, std::size_t u)
{
    return koo.north[static_cast<std::size_t>(pts.IKOO[u])];
}

AreaExtent centroid(const PointTable& pts, const CoordinateList& koo, int ihoeh, int nlage)
{
    double emin = 0, emax = 0, nmin = 0, nmax = 0, esum = 0, nsum = 0;
    bool first = true;
    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (pts.IKOO[u] == 0) continue;
        const double e = east_of(pts, koo, u), n = north_of(pts, koo, u);
        // The first matched point seeds all four bounds.
        if (first || e < emin) emin = e;
        if (first || e > emax) emax = e;
        if (first || n < nmin) nmin = n;
        if (first || n > nmax) nmax = n;
        first = false;
        esum += e;
        nsum += n;
    }
    // SORTLA has already stopped when nlage is below 3, so the divisor is never zero.
    return {esum / nlage, nsum / nlage, emax - emin, nmax - nmin};
}

// Coordinates in kilometres from the centroid.
double reduced(double metres, double centre) { return (metres - centre) / 1000.0; }

// The report page and results section of the integration area; each
// point's line shows its coordinates in metres and reduced.
void write_area(Channels& ch, const PointTable& pts, const CoordinateList& koo, int ihoeh, const AreaExtent& a)
{
    // Diagonal of the bounding box: extents of 30000 and 40000 m give 50000 m, printed as 50.00
    // km.
    const double diagonal = std::sqrt(a.dre * a.dre + a.dho * a.dho);
    Report& rep = ch.report;
    const std::string b10(10, ' ');
    KOPFZ(rep);
    rep.put(Rec(b10) << repeat('*', 45));
    rep.put(Rec(b10) << " VERZEICHNIS  DER SORTIERTEN  LAGEKOORDINATEN");
    rep.put(Rec(b10) << repeat('*', 45));
    rep.empty();
    rep.empty();
    rep.put(Rec(b10) << "SCHWERPUNKT (RECHTSWERT/HOCHWERT) ALLER KOORDINATEN");
    rep.put(Rec(b10) << "IN DER GEBIETSDATEI (" << F(12, 3, a.RESCHW) << " / " << X(1)
                     << F(12, 3, a.HOSCHW) << ")");
    rep.empty();
    rep.put(Rec(b10) << "AUSDEHNUNG DES TEILGEBIETS DER GPS-HOEHENINTEGRATION");
    rep.put(Rec(b10) << "                      ( km )   ");
    rep.put(Rec(b10) << "RECHTSWERT :" << F(15, 2, a.dre / 1000.0));
    rep.put(Rec(b10) << "HOCHWERT   :" << F(15, 2, a.dho / 1000.0));
    rep.put(Rec(b10) << "DIAGONALE  :" << F(15, 2, diagonal / 1000.0));
    rep.empty();
    rep.empty();
    rep.put(" PUNKTNAME      RECHTSWERT      HOCHWERT     RE-Schw.pkt  HO-Schw.pkt.");
    rep.put("                   (m)             (m)            (km)       (km)");
    rep.put(Rec(" ") << repeat('-', 71));
    count_lines(rep, 25);

    Results& res = ch.results;
    res.empty();
    res.put("/LAGEKOORDINATEN FUER GPS-INTEGRATION");
    res.put("; NAME(I)          EASTERN(I)    NORTHERN(I)");

    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (pts.IKOO[u] == 0) continue;
        const double e = east_of(pts, koo, u), n = north_of(pts, koo, u);
        Rec line;
        line << X(1) << A(11, pts.NAMEH[u]) << X(1) << F(15, 4, e) << X(1) << F(15, 4, n);
        // The results line is written before the reduced columns are appended, so only the report
        // line carries them; east 3505000 with centroid 3500000 appends 5.000.
        res.put(line);
        line << X(1) << F(10, 3, reduced(e, a.RESCHW)) << X(1) << F(10, 3, reduced(n, a.HOSCHW));
        rep.put(line);
        ZEILEN(rep, 1);
    }
}

// RE and HO of the points with coordinates: kilometres from the centroid.
void reduce_to_centroid(PointTable& pts, const CoordinateList& koo, int ihoeh, const AreaExtent& a)
{
    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (pts.IKOO[u] == 0) continue;
        pts.RE[u] = reduced(east_of(pts, koo, u), a.RESCHW);
        pts.HO[u] = reduced(north_of(pts, koo, u), a.HOSCHW);
    }
}

}  // namespace

void SORTLA(Channels& ch, RunState& rs, PointTable& pts, const CoordinateList& koo)
{
    const int ihoeh = rs.net.card.IHOEH;
    const int nlage = match_coordinates(pts, ihoeh, koo, rs.net.area.NKOO);
    rs.net.area.NLAGE = nlage;

    // Fewer than three matched points end the run: the message goes to the screen and stop_run
    // follows.
    if (nlage < 3) {
        ch.con.say(" FEHLERMELDUNG / UNTERPROGRAMM  S O R T L A");
        ch.con.say(" WENIGER ALS 3 PUNKTE (GPS-PUNKTE) IM KOORDINATENVERZEICHNIS");
        ch.con.say(" BEFINDEN SICH ZUGLEICH AUCH AUF DER LAGEKOORDINATENDATEI");
        ch.con.say(" ==> KEINE GPS-INTEGRATION MOEGLICH: PROGRAMMABRUCH, SORRY ");
        stop_run("Weniger als 3 Punkte mit Lagekoordinaten: keine GPS-Integration moeglich");
    }

    const AreaExtent a = centroid(pts, koo, ihoeh, nlage);
    rs.net.area.RESCHW = a.RESCHW;
    rs.net.area.HOSCHW = a.HOSCHW;
    // The page uses the metres from the list and the centroid, so it can come before the
    // reduction.
    write_area(ch, pts, koo, ihoeh, a);
    reduce_to_centroid(pts, koo, ihoeh, a);
}

}  // namespace kamir
