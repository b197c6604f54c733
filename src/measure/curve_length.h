#pragma once
// Lengths of segments and of segment lists.
//
// A cubic has no closed-form length; it is measured by halving it until its
// control polygon is within a tolerance of its chord, or until a further
// halving no longer changes the estimate. The tolerance is floored relative
// to the curve's size and the depth of the halving is bounded, so the work
// per curve stays small whatever the tolerance asked for, and any input ends
// (an infinite or NaN estimate stops at once).

#include <cstddef>

#include "measure/measure_segment.h"

namespace krelo::measure {

// The deepest halving: a curve is split at most 16 times along any branch.
inline constexpr std::size_t kMaxCubicDepth = 15;

// The smallest tolerance a curve is measured at, relative to its control
// polygon's length: double coordinates cannot settle a length much finer.
inline constexpr double kRelativeToleranceFloor = 0x1p-40;  // about 9.1e-13

// The rounding noise of a piece's estimate, relative to the largest
// coordinate magnitude of the curve: a split that changes the estimate by
// no more than this has nothing left to gain.
inline constexpr double kRelativeRoundingNoise = 0x1p-48;  // about 3.6e-15

// The depth from which a split that leaves the estimate unchanged ends a
// branch: a first split or two of a symmetric curve can leave it unchanged
// by chance.
inline constexpr std::size_t kMinSettleDepth = 2;

// Length of the cubic p0..p3. A curve with a coordinate above 2^1016 in
// size is measured scaled down by 2^-16 (a power of two, so no digit
// changes) and its length scaled back: every step stays finite, and the
// length is infinite only when it exceeds the double range. The tolerance
// is first raised to the floor
// relative to the curve's size (a NaN tolerance becomes that floor). A piece
// then ends with the mean of its chord and control polygon once the polygon
// exceeds the chord by at most its tolerance (or below depth 15, or when
// that mean is not finite); otherwise it is split at t = 0.5, and from depth
// kMinSettleDepth on, when the two halves' means together differ from its
// own by at most the rounding noise, their sum is the result; otherwise
// each half is measured with half the tolerance one level deeper. Callers
// pass depth 0.
double cubic_length(pathdata::Point p0, pathdata::Point p1, pathdata::Point p2, pathdata::Point p3,
                    double tolerance, std::size_t depth);

// A line's Euclidean length, a cubic's cubic_length at `tolerance`, or for
// a piece of an arc the length of its part of the ellipse
// (ellipse_span_length at `tolerance`).
double segment_length(const MeasureSegment& segment, double tolerance);

// The error as a tolerance: 0 for an error of 0 or less and for NaN. There
// is no absolute floor: each curve raises the tolerance to its own
// relative floor (kRelativeToleranceFloor of its size), so a drawing in
// tiny units measures like the same drawing scaled up with the error.
double floored_tolerance(double error);

// The sum of the segment lengths, starting at 0.0 (an empty list gives 0.0,
// never -0.0), every curve measured at floored_tolerance(error).
double path_length_of_segments(const SegmentList& segments, double error);

}  // namespace krelo::measure
