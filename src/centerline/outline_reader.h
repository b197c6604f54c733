#pragma once
// Reading the path data of filled outlines straight into flattened subpaths:
// every curve and arc becomes a bounded number of points. Centerline
// reconstruction reads outlines with this reader rather than building a path
// model, since it only needs points.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pathdata/arc_geometry.h"
#include "pathdata/path_model.h"

namespace krelo::centerline {

using pathdata::AffineMatrix;
using pathdata::ArcCenter;
using pathdata::Point;

// An ordered list of points: one flattened subpath (user units after
// reading, cell units after mapping onto the raster), or one chain mapped
// back to user units.
using Polyline = std::vector<Point>;

// The most points that flattening may ask for in one path (every piece of
// every curve counted, appended or not): far beyond real outlines, but a path
// of very many large curves is refused rather than made into gigabytes of
// points or minutes of work.
inline constexpr std::size_t kMaxOutlinePoints = std::size_t{1} << 23;

// Appends `point` unless the polyline is not empty and the Euclidean
// distance from its last point to `point` is not greater than 1e-9 (a NaN
// distance included).
void push_distinct_point(Polyline& polyline, Point point);

// Appends the n points of an arc in centre form, for i = 1 to n, at the
// angles theta1 + (i / n) * delta, through push_distinct_point.
void sample_arc_points(const ArcCenter& arc, std::uint64_t n, Polyline& out);

// Reads path data into its subpaths, in reading order; a subpath begins at
// each M (Z closes the outline by appending the start point but does not end
// the subpath). Curves are flattened into n = ceil(control-polygon length /
// 8) pieces, limited to curve_samples and then to 4..160; arcs into
// ceil(|sweep| * max(rx, ry) / 8) pieces, limited to 4 * curve_samples and
// then to 4..240; an arc without a centre form is a straight line.
//
// Failures: "No SVG path tokens found", "Path data must begin with a
// command", "Unsupported path command: {letter}", "M command requires x y",
// the number readers' messages, "Path did not produce any drawable
// subpaths", "Expected a command after {letter}, found number: {token}"
// (arguments left over after a command's last complete group, or any
// argument after Z) and "Outline has more than 8388608 points after
// flattening".
Result<std::vector<Polyline>> flatten_outline_path(std::string_view path_data, std::uint64_t curve_samples);

// As above, with every point placed by `placement` (the outline's transform):
// lines and arcs are read in the outline's own coordinates and their points
// mapped; curves are flattened from their mapped control points, and arcs
// count their pieces from their radii as `placement` stretches them, so the
// flattening is as fine in the placed coordinates as it would be for an
// outline drawn there. The identity (exactly) places nothing, so its points
// are those of the form above bit for bit.
Result<std::vector<Polyline>> flatten_outline_path(std::string_view path_data, std::uint64_t curve_samples,
                                                   const AffineMatrix& placement);

}  // namespace krelo::centerline
