#include "input/pointorder.h"

#include <utility>

namespace kamir {

namespace {

int code(const PointTable& pts, int k) { return pts.IPTYP[static_cast<std::size_t>(k)]; }

bool is_new_point(int c) { return c == 0 || c == 1; }

}  // namespace

void exchange_points(PointTable& pts, int a, int b)
{
    const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
    std::swap(pts.NAMEH[i], pts.NAMEH[j]);
    std::swap(pts.H0[i], pts.H0[j]);
    std::swap(pts.IPTYP[i], pts.IPTYP[j]);
    std::swap(pts.SIGMA[i], pts.SIGMA[j]);
}

void reorder_free(PointTable& pts, int IHOEH, int NDAT)
{
    if (NDAT >= IHOEH) return;
    const int m = IHOEH - NDAT;
    for (int i = 1; i <= m; ++i) {
        if (code(pts, i) != 1) continue;
        for (int j = m + 1; j <= IHOEH; ++j) {
            if (code(pts, j) == 0) {
                exchange_points(pts, i, j);
                break;
            }
        }
    }
}

void reorder_connected(PointTable& pts, int IHOEH, int NBEW, int NNEU, int NHIER)
{
    if (NBEW > 0) {
        for (int i = 1; i <= NBEW; ++i) {
            if (code(pts, i) == 2) continue;
            for (int j = i + 1; j <= IHOEH; ++j)
                if (code(pts, j) == 2) exchange_points(pts, i, j);
        }
    }
    if (NHIER > 0) {
        for (int i = NBEW + 1; i <= NBEW + NNEU; ++i)
            for (int j = i + 1; j <= IHOEH; ++j)
                if (is_new_point(code(pts, j))) exchange_points(pts, i, j);
    }
}

}  // namespace kamir
