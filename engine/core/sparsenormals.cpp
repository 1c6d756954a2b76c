#include "core/sparsenormals.h"

#include <Eigen/OrderingMethods>
#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <utility>

#include "core/sparsematrix.h"

namespace kamir {

SparseNormals::SparseNormals(int unknowns) : n_(unknowns), rhs_(static_cast<std::size_t>(std::max(unknowns, 0)), 0.0)
{
    if (unknowns < 1) throw std::invalid_argument("SparseNormals: order below 1");
}

void SparseNormals::add(int i, int j, double v)
{
    assert(i >= 1 && i <= n_ && j >= 1 && j <= n_);
    entries_.push_back(Entry{std::max(i, j) - 1, std::min(i, j) - 1, v});
}

void SparseNormals::add_line(int i, int j, double p, double l)
{
    // Design row: -1 at i, +1 at j.
    if (i > 0) {
        add(i, i, p);
        rhs_[static_cast<std::size_t>(i - 1)] -= p * l;
    }
    if (j > 0) {
        add(j, j, p);
        rhs_[static_cast<std::size_t>(j - 1)] += p * l;
    }
    if (i > 0 && j > 0 && i != j) add(i, j, -p);
}

void SparseNormals::add_block(const std::vector<int>& cols, const std::vector<double>& nb,
                              const std::vector<double>& rb)
{
    const std::size_t k = cols.size();
    if (nb.size() != k * k || rb.size() != k) throw std::invalid_argument("SparseNormals: block extents");
    // Every pair once, on the lower triangle; a repeated unknown sums all
    // its pairs on the diagonal. Zeros are stored too: the whole block then
    // lies in the factor's pattern, and the selected inverse holds every
    // cofactor the session's results read.
    for (std::size_t b = 0; b < k; ++b) {
        if (cols[b] == 0) continue;
        rhs_[static_cast<std::size_t>(cols[b] - 1)] += rb[b];
        for (std::size_t a = 0; a < k; ++a)
            if (cols[a] != 0 && cols[a] >= cols[b]) add(cols[a], cols[b], nb[a + b * k]);
    }
}

void SparseNormals::set_fill_ordering(FillOrdering ordering)
{
    if (ordering != fill_ordering_) ordering_.clear();
    fill_ordering_ = ordering;
}

void SparseNormals::keep_ordering(int anchor, std::vector<int> pinv) const
{
    ordering_ = std::move(pinv);
    ordering_anchor_ = anchor;
    ordering_entries_ = entries_.size();
}

const std::vector<int>& SparseNormals::kept_ordering(int anchor) const
{
    static const std::vector<int> none;
    const bool valid = ordering_.size() == static_cast<std::size_t>(n_) && ordering_anchor_ == anchor &&
                       ordering_entries_ == entries_.size();
    return valid ? ordering_ : none;
}

double SparseNormals::element(int i, int j) const
{
    const int r = std::max(i, j) - 1, c = std::min(i, j) - 1;
    double s = 0.0;
    for (const Entry& e : entries_)
        if (e.row == r && e.col == c) s += e.value;
    return s;
}

struct SparseNormals::KeptMatrix {
    sparse::SpMat matrix;
    const SparseNormals* owner;  // a copy of the equations shares the pointer, not the matrix
    int anchor;
    double weight;
    std::size_t entries;  // contributions it holds
};

namespace sparse {

double anchor_weight(const SparseNormals& ne, int anchor)
{
    if (anchor < 0) return 1.0;
    double w = 0.0;
    for (const auto& e : ne.entries())
        if (e.row == anchor && e.col == anchor) w += e.value;
    return w > 0.0 ? w : 1.0;
}

namespace {

// The contributions as Eigen's triplet list reads them, without a copy.
class EntryCursor {
public:
    explicit EntryCursor(const SparseNormals::Entry* e) : e_(e) {}
    const EntryCursor* operator->() const { return this; }
    int row() const { return e_->row; }
    int col() const { return e_->col; }
    double value() const { return e_->value; }
    EntryCursor& operator++()
    {
        ++e_;
        return *this;
    }
    bool operator!=(const EntryCursor& o) const { return e_ != o.e_; }

private:
    const SparseNormals::Entry* e_;
};

SpMat assemble(const SparseNormals& ne, int anchor, double w)
{
    const auto& entries = ne.entries();
    SpMat m(ne.order(), ne.order());
    m.setFromTriplets(EntryCursor(entries.data()), EntryCursor(entries.data() + entries.size()));
    // Added last, as the anchor's own contribution.
    if (anchor >= 0) {
        m.coeffRef(anchor, anchor) += w;
        m.makeCompressed();
    }
    return m;
}

}  // namespace


Perm fill_ordering(const SpMat& lower, FillOrdering ordering)
{
    Perm pinv;
    // Where the build has no nested dissection or METIS fails: minimum degree.
    if (ordering == FillOrdering::nested_dissection && nested_dissection(lower, pinv)) return pinv;
    // The symmetric expansion goes to the ordering as it is: its pattern is
    // that of A + A' of the expanded matrix (which the ordering of a plain
    // matrix forms first), the same in the same order, so the ordering is
    // the same without the transpose and the sum.
    Eigen::AMDOrdering<int>()(lower.selfadjointView<Eigen::Lower>(), pinv);
    return pinv;
}

SpMat lower_matrix(const SparseNormals& ne, int anchor, double w)
{
    if (anchor >= ne.order()) throw std::invalid_argument("SparseNormals: datum point out of range");
    // Taken at most once, and only by the equations that kept it.
    if (const auto kept = std::move(ne.kept_matrix());
        kept && kept->owner == &ne && kept->anchor == anchor && kept->weight == w &&
        kept->entries == ne.entries().size()) {
        // Eigen's sparse matrix has no move: swapped, not copied.
        SpMat m;
        m.swap(kept->matrix);
        return m;
    }
    return assemble(ne, anchor, w);
}

void keep_lower_matrix(const SparseNormals& ne, int anchor, double w, SpMat& m)
{
    auto kept = std::make_shared<SparseNormals::KeptMatrix>(
        SparseNormals::KeptMatrix{SpMat(), &ne, anchor, w, ne.entries().size()});
    kept->matrix.swap(m);
    ne.kept_matrix() = std::move(kept);
}

}  // namespace sparse

SparseEstimate estimate_sparse(const SparseNormals& ne, const std::vector<int>& datum_points)
{
    const int anchor = datum_points.empty() ? -1 : datum_points.front() - 1;
    sparse::SpMat lower = sparse::lower_matrix(ne, anchor, 1.0);
    const int n = ne.order();
    // The ordering the solver uses, kept for its factorisation.
    const sparse::Perm pinv = sparse::fill_ordering(lower, ne.fill_ordering());
    ne.keep_ordering(anchor, std::vector<int>(pinv.indices().data(), pinv.indices().data() + n));
    const sparse::Perm p = pinv.inverse();

    // Upper triangle of P N P' by columns (column k: the rows
    // above[start[k] .. start[k + 1])), then the elimination tree and the
    // row counts of L (up-looking symbolic factorisation).
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> start = large_vector(at(n) + 1, 0);
    const auto each_above = [&](auto f) {
        for (int j = 0; j < n; ++j)
            for (sparse::SpMat::InnerIterator it(lower, j); it; ++it) {
                const int a = p.indices()[it.row()], b = p.indices()[j];
                if (a != b) f(std::max(a, b), std::min(a, b));
            }
    };
    each_above([&](int col, int) { ++start[at(col) + 1]; });
    for (int k = 0; k < n; ++k) start[at(k) + 1] += start[at(k)];
    std::vector<int> above = large_vector(at(start[at(n)]), 0), next(start.begin(), start.end() - 1);
    each_above([&](int col, int row) { above[at(next[at(col)]++)] = row; });

    std::vector<int> parent = large_vector(at(n), -1), flag = large_vector(at(n), -1);
    std::int64_t lnz = 0;
    for (int k = 0; k < n; ++k) {
        flag[static_cast<std::size_t>(k)] = k;
        for (int a = start[at(k)]; a < start[at(k) + 1]; ++a) {
            int i = above[at(a)];
            for (; flag[static_cast<std::size_t>(i)] != k; i = parent[static_cast<std::size_t>(i)]) {
                if (parent[static_cast<std::size_t>(i)] == -1) parent[static_cast<std::size_t>(i)] = k;
                ++lnz;
                flag[static_cast<std::size_t>(i)] = k;
            }
        }
    }
    SparseEstimate e;
    e.matrix_nonzeros = lower.nonZeros();
    e.factor_nonzeros = lnz;
    // Values and row indices of N, of L and of the selected inverse on L's
    // pattern, plus a handful of dense vectors of order n.
    const std::int64_t entry = static_cast<std::int64_t>(sizeof(double) + sizeof(int));
    e.bytes = entry * (e.matrix_nonzeros + 2 * (lnz + n)) + 16 * static_cast<std::int64_t>(n) * 8;
    // The factorisation of a connected network (no anchor) reads the same
    // matrix.
    if (anchor < 0) sparse::keep_lower_matrix(ne, anchor, 1.0, lower);
    return e;
}

}  // namespace kamir
