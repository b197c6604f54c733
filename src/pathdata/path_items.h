#pragma once
// Building, visiting, splitting and re-linking the items of a path.
//
// An item carries its letter (`command`) and its segment data (`kind`) side
// by side. Code outside the reader builds items only through the factories
// below and reads segment data only through `visit_item` (or `segment_of`,
// its one-kind shortcut), so the two can never disagree: a C always holds a
// CubicSegment, an M, L or Z a PointSegment, and so on. Nothing else looks
// into `kind` (std::get_if, std::visit): the only direct reads are
// visit_item itself and letter_fits_kind (tests look at `kind` directly, to
// check what the reader stored). Hot loops (the writer's per-item switch, the
// measures' segment walk) switch on the letter and then take the segment
// through segment_of, which the compiler folds into that switch.
//
// Operations rebuild an item list as a whole and end with
// `relink_and_renumber`, which restores the invariants of PathData
// (path_model.h).

#include <cstddef>
#include <span>
#include <variant>
#include <vector>

#include "pathdata/path_model.h"
#include "pathdata/point_geometry.h"

namespace krelo::pathdata {

// ---- factories: one per letter -------------------------------------------

// M: `from` is its own point.
inline PathCommandItem move_item(Point to, std::size_t index = 0) {
    return PathCommandItem{PointSegment{}, to, to, index, 'M'};
}
inline PathCommandItem line_item(Point from, Point to, std::size_t index = 0) {
    return PathCommandItem{PointSegment{}, from, to, index, 'L'};
}
// Z: `to` is the start point of its subpath.
inline PathCommandItem close_item(Point from, Point to, std::size_t index = 0) {
    return PathCommandItem{PointSegment{}, from, to, index, 'Z'};
}
inline PathCommandItem cubic_item(Point from, Point c1, Point c2, Point to, std::size_t index = 0) {
    return PathCommandItem{CubicSegment{c1, c2}, from, to, index, 'C'};
}
inline PathCommandItem quad_item(Point from, Point c, Point to, std::size_t index = 0) {
    return PathCommandItem{QuadSegment{c}, from, to, index, 'Q'};
}
// The C item that draws the same curve as the quadratic `item` whose control
// point is `control`: its controls lie two thirds of the way from each end
// toward it. Index and end points are the item's.
inline PathCommandItem raise_quadratic(const PathCommandItem& item, Point control) {
    return cubic_item(item.from, two_thirds_toward(item.from, control), two_thirds_toward(item.to, control), item.to,
                      item.index);
}
inline PathCommandItem arc_item(Point from, const ArcSegment& arc, Point to, std::size_t index = 0) {
    return PathCommandItem{arc, from, to, index, 'A'};
}

// ---- one visit over the letters -------------------------------------------

// What `visit_item` hands over for the three letters without segment data.
struct MoveTo {};
struct LineTo {};
struct ClosePath {};
// What it hands over for a C, Q or A item whose kind does not fit its
// letter, or a letter that is none of the six (never an item of the reader
// or the factories).
struct UnknownItem {};

// True when the item's letter is one of the six and fits its kind.
bool letter_fits_kind(const PathCommandItem& item);

// Calls `visitor(segment, item)` once, with the segment as its letter names
// it: MoveTo, LineTo or ClosePath for M, L and Z (which carry no segment
// data, so their kind is not looked at); a reference to the item's
// CubicSegment, QuadSegment or ArcSegment for C, Q and A; UnknownItem for
// any other item. Returns what the visitor returns. A visitor is typically
// an overload set, one lambda per case.
template <class Item, class Visitor>
decltype(auto) visit_item(Item& item, Visitor&& visitor) {
    switch (item.command) {
        case 'M': return visitor(MoveTo{}, item);
        case 'L': return visitor(LineTo{}, item);
        case 'Z': return visitor(ClosePath{}, item);
        case 'C':
            if (auto* cubic = std::get_if<CubicSegment>(&item.kind)) return visitor(*cubic, item);
            break;
        case 'Q':
            if (auto* quad = std::get_if<QuadSegment>(&item.kind)) return visitor(*quad, item);
            break;
        case 'A':
            if (auto* arc = std::get_if<ArcSegment>(&item.kind)) return visitor(*arc, item);
            break;
        default:
            break;
    }
    return visitor(UnknownItem{}, item);
}

// An overload set from lambdas: `visit_item(item, Overloaded{[](MoveTo, auto&) {...}, ...})`.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The item's CubicSegment, QuadSegment or ArcSegment when its letter (C, Q
// or A) names that kind and its kind holds it; null for every other item.
template <class Segment>
const Segment* segment_of(const PathCommandItem& item) {
    return visit_item(item, Overloaded{
        [](const Segment& segment, const PathCommandItem&) -> const Segment* { return &segment; },
        [](const auto&, const PathCommandItem&) -> const Segment* { return nullptr; },
    });
}

// ---- subpaths ---------------------------------------------------------------

// One subpath as positions [begin, end) of an item list.
struct SubpathRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The subpaths of `items`, the one splitting rule of every operation: a new
// subpath begins at every M after position 0, so items before the first M
// form the first subpath. An empty list has no subpath.
std::vector<SubpathRange> subpath_ranges(std::span<const PathCommandItem> items);

// The subpaths of subpath_ranges, as copies of their items.
std::vector<std::vector<PathCommandItem>> split_subpaths(std::span<const PathCommandItem> items);

// Copies of the items after the first `skip`, leaving out every Z item.
std::vector<PathCommandItem> items_without_close(std::span<const PathCommandItem> items, std::size_t skip);

// ---- re-linking -------------------------------------------------------------

// Recomputes `from` and Z `to` in place: a running point P and subpath start
// S, both (0,0) at first; an M sets both to its `to` (and its `from` to that
// point); a Z's `to` becomes S; every item's `from` is P, then P becomes its
// `to`. kind, index and command are left as they are.
void rechain_path_items_in_place(std::span<PathCommandItem> items);

// The same re-linking on a copy of `items`.
std::vector<PathCommandItem> rechain_path_items(std::span<const PathCommandItem> items);

// Sets every item's index to its position, 0..n-1.
void renumber_path_items(std::span<PathCommandItem> items);

// The last step of every operation that rebuilt the list: re-linking, then
// renumbering, after which the invariants of PathData hold.
inline void relink_and_renumber(std::span<PathCommandItem> items) {
    rechain_path_items_in_place(items);
    renumber_path_items(items);
}

}  // namespace krelo::pathdata
