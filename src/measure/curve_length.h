#pragma once
// Lengths of segments and of segment lists.
//
// A cubic has no closed-form length; it is measured by halving it until its
// control polygon is within a tolerance of its chord. The depth of that
// halving is bounded, so any input ends (infinite or NaN coordinates reach
// the bound and stop there).

#include <cstddef>

#include "measure/measure_segment.h"

namespace krelo::measure {

// The smallest tolerance the length services use: an error at or below it,
// or NaN, measures at this tolerance.
inline constexpr double kMinLengthTolerance = 1e-9;

// The deepest halving: a curve is split at most 16 times along any branch.
inline constexpr std::size_t kMaxCubicDepth = 15;

// Length of the cubic p0..p3: the mean of chord and control polygon once the
// polygon exceeds the chord by at most `tolerance` (or below depth 15),
// otherwise the sum of its two halves split at t = 0.5, each measured with
// half the tolerance one level deeper. Callers pass depth 0.
double cubic_length(pathdata::Point p0, pathdata::Point p1, pathdata::Point p2, pathdata::Point p3,
                    double tolerance, std::size_t depth);

// A line's Euclidean length, or a cubic's cubic_length at `tolerance`.
double segment_length(const MeasureSegment& segment, double tolerance);

// The error tolerance floored at kMinLengthTolerance (NaN gives the floor).
double floored_tolerance(double error);

// The sum of the segment lengths, starting at -0.0 (so an empty list gives
// -0.0), every cubic measured at floored_tolerance(error).
double path_length_of_segments(const SegmentList& segments, double error);

}  // namespace krelo::measure
