#include "core/workarrays.h"

#include <climits>
#include <new>
#include <stdexcept>

#include "core/largevector.h"
#include "core/platform.h"

namespace kamir {

namespace {

// Checked 64-bit arithmetic on non-negative sizes.
struct Size {
    std::optional<std::uint64_t> v;
    Size(std::uint64_t x) : v(x) {}  // NOLINT: implicit for readable sums
    Size(std::optional<std::uint64_t> x) : v(x) {}
};

Size mul(Size a, Size b)
{
    if (!a.v || !b.v) return Size(std::nullopt);
    if (*a.v != 0 && *b.v > UINT64_MAX / *a.v) return Size(std::nullopt);
    return Size(*a.v * *b.v);
}

Size add(Size a, Size b)
{
    if (!a.v || !b.v) return Size(std::nullopt);
    if (*b.v > UINT64_MAX - *a.v) return Size(std::nullopt);
    return Size(*a.v + *b.v);
}

constexpr std::uint64_t kReal = sizeof(double);
constexpr std::uint64_t kInt = sizeof(int);
constexpr std::uint64_t kName = sizeof(std::string);  // 11 characters fit inline

std::uint64_t u(int x) { return static_cast<std::uint64_t>(x); }

// Order of the session normal matrix: the points of one session and at
// most ten integration parameters.
int session_order(const Capacities& cap) { return cap.NB + 10; }

RVec rvec(int n) { return large_vector(static_cast<std::size_t>(n) + 1, 0.0); }
IVec ivec(int n) { return large_vector(static_cast<std::size_t>(n) + 1, 0); }
Names names(int n) { return large_vector(static_cast<std::size_t>(n) + 1, std::string(11, ' ')); }

}  // namespace

std::optional<Capacities> capacities_from(const ScanCounts& c)
{
    auto fits = [](std::int64_t x) { return x >= 0 && x <= INT_MAX - 12; };
    if (!fits(c.points) || !fits(c.levelling) || !fits(c.sessions) || !fits(c.largest_session))
        return std::nullopt;
    Capacities cap;
    cap.NUMAX = static_cast<int>(c.points + 12);
    cap.N = static_cast<int>(c.points + 1);
    cap.MDH = static_cast<int>(c.levelling + 1);
    cap.NS = static_cast<int>(c.sessions + 1);
    cap.NB = static_cast<int>(c.largest_session + 1);
    cap.NKMAX = 0;
    return cap;
}

namespace {

// The order of each session's stored weight matrix.
std::vector<std::int64_t> session_orders(const ScanCounts& counts)
{
    if (counts.session_sizes.size() == static_cast<std::uint64_t>(counts.sessions)) return counts.session_sizes;
    return std::vector<std::int64_t>(static_cast<std::size_t>(counts.sessions), counts.largest_session);
}

// Bytes of one session's own store for m scanned points: its weight
// matrix (m x m), its design rows (at most m rows over its points and ten
// integration columns) and its points.
Size session_bytes(std::uint64_t m)
{
    return add(mul(add(mul(m, m), mul(m, m + 10)), kReal), mul(m, add(kName, add(kReal, kInt))));
}

// The stores of all sessions.
Size session_stores(const ScanCounts& counts)
{
    if (counts.sessions < 0) return Size(std::nullopt);
    Size total = mul(static_cast<std::uint64_t>(counts.sessions), sizeof(GpsSession));
    if (counts.session_sizes.size() != static_cast<std::uint64_t>(counts.sessions)) {
        const auto m = static_cast<std::uint64_t>(counts.largest_session > 0 ? counts.largest_session : 0);
        return add(total, mul(static_cast<std::uint64_t>(counts.sessions), session_bytes(m)));
    }
    for (std::int64_t m : counts.session_sizes)
        if (m > 0) total = add(total, session_bytes(static_cast<std::uint64_t>(m)));
    return total;
}

// Counts with every session as large as the largest, from the capacities.
ScanCounts uniform_counts(const Capacities& cap)
{
    ScanCounts c;
    c.sessions = cap.NS - 1;
    c.largest_session = cap.NB - 1;
    return c;
}

// Stored contributions of the sparse normal matrix: three per levelling
// line, one per connection point, a triangle of order NB + 10 per session;
// twice that while the list grows. Then the right-hand side.
Size sparse_matrix_bytes(const Capacities& cap)
{
    const std::uint64_t nsr = u(session_order(cap));
    const Size entries = add(add(mul(u(cap.MDH), 3), u(cap.NUMAX)), mul(u(cap.NS), mul(nsr, nsr)));
    return add(mul(mul(entries, 2), sizeof(SparseNormals::Entry)), mul(u(cap.NUMAX), kReal));
}

}  // namespace

void Sessions::size_weights(const std::vector<std::int64_t>& orders)
{
    list.assign(orders.size() + 1, GpsSession{});
    for (std::size_t s = 1; s <= orders.size(); ++s) {
        const int m = orders[s - 1] > 0 ? static_cast<int>(orders[s - 1]) : 0;
        list[s].P = Matrix(m, m);
    }
}

std::optional<std::uint64_t> group_a_bytes(const Capacities& cap, const ScanCounts& counts, bool sparse)
{
    const std::uint64_t numax = u(cap.NUMAX), n = u(cap.N), mdh = u(cap.MDH),
                        nb = u(cap.NB), nsr = u(session_order(cap));
    Size total = 0;
    total = add(total, sparse ? sparse_matrix_bytes(cap) : mul(mul(numax, numax), kReal));  // NMAT
    total = add(total, mul(mul(nsr, nsr), kReal));                // NBLOCK
    // The sparse path keeps its unknowns in its solution (no XVEK) and
    // inverts only the parameter block, of NBLOCK's order at most.
    total = add(total, mul(mul(numax, sparse ? 2 : 3), kReal));  // NVEK NSVEK, dense XVEK
    total = add(total, mul(mul(sparse ? nsr + 1 : numax, 6), kInt));  // inversion indices
    total = add(total, mul(nb, kReal));                           // WVEK
    total = add(total, mul(mul(mul(nb, nb), 3), kReal));          // PL WORK1 WORK2
    total = add(total, mul(mul(nb, 6), kInt));                    // session inversion indices
    total = add(total, mul(n, add(add(kName, mul(6, kReal)), mul(2, kInt))));  // point table
    total = add(total, mul(mdh, add(mul(2, kName), add(mul(3, kInt), mul(3, kReal)))));  // levelling
    total = add(total, session_stores(counts));                   // sessions
    return total.v;
}

std::optional<std::uint64_t> group_a_bytes(const Capacities& cap, bool sparse)
{
    return group_a_bytes(cap, uniform_counts(cap), sparse);
}

std::optional<std::uint64_t> group_b_bytes(std::int64_t nkmax)
{
    if (nkmax < 0) return std::nullopt;
    return mul(static_cast<std::uint64_t>(nkmax), add(kName, mul(2, kReal))).v;
}

std::uint64_t memory_limit_bytes() { return platform::available_memory_bytes(); }

bool allocate_group_a(WorkArrays& w, const Capacities& cap, const ScanCounts& counts, std::uint64_t limit,
                      bool sparse)
{
    auto need = group_a_bytes(cap, counts, sparse);
    if (!need || *need > limit) return false;
    try {
        const int numax = cap.NUMAX, nb = cap.NB, ns = cap.NS, nsr = session_order(cap);
        if (!sparse) w.ne.NMAT = Matrix(numax, numax);
        w.ne.sparse_path = sparse;
        w.ne.NVEK = rvec(numax);
        if (!sparse) w.ne.XVEK = rvec(numax);
        w.ne.NBLOCK = Matrix(nsr, nsr);
        w.ne.NSVEK = rvec(numax);
        w.ne.INVIDX.assign(6, ivec(sparse ? nsr : numax));

        w.ses.WVEK = rvec(nb);
        w.ses.PL = Matrix(nb, nb);
        w.ses.WORK1 = Matrix(nb, nb);
        w.ses.WORK2 = Matrix(nb, nb);
        w.ses.INVIDX.assign(6, ivec(nb));

        w.pts.NAMEH = names(cap.N);
        w.pts.IPTYP = ivec(cap.N);
        w.pts.H0 = rvec(cap.N);
        w.pts.SIGMA = rvec(cap.N);
        w.pts.PBEW = rvec(cap.N);
        w.pts.RE = rvec(cap.N);
        w.pts.HO = rvec(cap.N);
        w.pts.IKOO = ivec(cap.N);
        w.pts.HAUSG = rvec(cap.N);

        w.niv.VON = names(cap.MDH);
        w.niv.NACH = names(cap.MDH);
        w.niv.IVON = ivec(cap.MDH);
        w.niv.INACH = ivec(cap.MDH);
        w.niv.NRB = ivec(cap.MDH);
        w.niv.DH = rvec(cap.MDH);
        w.niv.PNIV = rvec(cap.MDH);
        w.niv.LEN = rvec(cap.MDH);

        w.gps.ns = ns;
        w.gps.nb = nb;
        w.gps.size_weights(session_orders(counts));
    } catch (const std::bad_alloc&) {
        w = WorkArrays();
        return false;
    } catch (const std::length_error&) {
        w = WorkArrays();
        return false;
    }
    return true;
}

bool allocate_group_a(WorkArrays& w, const Capacities& cap, std::uint64_t limit, bool sparse)
{
    return allocate_group_a(w, cap, uniform_counts(cap), limit, sparse);
}

bool allocate_group_b(WorkArrays& w, std::int64_t nkmax, std::uint64_t limit)
{
    auto need = group_b_bytes(nkmax);
    if (!need || *need > limit || nkmax > INT_MAX) return false;
    try {
        const int n = static_cast<int>(nkmax);
        w.koo.name = names(n);
        w.koo.east = rvec(n);
        w.koo.north = rvec(n);
    } catch (const std::bad_alloc&) {
        w.koo = CoordinateList();
        return false;
    }
    return true;
}

}  // namespace kamir
