/*
 * Stops a run on a fatal condition of a GPS session block. Each function writes German message
 * lines to the report, and to the screen as StopScreen decides, then calls stop_run with a
 * one-line reason naming the session, file and line. stop_rejected_in is the common path and
 * appends the record origin and the abort line. stop_rejected points it at the control file,
 * stop_covariance at the covariance file in b.cov_path. check_session_header runs on the header
 * before any point is read.
 */
#include "gps/sessionstop.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/runstate.h"
#include "core/stop.h"
#include "input/stopmessage.h"
#include "io/fields.h"

namespace kamir {

using namespace io;

namespace {

const char* const kAbort = " >> PROGRAMM-ABBRUCH <<";

std::string session_label(const SessionBlock& b) { return " GPS-SESSION " + fmt_i(4, b.s); }

std::string where_in(const SessionBlock& b, const std::string& file, long line)
{
    return "GPS-Session " + std::to_string(b.s) + ", Datei " + file + ", Zeile " + std::to_string(line);
}

std::string where(const SessionBlock& b, long line) { return where_in(b, b.control, line); }

// Rejected input: report and screen, with the record's origin in `file`.
[[noreturn]] void stop_rejected_in(Channels& ch, const SessionBlock& b, const std::string& file, long line,
                                   std::vector<std::string> lines, const std::string& reason)
{
    // `lines` is taken by value, so the origin and abort lines are added to a copy and the
    // caller's list is untouched.
    lines.push_back(record_origin(file, line));
    lines.push_back(kAbort);
    write_stop_message(ch, lines, StopScreen::Always);
    stop_run(reason + " (" + where_in(b, file, line) + ")");
}

[[noreturn]] void stop_rejected(Channels& ch, const SessionBlock& b, long line, std::vector<std::string> lines,
                                const std::string& reason)
{
    stop_rejected_in(ch, b, b.control, line, std::move(lines), reason);
}

[[noreturn]] void stop_limit(Channels& ch, const SessionBlock& b, int NB)
{
    // Unlike rejected input, this message carries no record origin and reaches the screen only as
    // StopScreen::ConsoleMode decides.
    write_stop_message(ch,
                       {" ANZAHL DER HOEHENUNTERSCHIEDE DER SESSION " + fmt_i(4, b.s) + " ZU HOCH",
                        " AKTUELLE ANZAHL, IANZ(I)= " + fmt_i(4, b.IANZ),
                        " MAXIMALE ANZAHL, NB     = " + fmt_i(4, NB),
                        " ==> DEN WERT \"NB\" IN DER PARAMETERKARTE AUF \"IANZ(I)\" ERHOEHEN", kAbort},
                       StopScreen::ConsoleMode);
    stop_run("GPS-Session " + std::to_string(b.s) + " hat mehr Punkte als vorgesehen (" + where(b, b.line) + ")");
}

}  // namespace

// NaN, zero and negative cofactors fail the first test. A tiny positive one fails when its
// reciprocal overflows: 1e-310 gives 1/q of about 1e310, beyond the double range, hence infinity.
bool usable_cofactor(double q) { return q > 0.0 && std::isfinite(1.0 / q); }

void check_session_header(Channels& ch, const SessionBlock& b, int NB)
{
    // The checks run in this order, so a header with IANZ above NB is reported for capacity even
    // if its model is also unknown.
    if (b.IANZ > NB) stop_limit(ch, b, NB);
    if (b.IANZ < 2) stop_too_few_points(ch, b, b.IANZ);
    if (b.ISTOCH != kFullMatrix && b.ISTOCH != kEqualSigma && b.ISTOCH != kOwnSigma)
        stop_rejected(ch, b, b.line,
                      {session_label(b) + ": STOCHASTISCHES MODELL " + fmt_i(4, b.ISTOCH) + " UNZULAESSIG",
                       " ==> ZULAESSIG SIND 0 (VOLLBESETZTE KOVARIANZMATRIX), 1 UND 2"},
                      "GPS-Session " + std::to_string(b.s) + ": unbekanntes stochastisches Modell " +
                          std::to_string(b.ISTOCH));
    // Model 1 gives every point the same cofactor r*r, formed as set_point_cofactor forms it, so
    // it is checked once here; SIGSES 0 gives r*r = 0 and stops.
    const double r = b.FAKLOK * b.SIGSES / Statistics::SIGMA0;
    if (b.ISTOCH == kEqualSigma && !usable_cofactor(r * r))
        stop_rejected(ch, b, b.line,
                      {session_label(b) + ": GENAUIGKEIT DER HOEHENDIFFERENZEN = 0, UNZULAESSIG !",
                       " ==> SIGSES (SPALTEN 9-18) ANGEBEN"},
                      "GPS-Session " + std::to_string(b.s) + ": Genauigkeit SIGSES = 0");
}

void stop_too_few_points(Channels& ch, const SessionBlock& b, int kept)
{
    stop_rejected(ch, b, b.line,
                  {session_label(b) + ": WENIGER ALS ZWEI VERWENDETE GPS-PUNKTE",
                   " VERWENDETE PUNKTE INCL. REFERENZPUNKT : " + fmt_i(4, kept),
                   " ==> KEINE HOEHENDIFFERENZ ZUM REFERENZPUNKT"},
                  "GPS-Session " + std::to_string(b.s) + " hat weniger als zwei verwendete Punkte");
}

void stop_zero_sigma(Channels& ch, const SessionBlock& b, const std::string& name, long line)
{
    stop_rejected(ch, b, line,
                  {session_label(b) + ": PUNKT " + name + " MIT SIGMA = 0, UNZULAESSIG !"},
                  "GPS-Session " + std::to_string(b.s) + ": Punkt \"" + name + "\" mit Standardabweichung 0");
}

void stop_covariance(Channels& ch, const SessionBlock& b, const std::string& name, long line,
                     CovarianceFault fault)
{
    const bool zero = fault == CovarianceFault::ZeroVariance;
    const std::string head = session_label(b) + ": PUNKT " + name;
    // The location lies in the covariance file (b.cov_path) rather than the control file, and
    // `line` is the line of the matrix row.
    stop_rejected_in(ch, b, b.cov_path, line,
                     {zero ? head + " MIT VARIANZ = 0 IN DER KOVARIANZMATRIX, UNZULAESSIG !"
                           : head + ": KOVARIANZMATRIX NICHT POSITIV DEFINIT, UNZULAESSIG !"},
                     "GPS-Session " + std::to_string(b.s) + ": Punkt \"" + name + "\" " +
                         (zero ? "mit Varianz 0 in der Kovarianzmatrix" : "- Kovarianzmatrix nicht positiv definit"));
}

void stop_missing_covariance(Channels& ch, const SessionBlock& b, const std::string& name, bool unreadable)
{
    // The report line shows the raw field b.file, while the screen and the reason show the trimmed
    // name; the location given is b.line + 1, the line after the session header.
    const char* const tail = unreadable ? " IST KEINE LESBARE DATEI" : " EXISTIERT NICHT";
    ch.report.put(" DIE DATEI " + b.file + tail);
    if (ch.console_mode) {
        ch.con.say(" DIE DATEI " + name + tail);
        ch.con.say(" -- PROGRAMM-STOP -- ");
    }
    stop_run("Kovarianzmatrix-Datei \"" + name + "\"" +
             (unreadable ? " ist keine lesbare Datei" : " existiert nicht") + " (" + where(b, b.line + 1) +
             ")");
}

}  // namespace kamir
