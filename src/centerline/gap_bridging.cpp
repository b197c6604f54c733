// Gap bridging: pass by pass, the closest pair of loose ends of different
// components is joined by a line of cells.

#include "centerline/gap_bridging.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <tuple>

#include "centerline/skeleton_components.h"

namespace krelo::centerline {
namespace {

constexpr int kMaxBridgePasses = 128;

// A loose end: an endpoint of a component, with the component's place in
// the list ordered by smallest cell.
struct Candidate {
    Cell cell;
    std::size_t component;
};

// The best pair so far. Invariant: a.component < b.component; `squared`
// is the exact squared distance of their cells.
struct BridgePair {
    Candidate a;
    Candidate b;
    std::uint64_t squared;
};

std::uint64_t difference(std::uint64_t p, std::uint64_t q) { return p > q ? p - q : q - p; }

// Whether (a, b), `squared` apart, comes before `best` in the search order:
// closer, or as close and met earlier (component of a, component of b, a,
// b; candidates of one component are in row-major order). Distances are
// compared exactly, as integers, so equal distances always tie.
bool comes_first(std::uint64_t squared, const Candidate& a, const Candidate& b, const std::optional<BridgePair>& best) {
    if (!best) return true;
    if (squared != best->squared) return squared < best->squared;
    return std::tie(a.component, b.component, a.cell, b.cell) <
           std::tie(best->a.component, best->b.component, best->a.cell, best->b.cell);
}

// Candidates sorted into square buckets of `side` cells, so that a search
// looks only at buckets near a cell.
// Invariant: bucket (r, c) holds the candidates whose cell lies in rows
// [row0 + r*side, row0 + (r+1)*side) and the columns likewise; its entries
// are entries_[starts_[r*cols_ + c] .. starts_[r*cols_ + c + 1]).
class BucketGrid {
  public:
    explicit BucketGrid(const std::vector<Candidate>& candidates) {
        std::uint64_t row1 = 0, col1 = 0;
        row0_ = col0_ = ~std::uint64_t{0};
        for (const Candidate& c : candidates) {
            row0_ = std::min(row0_, c.cell.row), col0_ = std::min(col0_, c.cell.col);
            row1 = std::max(row1, c.cell.row), col1 = std::max(col1, c.cell.col);
        }
        // About one candidate per bucket.
        const double area = static_cast<double>(row1 - row0_ + 1) * static_cast<double>(col1 - col0_ + 1);
        side_ = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::sqrt(area / static_cast<double>(candidates.size()))));
        rows_ = static_cast<std::size_t>((row1 - row0_) / side_ + 1);
        cols_ = static_cast<std::size_t>((col1 - col0_) / side_ + 1);
        starts_.assign(rows_ * cols_ + 1, 0);
        for (const Candidate& c : candidates) ++starts_[bucket_of(c.cell) + 1];
        for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
        entries_.resize(candidates.size());
        std::vector<std::size_t> fill(starts_.begin(), starts_.end() - 1);
        for (std::size_t i = 0; i < candidates.size(); ++i) entries_[fill[bucket_of(candidates[i].cell)]++] = i;
    }

    std::uint64_t side() const { return side_; }
    std::size_t rows() const { return rows_; }
    std::size_t cols() const { return cols_; }
    std::size_t row_of(Cell cell) const { return static_cast<std::size_t>((cell.row - row0_) / side_); }
    std::size_t col_of(Cell cell) const { return static_cast<std::size_t>((cell.col - col0_) / side_); }

    // Calls visit(candidate index) for every candidate of bucket (r, c).
    template <class Visit>
    void for_each_in(std::size_t r, std::size_t c, Visit&& visit) const {
        const std::size_t b = r * cols_ + c;
        for (std::size_t i = starts_[b]; i < starts_[b + 1]; ++i) visit(entries_[i]);
    }

  private:
    std::uint64_t row0_, col0_, side_;
    std::size_t rows_, cols_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> entries_;

    std::size_t bucket_of(Cell cell) const { return row_of(cell) * cols_ + col_of(cell); }
};

// Calls visit(r, c) for every bucket at Chebyshev distance `ring` from
// (r0, c0) that lies in the grid.
template <class Visit>
void for_each_bucket_in_ring(const BucketGrid& grid, std::size_t r0, std::size_t c0, std::size_t ring, Visit&& visit) {
    const auto r_lo = static_cast<std::int64_t>(r0) - static_cast<std::int64_t>(ring);
    const auto r_hi = static_cast<std::int64_t>(r0 + ring);
    const auto c_lo = static_cast<std::int64_t>(c0) - static_cast<std::int64_t>(ring);
    const auto c_hi = static_cast<std::int64_t>(c0 + ring);
    const auto rows = static_cast<std::int64_t>(grid.rows());
    const auto cols = static_cast<std::int64_t>(grid.cols());
    for (std::int64_t r = std::max<std::int64_t>(r_lo, 0); r <= std::min(r_hi, rows - 1); ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (r == r_lo || r == r_hi) {
            for (std::int64_t c = std::max<std::int64_t>(c_lo, 0); c <= std::min(c_hi, cols - 1); ++c) {
                visit(row, static_cast<std::size_t>(c));
            }
            continue;
        }
        // Between its first and last rows the ring has only two buckets.
        if (c_lo >= 0) visit(row, static_cast<std::size_t>(c_lo));
        if (c_hi < cols) visit(row, static_cast<std::size_t>(c_hi));
    }
}

// The closest qualifying pair of candidates of different components, ties
// broken by the search order; none when no pair lies within `gap`.
std::optional<BridgePair> closest_pair(const std::vector<Candidate>& candidates, double gap) {
    if (candidates.size() < 2) return std::nullopt;
    const BucketGrid grid(candidates);
    std::optional<BridgePair> best;
    const std::size_t rings = std::max(grid.rows(), grid.cols());
    for (const Candidate& a : candidates) {
        const std::size_t r0 = grid.row_of(a.cell);
        const std::size_t c0 = grid.col_of(a.cell);
        for (std::size_t ring = 0; ring <= rings; ++ring) {
            // Every cell of this ring and beyond lies at least this far away.
            const double nearest = ring == 0 ? 0.0 : static_cast<double>((ring - 1) * grid.side() + 1);
            if (nearest > (best ? std::sqrt(static_cast<double>(best->squared)) : gap)) break;
            for_each_bucket_in_ring(grid, r0, c0, ring, [&](std::size_t r, std::size_t c) {
                grid.for_each_in(r, c, [&](std::size_t j) {
                    const Candidate& b = candidates[j];
                    if (b.component <= a.component) return;
                    const std::uint64_t drow = difference(a.cell.row, b.cell.row);
                    const std::uint64_t dcol = difference(a.cell.col, b.cell.col);
                    const std::uint64_t squared = drow * drow + dcol * dcol;
                    if (best && squared > best->squared) return;
                    // The gap test on the hypotenuse itself, as written.
                    if (!(std::hypot(static_cast<double>(drow), static_cast<double>(dcol)) <= gap)) return;
                    if (comes_first(squared, a, b, best)) best = BridgePair{a, b, squared};
                });
            });
        }
    }
    return best;
}

// The loose ends of every component of the set, tagged with the component's
// place in the list ordered by smallest cell, each component's in row-major
// order; `components` receives the number of components.
std::vector<Candidate> bridge_candidates(const PixelSet& set, std::span<const Cell> members,
                                         std::vector<std::uint8_t>& scratch, std::size_t& components) {
    const CellWindow& window = set.window();
    std::vector<Candidate> out;
    components = 0;
    for_each_component(set, members, scratch, [&](std::span<const std::size_t> positions) {
        const std::size_t first = out.size();
        for (std::size_t index : positions) {
            if (std::popcount(neighbor_code(set.bytes().data(), index, window.cols)) <= 1) {
                out.push_back(Candidate{window.cell_at(index), components});
            }
        }
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [](const Candidate& a, const Candidate& b) { return a.cell < b.cell; });
        ++components;
    });
    return out;
}

}  // namespace

std::vector<Cell> bresenham_line(Cell start, Cell end, std::uint64_t height, std::uint64_t width) {
    std::vector<Cell> out;
    auto col = static_cast<std::int64_t>(start.col);
    auto row = static_cast<std::int64_t>(start.row);
    const auto end_col = static_cast<std::int64_t>(end.col);
    const auto end_row = static_cast<std::int64_t>(end.row);
    const std::int64_t dx = std::abs(end_col - col);
    const std::int64_t dy = -std::abs(end_row - row);
    const std::int64_t step_col = end_col > col ? 1 : -1;
    const std::int64_t step_row = end_row > row ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        if (row >= 0 && col >= 0 && static_cast<std::uint64_t>(row) < height && static_cast<std::uint64_t>(col) < width) {
            out.push_back(Cell{static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(col)});
        }
        if (row == end_row && col == end_col) break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            col += step_col;
        }
        if (e2 <= dx) {
            err += dx;
            row += step_row;
        }
    }
    return out;
}

PixelSet bridge_pixel_gaps(PixelSet skeleton, std::uint64_t height, std::uint64_t width, double gap) {
    PixelSet bridged = std::move(skeleton);
    if (!(gap > 0.0)) return bridged;
    std::vector<Cell> members = bridged.cells();
    std::vector<std::uint8_t> scratch(bridged.window().area(), 0);
    for (int pass = 0; pass < kMaxBridgePasses; ++pass) {
        std::size_t components = 0;
        const std::vector<Candidate> candidates = bridge_candidates(bridged, members, scratch, components);
        if (components < 2) break;
        const auto pair = closest_pair(candidates, gap);
        if (!pair) break;
        std::vector<Cell> added;
        for (const Cell& cell : bresenham_line(pair->a.cell, pair->b.cell, height, width)) {
            if (bridged.insert(cell)) added.push_back(cell);
        }
        if (added.empty()) break;
        std::sort(added.begin(), added.end());
        const auto middle = static_cast<std::ptrdiff_t>(members.size());
        members.insert(members.end(), added.begin(), added.end());
        std::inplace_merge(members.begin(), members.begin() + middle, members.end());
    }
    return bridged;
}

}  // namespace krelo::centerline
