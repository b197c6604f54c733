/*
 * Computes the tight bounding box of a segment list by merging points into an optional box. Lines
 * contribute their two ends, and arc pieces defer to merge_ellipse_span. Other cubics contribute
 * their points at 0, at 1, and at each in-range root of the x and y derivatives, which
 * extreme_parameters collects, sorts and de-duplicates. An empty list leaves the box as none.
 */
#include "measure/bounding_box.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "measure/arc_length.h"
#include "measure/cubic_geometry.h"

namespace krelo::measure {

namespace {

// The parameters at which a cubic can reach a bound: 0, 1 and the turning
// points inside (0, 1), sorted, near-duplicates dropped. At most six.
struct ExtremeParameters {
    std::array<double, 6> values{};
    std::size_t count = 0;
};

// Each DerivativeRoots holds at most two values, so two calls plus the two ends fit the six slots.
void add_inner_roots(ExtremeParameters& params, const DerivativeRoots& roots) {
    for (std::size_t i = 0; i < roots.count; ++i) {
        const double t = roots.values[i];
        // Roots at exactly 0 or 1 are dropped because those ends are already present.
        if (t > 0.0 && t < 1.0) params.values[params.count++] = t;
    }
}

ExtremeParameters extreme_parameters(const MeasureCubic& cubic) {
    ExtremeParameters params;
    params.values[params.count++] = 0.0;
    params.values[params.count++] = 1.0;
    add_inner_roots(params, cubic_derivative_roots(cubic.start.x, cubic.control1.x, cubic.control2.x, cubic.end.x));
    add_inner_roots(params, cubic_derivative_roots(cubic.start.y, cubic.control1.y, cubic.control2.y, cubic.end.y));
    // Insertion sort of at most six values; no NaN gets past the (0, 1)
    // test, so the order is total.
    for (std::size_t i = 1; i < params.count; ++i) {
        for (std::size_t j = i; j > 0 && params.values[j] < params.values[j - 1]; --j) {
            std::swap(params.values[j], params.values[j - 1]);
        }
    }
    // Sorting always puts 0.0 first, so it is kept. Each later value is compared with the last
    // kept one, so 0.5 and 0.5 + 1e-13 keep only 0.5.
    std::size_t kept = 1;
    for (std::size_t i = 1; i < params.count; ++i) {
        if (std::fabs(params.values[i] - params.values[kept - 1]) < 1e-12) continue;
        params.values[kept++] = params.values[i];
    }
    params.count = kept;
    return params;
}

}  // namespace

void merge_segment(std::optional<BoundingBox>& box, const MeasureSegment& segment) {
    if (const auto* line = std::get_if<MeasureLine>(&segment)) {
        merge_point(box, line->start);
        merge_point(box, line->end);
        return;
    }
    const auto& cubic = std::get<MeasureCubic>(segment);
    // The arc piece is bounded by its span of the ellipse rather than by the cubic that
    // approximates it.
    if (cubic.arc) {
        merge_ellipse_span(box, *cubic.arc, cubic.start, cubic.end);
        return;
    }
    const ExtremeParameters params = extreme_parameters(cubic);
    for (std::size_t i = 0; i < params.count; ++i) merge_point(box, cubic_point_at(cubic, params.values[i]));
}

std::optional<BoundingBox> path_segments_bbox(const SegmentList& segments) {
    std::optional<BoundingBox> box;
    for (const MeasureSegment& segment : segments) merge_segment(box, segment);
    return box;
}

}  // namespace krelo::measure
