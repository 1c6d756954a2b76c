// Boxes on the picture page and a grid of cells that finds the boxes near
// a place, so that placing a label costs the same however large the
// network is.
#pragma once

#include <cstdint>
#include <vector>

namespace kamir {

// An axis-parallel box, page millimetres, y downwards.
struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    Box grown(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// The occupied boxes of an area, each listed in every cell it touches.
class BoxGrid {
public:
    // `area` is the region queried; boxes beyond it count at its border.
    // The cell edge is `cell` millimetres or more, so that there are at
    // most a quarter million cells.
    BoxGrid(const Box& area, double cell);

    // True when `b` overlaps no box added so far.
    bool is_free(const Box& b) const;
    void add(const Box& b);

private:
    struct Span {
        int i0, j0, i1, j1;
    };
    Span span(const Box& b) const;
    std::size_t cell_index(int i, int j) const
    {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(i);
    }

    Box area_;
    double cell_ = 1.0;
    int nx_ = 1, ny_ = 1;
    // Boxes in single precision (a tenth of a micrometre on an A0 page),
    // stored in every cell they touch: a query reads its cells only.
    struct Stored {
        float x0, y0, x1, y1;
        bool overlaps(const Box& b) const { return b.overlaps({x0, y0, x1, y1}); }
    };
    std::vector<std::vector<Stored>> cells_;
    // The box that made the last query fail and a cell it is listed in:
    // the tries around one place mostly fail on the same box.
    struct Blocker {
        Stored box{};
        int i = -1, j = -1;
    };
    mutable Blocker blocker_;
};

}  // namespace kamir
