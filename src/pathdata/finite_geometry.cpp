/*
 * Tests path items for finite numbers through one per-item check, whose flag decides whether arc
 * radii and rotation count. The public tests apply it to every item, and the span test also checks
 * each item's to minus from.
 */
#include "pathdata/finite_geometry.h"

#include <algorithm>
#include <string>

#include "pathdata/path_items.h"

namespace krelo::pathdata {
namespace {

// The points of one item (and, with `arc_numbers`, an arc's radii and
// rotation) are finite.
bool item_is_finite(const PathCommandItem& item, bool arc_numbers) {
    // The endpoints are tested first, so the per-kind visit only needs to look at each kind's
    // extra numbers.
    if (!is_finite_point(item.from) || !is_finite_point(item.to)) return false;
    return visit_item(item, Overloaded{
        [](const CubicSegment& cubic, const PathCommandItem&) {
            return is_finite_point(cubic.c1) && is_finite_point(cubic.c2);
        },
        [](const QuadSegment& quad, const PathCommandItem&) { return is_finite_point(quad.c); },
        [arc_numbers](const ArcSegment& arc, const PathCommandItem&) {
            // With arc_numbers false, an arc passes on its endpoints alone.
            return !arc_numbers || all_finite({arc.rx, arc.ry, arc.rotation});
        },
        [](auto, const PathCommandItem&) { return true; },  // M, L, Z: their points only
    });
}

}  // namespace

bool items_have_finite_points(std::span<const PathCommandItem> items) {
    return std::all_of(items.begin(), items.end(), [](const PathCommandItem& item) { return item_is_finite(item, false); });
}

bool items_are_finite(std::span<const PathCommandItem> items) {
    return std::all_of(items.begin(), items.end(), [](const PathCommandItem& item) { return item_is_finite(item, true); });
}

Result<void> require_finite_items(std::span<const PathCommandItem> items) {
    if (!items_are_finite(items)) return fail(std::string(kNonFiniteNumberMessage));
    return {};
}

bool item_spans_are_finite(std::span<const PathCommandItem> items) {
    // The span is tested only once every number is finite. Finite endpoints such as -1e308 and
    // 1e308 still give an infinite span.
    return items_are_finite(items) && std::all_of(items.begin(), items.end(), [](const PathCommandItem& item) {
               return all_finite({item.to.x - item.from.x, item.to.y - item.from.y});
           });
}

}  // namespace krelo::pathdata
