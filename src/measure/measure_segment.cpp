#include "measure/measure_segment.h"

#include <optional>
#include <span>
#include <string>

#include "pathdata/arc_geometry.h"
#include "pathdata/path_items.h"
#include "pathdata/path_parser.h"
#include "pathdata/point_coincidence.h"

namespace krelo::measure {

namespace {

using pathdata::PathCommandItem;
using pathdata::Point;

// A line from `from` to `to`, unless the two points coincide.
void push_line(const SegmentSink& sink, Point from, Point to) {
    if (pathdata::points_coincide(from, to)) return;
    sink(MeasureLine{from, to});
}

// The cubic of a C item, or none when its points collapse onto one spot.
Result<std::optional<MeasureCubic>> measure_cubic_of(const PathCommandItem& item) {
    const auto* cubic = pathdata::segment_of<pathdata::CubicSegment>(item);
    if (cubic == nullptr) return fail("Cubic segment controls must be points");
    const MeasureCubic candidate{item.from, cubic->c1, cubic->c2, item.to, std::nullopt};
    if (pathdata::points_coincide(candidate.start, candidate.end) &&
        pathdata::points_coincide(candidate.start, candidate.control1) &&
        pathdata::points_coincide(candidate.end, candidate.control2)) {
        return std::nullopt;
    }
    return candidate;
}

Result<void> push_cubic(const SegmentSink& sink, const PathCommandItem& item) {
    auto cubic = measure_cubic_of(item);
    if (!cubic) return forward(cubic.error());
    if (*cubic) sink(**cubic);
    return {};
}

Result<void> unsupported(char letter) {
    return fail("Unsupported segment for measurement: " + std::string(1, letter));
}

// The part of the ellipse that piece `i` of `count` cubic pieces of an arc
// stands for: arc_to_cubic_segments cuts the sweep into equal steps from
// theta1.
EllipseSpan ellipse_span(const pathdata::ArcCenter& center, std::size_t i, std::size_t count) {
    const double step = center.delta / static_cast<double>(count);
    return EllipseSpan{center.rx, center.ry, center.phi, center.theta1 + static_cast<double>(i) * step, step};
}

// The pieces of one arc item: its L pieces as lines, the others as cubics
// carrying their part of the ellipse.
Result<void> push_arc(const SegmentSink& sink, const PathCommandItem& item) {
    auto pieces = pathdata::arc_to_cubic_segments(item);
    if (!pieces) return forward(pieces.error());
    std::optional<pathdata::ArcCenter> center;
    if (const auto* arc = pathdata::segment_of<pathdata::ArcSegment>(item); arc != nullptr && pieces->size() > 0 &&
                                                                          pieces->front().command == 'C') {
        if (auto found = pathdata::arc_to_center(item.from.x, item.from.y, arc->rx, arc->ry, arc->rotation,
                                                 arc->large_arc, arc->sweep, item.to.x, item.to.y)) {
            center = *found;
        }
    }
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        const PathCommandItem& piece = (*pieces)[i];
        if (piece.command == 'L') {
            push_line(sink, piece.from, piece.to);
            continue;
        }
        auto cubic = measure_cubic_of(piece);
        if (!cubic) return forward(cubic.error());
        if (!*cubic) continue;
        if (center) (*cubic)->arc = ellipse_span(*center, i, pieces->size());
        sink(**cubic);
    }
    return {};
}

// The segments that one item adds.
Result<void> push_item(const SegmentSink& sink, const PathCommandItem& item) {
    switch (item.command) {
        case 'M':
            return {};
        case 'L':
        case 'Z':
            push_line(sink, item.from, item.to);
            return {};
        case 'C':
            return push_cubic(sink, item);
        case 'Q': {
            const auto* quad = pathdata::segment_of<pathdata::QuadSegment>(item);
            if (quad == nullptr) return unsupported(item.command);
            return push_cubic(sink, pathdata::raise_quadratic(item, quad->c));
        }
        case 'A':
            return push_arc(sink, item);
        default:
            return unsupported(item.command);
    }
}

}  // namespace

Result<void> push_measure_cubic(SegmentList& segments, const PathCommandItem& item) {
    auto cubic = measure_cubic_of(item);
    if (!cubic) return forward(cubic.error());
    if (*cubic) segments.push_back(**cubic);
    return {};
}

Result<void> read_measure_segments(std::string_view text, const SegmentSink& sink) {
    // Items arrive in batches while the text is read. After a failing item
    // the text is still read to its end: a reading failure further on is
    // the one reported.
    std::optional<Error> failure;
    const Result<void> read = pathdata::read_path_data(text, [&](std::span<const PathCommandItem> items) {
        if (failure) return;
        for (const PathCommandItem& item : items) {
            if (auto pushed = push_item(sink, item); !pushed) {
                failure = pushed.error();
                return;
            }
        }
    });
    if (!read) return read;
    if (failure) return forward(*failure);
    return {};
}

Result<void> read_measure_segments(std::span<const PathCommandItem> items, const SegmentSink& sink) {
    for (const PathCommandItem& item : items) {
        if (auto pushed = push_item(sink, item); !pushed) return pushed;
    }
    return {};
}

Result<SegmentList> measure_segments_from_path(std::string_view text) {
    SegmentList segments;
    auto read = read_measure_segments(text, [&](const MeasureSegment& segment) { segments.push_back(segment); });
    if (!read) return forward(read.error());
    return segments;
}

}  // namespace krelo::measure
