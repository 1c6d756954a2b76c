/*
 * Keeps the occupied label boxes in a uniform grid over an area. The constructor sizes the cells,
 * add lists each box in every cell its span covers, and is_free reads only the cells under the
 * queried box. Spans are clamped to the grid, so boxes beyond the area fall into the border cells.
 * Before searching, is_free tries the box that last made a query fail.
 */
#include "reports/labelgrid.h"

#include <algorithm>
#include <cmath>

namespace kamir {

namespace {

constexpr double kMaxCells = 250000.0;

// Floors the value and clamps it to 0 .. n−1. For example, −0.5 gives 0, and any value of n or
// more gives n−1.
int clamp_index(double v, int n) { return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(n - 1))); }

}  // namespace

BoxGrid::BoxGrid(const Box& area, double cell) : area_(area)
{
    // Width and height are taken as at least 1, so that a degenerate area still gets at least one
    // cell.
    const double w = std::max(area.x1 - area.x0, 1.0), h = std::max(area.y1 - area.y0, 1.0);
    // Cells are at least sqrt(w·h / 250000) wide. For example, a 1000 × 1000 area with cell 1 gets
    // cells of 2, so 500 × 500 cells.
    cell_ = std::max({cell, std::sqrt(w * h / kMaxCells), 1e-3});
    nx_ = static_cast<int>(std::ceil(w / cell_));
    ny_ = static_cast<int>(std::ceil(h / cell_));
    cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_));
}

BoxGrid::Span BoxGrid::span(const Box& b) const
{
    return {clamp_index((b.x0 - area_.x0) / cell_, nx_), clamp_index((b.y0 - area_.y0) / cell_, ny_),
            clamp_index((b.x1 - area_.x0) / cell_, nx_), clamp_index((b.y1 - area_.y0) / cell_, ny_)};
}

bool BoxGrid::is_free(const Box& b) const
{
    const Span s = span(b);
    // A box listed in a cell of the span that overlaps `b` is what the
    // search below would find.
    const Blocker& last = blocker_;
    if (s.i0 <= last.i && last.i <= s.i1 && s.j0 <= last.j && last.j <= s.j1 && last.box.overlaps(b)) return false;
    for (int j = s.j0; j <= s.j1; ++j)
        for (int i = s.i0; i <= s.i1; ++i)
            for (const Stored& o : cells_[cell_index(i, j)])
                if (o.overlaps(b)) {
                    // Remember the blocking box and the cell it was found in, for the next query.
                    blocker_ = {o, i, j};
                    return false;
                }
    return true;
}

void BoxGrid::add(const Box& b)
{
    const Stored stored{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                        static_cast<float>(b.y1)};
    const Span s = span(b);
    for (int j = s.j0; j <= s.j1; ++j)
        for (int i = s.i0; i <= s.i1; ++i) cells_[cell_index(i, j)].push_back(stored);
}

}  // namespace kamir
