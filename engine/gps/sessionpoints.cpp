/*
 * Reads a session's point records, lists each one, and builds the retained point list. Records are
 * read in order K = 1..IANZ, with the last one as the reference. J is K minus the records struck
 * so far, which is the point's row in Q once earlier struck rows are gone. Cofactor setting and
 * STRZEI therefore depend on the read order.
 */
#include "gps/sessionpoints.h"

#include <string>

#include "gps/sessionstop.h"
#include "gps/stochastic.h"
#include "gps/strzei.h"
#include "io/fields.h"
#include "io/records.h"

namespace kamir {

using namespace io;

namespace {

struct PointRecord {
    std::string name;
    double h = 0.0;
    double sigma = 0.0;
    bool struck = false;
    long line = 0;
};

PointRecord read_point(TextFile& control, int s)
{
    const FixedRecord rec = FixedRecord::read(control, "GPS-Punkte der Session " + std::to_string(s));
    PointRecord p;
    p.name = rec.text(1, 11);
    p.h = rec.real(13, 15, 4, "GPS-HOEHE");
    p.sigma = rec.real(28, 10, 6, "SIGMA");
    // Any non-blank character in columns 38-42 strikes the point.
    p.struck = rec.text(38, 5) != blanks(5);
    p.line = rec.line_number();
    return p;
}

// Name and height as the report and the results file show them.
Rec report_point(const PointRecord& p) { return Rec(" ") << A(11, p.name) << X(1) << F(15, 4, p.h) << X(1); }
// In the results file a struck point starts with ";" before its name.
Rec results_point(bool struck, const PointRecord& p)
{
    return Rec(struck ? ";" : "") << A(11, p.name) << X(1) << F(15, 5, p.h);
}

void list_point(Channels& ch, const PointRecord& p, double sigma)
{
    // ZEILEN is called before a struck line and after a used one.
    if (p.struck) ZEILEN(ch.report, 1);
    ch.results.put(results_point(p.struck, p) << X(1) << F(10, 6, sigma));
    Rec r = report_point(p) << F(10, 6, sigma);
    if (p.struck) r << "  >> GESTRICHEN";
    ch.report.put(r);
    if (!p.struck) ZEILEN(ch.report, 1);
}

void list_reference(Channels& ch, const PointRecord& p)
{
    Report& rep = ch.report;
    const std::string rule = " " + repeat('-', 54);
    ZEILEN(rep, 4);
    rep.put(rule);
    rep.put(report_point(p) << "  0.000000  REFERENZ-PUNKT ");
    // A struck reference gets an extra marker line.
    if (p.struck) rep.put(blanks(29) + "            >>GESTRICHEN<< ");
    ch.results.put(results_point(p.struck, p) << "   0.000000 REFERENZ-PUNKT");
    ch.results.empty();
    rep.put(rule);
}

}  // namespace

void points_heading(Channels& ch, const SessionBlock& b)
{
    Report& rep = ch.report;
    const std::string rule = " " + repeat('-', 53);
    rep.empty();
    rep.put("      B E O B A C H T U N G S V E R Z E I C H N I S");
    rep.put(rule);
    rep.put(" PUNKT-NAME        GPS-HOEHE    GEN. DIFF.  ");
    rep.put(rule);
    count_lines(rep, 5);
    // Model 0 reports one console line; models 1 and 2 report a second one naming how PL is
    // formed.
    if (b.ISTOCH == kFullMatrix) {
        ch.progress("        Einlesen der Beobachtungen und <Flags> ");
        return;
    }
    ch.progress("        Einlesen der Beob. mit Genauigkeiten und <Flags> ");
    ch.progress(b.ISTOCH == kOwnSigma ? "        Berechnung der diagonalen Gewichtsmatrix PL"
                                      : "        Generierung der diag. Gewichtsmatrix PL(i,i)=const.");
}

RetainedPoints read_session_points(Channels& ch, const SessionBlock& b, GpsSession& g, MatView Q)
{
    RetainedPoints out;
    g.points.clear();
    const int n = b.IANZ;
    for (int K = 1; K <= n; ++K) {
        const PointRecord p = read_point(ch.control, b.s);
        const bool reference = K == n;
        // Example: K = 4 after one struck record gives J = 3.
        const int J = K - out.struck;
        // The reference's sigma comes straight from its record, without listed_sigma.
        const double sigma = reference ? p.sigma : listed_sigma(b, Q, J, p.sigma);
        if (!p.struck) {
            if (!reference) list_point(ch, p, sigma);
            g.points.push_back(SessionPoint{p.name, p.h, 0});
            out.lines.push_back(p.line);
            out.records.push_back(K);
            // When set_point_cofactor returns false, stop_zero_sigma is called with the point's
            // name and line.
            if (!reference && !set_point_cofactor(b, Q, J, sigma)) stop_zero_sigma(ch, b, p.name, p.line);
            // The reference's sigma enters S as well.
            out.S += sigma * sigma;
        } else {
            // The third argument is Q's current size, e.g. 5 when the second of five records is
            // the first one struck.
            if (b.ISTOCH == kFullMatrix) STRZEI(Q, J, n - out.struck);
            ++out.struck;
            if (reference) out.refstruck = true;
            if (!reference) list_point(ch, p, sigma);
        }
        // The reference block follows the reference record whether it is struck or not.
        if (reference) list_reference(ch, p);
    }
    return out;
}

}  // namespace kamir
