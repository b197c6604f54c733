#pragma once
// The path model: an SVG path as a list of absolute commands.
//
// Every path operation works on a `PathData`. Operations rebuild the item list
// as a whole and then re-link start points and renumber indexes, so the
// invariants below hold after every successful operation.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "pathdata/path_pass_flags.h"

namespace krelo::pathdata {

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};

// Segment data, by kind. Variant order is part of the model: Point (M, L, Z),
// Cubic (C), Quad (Q), Arc (A).
struct PointSegment {
    bool operator==(const PointSegment&) const = default;
};
struct CubicSegment {
    Point c1;
    Point c2;
    bool operator==(const CubicSegment&) const = default;
};
struct QuadSegment {
    Point c;
    bool operator==(const QuadSegment&) const = default;
};
// Radii are stored as absolute values; rotation is in degrees as written;
// the flags are 0 or 1.
struct ArcSegment {
    double rx = 0.0;
    double ry = 0.0;
    double rotation = 0.0;
    std::uint32_t large_arc = 0;
    std::uint32_t sweep = 0;
    bool operator==(const ArcSegment&) const = default;
};
using SegmentKind = std::variant<PointSegment, CubicSegment, QuadSegment, ArcSegment>;

// One absolute command. `command` is one of M, L, C, Q, A, Z and pairs with
// `kind` as: M, L, Z with PointSegment; C with Cubic; Q with Quad; A with Arc.
// `from` is the current point before the command (for M its own point);
// `to` is the end point (for Z the start point of its subpath).
struct PathCommandItem {
    SegmentKind kind;
    Point from;
    Point to;
    std::size_t index = 0;
    char command = 'M';
    bool operator==(const PathCommandItem&) const = default;
};

// Invariants after parsing or any successful operation: `from` of each item
// is the `to` of the one before ((0,0) for a first item that is not M, its own
// `to` for M); each Z's `to` is the `to` of the last M before it ((0,0) when
// none); indexes run 0..n-1.
struct PathData {
    std::vector<PathCommandItem> items;
    PathPassFlags passes;
    bool relative = false;
};

// Six floats in SVG order: x' = a*x + c*y + e, y' = b*x + d*y + f.
struct AffineMatrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
    bool operator==(const AffineMatrix&) const = default;
};

}  // namespace krelo::pathdata
