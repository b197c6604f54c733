// The useClosePath pass.

#include "pathdata/path_items.h"
#include "pathdata/path_optimizer_passes.h"
#include "pathdata/point_coincidence.h"

namespace krelo::pathdata {
namespace {

// Closes the subpath items[begin, end) when it qualifies (see
// close_subpaths_with_z).
void close_subpath(std::vector<PathCommandItem>& items, std::size_t begin, std::size_t end) {
    if (end - begin < 2 || items[begin].command != 'M') return;
    for (std::size_t i = begin; i < end; ++i) {
        if (items[i].command == 'Z') return;
    }
    PathCommandItem& last = items[end - 1];
    // Only a straight closing line may become Z: a curve back to the start
    // would turn into a straight edge.
    if (last.command != 'L') return;
    const Point start = items[begin].to;
    if (!points_coincide(last.to, start)) return;
    last = close_item(items[end - 2].to, start, last.index);
}

}  // namespace

std::vector<PathCommandItem> close_subpaths_with_z(std::vector<PathCommandItem> items) {
    // Subpaths begin at every M after the first position (items before the
    // first M form the first subpath).
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= items.size(); ++i) {
        if (i == items.size() || items[i].command == 'M') {
            close_subpath(items, begin, i);
            begin = i;
        }
    }
    return items;
}

}  // namespace krelo::pathdata
