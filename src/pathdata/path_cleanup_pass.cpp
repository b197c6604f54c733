// The removeUselessCommands and removeOrphanDots passes.

#include "pathdata/path_items.h"
#include "pathdata/path_optimizer_passes.h"
#include "pathdata/point_coincidence.h"

namespace krelo::pathdata {
namespace {

// A line or curve that draws nothing: its ends coincide, and for a curve its
// control points sit on those ends too. A curve whose ends meet but whose
// control points stand away draws a visible loop and is kept.
bool draws_nothing(const PathCommandItem& item) {
    if (item.command != 'L' && item.command != 'C' && item.command != 'Q') return false;
    if (!points_coincide(item.from, item.to)) return false;
    if (const auto* cubic = segment_of<CubicSegment>(item)) {
        return points_coincide(cubic->c1, item.from) && points_coincide(cubic->c2, item.from);
    }
    if (const auto* quad = segment_of<QuadSegment>(item)) return points_coincide(quad->c, item.from);
    return true;  // a line, or a curve without control data
}

}  // namespace

std::vector<PathCommandItem> remove_useless_commands(std::vector<PathCommandItem> items,
                                                     bool remove_orphan_dots) {
    std::vector<PathCommandItem> kept;
    kept.reserve(items.size());
    bool drawn = false;     // something drawn since the last move
    bool dot_held = false;  // kept.back() is the useless item kept as its subpath's dot
    Point start;            // the subpath's start
    for (PathCommandItem& item : items) {
        if (draws_nothing(item) || (item.command == 'Z' && !drawn)) {
            // With a round or square cap a segment of zero length draws a
            // dot. The first one of a subpath is held until the subpath
            // draws something else; a subpath that never does keeps it.
            if (!drawn && !dot_held) {
                kept.push_back(std::move(item));
                dot_held = true;
            } else if (drawn && item.to == start && kept.back().command != 'Z') {
                // A useless last step back to the start: the segment before
                // it takes that end, so the subpath still ends on its start.
                kept.back().to = start;
            }
            continue;
        }
        if (item.command == 'M') {
            start = item.to;
            if (remove_orphan_dots && !kept.empty() && kept.back().command == 'M') kept.pop_back();
            kept.push_back(std::move(item));
            drawn = false;
            dot_held = false;
            continue;
        }
        if (dot_held) {
            kept.pop_back();  // the subpath draws more than a dot
            dot_held = false;
        }
        kept.push_back(std::move(item));
        drawn = true;
    }
    if (remove_orphan_dots && !kept.empty() && kept.back().command == 'M') kept.pop_back();
    return kept;
}

}  // namespace krelo::pathdata
