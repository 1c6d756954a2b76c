// A synthetic network of levelling and three GPS sessions with known true
// heights and a known integration polynomial, for every integration
// approach: the control file, the covariance file of its model-0 session
// and, built separately from the same numbers, the observation blocks of
// the independent adjustment (gps_reference.h).
//
// GPS heights follow the observation equation of the approach, written
// here from its definition: for every point k of a session and its
// reference point n,
//   dHgps(k) (1 - M) = H(k) - H(n) + poly(k) - poly(n),
// poly a polynomial in the reduced planimetric coordinates (km) whose
// terms are RE, HO (A, B), RE^2, RE*HO, HO^2 (C, D, E) and RE^3, RE^2*HO,
// RE*HO^2, HO^3 (F to I); M is the scale term of the approaches 11 to 41.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "adjust/globaltest.h"
#include "adjust/solution.h"
#include "gps_fixture.h"
#include "gps_reference.h"

namespace kamir::test {

constexpr double kSigma0 = 0.005;

struct SynthPoint {
    std::string name;
    double re, ho;  // reduced coordinates, km
    double H;       // true height
    double offset;  // approximate minus true height (0 for fixed points)
    int code;       // 0 new, 1 datum, 4 hierarchical
};

struct SynthLine {
    std::string from, to;
    double sigma;
};

struct SynthSession {
    int model;                        // 0 full matrix, 1 one sigma, 2 own sigmas
    std::vector<std::string> names;   // the last is the reference point
    std::vector<double> sigmas;       // model 1: one value; else one per point
};

// Polynomial terms of an approach at (re, ho), in the order of its letters.
inline std::vector<double> polynomial_terms(int IANSATZ, double re, double ho)
{
    const int family = IANSATZ >= 10 ? IANSATZ / 10 : IANSATZ;
    std::vector<double> t;
    if (family == 1 || family >= 3) t = {re, ho};
    if (family >= 2) {
        t.push_back(re * re);
        t.push_back(re * ho);
        t.push_back(ho * ho);
    }
    if (family == 4) {
        t.push_back(re * re * re);
        t.push_back(re * re * ho);
        t.push_back(re * ho * ho);
        t.push_back(ho * ho * ho);
    }
    return t;
}

inline bool has_scale(int IANSATZ) { return IANSATZ >= 10; }

// True coefficients: the letters of the approach, then M.
inline std::vector<double> true_parameters(int IANSATZ)
{
    const std::map<char, double> value = {{'A', 0.0042},   {'B', -0.0031}, {'C', 0.00021}, {'D', -0.00011},
                                          {'E', 0.00016},  {'F', 2.0e-5},  {'G', -1.5e-5}, {'H', 1.0e-5},
                                          {'I', -2.0e-5}};
    const int family = IANSATZ >= 10 ? IANSATZ / 10 : IANSATZ;
    std::string letters = family == 1 ? "AB" : family == 2 ? "CDE" : family == 3 ? "ABCDE" : family == 4 ? "ABCDEFGHI" : "";
    std::vector<double> p;
    for (char c : letters) p.push_back(value.at(c));
    if (has_scale(IANSATZ)) p.push_back(3.0e-5);
    return p;
}

inline std::string num(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Deterministic noise below a millimetre.
class Noise {
public:
    explicit Noise(bool on) : on_(on) {}
    double next()
    {
        if (!on_) return 0.0;
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state_ >> 11) / 9007199254740992.0;  // [0, 1)
        return (2.0 * u - 1.0) * 0.0009;
    }

private:
    bool on_;
    unsigned long long state_ = 20260315ULL;
};

struct SynthNetwork {
    int IANSATZ = 3;
    int ifall = 2;
    int ITEST = 0;
    std::vector<SynthPoint> points;
    std::vector<SynthLine> lines;
    std::vector<SynthSession> sessions;

    // Generated: the files and the numbers as written in them.
    std::string control, covariance;  // covariance: the file "s2.cov"
    std::vector<double> dh;           // levelled differences
    std::vector<std::vector<double>> hgps;  // GPS heights per session
    std::map<std::string, double> approx;   // approximate heights

    const SynthPoint& point(const std::string& name) const
    {
        for (const SynthPoint& p : points)
            if (p.name == name) return p;
        throw std::runtime_error("no point " + name);
    }
    double poly(const std::string& name, const std::vector<double>& coeff) const
    {
        const SynthPoint& p = point(name);
        const std::vector<double> t = polynomial_terms(IANSATZ, p.re, p.ho);
        double s = 0.0;
        for (std::size_t c = 0; c < t.size(); ++c) s += coeff[c] * t[c];
        return s;
    }
    bool fixed(const SynthPoint& p) const { return p.code == 4 || (free() && p.code == 1); }
    bool free() const
    {
        for (const SynthPoint& p : points)
            if (p.code == 4) return false;
        return true;
    }
    int largest_session() const
    {
        std::size_t n = 0;
        for (const SynthSession& s : sessions) n = std::max(n, s.names.size());
        return static_cast<int>(n);
    }
};

// Covariance of the model-0 session's height differences (m^2): sigma^2
// on the diagonal, half of it off the diagonal.
inline gpsref::Mat session_covariance(const SynthSession& s)
{
    const std::size_t n = s.names.size();
    gpsref::Mat c = gpsref::zeros(n, n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            c[i][j] = s.sigmas[i] * s.sigmas[j] * (i == j ? 1.0 : 0.5);
    return c;
}

// Ten new points and two hierarchical ones over about 10 km x 10 km; a
// levelling loop with cross lines; three sessions, one per stochastic
// model. `free_network`: no hierarchical points, N01 the one datum point.
inline SynthNetwork synthetic_network(int IANSATZ, int ifall, bool free_network = false)
{
    SynthNetwork net;
    net.IANSATZ = IANSATZ;
    net.ifall = ifall;
    const int fixed_code = free_network ? 0 : 4;
    net.points = {{"N01", -4.2, -3.1, 212.4381, 0.02, free_network ? 1 : 0},
                  {"N02", -1.5, -4.4, 198.7725, -0.03, 0},
                  {"N03", 2.3, -3.8, 231.0560, 0.04, 0},
                  {"N04", 4.6, -1.2, 187.3314, -0.02, 0},
                  {"N05", 3.1, 2.2, 204.9902, 0.03, 0},
                  {"N06", 0.4, 4.1, 245.6127, -0.04, 0},
                  {"N07", -2.8, 3.3, 221.4150, 0.02, 0},
                  {"N08", -4.9, 0.6, 209.8832, -0.03, 0},
                  {"N09", 0.9, 0.3, 226.1049, 0.02, 0},
                  {"N10", -1.1, -0.9, 217.5527, -0.02, 0},
                  {"F1", 2.0, 4.9, 176.2048, 0.0, fixed_code},
                  {"F2", -3.6, -4.8, 193.8861, 0.0, fixed_code}};
    net.lines = {{"N01", "N02", 0.0008}, {"N02", "N03", 0.0009}, {"N03", "N04", 0.0007}, {"N04", "N05", 0.0008},
                 {"N05", "N06", 0.0010}, {"N06", "N07", 0.0008}, {"N07", "N08", 0.0007}, {"N08", "N01", 0.0009},
                 {"F1", "N06", 0.0006}, {"F2", "N02", 0.0007}, {"N09", "N10", 0.0006}, {"N10", "N01", 0.0008},
                 {"N09", "N05", 0.0009}, {"N10", "N07", 0.0008}};
    net.sessions = {{1, {"N01", "N02", "N03", "N04", "N09", "F2"}, {0.0008}},
                    {0, {"N04", "N05", "N06", "N07", "N10", "F1"}, {0.0008, 0.0009, 0.0007, 0.0010, 0.0008, 0.0006}},
                    {2, {"N07", "N08", "N09", "N10", "N03", "N01"}, {0.0007, 0.0009, 0.0008, 0.0006, 0.0007, 0.0005}}};
    return net;
}

// Writes the control file and the covariance file; keeps the numbers as
// written.
inline void generate(SynthNetwork& net, bool noisy)
{
    Noise noise(noisy);
    const std::vector<double> coeff = true_parameters(net.IANSATZ);
    const double M = has_scale(net.IANSATZ) ? coeff.back() : 0.0;

    std::string t = card_text(std::to_string(net.ifall), std::to_string(net.points.size()) + " 0 0.05 0.9",
                              std::to_string(net.lines.size()) + " 0 0 0 0 0 0",
                              std::to_string(net.sessions.size()) + " " + std::to_string(net.IANSATZ) + " " +
                                  std::to_string(net.ITEST) + " 1.0");
    for (const SynthPoint& p : net.points) {
        const std::string h = num(p.H + p.offset, 4);
        net.approx[p.name] = std::stod(h);
        t += point_record(p.name, h, std::to_string(p.code));
    }
    int nr = 0;
    for (const SynthLine& ln : net.lines) {
        const std::string dh = num(net.point(ln.to).H - net.point(ln.from).H + noise.next(), 9);
        net.dh.push_back(std::stod(dh));
        t += levelling_record(std::to_string(++nr), ln.from, ln.to, dh, num(ln.sigma, 5));
    }
    double session_offset = 47.832;
    for (const SynthSession& s : net.sessions) {
        const std::string& ref = s.names.back();
        const double g_ref = net.point(ref).H + net.poly(ref, coeff);
        const double h_ref = g_ref + session_offset;
        session_offset += 0.117;
        t += session_header(static_cast<int>(s.names.size()), s.model, s.model == 1 ? num(s.sigmas[0], 6) : "") +
             (s.model == 0 ? "s2.cov\n" : "\n");
        std::vector<double> heights;
        for (std::size_t k = 0; k < s.names.size(); ++k) {
            const std::string& name = s.names[k];
            const double g = net.point(name).H + net.poly(name, coeff);
            const double h = k + 1 == s.names.size() ? h_ref : h_ref + (g - g_ref) / (1.0 - M) + noise.next();
            const std::string hs = num(h, 10);
            heights.push_back(std::stod(hs));
            t += gps_point(name, hs, s.model == 2 ? num(s.sigmas[k], 6) : "");
        }
        net.hgps.push_back(heights);
        if (s.model != 0) continue;
        const gpsref::Mat c = session_covariance(s);
        net.covariance = "1\n";
        for (const gpsref::Vec& row : c) {
            for (double v : row) net.covariance += num(v, 14) + " ";
            net.covariance += "\n";
        }
    }
    net.control = t;
}

// The unknowns of the independent adjustment: one column per point that
// is not fixed, then the integration parameters.
struct ReferenceModel {
    std::map<std::string, std::size_t> column;
    std::size_t nheights = 0, npar = 0;
    std::vector<gpsref::Block> blocks;  // the lines, then the sessions
    std::size_t first_session = 0;

    std::size_t u() const { return nheights + npar; }
};

inline gpsref::Mat session_weights(const SynthSession& s)
{
    const std::size_t m = s.names.size() - 1;
    gpsref::Mat p = gpsref::zeros(m, m);
    if (s.model == 0) {
        const gpsref::Mat c = session_covariance(s);
        gpsref::Mat lead = gpsref::zeros(m, m);
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t j = 0; j < m; ++j) lead[i][j] = c[i][j] / (kSigma0 * kSigma0);
        return gpsref::spd_inverse(lead);
    }
    for (std::size_t i = 0; i < m; ++i) {
        const double sigma = s.model == 1 ? s.sigmas[0] : s.sigmas[i];
        p[i][i] = (kSigma0 / sigma) * (kSigma0 / sigma);
    }
    return p;
}

inline ReferenceModel reference_model(const SynthNetwork& net)
{
    ReferenceModel m;
    for (const SynthPoint& p : net.points)
        if (!net.fixed(p)) m.column[p.name] = m.nheights++;
    m.npar = true_parameters(net.IANSATZ).size();
    const std::size_t u = m.u();
    const bool planning = net.ifall != 2;
    auto add_height = [&](gpsref::Vec& row, const std::string& name, double sign) {
        if (m.column.count(name) != 0) row[m.column.at(name)] += sign;
    };
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        const SynthLine& ln = net.lines[i];
        const double d0 = net.approx.at(ln.to) - net.approx.at(ln.from);
        gpsref::Vec row(u, 0.0);
        add_height(row, ln.to, 1.0);
        add_height(row, ln.from, -1.0);
        const double p = (kSigma0 / ln.sigma) * (kSigma0 / ln.sigma);
        m.blocks.push_back({{row}, {planning ? 0.0 : net.dh[i] - d0}, {{p}}});
    }
    m.first_session = m.blocks.size();
    for (std::size_t s = 0; s < net.sessions.size(); ++s) {
        const SynthSession& ses = net.sessions[s];
        const std::string& ref = ses.names.back();
        const SynthPoint& pr = net.point(ref);
        const std::vector<double> t0 = polynomial_terms(net.IANSATZ, pr.re, pr.ho);
        gpsref::Block b;
        b.P = session_weights(ses);
        for (std::size_t k = 0; k + 1 < ses.names.size(); ++k) {
            const std::string& name = ses.names[k];
            const SynthPoint& pk = net.point(name);
            const double d0 = net.approx.at(name) - net.approx.at(ref);
            const double dgps = planning ? d0 : net.hgps[s][k] - net.hgps[s].back();
            gpsref::Vec row(u, 0.0);
            add_height(row, name, 1.0);
            add_height(row, ref, -1.0);
            const std::vector<double> tk = polynomial_terms(net.IANSATZ, pk.re, pk.ho);
            for (std::size_t c = 0; c < tk.size(); ++c) row[m.nheights + c] = tk[c] - t0[c];
            if (has_scale(net.IANSATZ)) row[u - 1] = dgps;
            b.A.push_back(row);
            b.l.push_back(dgps - d0);
        }
        m.blocks.push_back(b);
    }
    return m;
}

// The synthetic network run through the input steps, the solution and the
// global test, as the run sequence does before its reports.
class SynthRun : public GpsRun {
public:
    explicit SynthRun(const SynthNetwork& net)
        : GpsRun(net.control, ScanCounts{static_cast<std::int64_t>(net.points.size()),
                                         static_cast<std::int64_t>(net.lines.size()),
                                         static_cast<std::int64_t>(net.sessions.size()), net.largest_session()})
    {
        write_beside("s2.cov", net.covariance);
        einpar();
        einniv();
        std::vector<std::tuple<std::string, double, double>> list;
        for (const SynthPoint& p : net.points) list.emplace_back(p.name, p.re, p.ho);
        coordinates(list);
        gpsses();
        solve();
    }
};

}  // namespace kamir::test
