#include "measure/measure_segment.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "pathdata/arc_geometry.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_items.h"
#include "pathdata/path_parser.h"
#include "pathdata/point_coincidence.h"

namespace krelo::measure {

namespace {

using pathdata::PathCommandItem;
using pathdata::Point;

using pathdata::coordinate_scale;
using pathdata::points_coincide_within;

// A line from `from` to `to`, unless the two points coincide (within the
// rounding noise of their own size: a line in tiny units is geometry).
void push_line(const SegmentSink& sink, Point from, Point to) {
    if (points_coincide_within(from, to, coordinate_scale({from, to}))) return;
    sink(MeasureLine{from, to});
}

// The cubic of a C item, or none when its points collapse onto one spot
// (within the rounding noise of their own size).
Result<std::optional<MeasureCubic>> measure_cubic_of(const PathCommandItem& item) {
    const auto* cubic = pathdata::segment_of<pathdata::CubicSegment>(item);
    if (cubic == nullptr) return fail("Cubic segment controls must be points");
    const MeasureCubic candidate{item.from, cubic->c1, cubic->c2, item.to, std::nullopt};
    const double scale = coordinate_scale({candidate.start, candidate.control1, candidate.control2, candidate.end});
    if (points_coincide_within(candidate.start, candidate.end, scale) &&
        points_coincide_within(candidate.start, candidate.control1, scale) &&
        points_coincide_within(candidate.end, candidate.control2, scale)) {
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
// theta1. A nearly straight arc's piece starts from the centre form's own
// start direction, turned by the steps before it.
EllipseSpan ellipse_span(const pathdata::ArcCenter& center, std::size_t i, std::size_t count) {
    const double step = center.delta / static_cast<double>(count);
    const double turned = static_cast<double>(i) * step;
    EllipseSpan span;
    span.rx = center.rx;
    span.ry = center.ry;
    span.cos_phi = center.cos_phi;
    span.sin_phi = center.sin_phi;
    span.theta_start = center.theta1 + turned;
    span.sweep = step;
    if (center.flat) {
        const double c = std::cos(turned);
        const double s = std::sin(turned);
        span.start_direction = Point{center.cos_theta1 * c - center.sin_theta1 * s,
                                     center.sin_theta1 * c + center.cos_theta1 * s};
    }
    return span;
}

// The pieces of one arc item, mapped through `placement` when set (as
// pathdata::transform_path_item maps them): its L pieces as lines, the
// others as cubics carrying their part of the ellipse.
Result<void> push_arc(const SegmentSink& sink, const PathCommandItem& item,
                      const std::optional<pathdata::AffineMatrix>& placement) {
    // End points within rounding noise of their own size leave the arc out
    // (in tiny units, ends 1e-9 apart are apart).
    auto arc = pathdata::arc_to_cubic_pieces(item, pathdata::Coincidence::Relative);
    if (!arc) return forward(arc.error());
    const std::optional<pathdata::ArcCenter>& center = arc->center;
    const std::vector<PathCommandItem>& pieces = arc->items;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        PathCommandItem piece = pieces[i];
        if (placement) {
            auto mapped = pathdata::transform_path_item(piece, *placement);
            if (!mapped) return forward(mapped.error());
            piece = mapped->front();  // a C or L piece maps to one item
        }
        if (piece.command == 'L') {
            push_line(sink, piece.from, piece.to);
            continue;
        }
        auto cubic = measure_cubic_of(piece);
        if (!cubic) return forward(cubic.error());
        if (!*cubic) continue;
        if (center) {
            (*cubic)->arc = ellipse_span(*center, i, pieces.size());
            if (placement) {
                (*cubic)->arc->placement =
                    pathdata::AffineMatrix{placement->a, placement->b, placement->c, placement->d, 0.0, 0.0};
            }
        }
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
            return push_arc(sink, item, std::nullopt);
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

Result<void> read_measure_segments(std::span<const PathCommandItem> items, const pathdata::AffineMatrix& placement,
                                   const SegmentSink& sink) {
    for (const PathCommandItem& item : items) {
        if (item.command == 'A' && pathdata::segment_of<pathdata::ArcSegment>(item) != nullptr) {
            if (auto pushed = push_arc(sink, item, placement); !pushed) return pushed;
            continue;
        }
        auto mapped = pathdata::transform_path_item(item, placement);
        if (!mapped) return forward(mapped.error());
        for (const PathCommandItem& piece : *mapped) {
            if (auto pushed = push_item(sink, piece); !pushed) return pushed;
        }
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
