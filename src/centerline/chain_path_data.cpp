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

// The two control points of one cubic segment.
struct CubicControls {
    Point c1;
    Point c2;
};

// The control points of the Catmull-Rom segment from p to q, whose tangent
// at p runs along q - from and at q along to - p: c1 = (q - from) / 6 + p,
// c2 = q - (to - p) / 6.
CubicControls catmull_rom_segment(Point from, Point p, Point q, Point to) {
    return {Point{(q.x - from.x) / 6.0 + p.x, (q.y - from.y) / 6.0 + p.y},
            Point{q.x - (to.x - p.x) / 6.0, q.y - (to.y - p.y) / 6.0}};
}

// The control points of the segment from p[i] to p[i + 1] of the curve
// that smooth_polyline_to_path_data writes (see chain_path_data.h).
CubicControls segment_controls(const Polyline& p, std::size_t i, const std::vector<bool>& corners, bool closed) {
    const std::size_t n = p.size();
    const auto corner = [&](std::size_t k) { return !corners.empty() && corners[k]; };
    // The neighbours that form the tangent at p[k]: the point before and the
    // point after, or p[k] itself at an open end or a corner.
    const auto before = [&](std::size_t k) -> Point {
        if (corner(k)) return p[k];
        if (k == 0) return closed ? p[n - 2] : p[0];
        return p[k - 1];
    };
    const auto after = [&](std::size_t k) -> Point {
        if (corner(k)) return p[k];
        if (k + 1 >= n) return closed ? p[1] : p[n - 1];
        return p[k + 1];
    };
    return catmull_rom_segment(before(i), p[i], p[i + 1], after(i + 1));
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
    std::string out = "M";
    append_pair(out, p.front(), decimals);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const CubicControls c = segment_controls(p, i, corners, closed);
        out += " C";
        append_pair(out, c.c1, decimals);
        out += ' ';
        append_pair(out, c.c2, decimals);
        out += ' ';
        append_pair(out, p[i + 1], decimals);
    }
    if (closed) out += " Z";
    return out;
}

namespace {

// The point at t of the cubic a, c.c1, c.c2, b.
Point cubic_point(Point a, const CubicControls& c, Point b, double t) {
    const double u = 1.0 - t;
    const double w0 = u * u * u, w1 = 3.0 * u * u * t, w2 = 3.0 * u * t * t, w3 = t * t * t;
    return {w0 * a.x + w1 * c.c1.x + w2 * c.c2.x + w3 * b.x, w0 * a.y + w1 * c.c1.y + w2 * c.c2.y + w3 * b.y};
}

// The most samples one segment's check takes: enough for a segment some 256
// bounds long; a longer one is judged more coarsely.
constexpr std::size_t kMaxCurveSamples = 1024;

// Whether the cubic a, c, b comes farther than `bound` from the raw points
// raw[first..last] (first < last) joined as a polyline. The curve is sampled
// at 16 points or more, at most a quarter of `bound` apart along its
// control polygon (which is never shorter than the curve), so that a loop
// or a swing is not missed between samples, and no point between two
// samples passes the bound by more than an eighth of it. Each sample's search starts at the piece of
// polyline that the sample before it was near, since the curve runs along.
bool strays_from_raw(const Polyline& raw, std::size_t first, std::size_t last, Point a, const CubicControls& c,
                     Point b, double bound) {
    const double polygon = distance(a, c.c1) + distance(c.c1, c.c2) + distance(c.c2, b);
    const double wanted = std::ceil(4.0 * polygon / bound);
    const std::size_t samples =
        !(wanted < static_cast<double>(kMaxCurveSamples)) ? kMaxCurveSamples
                                                           : std::max<std::size_t>(16, static_cast<std::size_t>(wanted));
    std::size_t near = first;
    for (std::size_t k = 1; k < samples; ++k) {
        const Point q = cubic_point(a, c, b, static_cast<double>(k) / static_cast<double>(samples));
        bool found = false;
        const auto search = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to && !found; ++i) {
                if (distance_to_chord(q, raw[i], raw[i + 1]) <= bound) {
                    found = true;
                    near = i;
                }
            }
        };
        search(near, last);
        search(first, near);
        if (!found) return true;
    }
    return false;
}

// Adds corners to `corners` (one flag per point of `points`, the kept
// points of `raw` at the indices `kept`) until no segment of the smooth curve
// comes farther than `bound` from the part of the raw chain it stands for.
// A segment that strays takes a corner at one end, where that alone brings
// it back (its start first), else at both, which makes it the straight
// chord: within the simplification tolerance of its raw points by
// Ramer-Douglas-Peucker. A segment swings wide when a much longer neighbour
// sets the tangent at its end; a corner there cuts that lever. A new corner
// changes the tangent of the segment on its other side, which is checked
// again. Every change adds a corner, so the work ends after at most one
// change per point.
void straighten_stray_segments(const Polyline& raw, const std::vector<std::size_t>& kept, const Polyline& points,
                               std::vector<bool>& corners, bool closed, double bound) {
    const std::size_t segments = points.size() - 1;
    const auto strays = [&](std::size_t i) {
        return strays_from_raw(raw, kept[i], kept[i + 1], points[i], segment_controls(points, i, corners, closed),
                               points[i + 1], bound);
    };
    // With `closed` the last point is the first: one flag for both.
    const auto set_corner = [&](std::size_t k, bool value) {
        corners[k] = value;
        if (closed && (k == 0 || k == segments)) corners[0] = corners[segments] = value;
    };
    std::vector<std::size_t> pending(segments);
    for (std::size_t i = 0; i < segments; ++i) pending[i] = segments - 1 - i;  // the first segment on top
    // Queues the segment on the far side of the new corner k from segment i.
    const auto recheck_beyond = [&](std::size_t k, std::size_t i) {
        if (k == i) {
            if (i > 0) pending.push_back(i - 1);
            else if (closed) pending.push_back(segments - 1);
        } else if (k < segments) {
            pending.push_back(k);
        } else if (closed) {
            pending.push_back(0);
        }
    };
    while (!pending.empty()) {
        const std::size_t i = pending.back();
        pending.pop_back();
        if (!strays(i)) continue;
        std::vector<std::size_t> added;
        for (std::size_t k : {i, i + 1}) {
            if (corners[k]) continue;
            set_corner(k, true);
            if (!strays(i)) {
                added = {k};
                break;
            }
            set_corner(k, false);
        }
        if (added.empty()) {
            for (std::size_t k : {i, i + 1}) {
                if (!corners[k]) added.push_back(k);
                set_corner(k, true);
            }
        }
        for (std::size_t k : added) recheck_beyond(k, i);
    }
}

}  // namespace

Result<std::string> chains_to_path_data(const std::vector<RasterChain>& chains, const CenterlineFit& fit,
                                        double tolerance, bool polyline, std::uint64_t decimals) {
    const double reach = std::max(tolerance, 3.0 / fit.scale);
    // The distance a curve may keep from its chain: the tolerance, or one
    // cell when that is more, since the cell centres themselves zigzag about
    // the middle by up to half a cell.
    const double bound = std::max(tolerance, 1.0 / fit.scale);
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
            std::vector<bool> corners = sharp_turns(raw, kept, reach, closed);
            straighten_stray_segments(raw, kept, points, corners, closed, bound);
            out += smooth_polyline_to_path_data(points, decimals, corners, closed);
        }
    }
    if (out.empty()) return fail("No centerline paths survived simplification");
    return out;
}

}  // namespace krelo::centerline
