#include "centerline/distance_map.h"

#include <algorithm>
#include <cmath>

namespace krelo::centerline {
namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kFar = 1e12;

// The sweeps over one window, row by row.
// Invariant: `members_` is the mask's byte map over `window_`, whose outer
// ring holds no member, so every neighbour of a member lies in the window.
class ChamferSweeps {
  public:
    ChamferSweeps(const PixelSet& mask, std::uint64_t height, std::uint64_t width)
        : window_(mask.window()), members_(mask.bytes()), height_(height), width_(width) {}

    // Fills `row` (cols values) with the starting values of window row r:
    // 1e12 for members, +infinity for positions outside the grid (they take
    // no part in any minimum), 0 for the others.
    void start_row(std::size_t r, double* row) const {
        const std::int64_t grid_row = window_.row0 + static_cast<std::int64_t>(r);
        const bool row_in_grid = grid_row >= 0 && static_cast<std::uint64_t>(grid_row) < height_;
        const std::uint8_t* members = members_.data() + r * window_.cols;
        for (std::size_t c = 0; c < window_.cols; ++c) {
            const std::int64_t grid_col = window_.col0 + static_cast<std::int64_t>(c);
            const bool in_grid = row_in_grid && grid_col >= 0 && static_cast<std::uint64_t>(grid_col) < width_;
            row[c] = !in_grid ? INFINITY : members[c] != 0 ? kFar : 0.0;
        }
    }

    // The forward values of row r from those of the row above (`above`;
    // unused for row 0, which holds no member).
    void forward_row(std::size_t r, const double* above, double* row) const {
        start_row(r, row);
        const std::uint8_t* members = members_.data() + r * window_.cols;
        for (std::size_t c = 1; c + 1 < window_.cols; ++c) {
            if (members[c] == 0) continue;
            double v = row[c];
            v = std::min(v, row[c - 1] + 1.0);
            v = std::min(v, above[c - 1] + kSqrt2);
            v = std::min(v, above[c] + 1.0);
            v = std::min(v, above[c + 1] + kSqrt2);
            row[c] = v;
        }
    }

    // The final values of row r from its forward values (`row`, updated in
    // place) and the final values of the row below.
    void backward_row(std::size_t r, const double* below, double* row) const {
        const std::uint8_t* members = members_.data() + r * window_.cols;
        for (std::size_t c = window_.cols - 2; c >= 1; --c) {
            if (members[c] != 0) {
                double v = row[c];
                v = std::min(v, row[c + 1] + 1.0);
                v = std::min(v, below[c + 1] + kSqrt2);
                v = std::min(v, below[c] + 1.0);
                v = std::min(v, below[c - 1] + kSqrt2);
                row[c] = v;
            }
        }
    }

    const CellWindow& window() const { return window_; }
    bool member(std::size_t index) const { return members_[index] != 0; }

  private:
    CellWindow window_;
    const std::vector<std::uint8_t>& members_;
    std::uint64_t height_;
    std::uint64_t width_;
};

}  // namespace

std::optional<double> DistanceMap::at(Cell cell) const {
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), cell);
    if (it == cells_.end() || *it != cell) return std::nullopt;
    return values_[static_cast<std::size_t>(it - cells_.begin())];
}

DistanceMap distance_transform(const PixelSet& mask, std::uint64_t height, std::uint64_t width,
                               const PixelSet& wanted) {
    if (mask.empty()) return DistanceMap();
    const ChamferSweeps sweeps(mask, height, width);
    const CellWindow& window = sweeps.window();
    const std::size_t rows = window.rows;
    const std::size_t cols = window.cols;
    // Blocks of `block` rows; checkpoint b holds the forward values of the
    // last row before block b (none for block 0).
    const auto block = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(rows)))));
    const std::size_t blocks = (rows + block - 1) / block;
    std::vector<double> checkpoints(blocks * cols, 0.0);
    std::vector<double> above(cols, 0.0), row(cols, 0.0);
    for (std::size_t r = 0; r < rows; ++r) {
        sweeps.forward_row(r, above.data(), row.data());
        std::swap(above, row);
        if ((r + 1) % block == 0 && (r + 1) / block < blocks) {
            std::copy(above.begin(), above.end(), checkpoints.begin() + static_cast<std::ptrdiff_t>((r + 1) / block * cols));
        }
    }

    std::vector<Cell> cells;
    std::vector<double> values;
    std::vector<double> block_rows(block * cols, 0.0);
    std::vector<double> below(cols, 0.0);  // the last row holds no member
    for (std::size_t b = blocks; b-- > 0;) {
        const std::size_t first = b * block;
        const std::size_t count = std::min(block, rows - first);
        const double* previous = checkpoints.data() + b * cols;
        for (std::size_t i = 0; i < count; ++i) {
            double* current = block_rows.data() + i * cols;
            sweeps.forward_row(first + i, previous, current);
            previous = current;
        }
        for (std::size_t i = count; i-- > 0;) {
            double* current = block_rows.data() + i * cols;
            const std::size_t r = first + i;
            sweeps.backward_row(r, below.data(), current);
            for (std::size_t c = cols; c-- > 0;) {
                const std::size_t index = r * cols + c;
                if (!sweeps.member(index)) continue;
                const Cell cell = window.cell_at(index);
                if (!wanted.contains(cell)) continue;
                cells.push_back(cell);
                values.push_back(current[c]);
            }
            std::copy(current, current + cols, below.begin());
        }
    }
    std::reverse(cells.begin(), cells.end());
    std::reverse(values.begin(), values.end());
    return DistanceMap(std::move(cells), std::move(values));
}

}  // namespace krelo::centerline
