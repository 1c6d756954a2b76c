#include "reports/netpicture.h"

#include <cmath>
#include <cstdio>

#include "adjust/solution.h"
#include "input/coordinates.h"
#include "io/fields.h"
#include "io/records.h"
#include "reports/geojson.h"
#include "reports/netsvg.h"
#include "reports/observationtests.h"
#include "run/argtext.h"
#include "run/files.h"
#include "run/stop.h"

namespace kamir {

namespace {

std::string trimmed(const std::string& s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Writes the whole text; false when the file cannot be created or written.
bool write_file(const std::string& path, const std::string& text)
{
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    return std::fclose(fp) == 0 && written;
}

// The one place that decides whether an output name may be written: never
// over an input file of the run.
bool may_write(const std::string& path, const RunState& rs) { return !overwrites_input(path, rs); }

void write_output(Channels& ch, const RunState& rs, const std::string& path, const std::string& text)
{
    std::string reason;
    if (!may_write(path, rs))
        reason = "Die Ausgabe-Datei " + path + " ist zugleich eine Eingabe-Datei";
    else if (!write_file(path, text))
        reason = "Die Ausgabe-Datei " + path + " kann nicht geschrieben werden";
    if (reason.empty()) {
        ch.written.push_back(path);
        return;
    }
    ch.con.say(" " + reason);
    throw RunStop(KAMIR_FILE_ERROR, reason);
}

// Reads the coordinate file for the picture alone, without a word on the
// screen or in the report; an unreadable or damaged file gives none.
int read_picture_coordinates(const std::string& path, Console& con, CoordinateList& koo)
{
    Channels ch(con);  // console_mode stays off: no progress lines
    if (!ch.coords.open(path)) return 0;
    long lines = 0;
    std::string line;
    while (ch.coords.next(line)) ++lines;
    WorkArrays room;
    if (!allocate_group_b(room, static_cast<std::int64_t>(lines) + 1, memory_limit_bytes())) return 0;
    koo = std::move(room.koo);
    try {
        return KOOLES(ch, koo);
    } catch (const io::InputError&) {
        return 0;
    } catch (const RunStop&) {
        return 0;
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
    std::vector<int> at(static_cast<std::size_t>(ihoeh) + 1, -1);
    for (int i = 1; i <= ihoeh; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (rec[u] == 0) continue;
        const auto j = static_cast<std::size_t>(rec[u]);
        const double qii = i <= rs.net.unk.heights ? sol.Q(i, i) : 0.0;
        at[u] = static_cast<int>(pic.points.size());
        pic.points.push_back({trimmed(pts.NAMEH[u]), koo.east[j], koo.north[j], pts.IPTYP[u], pts.HAUSG[u],
                              g.s0post * (qii > 0.0 ? std::sqrt(qii) : 0.0)});
    }
    const auto picture_index = [&](const std::string& name) {
        return at[static_cast<std::size_t>(pts.index.find(name))];
    };

    for (int k = 1; k <= rs.net.NNIV; ++k) {
        const auto q = static_cast<std::size_t>(k);
        const int a = pts.index.find(niv.VON[q]);
        const int b = pts.index.find(niv.NACH[q]);
        if (a == 0 || b == 0) continue;
        const double v = pts.HAUSG[static_cast<std::size_t>(b)] - pts.HAUSG[static_cast<std::size_t>(a)] - niv.DH[q];
        const LineCofactor c = levelling_cofactor(sol, a, b, rs.net.unk.heights);
        const ObservationTest t = test_levelling(g, v, niv.PNIV[q], c.q, c.size);
        const int from = at[static_cast<std::size_t>(a)], to = at[static_cast<std::size_t>(b)];
        if (from < 0 || to < 0) continue;
        pic.lines.push_back({niv.NRB[q], from, to, v, t.r, t.TPRIO, t.TPOST, t.GRZW, t.controlled, t.rejected});
    }

    const int nsessions = rs.net.card.IGPSTY == 0 ? rs.net.card.ISESS : 0;
    for (int s = 1; s <= nsessions && s < gps.ns; ++s) {
        const int n = gps.IANZ[static_cast<std::size_t>(s)];
        if (n < 2) continue;
        // The last retained point of a session is its reference.
        PictureSession ps{s, picture_index(gps.name(s, n)), {}};
        if (ps.reference < 0) continue;
        for (int j = 1; j < n; ++j)
            if (const int p = picture_index(gps.name(s, j)); p >= 0) ps.others.push_back(p);
        pic.sessions.push_back(ps);
    }
    return pic;
}

void NETZBILD(Channels& ch, const RunState& rs, WorkArrays& w, const Solution& sol)
{
    int nkoo = rs.net.area.NKOO;
    const std::string coord_name = trim_name(rs.coord_name);
    if (rs.cap.NKMAX == 0) {
        if (coord_name.empty()) return;
        nkoo = read_picture_coordinates(coord_name, ch.con, w.koo);
    }
    if (nkoo <= 0) return;
    NetPicture pic = gather_picture(rs, w.pts, w.niv, w.gps, sol, w.koo, nkoo);
    if (pic.points.size() < 2) return;
    pic.title = trimmed(ch.report.frame.PROJEKT);

    const std::string report = trim_name(rs.report_name);
    write_output(ch, rs, report + ".svg", picture_svg(pic));
    write_output(ch, rs, report + ".geojson", picture_geojson(pic));
}

}  // namespace kamir
