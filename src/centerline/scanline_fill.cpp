// Even-odd scanline fill with an active-edge list: each row computes the
// crossings of only the edges that span it.

#include "centerline/scanline_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "centerline/raster_fit.h"
#include "centerline/saturating.h"

namespace krelo::centerline {
namespace {

// Edges flatter than this (2^-52) cross no row.
constexpr double kFlatEdge = 2.220446049250313e-16;

// One edge between consecutive points `from[0]` and `from[1]` of a subpath.
// Invariant: it crosses exactly the rows first_row <= r < end_row, which
// all lie in the grid, and end_row > first_row.
struct Edge {
    const Point* from;
    std::int64_t first_row;
    std::int64_t end_row;
};

// The smallest row r whose centre line r + 0.5 is at or below `y` (y is
// clamped to a few rows around the grid first, so the float is exact).
std::int64_t first_row_from(double y, double height) {
    y = std::clamp(y, -1.0, height + 1.0);
    auto r = static_cast<std::int64_t>(std::ceil(y - 0.5));
    while (static_cast<double>(r) + 0.5 < y) ++r;
    while (static_cast<double>(r - 1) + 0.5 >= y) --r;
    return r;
}

// The edges that cross at least one row of the grid, in no particular order,
// and the total of their crossings (saturating).
struct EdgeList {
    std::vector<Edge> edges;
    std::uint64_t crossings = 0;
};

EdgeList collect_edges(const std::vector<Polyline>& subpaths, std::uint64_t height) {
    EdgeList list;
    const double rows = static_cast<double>(height);
    const auto last_row = static_cast<std::int64_t>(std::min<std::uint64_t>(height, std::uint64_t{1} << 62));
    for (const Polyline& polyline : subpaths) {
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
            const double y0 = polyline[i].y;
            const double y1 = polyline[i + 1].y;
            if (!(std::fabs(y0 - y1) > kFlatEdge)) continue;  // flat, or NaN
            const std::int64_t first = std::max<std::int64_t>(first_row_from(std::min(y0, y1), rows), 0);
            const std::int64_t end = std::min(first_row_from(std::max(y0, y1), rows), last_row);
            if (end <= first) continue;
            list.edges.push_back(Edge{&polyline[i], first, end});
            list.crossings = saturating_add(list.crossings, static_cast<std::uint64_t>(end - first));
        }
    }
    return list;
}

// The window the edges can fill: their rows, and their columns with two
// cells of slack for rounding, within the grid; plus the one-cell margin.
CellWindow fill_window(const std::vector<Edge>& edges, std::uint64_t width) {
    std::int64_t first_row = edges.front().first_row;
    std::int64_t last_row = edges.front().end_row - 1;
    double min_x = INFINITY;
    double max_x = -INFINITY;
    for (const Edge& edge : edges) {
        first_row = std::min(first_row, edge.first_row);
        last_row = std::max(last_row, edge.end_row - 1);
        for (const Point* p = edge.from; p != edge.from + 2; ++p) {
            if (std::isnan(p->x)) continue;
            min_x = std::min(min_x, p->x);
            max_x = std::max(max_x, p->x);
        }
    }
    const double last_col = static_cast<double>(width) - 1.0;
    const double low = std::clamp(std::floor(min_x) - 2.0, 0.0, last_col);
    const double high = std::clamp(std::ceil(max_x) + 2.0, 0.0, last_col);
    return CellWindow::around(static_cast<std::uint64_t>(first_row), static_cast<std::uint64_t>(last_row),
                              saturating_u64(low), saturating_u64(high < low ? low : high));
}

// Fills the cells of one row between sorted crossings paired from the left.
void fill_row(std::vector<std::uint8_t>& bytes, const CellWindow& window, std::int64_t row,
              const std::vector<double>& crossings, std::uint64_t width) {
    const std::int64_t inner_first = window.col0 + 1;
    const std::int64_t inner_last = window.col0 + static_cast<std::int64_t>(window.cols) - 2;
    const std::int64_t grid_last = static_cast<std::int64_t>(std::min<std::uint64_t>(width, std::uint64_t{1} << 62)) - 1;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        std::int64_t c0 = std::max<std::int64_t>(saturating_i64(std::ceil(crossings[i] - 0.5)), 0);
        std::int64_t c1 = std::min(saturating_i64(std::floor(crossings[i + 1] - 0.5)), grid_last);
        // The window covers every crossing the edges can give; the clamp
        // only guards the map.
        c0 = std::max(c0, inner_first);
        c1 = std::min(c1, inner_last);
        if (c0 > c1) continue;
        std::memset(bytes.data() + window.index(row, c0), 1, static_cast<std::size_t>(c1 - c0 + 1));
    }
}

// The set of the painted map, over its members' bounding box plus one cell
// when that saves a good part of the map.
PixelSet crop_to_members(const CellWindow& window, std::vector<std::uint8_t> bytes) {
    std::size_t first_row = window.rows, last_row = 0, first_col = window.cols, last_col = 0;
    for (std::size_t r = 0; r < window.rows; ++r) {
        const std::uint8_t* line = bytes.data() + r * window.cols;
        const std::uint8_t* first = std::find(line, line + window.cols, 1);
        if (first == line + window.cols) continue;
        const std::size_t last = window.cols - 1 - static_cast<std::size_t>(
            std::find(std::make_reverse_iterator(line + window.cols), std::make_reverse_iterator(line), 1) -
            std::make_reverse_iterator(line + window.cols));
        first_row = std::min(first_row, r);
        last_row = r;
        first_col = std::min(first_col, static_cast<std::size_t>(first - line));
        last_col = std::max(last_col, last);
    }
    if (first_row == window.rows) return PixelSet();
    const Cell low = window.cell_at(first_row * window.cols + first_col);
    const Cell high = window.cell_at(last_row * window.cols + last_col);
    const CellWindow cropped = CellWindow::around(low.row, high.row, low.col, high.col);
    // The window of the edges is at most a few cells wider than the filled
    // box; copying a large map to save that is not worth it.
    if (cropped.area() > window.area() / 4 * 3) {
        return PixelSet(window, std::move(bytes));
    }
    std::vector<std::uint8_t> inner(cropped.area(), 0);
    for (std::size_t r = 1; r + 1 < cropped.rows; ++r) {
        const std::int64_t row = cropped.row0 + static_cast<std::int64_t>(r);
        std::memcpy(inner.data() + r * cropped.cols + 1, bytes.data() + window.index(row, cropped.col0 + 1),
                    cropped.cols - 2);
    }
    return PixelSet(cropped, std::move(inner));
}

}  // namespace

Result<PixelSet> fill_subpaths_even_odd(const std::vector<Polyline>& subpaths, std::uint64_t width,
                                        std::uint64_t height) {
    EdgeList list = collect_edges(subpaths, height);
    if (list.crossings > kMaxFillCrossings) {
        return fail("Outline is too complex to fill: more than " + std::to_string(kMaxFillCrossings) +
                    " edge crossings");
    }
    if (list.edges.empty() || width == 0) return PixelSet();
    const CellWindow window = fill_window(list.edges, width);
    if (saturating_mul(window.rows, window.cols) > 2 * kMaxRasterCells) {
        return fail(raster_too_large_message(window.cols, window.rows));
    }

    std::vector<Edge>& edges = list.edges;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.first_row < b.first_row; });
    std::vector<std::uint8_t> bytes(window.area(), 0);
    std::vector<const Edge*> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (std::int64_t row = edges.front().first_row; next < edges.size() || !active.empty(); ++row) {
        if (active.empty()) row = edges[next].first_row;
        while (next < edges.size() && edges[next].first_row == row) active.push_back(&edges[next++]);
        std::erase_if(active, [row](const Edge* edge) { return edge->end_row <= row; });
        const double y = static_cast<double>(row) + 0.5;
        crossings.clear();
        for (const Edge* edge : active) {
            const Point a = edge->from[0];
            const Point b = edge->from[1];
            const double x = (b.x - a.x) * ((y - a.y) / (b.y - a.y)) + a.x;
            if (!std::isnan(x)) crossings.push_back(x);
        }
        std::sort(crossings.begin(), crossings.end());
        fill_row(bytes, window, row, crossings, width);
    }
    return crop_to_members(window, std::move(bytes));
}

}  // namespace krelo::centerline
