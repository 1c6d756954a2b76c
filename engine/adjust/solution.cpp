#include "adjust/solution.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "adjust/approach.h"
#include "adjust/determination.h"
#include "adjust/invgj.h"
#include "adjust/sparsecofactors.h"
#include "adjust/toolkit.h"
#include "adjust/unknowns.h"
#include "io/fields.h"
#include "run/sinks.h"
#include "run/stop.h"

namespace kamir {

namespace {

// A diagonal element below this marks a height no observation determines.
constexpr double kUndetermined = 1e-12;

// Read-only view of a matrix the toolkit routines only read.
MatView read_view(const Matrix& m) { return const_cast<Matrix&>(m).view(); }

void border_datum(NormalEquations& ne, const PointTable& pts, int nhunb, int u)
{
    for (int i = 1; i <= nhunb; ++i) {
        if (pts.IPTYP[static_cast<std::size_t>(i)] != 1) continue;
        ne.NMAT(i, u) = 1.0;
        ne.NMAT(u, i) = 1.0;
    }
    ne.NMAT(u, u) = 0.0;
    ne.NVEK[static_cast<std::size_t>(u)] = 0.0;
}

// Names one undetermined height (report, console or results file);
// `first` opens the results-file section.
void report_undetermined(Channels& ch, const RunState& rs, const PointTable& pts, int i, bool first)
{
    const std::string name = io::fit(pts.NAMEH[static_cast<std::size_t>(i)], 11);
    const std::string record = " PUNKT " + name + " VERMUTLICH NICHT BESTIMMT";
    ch.report.put(record);
    if (rs.IKONS == 1) {
        ch.con.say(record);
    } else if (rs.IHTB == 1) {
        if (first) {
            ch.results.put("/ERR");
            ch.results.put(";nicht bestimmte Punkte");
        }
        ch.results.put(name);
    }
}

bool is_unreached(const std::vector<bool>& unreached, int i)
{
    return static_cast<std::size_t>(i) < unreached.size() && unreached[static_cast<std::size_t>(i)];
}

// Element (i, j) of the normal matrix, dense or sparse.
double normal_element(const NormalEquations& ne, int i, int j)
{
    return ne.sparse_path ? (ne.sparse ? ne.sparse->element(i, j) : 0.0) : ne.NMAT(i, j);
}

// Diagonal of the normal matrix over the unknowns 1..n, 1-based.
std::vector<double> normal_diagonal(const NormalEquations& ne, int n)
{
    std::vector<double> d(static_cast<std::size_t>(n) + 1, 0.0);
    if (!ne.sparse_path) {
        for (int i = 1; i <= n; ++i) d[static_cast<std::size_t>(i)] = ne.NMAT(i, i);
    } else if (ne.sparse) {
        for (const SparseNormals::Entry& e : ne.sparse->entries())
            if (e.row == e.col && e.row < n) d[static_cast<std::size_t>(e.row + 1)] += e.value;
    }
    return d;
}

// Beyond this condition number of the normal matrix scaled to a unit
// diagonal, a rounding of 1e-16 grows past 1e-5 of the unknowns: the last
// printed digits of a metre-sized height are no longer safe.
constexpr double kTrustedCondition = 1e11;

// A lower bound of that condition number: the scaled inverse has the
// diagonal N_jj Q_jj, the scaled matrix the diagonal 1. Writes the warning
// when the bound passes kTrustedCondition.
void warn_condition(Channels& ch, const std::vector<double>& ndiag, const Solution& sol, int n)
{
    double kappa = 0.0;
    for (int j = 1; j <= n; ++j) kappa = std::max(kappa, ndiag[static_cast<std::size_t>(j)] * sol.Q(j, j));
    if (!(kappa > kTrustedCondition)) return;
    ch.report.put(" WARNUNG : KONDITIONSZAHL DER NORMALGLEICHUNGEN MINDESTENS " + io::fmt_e(10, 2, kappa));
    ch.report.put(" (GEWICHTE SEHR UNTERSCHIEDLICH): DIE LETZTEN AUSGEGEBENEN STELLEN SIND NICHT GESICHERT");
}

// Counts the heights whose diagonal is (nearly) zero or that no datum
// reaches, and reports each when `report`.
int check_determination(Channels& ch, const RunState& rs, const PointTable& pts, const NormalEquations& ne,
                        int nhunb, const std::vector<bool>& unreached, bool report = true)
{
    const std::vector<double> diag = normal_diagonal(ne, nhunb);
    int undetermined = 0;
    for (int i = 1; i <= nhunb; ++i) {
        if (diag[static_cast<std::size_t>(i)] >= kUndetermined && !is_unreached(unreached, i)) continue;
        ++undetermined;
        if (report) report_undetermined(ch, rs, pts, i, undetermined == 1);
    }
    return undetermined;
}

// After the inversion: a height whose variance is not finite, or negative
// beyond the rounding of the largest cofactor, is not determined either.
int check_cofactors(Channels& ch, const RunState& rs, const PointTable& pts, const Solution& sol, int nhunb)
{
    double qmax = 0.0;
    for (int i = 1; i <= nhunb; ++i)
        if (std::isfinite(sol.Q(i, i))) qmax = std::max(qmax, std::fabs(sol.Q(i, i)));
    int undetermined = 0;
    for (int i = 1; i <= nhunb; ++i) {
        const double qii = sol.Q(i, i);
        if (std::isfinite(qii) && qii >= -kNegativeCofactor * qmax) continue;
        ++undetermined;
        report_undetermined(ch, rs, pts, i, undetermined == 1);
    }
    return undetermined;
}

// The integration-parameter block of the normal matrix, inverted in the
// session work array NBLOCK, which the solution then takes over (empty
// without integration parameters).
Matrix inverted_parameter_block(Channels& ch, const RunState& rs, NormalEquations& ne)
{
    const Unknowns& unk = rs.net.unk;
    if (rs.net.card.IANSATZ <= 0 || unk.params <= 0) return {};
    const MatView blk = ne.NBLOCK.view();
    NULLM(blk, blk.rows, blk.cols);
    for (int b = 1; b <= unk.params; ++b)
        for (int a = 1; a <= unk.params; ++a) blk(a, b) = normal_element(ne, unk.heights + a, unk.heights + b);
    INVGJ(blk, unk.params, ne.INVIDX, to_report(ch.report));
    return std::move(ne.NBLOCK);
}

// A pivot of the factor that came out zero or negative although every
// unknown is tied to a datum: the weights of the observations span more
// than the arithmetic can hold, and what ties this unknown was lost when
// the normal equations were summed. Names it and stops the run.
[[noreturn]] void stop_lost_pivot(Channels& ch, const RunState& rs, const PointTable& pts, int unknown)
{
    const int nhunb = rs.net.unk.heights;
    std::string what;
    if (unknown <= nhunb) {
        report_undetermined(ch, rs, pts, unknown, true);
        what = "Punkt " + pts.NAMEH[static_cast<std::size_t>(unknown)];
    } else {
        const Approach* ap = approach(rs.net.card.IANSATZ);
        const std::size_t k = static_cast<std::size_t>(unknown - nhunb - 1);
        what = "Integrationsparameter " +
               std::string(1, ap && k < ap->letters.size() ? ap->letters[k] : '?');
    }
    const std::string cause = " NORMALGLEICHUNGEN NICHT POSITIV DEFINIT: GEWICHTE DER BEOBACHTUNGEN ZU VERSCHIEDEN";
    ch.report.put(cause);
    if (rs.IKONS == 1) ch.con.say(cause);
    throw RunStop(KAMIR_UNDETERMINED, what + " nicht bestimmt: die Gewichte der Beobachtungen liegen weiter "
                                             "auseinander, als die Rechengenauigkeit fasst");
}

// The sparse path. Undetermined heights are reported and counted in
// rs.IERR (nullptr returned); a factor that fails on a pivot stops the
// run naming the unknown; without any unknown (every point a given
// height) there is nothing to solve. No case falls back to the dense
// inversion, whose cost the number of points would set.
std::unique_ptr<Solution> solve_sparse(Channels& ch, RunState& rs, const PointTable& pts, NormalEquations& ne,
                                       const std::vector<bool>& unreached)
{
    const Unknowns& unk = rs.net.unk;
    if (unk.heights + unk.params == 0) return std::make_unique<DenseSolution>(Matrix(1, 1), RVec(2, 0.0), Matrix());
    if (!ne.sparse || ne.sparse->order() != unk.heights + unk.params) return nullptr;
    const int undetermined = check_determination(ch, rs, pts, ne, unk.heights, unreached);
    rs.IERR += undetermined;
    if (undetermined > 0) return nullptr;
    const std::vector<int> datum = datum_unknowns(rs, pts);
    if (unk.datum == 1 && datum.empty()) return nullptr;
    std::vector<std::pair<int, double>> small;
    auto solved = std::make_unique<SparseSolution>(*ne.sparse, datum,
                                                   [&](int k, double d) { small.emplace_back(k, d); });
    if (!solved->positive_definite()) {
        if (solved->failed_unknown() > 0) stop_lost_pivot(ch, rs, pts, solved->failed_unknown());
        return nullptr;
    }
    Matrix Qpar = inverted_parameter_block(ch, rs, ne);
    // The dense record with the unknown as step, row and column.
    const LineSink warn = to_report(ch.report);
    for (const auto& [k, d] : small) warn_small_pivot(warn, k, k, k, -d);
    auto sol = std::make_unique<SparseCofactors>(std::move(solved), std::move(Qpar));
    rs.IERR += check_cofactors(ch, rs, pts, *sol, unk.heights);
    if (rs.IERR == 0) warn_condition(ch, normal_diagonal(ne, unk.heights + unk.params), *sol, unk.heights + unk.params);
    return sol;
}

}  // namespace

std::vector<int> datum_unknowns(const RunState& rs, const PointTable& pts)
{
    const Unknowns& unk = rs.net.unk;
    std::vector<int> datum;
    if (unk.datum != 1) return datum;
    for (int i = 1; i <= unk.heights; ++i)
        if (pts.IPTYP[static_cast<std::size_t>(i)] == 1) datum.push_back(i);
    return datum;
}

int report_undetermined_heights(Channels& ch, const RunState& rs, const PointTable& pts,
                                const NormalEquations& ne, const std::vector<bool>& unreached)
{
    return check_determination(ch, rs, pts, ne, rs.net.unk.heights, unreached);
}

std::unique_ptr<Solution> NGLOES(Channels& ch, RunState& rs, const PointTable& pts, NormalEquations& ne,
                                 const std::vector<bool>& unreached)
{
    const Unknowns unk = rs.net.unk;
    const int nhunb = unk.heights;
    const int u = unk.total();
    const int room = ne.sparse_path ? static_cast<int>(ne.NVEK.size()) - 1 : ne.NMAT.rows();
    if (nhunb < 0 || u > room)
        throw std::out_of_range("NGLOES: " + std::to_string(u) + " Unbekannte, Platz fuer " +
                                std::to_string(room));
    if (ne.sparse_path) return solve_sparse(ch, rs, pts, ne, unreached);

    if (unk.datum == 1 && u >= 1) border_datum(ne, pts, nhunb, u);
    const int reported = check_determination(ch, rs, pts, ne, nhunb, unreached);
    rs.IERR += reported;
    Matrix Qpar = inverted_parameter_block(ch, rs, ne);
    const std::vector<double> ndiag = normal_diagonal(ne, nhunb + unk.params);
    INVGJ(ne.NMAT.view(), u, ne.INVIDX, to_report(ch.report));
    MATVEK(ne.NMAT.view(), ne.NVEK, ne.XVEK, u);
    // From here on the inverse is the cofactor matrix of the solution.
    auto sol = std::make_unique<DenseSolution>(std::move(ne.NMAT), std::move(ne.XVEK), std::move(Qpar));
    if (reported == 0) rs.IERR += check_cofactors(ch, rs, pts, *sol, nhunb);
    if (rs.IERR == 0) warn_condition(ch, ndiag, *sol, nhunb + unk.params);
    return sol;
}

void HGENAU(RunState& rs, const Solution& sol)
{
    Statistics& st = rs.st;
    double qmax = sol.Q(1, 1);
    double trace = 0.0;
    for (int i = 1; i <= rs.net.unk.heights; ++i) {
        const double qii = sol.Q(i, i);
        trace += qii;
        if (qii > qmax) qmax = qii;
    }
    // At least 1 for every network of two points; guarded for a single one.
    const int points = rs.net.card.IHOEH - rs.net.unk.datum;
    const double m = points > 0 ? trace / points : 0.0;
    st.MPFPRIO = Statistics::SIGMA0 * std::sqrt(m);
    st.MPFPOST = st.SIGPOST * std::sqrt(m);
    st.SP = Statistics::SIGMA0 * std::sqrt(qmax);
    st.SPPOST = st.SIGPOST * std::sqrt(qmax);
}

void Solution::height_columns(int n, int block, const ColumnBlockSink& sink) const
{
    if (n < 0 || block < 1) throw std::out_of_range("Solution::height_columns");
    std::vector<double> values;
    for (int first = 1; first <= n; first += block) {
        const int count = std::min(block, n - first + 1);
        values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(count));
        std::size_t k = 0;
        for (int j = first; j < first + count; ++j)
            for (int i = 1; i <= n; ++i) values[k++] = 0.5 * (Q(i, j) + Q(j, i));
        sink(first, count, n, values);
    }
}

double DenseSolution::Q(int i, int j) const
{
    if (i < 1 || j < 1 || i > Qxx_.rows() || j > Qxx_.cols())
        throw std::out_of_range("Solution::Q: Index ausserhalb");
    return Qxx_(i, j);
}

void DenseSolution::row(int i, int n, std::vector<double>& out) const
{
    if (n > 0 && static_cast<std::size_t>(n) >= out.size())
        throw std::out_of_range("Solution::row: Vektor zu kurz");
    for (int j = 1; j <= n; ++j) out[static_cast<std::size_t>(j)] = Q(i, j);
}

MatView DenseSolution::block(int n) const
{
    if (n < 0 || n > Qxx_.rows() || n > Qxx_.cols())
        throw std::out_of_range("Solution::block: Index ausserhalb");
    return read_view(Qxx_).block(1, 1, n, n);
}

void DenseSolution::times(const std::vector<double>& x, std::vector<double>& y, int n) const
{
    MATVEK(read_view(Qxx_), x, y, n);
}

double DenseSolution::quad(const std::vector<double>& x, int n) const
{
    return XTAX(n, read_view(Qxx_), x);
}

double DenseSolution::x(int i) const { return x_.at(static_cast<std::size_t>(i)); }

}  // namespace kamir
