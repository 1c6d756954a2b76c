#include "input/pointorder.h"

#include <deque>
#include <numeric>
#include <utility>
#include <vector>

namespace kamir {

namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

bool is_new_point(int c) { return c == 0 || c == 1; }

// Moves name, height, type code and SIGMA: position p receives the point
// that stood at from[p]. The other columns are not filled yet.
void apply_order(PointTable& pts, const std::vector<int>& from)
{
    const auto permute = [&from](auto& column) {
        const auto old = column;
        for (std::size_t p = 1; p < from.size(); ++p) column[p] = old[at(from[p])];
    };
    permute(pts.NAMEH);
    permute(pts.IPTYP);
    permute(pts.H0);
    permute(pts.SIGMA);
}

// For each position i of first .. last: the point at i is exchanged with
// every later point whose code `wanted` accepts, one after the other
// (unless `keep_wanted` and the point at i is itself wanted). Such a run
// of exchanges moves the point at i and the wanted points behind it one
// place along those positions, the last of them landing on i. Simulated in
// one pass: `later` holds the positions behind i that hold a wanted point,
// `moving` the points in them, both in position order.
template <class Wanted>
void take_every_later(PointTable& pts, int IHOEH, int first, int last, Wanted wanted, bool keep_wanted)
{
    std::vector<int> from(at(IHOEH) + 1);
    std::iota(from.begin(), from.end(), 0);
    const auto wanted_point = [&](int point) { return wanted(pts.IPTYP[at(point)]); };
    std::deque<int> later, moving;
    for (int j = first + 1; j <= IHOEH; ++j)
        if (wanted_point(j)) {
            later.push_back(j);
            moving.push_back(j);
        }
    const auto settle_front = [&] {
        from[at(later.front())] = moving.front();
        later.pop_front();
        moving.pop_front();
    };
    for (int i = first; i <= last; ++i) {
        if (!later.empty() && later.front() == i) settle_front();
        const int here = from[at(i)];
        if ((keep_wanted && wanted_point(here)) || later.empty()) continue;
        moving.push_front(here);
        from[at(i)] = moving.back();
        moving.pop_back();
        if (!wanted_point(here)) settle_front();
    }
    while (!later.empty()) settle_front();
    apply_order(pts, from);
}

}  // namespace

void reorder_free(PointTable& pts, int IHOEH, int NDAT)
{
    if (NDAT >= IHOEH) return;
    const int m = IHOEH - NDAT;
    // Behind m a position only ever turns from non-datum to datum, so the
    // first non-datum point there is searched from where the last was found.
    int j = m + 1;
    for (int i = 1; i <= m; ++i) {
        if (pts.IPTYP[at(i)] != 1) continue;
        while (j <= IHOEH && pts.IPTYP[at(j)] != 0) ++j;
        if (j > IHOEH) break;
        std::swap(pts.NAMEH[at(i)], pts.NAMEH[at(j)]);
        std::swap(pts.H0[at(i)], pts.H0[at(j)]);
        std::swap(pts.IPTYP[at(i)], pts.IPTYP[at(j)]);
        std::swap(pts.SIGMA[at(i)], pts.SIGMA[at(j)]);
    }
}

void reorder_connected(PointTable& pts, int IHOEH, int NBEW, int NNEU, int NHIER)
{
    if (NBEW > 0) take_every_later(pts, IHOEH, 1, NBEW, [](int c) { return c == 2; }, true);
    if (NHIER > 0) take_every_later(pts, IHOEH, NBEW + 1, NBEW + NNEU, is_new_point, false);
}

}  // namespace kamir
