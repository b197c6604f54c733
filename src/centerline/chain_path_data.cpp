#include "centerline/chain_path_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pathdata/number_format.h"

namespace krelo::centerline {
namespace {

// The distance of p from the segment a-b (or from a when the segment has
// length 0).
double distance_to_chord(Point p, Point a, Point b) {
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double length_squared = ex * ex + ey * ey;
    if (length_squared == 0.0) return std::sqrt((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y));
    double t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / length_squared;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = p.x - (a.x + t * ex);
    const double dy = p.y - (a.y + t * ey);
    return std::sqrt(dx * dx + dy * dy);
}

void append_pair(std::string& out, Point p, std::uint64_t decimals) {
    pathdata::append_number(out, p.x, decimals, false);
    out += ' ';
    pathdata::append_number(out, p.y, decimals, false);
}

}  // namespace

Polyline raster_to_user_points(const RasterChain& chain, const CenterlineFit& fit) {
    const double pad = static_cast<double>(fit.pad);
    Polyline points;
    points.reserve(chain.size());
    for (const Cell& cell : chain) {
        points.push_back(Point{(static_cast<double>(cell.col) + 0.5 - pad) / fit.scale + fit.min_x,
                               (static_cast<double>(cell.row) + 0.5 - pad) / fit.scale + fit.min_y});
    }
    return points;
}

Polyline simplify_polyline_rdp(const Polyline& points, double tolerance) {
    if (points.size() < 3 || !(tolerance > 0.0)) return points;
    // The kept points are those that some split chose, plus both ends; the
    // order of handling the pending ranges does not change them.
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, points.size() - 1}};
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        if (last - first < 2) continue;
        double farthest = -1.0;
        std::size_t split = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = distance_to_chord(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                split = i;
            }
        }
        if (!(farthest > tolerance)) continue;
        keep[split] = true;
        pending.emplace_back(first, split);
        pending.emplace_back(split, last);
    }
    Polyline out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (keep[i]) out.push_back(points[i]);
    }
    return out;
}

std::string polyline_to_path_data(const Polyline& points, std::uint64_t decimals) {
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        out += i == 0 ? "M" : " L";
        append_pair(out, points[i], decimals);
    }
    return out;
}

std::string smooth_polyline_to_path_data(const Polyline& p, std::uint64_t decimals) {
    std::string out = "M";
    append_pair(out, p.front(), decimals);
    const std::size_t n = p.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point before = p[i == 0 ? 0 : i - 1];
        const Point after = p[i + 2 >= n ? i + 1 : i + 2];
        const Point c1{(p[i + 1].x - before.x) / 6.0 + p[i].x, (p[i + 1].y - before.y) / 6.0 + p[i].y};
        const Point c2{p[i + 1].x - (after.x - p[i].x) / 6.0, p[i + 1].y - (after.y - p[i].y) / 6.0};
        out += " C";
        append_pair(out, c1, decimals);
        out += ' ';
        append_pair(out, c2, decimals);
        out += ' ';
        append_pair(out, p[i + 1], decimals);
    }
    return out;
}

Result<std::string> chains_to_path_data(const std::vector<RasterChain>& chains, const CenterlineFit& fit,
                                        double tolerance, bool polyline, std::uint64_t decimals) {
    std::string out;
    for (const RasterChain& chain : chains) {
        const Polyline points = simplify_polyline_rdp(raster_to_user_points(chain, fit), tolerance);
        if (points.size() < 2) continue;
        if (!out.empty()) out += ' ';
        out += polyline || points.size() == 2 ? polyline_to_path_data(points, decimals)
                                              : smooth_polyline_to_path_data(points, decimals);
    }
    if (out.empty()) return fail("No centerline paths survived simplification");
    return out;
}

}  // namespace krelo::centerline
