#pragma once
// Geometry of SVG elliptical arcs: the centre form of an arc given by its end
// points, and the replacement of an arc item by cubic Bézier items.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"
#include "pathdata/point_coincidence.h"

namespace krelo::pathdata {

// The centre form of one arc. Invariant (for every value arc_to_center
// returns): all fields finite; rx, ry > 0 are the radii actually used (the
// absolute given radii, scaled up when too small to reach the end point); phi
// is the x-axis rotation in radians (degrees reduced by fmod 360 first) and
// cos_phi, sin_phi its cosine and sine, exact (0 and ±1) at quarter turns;
// theta1 in [-π, π]; delta positive for sweep 1 and negative for sweep 0,
// |delta| <= 2π. cos_theta1 and sin_theta1 are the cosine and sine of the
// start angle taken from the start point itself (cos² + sin² = 1 to
// rounding): a nearly straight arc's start angle lies so close to ±π/2 that
// theta1 rounds away the digits the ellipse's long radius magnifies, while
// these keep them. `flat` is set when the arc is that nearly straight
// (computed in the scaled form).
struct ArcCenter {
    double cx = 0.0;
    double cy = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    double phi = 0.0;
    double cos_phi = 1.0;
    double sin_phi = 0.0;
    double theta1 = 0.0;
    double delta = 0.0;
    double cos_theta1 = 1.0;
    double sin_theta1 = 0.0;
    bool flat = false;
};

// Endpoint form to centre form (the endpoint-to-centre conversion of the SVG
// implementation notes). Fails with "Degenerate arc cannot be
// center-parameterized" when rx or ry is 0, when the end point coincides
// with the start (by the rule `ends`: within 1e-9 in both coordinates for
// path data, within rounding noise of their size for measurement), and
// when an input is not finite or the arc has no finite centre form.
//
// The conversion keeps the arc a renderer draws where doubles would lose
// it: a rotation that is a multiple of 90 degrees turns exactly; where the
// rotation is not, a component of the half chord along an axis of the
// ellipse that is within the rotation's rounding noise of 0 counts as 0 (a
// chord along an axis of a flat ellipse would otherwise swell its radii by
// noise over radius); radii that reach the end point only up to the
// rounding of the numbers (a chord that is a diameter), or that are scaled
// up to reach it, put the centre at the chord's midpoint exactly (rounding
// would move it by the square root of the noise); and very large or very
// small radii and chords are handled in a scaled form (no square overflows
// or underflows), so a nearly straight arc stays nearly straight and a flat
// ellipse stays flat.
Result<ArcCenter> arc_to_center(double x1, double y1, double rx, double ry, double rotation,
                                std::uint32_t large_arc, std::uint32_t sweep, double x2,
                                double y2, Coincidence ends = Coincidence::Absolute);

// One arc as a reader draws it: from `start` to `end` with the radii (their
// absolute values), the x-axis rotation in degrees and the flags.
struct DrawnArc {
    Point start;
    Point end;
    double rx = 0.0;
    double ry = 0.0;
    double rotation = 0.0;
    std::uint32_t large_arc = 0;
    std::uint32_t sweep = 0;
};

// How far apart two arcs are drawn: the largest distance between their
// points at the same fraction of their sweeps (the ends and every eighth in
// between). An arc without a centre form (zero radii, coinciding end points)
// counts as the straight segment between its end points. Infinite when a
// number is not finite.
double arc_drawing_distance(const DrawnArc& a, const DrawnArc& b);

// The points arc_drawing_distance compares, in order: the start, every
// eighth of the sweep and the end.
struct ArcSamples {
    std::array<Point, 9> points;
};
ArcSamples sample_arc(const DrawnArc& arc);

// arc_drawing_distance of two arcs sampled before: the same value, so a
// writer that tries several forms of one arc samples the given arc once.
double arc_drawing_distance(const ArcSamples& a, const ArcSamples& b);

// An upper bound on arc_drawing_distance of two arcs from their centre forms
// (as arc_to_center gives them), the samples' rounding errors included;
// infinity when the rotations differ. Costs no sine or cosine, so a writer
// can skip sampling forms that surely draw the arc given.
double center_forms_distance_bound(const ArcCenter& a, const ArcCenter& b);

// Replaces an arc item by 1 to 4 cubic items (one per quarter turn or less),
// each command C with the arc's index; the first starts at the arc's `from`,
// the last ends exactly at its `to`. An arc without a centre form becomes one
// L item from `from` to `to`. Fails with "arc_to_cubic_segments requires an A
// segment" when the item's kind is not an arc. The items are not re-linked.
Result<std::vector<PathCommandItem>> arc_to_cubic_segments(const PathCommandItem& item);

// The cubic items of arc_to_cubic_segments with the centre form they were
// made from (none for an arc without one: the items are then its one L
// item), the end points compared by the rule `ends`. Piece i of n sweeps
// from theta1 + i·delta/n to theta1 + (i+1)·delta/n.
struct ArcPieces {
    std::optional<ArcCenter> center;
    std::vector<PathCommandItem> items;
};
Result<ArcPieces> arc_to_cubic_pieces(const PathCommandItem& item, Coincidence ends);

}  // namespace krelo::pathdata
