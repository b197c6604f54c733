#include "centerline/chain_path_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pathdata/number_format.h"
#include "pathdata/point_geometry.h"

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

namespace {

// The indices of the points that Ramer-Douglas-Peucker keeps, ascending: those
// that some split chose, plus both ends. The order of handling the pending
// ranges does not change them, so an explicit stack serves.
std::vector<std::size_t> rdp_kept(const Polyline& points, double tolerance) {
    std::vector<std::size_t> kept;
    if (points.size() < 3 || !(tolerance > 0.0)) {
        for (std::size_t i = 0; i < points.size(); ++i) kept.push_back(i);
        return kept;
    }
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
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (keep[i]) kept.push_back(i);
    }
    return kept;
}

using pathdata::distance;

// The raw point `reach` along the chain from raw[at], searching by `step`
// (+1 or -1): the first whose path from raw[at] is at least that long, or the
// chain's end. With `closed` the search wraps around the loop (raw's last
// point repeats its first) and gives up after one round. Measuring along the
// path bounds the search by the reach.
Point point_at_reach(const Polyline& raw, std::size_t at, int step, double reach, bool closed) {
    const std::size_t cycle = closed ? raw.size() - 1 : raw.size();
    std::size_t i = at;
    double walked = 0.0;
    for (std::size_t taken = 1; taken < cycle && !(walked >= reach); ++taken) {
        std::size_t next = 0;
        if (closed) {
            next = step > 0 ? (i + 1) % cycle : (i + cycle - 1) % cycle;
        } else {
            if (step < 0 ? i == 0 : i + 1 == raw.size()) break;
            next = step > 0 ? i + 1 : i - 1;
        }
        walked += distance(raw[i], raw[next]);
        i = next;
    }
    return raw[i];
}

// Whether the direction a -> b -> c turns by more than 45 degrees; a leg of
// length 0 makes no turn.
bool turns_sharply(Point a, Point b, Point c) {
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    const double cross = ux * vy - uy * vx;
    const double dot = ux * vx + uy * vy;
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0)) return false;
    return std::fabs(cross) > dot;
}

// The points of `points` at the indices `kept`, in that order.
Polyline points_at(const Polyline& points, const std::vector<std::size_t>& kept) {
    Polyline out;
    out.reserve(kept.size());
    for (std::size_t i : kept) out.push_back(points[i]);
    return out;
}

}  // namespace

Polyline simplify_polyline_rdp(const Polyline& points, double tolerance) {
    return points_at(points, rdp_kept(points, tolerance));
}

std::vector<bool> sharp_turns(const Polyline& raw, const std::vector<std::size_t>& kept, double reach, bool closed) {
    std::vector<bool> corners(kept.size(), false);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const bool end = k == 0 || k + 1 == kept.size();
        if (end && (!closed || k + 1 == kept.size())) continue;
        const std::size_t at = kept[k];
        corners[k] = turns_sharply(point_at_reach(raw, at, -1, reach, closed), raw[at],
                                   point_at_reach(raw, at, +1, reach, closed));
    }
    if (closed && !corners.empty()) corners.back() = corners.front();
    return corners;
}

std::string polyline_to_path_data(const Polyline& points, std::uint64_t decimals, bool closed) {
    std::string out;
    const std::size_t written = closed ? points.size() - 1 : points.size();
    for (std::size_t i = 0; i < written; ++i) {
        out += i == 0 ? "M" : " L";
        append_pair(out, points[i], decimals);
    }
    if (closed) out += " Z";
    return out;
}

std::string smooth_polyline_to_path_data(const Polyline& p, std::uint64_t decimals, const std::vector<bool>& corners,
                                         bool closed) {
    const std::size_t n = p.size();
    const auto corner = [&](std::size_t i) { return !corners.empty() && corners[i]; };
    // The neighbours that form the tangent at p[i]: the point before and the
    // point after, or p[i] itself at an open end or a corner.
    const auto before = [&](std::size_t i) -> Point {
        if (corner(i)) return p[i];
        if (i == 0) return closed ? p[n - 2] : p[0];
        return p[i - 1];
    };
    const auto after = [&](std::size_t i) -> Point {
        if (corner(i)) return p[i];
        if (i + 1 >= n) return closed ? p[1] : p[n - 1];
        return p[i + 1];
    };
    std::string out = "M";
    append_pair(out, p.front(), decimals);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point from = before(i);
        const Point to = after(i + 1);
        const Point c1{(p[i + 1].x - from.x) / 6.0 + p[i].x, (p[i + 1].y - from.y) / 6.0 + p[i].y};
        const Point c2{p[i + 1].x - (to.x - p[i].x) / 6.0, p[i + 1].y - (to.y - p[i].y) / 6.0};
        out += " C";
        append_pair(out, c1, decimals);
        out += ' ';
        append_pair(out, c2, decimals);
        out += ' ';
        append_pair(out, p[i + 1], decimals);
    }
    if (closed) out += " Z";
    return out;
}

Result<std::string> chains_to_path_data(const std::vector<RasterChain>& chains, const CenterlineFit& fit,
                                        double tolerance, bool polyline, std::uint64_t decimals) {
    const double reach = std::max(tolerance, 3.0 / fit.scale);
    std::string out;
    for (const RasterChain& chain : chains) {
        const Polyline raw = raster_to_user_points(chain, fit);
        const std::vector<std::size_t> kept = rdp_kept(raw, tolerance);
        if (kept.size() < 2) continue;
        const Polyline points = points_at(raw, kept);
        const bool closed = chain.size() >= 4 && chain.front() == chain.back();
        if (!out.empty()) out += ' ';
        if (polyline || points.size() == 2 || (closed && points.size() <= 3)) {
            out += polyline_to_path_data(points, decimals, closed);
        } else {
            out += smooth_polyline_to_path_data(points, decimals, sharp_turns(raw, kept, reach, closed), closed);
        }
    }
    if (out.empty()) return fail("No centerline paths survived simplification");
    return out;
}

}  // namespace krelo::centerline
