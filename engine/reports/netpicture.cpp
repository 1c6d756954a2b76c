#include "reports/netpicture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "adjust/observationtests.h"
#include "adjust/solution.h"
#include "core/argtext.h"
#include "core/files.h"
#include "core/memorystop.h"
#include "core/stop.h"
#include "input/coordinates.h"
#include "io/cp437.h"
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

// Writes an output as it is formed: never over an input of the run; a file
// that cannot be created or loses bytes stops the run with a file error.
void write_output(Channels& ch, const RunState& rs, const std::string& path,
                  const std::function<void(const TextOut&)>& form)
{
    if (overwrites_input(path, rs)) file_error(ch.con, "Die Ausgabe-Datei " + path + " ist zugleich eine Eingabe-Datei");
    io::OutFile file;
    if (!file.open(path)) file_error(ch.con, "Die Ausgabe-Datei " + path + " kann nicht geschrieben werden");
    form([&file](std::string_view text) { file.write(text); });
    if (!file.close()) throw io::WriteError(path);
    ch.written.push_back(path);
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

NetPicture gather_picture(const RunState& rs, const PointTable& pts, const Levelling& niv, const Sessions& gps,
                          const Solution& sol, const CoordinateList& koo, int NKOO)
{
    const int ihoeh = rs.net.card.IHOEH;
    const TestGlobals g = test_globals(rs);
    NetPicture pic;
    pic.planning = g.planning;
    pic.free_network = rs.net.cls.INETZ == 1;

    // Picture position of every point of the point table, -1 without coordinates.
    const std::vector<int> rec = coordinate_entries(pts.NAMEH, ihoeh, koo, NKOO);
    auto at = std::make_shared<std::vector<int>>(static_cast<std::size_t>(ihoeh) + 1, -1);
    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (rec[u] == 0) {
            pic.left_out.push_back(pts.NAMEH[u]);
            continue;
        }
        const auto j = static_cast<std::size_t>(rec[u]);
        const double qii = i <= rs.net.unk.heights ? sol.Q(i, i) : 0.0;
        (*at)[u] = static_cast<int>(pic.points.size());
        pic.points.push_back({io::cp437_text(trimmed(pts.NAMEH[u])), koo.east[j], koo.north[j], pts.IPTYP[u],
                              pts.HAUSG[u], g.s0post * (qii > 0.0 ? std::sqrt(qii) : 0.0)});
    }
    // Position in the picture of the point at table position i.
    const auto picture_index = [&](int i) { return (*at)[static_cast<std::size_t>(i)]; };

    const LevellingResults levelling(rs, pts, niv, sol);
    pic.for_each_line = [levelling, at](const LineVisitor& visit) {
        levelling.visit([&](const LevellingLineResult& l) {
            if (l.from == 0 || l.to == 0) return;
            const int from = (*at)[static_cast<std::size_t>(l.from)], to = (*at)[static_cast<std::size_t>(l.to)];
            if (from >= 0 && to >= 0) visit({l, from, to});
        });
    };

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
    if (pic.points.size() < 2) return;
    pic.title = io::cp437_text(trimmed(ch.report.frame.PROJEKT));

    const std::string report = trim_name(rs.report_name);
    write_output(ch, rs, report + ".svg", [&pic](const TextOut& out) { picture_svg(pic, out); });
    write_output(ch, rs, report + ".geojson", [&pic](const TextOut& out) { picture_geojson(pic, out); });
}

}  // namespace kamir
