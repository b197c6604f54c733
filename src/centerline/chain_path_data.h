#pragma once
// Chains of cells back to user units, simplified and written as path data.

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "centerline/chain_extraction.h"
#include "centerline/outline_reader.h"
#include "centerline/raster_fit.h"

namespace krelo::centerline {

// The centre of each cell in user units: x = (col + 0.5 - pad) / scale +
// min_x, y likewise with the row and min_y.
Polyline raster_to_user_points(const RasterChain& chain, const CenterlineFit& fit);

// Ramer-Douglas-Peucker: with fewer than 3 points or a tolerance not above
// 0, the points themselves; otherwise the interior point farthest from the
// chord (or from the first point when the chord has length 0; the first of
// equal maxima) splits the line when it lies more than `tolerance` away,
// else only the end points remain. The first and last points always stay.
// Works with an explicit stack, so long chains cannot exhaust the call
// stack.
Polyline simplify_polyline_rdp(const Polyline& points, double tolerance);

// "M{x} {y}" then "L{x} {y}" for each further point, joined by one space;
// every number by format_number with `decimals` (at most 65535).
std::string polyline_to_path_data(const Polyline& points, std::uint64_t decimals);

// The Catmull-Rom curve through the points (at least two) as "M{x} {y}" and
// one "C{x1} {y1} {x2} {y2} {x} {y}" per segment, joined by one space:
// c1 = (p[i+1] - p[i-1]) / 6 + p[i], c2 = p[i+1] - (p[i+2] - p[i]) / 6, with
// p[-1] = p[0] and p[n] = p[n-1].
std::string smooth_polyline_to_path_data(const Polyline& points, std::uint64_t decimals);

// Each chain in order mapped to user units and simplified with `tolerance`;
// a result of two or more points is written straight (with `polyline` or
// exactly two points) or smooth; the texts are joined by one space. Fails
// with "No centerline paths survived simplification" when no chain gives a
// text.
Result<std::string> chains_to_path_data(const std::vector<RasterChain>& chains, const CenterlineFit& fit,
                                        double tolerance, bool polyline, std::uint64_t decimals);

}  // namespace krelo::centerline
