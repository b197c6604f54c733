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
// every number by format_number with `decimals` (at most 65535). With
// `closed`, the last point (which repeats the first) is written as " Z".
std::string polyline_to_path_data(const Polyline& points, std::uint64_t decimals, bool closed = false);

// The Catmull-Rom curve through the points (at least two) as "M{x} {y}" and
// one "C{x1} {y1} {x2} {y2} {x} {y}" per segment, joined by one space:
// c1 = (p[i+1] - p[i-1]) / 6 + p[i], c2 = p[i+1] - (p[i+2] - p[i]) / 6, with
// p[-1] = p[0] and p[n] = p[n-1].
//
// `corners` is empty or holds one flag per point. At a corner p[i] the curve
// keeps one-sided tangents, as at the ends of an open curve: it arrives
// along p[i] - p[i-1] (c2 = p[i] - (p[i] - p[i-1]) / 6) and leaves along
// p[i+1] - p[i] (c1 = (p[i+1] - p[i]) / 6 + p[i]), so it turns there
// instead of swinging wide of the point. With `closed`, the last point
// repeats the first, the neighbours wrap around (p[-1] is p[n-2], p[n] is
// p[1]; the first point's flag stands for the last) and " Z" ends the text.
std::string smooth_polyline_to_path_data(const Polyline& points, std::uint64_t decimals,
                                         const std::vector<bool>& corners = {}, bool closed = false);

// The turns sharper than 45 degrees of a chain's points `raw` at its kept
// points `kept` (ascending indices into `raw`, first and last included), one
// flag per kept point. The turn at a point is the angle between the
// direction from the raw point `reach` before it to it, and from it to the
// raw point `reach` after it (measured along the chain; the chain's ends
// bound the search), so a curve whose points were thinned out by
// simplification is judged by its own bend, not by its chords. With
// `closed` (the last raw point repeats the first), the search wraps around
// and the first kept point is judged too; otherwise the ends are no corners.
std::vector<bool> sharp_turns(const Polyline& raw, const std::vector<std::size_t>& kept, double reach, bool closed);

// Each chain in order mapped to user units and simplified with `tolerance`;
// a result of two or more points is written straight (with `polyline` or
// exactly two points) or smooth, with corners where sharp_turns finds them
// (reach: the tolerance, at least 3 cells) and further corners wherever a
// segment's curve would come farther from the cells it stands for than the
// tolerance (at least one cell): at one end of the segment where that
// brings it back, else at both, which makes it straight. So a curve keeps as
// close to its chain as the simplified polyline does, and never swings out
// of the stroke; a chain that comes back to its
// first cell (four cells or more) is written closed. The texts are joined by
// one space. Fails with "No centerline paths survived simplification" when
// no chain gives a text.
Result<std::string> chains_to_path_data(const std::vector<RasterChain>& chains, const CenterlineFit& fit,
                                        double tolerance, bool polyline, std::uint64_t decimals);

}  // namespace krelo::centerline
