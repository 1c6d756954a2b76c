#include "reports/netpicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "adjust/heightresults.h"
#include "adjust/observationtests.h"
#include "adjust/solution.h"
#include "core/argtext.h"
#include "core/files.h"
#include "core/largevector.h"
#include "core/memorystop.h"
#include "core/stop.h"
#include "gps/sessionresults.h"
#include "input/coordinates.h"
#include "io/cp437.h"
#include "io/crs.h"
#include "io/fields.h"
#include "io/outfile.h"
#include "io/records.h"
#include "reports/geojson.h"
#include "reports/netsvg.h"

namespace kamir {

namespace {

std::string trimmed(const std::string& s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Opens an output, never over an input of the run: empty, or why the file
// cannot be written.
std::string open_output(const RunState& rs, const std::string& path, io::OutFile& file)
{
    if (overwrites_input(path, rs)) return "Die Ausgabe-Datei " + path + " ist zugleich eine Eingabe-Datei";
    if (!file.open(path)) return "Die Ausgabe-Datei " + path + " kann nicht geschrieben werden";
    return {};
}

// Closes a finished output; a file that lost bytes stops the run.
void close_output(Channels& ch, const std::string& path, io::OutFile& file)
{
    if (!file.close()) throw io::WriteError(path);
    ch.written.push_back(path);
}

TextOut into(io::OutFile& file)
{
    return [&file](std::string_view text) { file.write(text); };
}

// Names of the points left out, in the report and on the screen; nothing
// when every point has coordinates.
void warn_left_out(Channels& ch, const NetPicture& pic)
{
    if (pic.left_out.empty()) return;
    constexpr std::size_t kPerLine = 6;
    Report& rep = ch.report;
    const std::string head = " WARNUNG: " + std::to_string(pic.left_out.size()) +
                             " PUNKT(E) OHNE LAGEKOORDINATEN FEHLEN IM NETZBILD:";
    rep.empty();
    rep.put(head);
    std::string all = "Warnung: " + std::to_string(pic.left_out.size()) +
                      " Punkt(e) ohne Lagekoordinaten fehlen im Netzbild:";
    for (const std::string& name : pic.left_out) all += " " + io::cp437_text(trimmed(name));
    ch.warn(head, all);
    for (std::size_t k = 0; k < pic.left_out.size(); k += kPerLine) {
        std::string line = "  ";
        for (std::size_t j = k; j < std::min(k + kPerLine, pic.left_out.size()); ++j)
            line += " " + io::fit(pic.left_out[j], 11);
        rep.put(line);
        // The screen shows the first line of names; the report has them all.
        if (k == 0) ch.con.say(line + (pic.left_out.size() > kPerLine ? " ..." : ""));
    }
}

// WGS 84 longitude and latitude of the points: a geographic file's own
// degrees, or through the named coordinate system. When one point cannot
// be transformed, none carries them.
void place_in_wgs84(NetPicture& pic, const RunState& rs, const CoordinateList& koo,
                    const std::vector<std::size_t>& positions)
{
    pic.geographic = koo.geographic;
    if (koo.geographic) {
        for (std::size_t k = 0; k < pic.points.size(); ++k) {
            pic.points[k].lon = koo.lon[positions[k]];
            pic.points[k].lat = koo.lat[positions[k]];
        }
        pic.wgs84 = true;
        return;
    }
    if (!rs.crs_transform) return;
    for (PicturePoint& p : pic.points) {
        const std::optional<io::LonLat> at = rs.crs_transform->to_wgs84(p.east, p.north);
        if (!at) return;
        p.lon = at->lon;
        p.lat = at->lat;
    }
    pic.crs = rs.crs;
    pic.wgs84 = true;
}

// A coordinate system named to a build without PROJ: in the report and on
// the screen, once, before the picture.
void note_crs_unused(Channels& ch, const RunState& rs)
{
    if (rs.crs.empty() || io::crs_supported()) return;
    const std::string note = "Hinweis: Koordinatensystem \"" + rs.crs +
                             "\" nicht verwendet: dieses Programm ist ohne PROJ gebaut, die GeoJSON-Datei "
                             "enthaelt die Koordinaten der Koordinatendatei";
    ch.report.empty();
    ch.report.put(" " + note);
    ch.warn(" " + note, note);
}

}  // namespace

const char* point_class_name(int IPTYP)
{
    switch (IPTYP) {
    case 1: return "Datumspunkt";
    case 2: return "Stochastischer Anschlusspunkt";
    case 4: return "Hierarchischer Anschlusspunkt";
    default: return "Neupunkt";
    }
}

namespace {

// Standard deviation of every adjusted height from its record, by position
// in the point table: the connection points first, then the classes in
// table order.
std::vector<double> height_sds(const HeightResults& h, const std::vector<ConnectionPointResult>& connection)
{
    std::vector<double> sd{0.0};
    for (const ConnectionPointResult& p : connection) sd.push_back(p.test.GENAU);
    for (const auto* group : {&h.nondatum, &h.datum, &h.new_points, &h.hierarchical})
        for (const AdjustedHeight& a : *group) sd.push_back(a.s);
    return sd;
}

}  // namespace

NetPicture gather_picture(const RunState& rs, const PointTable& pts, const Levelling& niv, Sessions& gps,
                          const Solution& sol, const CoordinateList& koo, int NKOO)
{
    const int ihoeh = rs.net.card.IHOEH;
    const TestGlobals g = test_globals(rs);
    NetPicture pic;
    pic.planning = g.planning;
    pic.free_network = rs.net.cls.INETZ == 1;
    pic.global = {g, rs.st.TG, rs.st.tests.FKRITG, rs.st.TG_ACCEPTED};
    pic.connection_points = connection_point_results(g, pts, sol, pic.free_network ? 0 : rs.net.cls.NBEW).points;
    const std::vector<double> sd = height_sds(height_results(rs, pts, sol), pic.connection_points);

    // Picture position of every point of the point table, -1 without coordinates.
    const std::vector<int> rec = coordinate_entries(pts.NAMEH, ihoeh, koo, NKOO);
    std::vector<std::size_t> positions;  // each picture point's entry in the coordinate list
    auto at = std::make_shared<std::vector<int>>(large_vector(static_cast<std::size_t>(ihoeh) + 1, -1));
    reserve_large(pic.points, static_cast<std::size_t>(std::max(ihoeh, 0)));
    reserve_large(positions, static_cast<std::size_t>(std::max(ihoeh, 0)));
    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (rec[u] == 0) {
            pic.left_out.push_back(pts.NAMEH[u]);
            continue;
        }
        const auto j = static_cast<std::size_t>(rec[u]);
        (*at)[u] = static_cast<int>(pic.points.size());
        PicturePoint p{io::cp437_text(trimmed(pts.NAMEH[u])), koo.east[j], koo.north[j], 0.0, 0.0, pts.IPTYP[u],
                       pts.HAUSG[u], sd.at(u), pts.H0[u], -1};
        if (u <= pic.connection_points.size()) p.connection = i - 1;
        pic.points.push_back(std::move(p));
        positions.push_back(j);
    }
    place_in_wgs84(pic, rs, koo, positions);
    // Position in the picture of the point at table position i.
    const auto picture_index = [&](int i) { return (*at)[static_cast<std::size_t>(i)]; };

    const LevellingResults levelling(rs, pts, niv, sol);
    // Hands a line on when both its points have coordinates.
    const auto placed = [at](const LineVisitor& visit) {
        return [at, &visit](const LevellingLineResult& l) {
            if (l.from == 0 || l.to == 0) return;
            const int from = (*at)[static_cast<std::size_t>(l.from)], to = (*at)[static_cast<std::size_t>(l.to)];
            if (from >= 0 && to >= 0) visit({l, from, to});
        };
    };
    pic.for_each_line = [levelling, placed](const LineVisitor& visit) { levelling.visit(placed(visit)); };
    pic.for_each_struck_line = [levelling, placed](const LineVisitor& visit) { levelling.visit_struck(placed(visit)); };

    const int nsessions = rs.net.card.IGPSTY == 0 ? rs.net.card.ISESS : 0;
    for (int s = 1; s <= nsessions && s < gps.ns; ++s) {
        const int n = gps.points(s);
        if (n < 2) continue;
        const GpsSession& ses = gps.session(s);
        // The last retained point of a session is its reference.
        PictureSession ps{s, picture_index(ses.reference().index), {}};
        if (ps.reference < 0) continue;
        for (int j = 1; j < n; ++j)
            if (const int p = picture_index(ses.point(j).index); p >= 0) ps.others.push_back(p);
        pic.sessions.push_back(ps);
    }
    pic.for_each_gps = [&rs, &pts, &gps, &sol, g, at, sessions = pic.sessions](const GpsVisitor& visit) {
        const LineSink quiet = [](std::string_view) {};
        for (const PictureSession& ps : sessions) {
            GpsSession& ses = gps.session(ps.nr);
            const SessionResult r = session_results(rs, g, ps.nr, pts, ses, sol, quiet, quiet);
            for (std::size_t k = 0; k < r.obs.size(); ++k) {
                const int to = (*at)[static_cast<std::size_t>(ses.point(static_cast<int>(k) + 1).index)];
                if (to >= 0) visit({ps.nr, r.obs[k], ps.reference, to});
            }
        }
    };
    return pic;
}

void read_picture_coordinates(Channels& ch, RunState& rs, WorkArrays& w, std::uint64_t memory_limit)
{
    const long lines = KOODAT(ch, rs);
    const std::int64_t nkmax = static_cast<std::int64_t>(lines) + 1;
    if (!allocate_group_b(w, nkmax, memory_limit)) stop_out_of_memory(ch.con);
    rs.picture_NKOO = KOOLES(ch, w.koo);
    ch.coords.close();
}

void NETZBILD(Channels& ch, const RunState& rs, WorkArrays& w, const Solution& sol)
{
    const int nkoo = rs.cap.NKMAX > 0 ? rs.net.area.NKOO : rs.picture_NKOO;
    if (nkoo <= 0) return;
    NetPicture pic = gather_picture(rs, w.pts, w.niv, w.gps, sol, w.koo, nkoo);
    warn_left_out(ch, pic);
    note_crs_unused(ch, rs);
    if (pic.points.size() < 2) return;
    pic.title = io::cp437_text(trimmed(ch.report.frame.PROJEKT));

    const std::string report = trim_name(rs.report_name);
    const std::string svg_path = report + ".svg", geojson_path = report + ".geojson";
    io::OutFile svg_file, geojson_file;
    if (const std::string problem = open_output(rs, svg_path, svg_file); !problem.empty()) file_error(ch.con, problem);
    // Both files are formed in one visit of the levelling lines, each line's
    // record formed once for both. A GeoJSON file that cannot be written
    // stops the run after the SVG, as when they were written one by one.
    const std::string geojson_problem = open_output(rs, geojson_path, geojson_file);
    std::optional<GeoJsonWriter> geojson;
    if (geojson_problem.empty()) geojson.emplace(pic, into(geojson_file));
    const LineVisitor beside = [&geojson](const PictureLine& l) { geojson->line(l); };
    picture_svg(pic, into(svg_file), 0, geojson ? beside : LineVisitor());
    close_output(ch, svg_path, svg_file);
    if (!geojson) file_error(ch.con, geojson_problem);
    geojson->finish();
    close_output(ch, geojson_path, geojson_file);
}

}  // namespace kamir
