#include "centerline/distance_map.h"

#include <algorithm>
#include <cmath>

namespace krelo::centerline {
namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kFar = 1e12;

// A neighbour already swept: its place relative to the cell in the map, and
// the weight of the step to it.
struct Neighbor {
    std::ptrdiff_t offset;
    double weight;
};

}  // namespace

std::optional<double> DistanceMap::at(Cell cell) const {
    if (cell.row >= PixelSet::kMaxCoordinate || cell.col >= PixelSet::kMaxCoordinate) return std::nullopt;
    const auto row = static_cast<std::int64_t>(cell.row);
    const auto col = static_cast<std::int64_t>(cell.col);
    if (!window_.holds(row, col)) return std::nullopt;
    const double value = values_[window_.index(row, col)];
    if (!(value > 0.0) || std::isinf(value)) return std::nullopt;
    return value;
}

DistanceMap distance_transform(const PixelSet& mask, std::uint64_t height, std::uint64_t width) {
    const CellWindow window = mask.window();
    const std::vector<std::uint8_t>& members = mask.bytes();
    std::vector<double> values(window.area(), 0.0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A margin position at row or column -1 wraps to a huge value here.
        const Cell cell = window.cell_at(i);
        if (cell.row >= height || cell.col >= width) values[i] = INFINITY;
        else if (members[i] != 0) values[i] = kFar;
    }
    const auto cols = static_cast<std::ptrdiff_t>(window.cols);
    const Neighbor forward[4] = {{-1, 1.0}, {-cols - 1, kSqrt2}, {-cols, 1.0}, {-cols + 1, kSqrt2}};
    const Neighbor backward[4] = {{1, 1.0}, {cols + 1, kSqrt2}, {cols, 1.0}, {cols - 1, kSqrt2}};
    // Members never touch the window's edge, so every neighbour of one lies
    // in the map.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (members[i] == 0) continue;
        double v = values[i];
        for (const Neighbor& n : forward) v = std::min(v, values[i + n.offset] + n.weight);
        values[i] = v;
    }
    for (std::size_t i = values.size(); i-- > 0;) {
        if (members[i] == 0) continue;
        double v = values[i];
        for (const Neighbor& n : backward) v = std::min(v, values[i + n.offset] + n.weight);
        values[i] = v;
    }
    return DistanceMap(window, std::move(values));
}

}  // namespace krelo::centerline
