#include "measure/measure_segment.h"

#include <optional>
#include <span>
#include <string>

#include "pathdata/arc_geometry.h"
#include "pathdata/path_parser.h"
#include "pathdata/point_coincidence.h"

namespace krelo::measure {

namespace {

using pathdata::PathCommandItem;
using pathdata::Point;

// A line from `from` to `to`, unless the two points coincide.
void push_line(SegmentList& segments, Point from, Point to) {
    if (pathdata::points_coincide(from, to)) return;
    segments.push_back(MeasureLine{from, to});
}

// The cubic item that draws the same curve as a quadratic one. The doubled
// difference is divided before the end point is added back, which fixes the
// last bit of the controls.
PathCommandItem raise_quadratic(const PathCommandItem& item, Point c) {
    const Point from = item.from;
    const Point to = item.to;
    const Point c1{from.x + (2.0 * (c.x - from.x)) / 3.0, from.y + (2.0 * (c.y - from.y)) / 3.0};
    const Point c2{to.x + (2.0 * (c.x - to.x)) / 3.0, to.y + (2.0 * (c.y - to.y)) / 3.0};
    return PathCommandItem{pathdata::CubicSegment{c1, c2}, from, to, item.index, 'C'};
}

Result<void> unsupported(char letter) {
    return fail("Unsupported segment for measurement: " + std::string(1, letter));
}

// The pieces of one arc item: its L pieces as lines, the others as cubics.
Result<void> push_arc(SegmentList& segments, const PathCommandItem& item) {
    auto pieces = pathdata::arc_to_cubic_segments(item);
    if (!pieces) return forward(pieces.error());
    for (const PathCommandItem& piece : *pieces) {
        if (piece.command == 'L') {
            push_line(segments, piece.from, piece.to);
        } else if (auto pushed = push_measure_cubic(segments, piece); !pushed) {
            return pushed;
        }
    }
    return {};
}

// The segments that one item adds.
Result<void> push_item(SegmentList& segments, const PathCommandItem& item) {
    switch (item.command) {
        case 'M':
            return {};
        case 'L':
        case 'Z':
            push_line(segments, item.from, item.to);
            return {};
        case 'C':
            return push_measure_cubic(segments, item);
        case 'Q': {
            const auto* quad = std::get_if<pathdata::QuadSegment>(&item.kind);
            if (quad == nullptr) return unsupported(item.command);
            return push_measure_cubic(segments, raise_quadratic(item, quad->c));
        }
        case 'A':
            return push_arc(segments, item);
        default:
            return unsupported(item.command);
    }
}

}  // namespace

Result<void> push_measure_cubic(SegmentList& segments, const PathCommandItem& item) {
    const auto* cubic = std::get_if<pathdata::CubicSegment>(&item.kind);
    if (cubic == nullptr) return fail("Cubic segment controls must be points");
    const MeasureCubic candidate{item.from, cubic->c1, cubic->c2, item.to};
    if (pathdata::points_coincide(candidate.start, candidate.end) &&
        pathdata::points_coincide(candidate.start, candidate.control1) &&
        pathdata::points_coincide(candidate.end, candidate.control2)) {
        return {};
    }
    segments.push_back(candidate);
    return {};
}

Result<SegmentList> measure_segments_from_path(std::string_view text) {
    // The items arrive in batches while the text is read, so the item list of
    // a long path never exists as a whole next to its segments.
    SegmentList segments;
    std::optional<Error> failure;
    const Result<void> read = pathdata::read_path_data(text, [&](std::span<const PathCommandItem> items) {
        if (failure) return;
        for (const PathCommandItem& item : items) {
            if (auto pushed = push_item(segments, item); !pushed) {
                failure = pushed.error();
                return;
            }
        }
    });
    if (!read) return forward(read.error());
    if (failure) return forward(*failure);
    return segments;
}

}  // namespace krelo::measure
