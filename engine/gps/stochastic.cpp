/*
 * Builds a GPS session's cofactor matrix Q according to its stochastic model and turns it into the
 * weight matrix. stochastic_model comes first; for model 0 it reads the whole matrix from its file
 * and records b.cov_path and b.cov_lines for later messages. For each point record, listed_sigma
 * and set_point_cofactor give the sigma and the diagonal of models 1 and 2. weight_matrix inverts
 * last.
 */
#include "gps/stochastic.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "adjust/invgj.h"
#include "core/argtext.h"
#include "core/runstate.h"
#include "core/sinks.h"
#include "gps/sessionstop.h"
#include "io/fields.h"
#include "io/records.h"

namespace kamir {

using namespace io;

namespace {

constexpr double s0 = Statistics::SIGMA0;

void put10(Report& rep, std::string_view text) { rep.put(Rec(blanks(10)) << text); }

// Reads c and the IANZ x IANZ matrix row by row: each row starts on a
// new line and ignores what stands after its last value.
void read_covariance(TextFile& f, SessionBlock& b, double GLOBFAK, MatView Q)
{
    const std::string what = "Kovarianzmatrix der GPS-Session " + std::to_string(b.s);
    double c = 0.0;
    ListRead(f, what).real(c, "MASSSTAB C");
    const int n = b.IANZ;
    b.cov_lines.clear();
    // Each row uses a fresh ListRead, so it starts on a new line; cov_lines keeps the line number
    // each row is expected on, for stop_covariance.
    for (int j = 1; j <= n; ++j) {
        b.cov_lines.push_back(f.line_number() + 1);
        ListRead row(f, what);
        for (int i = 1; i <= n; ++i) {
            double v = 0.0;
            row.real(v, "C(" + std::to_string(j) + "," + std::to_string(i) + ")");
            Q(j, i) = v;
        }
    }
    // Squared factor applied to every entry. When GLOBFAK * FAKLOK * c equals s0 the file's values
    // stand as they are, and doubling FAKLOK quadruples Q.
    const double scale = (GLOBFAK * b.FAKLOK * c / s0) * (GLOBFAK * b.FAKLOK * c / s0);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) Q(i, j) *= scale;
}

void full_matrix(Channels& ch, const std::string& control_name, double GLOBFAK, SessionBlock& b,
                 MatView Q)
{
    Report& rep = ch.report;
    put10(rep, "STOCHASTISCHES MODELL    : VOLLBESETZTE   KOVARIANZMATRIX ");
    put10(rep, "                           << STRENGE  GPS-INTEGRATION >>");
    put10(rep, "KOVARIANZMATRIX-DATEINAME:");
    put10(rep, b.file);
    count_lines(rep, 5);

    const std::string name = trim_name(b.file);
    const std::string path = covariance_path(control_name, b.file);
    // A missing file and one that is no regular file (a folder, a pipe, a
    // device: TextFile opens none of them) get messages of their own.
    std::error_code ec;
    // exists() with an error code returns false on failure instead of throwing, so an unreachable
    // path counts as missing; a blank field gives an empty path and the same message.
    if (path.empty() || !std::filesystem::exists(path, ec)) stop_missing_covariance(ch, b, name, false);
    ch.progress("        Einlesen der vollbesetzten Kovarianzmatrix");
    TextFile f;
    if (!f.open(path)) stop_missing_covariance(ch, b, name, true);
    // Set before reading, so covariance messages can name this file.
    b.cov_path = path;
    read_covariance(f, b, GLOBFAK, Q);
}

}  // namespace

std::string covariance_path(const std::string& control_name, const std::string& field)
{
    const std::string name = trim_name(field);
    if (name.empty()) return name;
    const std::filesystem::path folder = std::filesystem::path(trim_name(control_name)).parent_path();
    // A relative name is joined to the control file's folder: control data/net.ctl and field
    // ses1.cov give data/ses1.cov. The operator/ of std::filesystem returns an absolute name
    // unchanged.
    return (folder / std::filesystem::path(name)).string();
}

void stochastic_model(Channels& ch, const std::string& control_name, double GLOBFAK, SessionBlock& b,
                      MatView Q)
{
    Report& rep = ch.report;
    switch (b.ISTOCH) {
    case kEqualSigma:
        put10(rep, "STOCHASTISCHES MODELL: GPS-HOEHENDIFFERENZEN UNKORRELIERT");
        put10(rep, "                       UND GLEICH GENAU");
        rep.put(Rec(blanks(10)) << "                       GENAUGKEIT (m):" << F(10, 6, b.SIGSES));
        count_lines(rep, 3);
        break;
    case kOwnSigma:
        put10(rep, "STOCHASTISCHES MODELL: HOEHEN-DIFFERENZEN UNKORRELIERT");
        put10(rep, "                       JEDOCH UNTERSCHIEDLICH GENAU");
        count_lines(rep, 2);
        break;
    case kFullMatrix:
        full_matrix(ch, control_name, GLOBFAK, b, Q);
        break;
    // Other model numbers print nothing, because check_session_header has already stopped on them.
    default:
        break;
    }
}

double listed_sigma(const SessionBlock& b, MatView Q, int J, double read_sigma)
{
    switch (b.ISTOCH) {
    case kEqualSigma: return b.FAKLOK * b.SIGSES;
    case kFullMatrix: return s0 * std::sqrt(Q(J, J));
    default: return read_sigma;
    }
}

bool set_point_cofactor(const SessionBlock& b, MatView Q, int J, double sigma)
{
    const double r = b.FAKLOK * (b.ISTOCH == kEqualSigma ? b.SIGSES : sigma) / s0;
    if (b.ISTOCH == kEqualSigma || b.ISTOCH == kOwnSigma) Q(J, J) = r * r;
    // Model 0 always passes, its diagonal coming from the file; model 2 with FAKLOK 1 and sigma 0
    // sets Q(J,J) = 0 and returns false.
    return b.ISTOCH == kFullMatrix || usable_cofactor(Q(J, J));
}

void weight_matrix(Channels& ch, const SessionBlock& b, bool full, MatView Q, int NDH,
                   std::vector<std::vector<int>>& work)
{
    if (b.ISTOCH == kFullMatrix) ch.progress("        Berechnung der vollbesetzten Gewichtsmatrix PL ");
    if (b.ISTOCH == kFullMatrix || full) {
        INVGJ(Q, NDH, work, to_report(ch.report));
        return;
    }
    // Reciprocal diagonal, valid only while the off-diagonal entries are zero; Q(j,j) = 4 gives
    // weight 0.25.
    for (int j = 1; j <= NDH; ++j) Q(j, j) = 1.0 / Q(j, j);
}

}  // namespace kamir
