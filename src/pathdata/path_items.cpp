/*
 * Holds the out-of-line helpers behind path_items.h: the check that a letter fits its segment
 * kind, the subpath splitting rule, and the walks that re-link and renumber a rebuilt list.
 * subpath_ranges is the one place the splitting is done; split_subpaths copies its ranges.
 * rechain_path_items_in_place and renumber_path_items are the two steps relink_and_renumber runs
 * in that order, and rechain_path_items runs the same walk on a copy. No function keeps state
 * between calls.
 */
#include "pathdata/path_items.h"

#include <variant>

namespace krelo::pathdata {

bool letter_fits_kind(const PathCommandItem& item) {
    switch (item.command) {
        case 'M':
        case 'L':
        case 'Z': return std::holds_alternative<PointSegment>(item.kind);
        case 'C': return std::holds_alternative<CubicSegment>(item.kind);
        case 'Q': return std::holds_alternative<QuadSegment>(item.kind);
        case 'A': return std::holds_alternative<ArcSegment>(item.kind);
        default: return false;
    }
}

std::vector<SubpathRange> subpath_ranges(std::span<const PathCommandItem> items) {
    std::vector<SubpathRange> ranges;
    std::size_t begin = 0;
    // The loop runs up to i == size so the last subpath is closed off too; an empty list never
    // enters it and yields no range. M L M L gives [0,2) and [2,4), and L M L gives [0,1) and
    // [1,3).
    for (std::size_t i = 1; i <= items.size(); ++i) {
        if (i == items.size() || items[i].command == 'M') {
            ranges.push_back(SubpathRange{begin, i});
            begin = i;
        }
    }
    return ranges;
}

std::vector<std::vector<PathCommandItem>> split_subpaths(std::span<const PathCommandItem> items) {
    std::vector<std::vector<PathCommandItem>> subpaths;
    for (const SubpathRange& range : subpath_ranges(items)) {
        subpaths.emplace_back(items.begin() + range.begin, items.begin() + range.end);
    }
    return subpaths;
}

std::vector<PathCommandItem> items_without_close(std::span<const PathCommandItem> items, std::size_t skip) {
    std::vector<PathCommandItem> result;
    for (std::size_t i = skip; i < items.size(); ++i) {
        if (items[i].command != 'Z') result.push_back(items[i]);
    }
    return result;
}

void rechain_path_items_in_place(std::span<PathCommandItem> items) {
    Point current;
    Point start;
    for (PathCommandItem& item : items) {
        if (item.command == 'M') {
            // An M resets both the running point and the subpath start; because `from` is set
            // below, the M's `from` becomes its own `to`.
            current = start = item.to;
        } else if (item.command == 'Z') {
            // The Z's `to` is set before `current` is read back from it, so the point after a Z is
            // the subpath start.
            item.to = start;
        }
        item.from = current;
        current = item.to;
    }
}

std::vector<PathCommandItem> rechain_path_items(std::span<const PathCommandItem> items) {
    std::vector<PathCommandItem> result(items.begin(), items.end());
    rechain_path_items_in_place(result);
    return result;
}

void renumber_path_items(std::span<PathCommandItem> items) {
    for (std::size_t i = 0; i < items.size(); ++i) items[i].index = i;
}

}  // namespace krelo::pathdata
