// Reversing subpaths, changing a path's origin and converting to cubics.
//
// The operations walk subpaths as ranges of one item list instead of copying
// them apart, so each runs in time linear in the path's size.

#include "pathdata/subpath_operations.h"

#include <string>
#include <utility>

#include "pathdata/arc_geometry.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/path_items.h"
#include "pathdata/path_parser.h"
#include "pathdata/point_coincidence.h"

namespace krelo::pathdata {
namespace {

using Items = std::vector<PathCommandItem>;
using ItemSpan = std::span<const PathCommandItem>;

void append_items(Items& out, ItemSpan items) { out.insert(out.end(), items.begin(), items.end()); }

// Which range holds the first item whose `index` equals `index`.
std::optional<std::size_t> range_holding(ItemSpan items, const std::vector<SubpathRange>& ranges,
                                         std::size_t index) {
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        for (std::size_t i = ranges[r].begin; i < ranges[r].end; ++i) {
            if (items[i].index == index) return r;
        }
    }
    return std::nullopt;
}

// One stretch of a chained subpath that starts with M: the move that starts
// it (the subpath's own M, or one made at the subpath start for drawing that
// goes on after a Z) and the items after that move: drawn items first, then
// the Z items that end the stretch, if any.
// Invariant: `rest` is its drawn items (the first `drawn` ones, none of them a
// Z) followed by its Z items, if any.
struct Piece {
    PathCommandItem move;
    bool made_move = false;  // `move` is not an item of the subpath
    ItemSpan rest;
    std::size_t drawn = 0;

    bool closed() const { return drawn < rest.size(); }
    Point start() const { return move.to; }
    // Index for the closing items of a rebuilt piece: its first Z's.
    std::size_t close_index() const { return closed() ? rest[drawn].index : move.index; }
    // A closed piece whose last drawn point is away from its start has an
    // implicit closing line, which must become explicit once reordered.
    bool needs_closing_line() const {
        return closed() && drawn > 0 && !points_coincide(rest[drawn - 1].to, start());
    }
};

// Cuts a chained subpath whose first item is M into pieces: drawing that
// follows a Z starts a new piece at the subpath start, so every piece is a
// plain subpath that loses no point when it is reversed or rotated on its own.
// An M other than the first is left inside `rest` as a drawn item (callers
// refuse it as an unsupported segment).
template <class Visit>
Result<void> for_each_piece(ItemSpan subpath, Visit visit) {
    const Point start = subpath.front().to;
    Piece piece{subpath.front(), false, {}, 0};
    std::size_t rest_begin = 1;
    bool after_close = false;
    for (std::size_t i = 1; i <= subpath.size(); ++i) {
        const bool at_end = i == subpath.size();
        if (!at_end && subpath[i].command == 'Z') {
            after_close = true;
            continue;
        }
        if (!at_end && !after_close) {
            ++piece.drawn;
            continue;
        }
        piece.rest = subpath.subspan(rest_begin, i - rest_begin);
        auto done = visit(piece);
        if (!done) return done;
        if (at_end) break;
        piece = Piece{move_item(start, subpath[i].index), true, {}, 1};
        rest_begin = i;
        after_close = false;
    }
    return {};
}

Result<PathCommandItem> reversed_item(const PathCommandItem& item) {
    return visit_item(item, Overloaded{
        [](LineTo, const PathCommandItem& it) -> Result<PathCommandItem> {
            return line_item(it.to, it.from, it.index);
        },
        [](const CubicSegment& cubic, const PathCommandItem& it) -> Result<PathCommandItem> {
            return cubic_item(it.to, cubic.c2, cubic.c1, it.from, it.index);
        },
        [](const QuadSegment& quad, const PathCommandItem& it) -> Result<PathCommandItem> {
            return quad_item(it.to, quad.c, it.from, it.index);
        },
        [](const ArcSegment& arc, const PathCommandItem& it) -> Result<PathCommandItem> {
            ArcSegment swept = arc;
            swept.sweep = arc.sweep == 0 ? 1 : 0;
            return arc_item(it.to, swept, it.from, it.index);
        },
        [](auto, const PathCommandItem& it) -> Result<PathCommandItem> {  // M, Z, unknown
            return fail("Unsupported segment for reverse: " + std::string(1, it.command));
        },
    });
}

// Appends the reverse of one piece to `out`. A piece that draws nothing is
// appended as it is.
Result<void> append_reversed_piece(const Piece& piece, Items& out) {
    if (piece.drawn == 0) {
        out.push_back(piece.move);
        append_items(out, piece.rest);
        return {};
    }
    const Point last = piece.rest[piece.drawn - 1].to;
    const Point begin = piece.closed() ? piece.start() : last;
    out.push_back(move_item(begin, piece.move.index));
    if (piece.needs_closing_line()) {
        out.push_back(line_item(piece.start(), last, piece.close_index()));  // already reversed
    }
    for (std::size_t i = piece.drawn; i-- > 0;) {
        auto item = reversed_item(piece.rest[i]);
        if (!item) return forward(item.error());
        out.push_back(std::move(*item));
    }
    if (piece.closed()) out.push_back(close_item(out.back().to, begin, piece.close_index()));
    return {};
}

// Appends the reverse of a chained subpath to `out` (see reverse_subpath_items).
Result<void> append_reversed_subpath(ItemSpan subpath, Items& out) {
    if (subpath.empty()) return {};
    if (subpath.front().command != 'M') {
        append_items(out, subpath);
        return {};
    }
    return for_each_piece(subpath, [&](const Piece& piece) { return append_reversed_piece(piece, out); });
}

// The piece rotated to start at the start point of its drawn item `found`.
Items rotated_piece(const Piece& piece, std::size_t found) {
    Items drawables(piece.rest.begin(), piece.rest.begin() + static_cast<std::ptrdiff_t>(piece.drawn));
    if (piece.needs_closing_line()) {
        drawables.push_back(line_item(drawables.back().to, piece.start(), piece.close_index()));
    }
    const Point origin = drawables[found].from;
    Items rebuilt;
    rebuilt.reserve(drawables.size() + 2);
    rebuilt.push_back(move_item(origin, piece.move.index));
    rebuilt.insert(rebuilt.end(), drawables.begin() + static_cast<std::ptrdiff_t>(found),
                   drawables.end());
    rebuilt.insert(rebuilt.end(), drawables.begin(),
                   drawables.begin() + static_cast<std::ptrdiff_t>(found));
    rebuilt.push_back(close_item(rebuilt.back().to, origin, piece.close_index()));
    return rebuilt;
}

std::string out_of_range(std::size_t index) {
    return "item index " + std::to_string(index) + " is out of range";
}

// Stores rebuilt items in `path`: re-linked and renumbered.
void commit_items(PathData& path, Items items) {
    relink_and_renumber(items);
    path.items = std::move(items);
}

Result<void> change_subpath_order(PathData& path, std::size_t index) {
    const std::vector<SubpathRange> ranges = subpath_ranges(path.items);
    if (index >= ranges.size()) {
        return fail("origin subpath index " + std::to_string(index) + " is out of range");
    }
    const ItemSpan items = path.items;
    Items out;
    out.reserve(items.size());
    append_items(out, items.subspan(ranges[index].begin));
    append_items(out, items.first(ranges[index].begin));
    commit_items(path, std::move(out));
    return {};
}

// Rotates the piece holding the item of `index` within the subpath `chained`
// (chained, starting with M). Sets `rebuilt` to the subpath's new items, or
// leaves it empty when the subpath stays as it is.
Result<void> rotate_subpath(ItemSpan chained, std::size_t index, Items& rebuilt) {
    std::optional<Items> rotated;
    Items pieces_out;
    auto done = for_each_piece(chained, [&](const Piece& piece) -> Result<void> {
        const auto holds = [&] {
            if (!piece.made_move && piece.move.index == index) return true;
            for (const PathCommandItem& item : piece.rest) {
                if (item.index == index) return true;
            }
            return false;
        };
        if (rotated || !holds()) {
            pieces_out.push_back(piece.move);
            append_items(pieces_out, piece.rest);
            return {};
        }
        if (!piece.closed()) return fail("origin can only rotate closed subpaths");
        if (piece.drawn == 0) {
            rotated = Items{};  // draws nothing: nothing to rotate
            return {};
        }
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < piece.drawn; ++i) {
            if (piece.rest[i].index == index) {
                found = i;
                break;
            }
        }
        if (!found) {
            return fail("origin item index " + std::to_string(index) +
                        " is not a drawable item in its subpath");
        }
        rotated = rotated_piece(piece, *found);
        append_items(pieces_out, *rotated);
        return {};
    });
    if (!done) return done;
    if (rotated && !rotated->empty()) rebuilt = std::move(pieces_out);
    return {};
}

Result<void> change_item_origin(PathData& path, std::size_t index) {
    const Items chained = rechain_path_items(path.items);
    const std::vector<SubpathRange> ranges = subpath_ranges(chained);
    const auto holder = range_holding(chained, ranges, index);
    if (!holder) return fail(out_of_range(index));
    const SubpathRange range = ranges[*holder];
    const ItemSpan subpath = ItemSpan(chained).subspan(range.begin, range.end - range.begin);
    if (subpath.front().command != 'M') return {};

    Items rebuilt;
    auto done = rotate_subpath(subpath, index, rebuilt);
    if (!done) return done;
    if (rebuilt.empty()) return {};

    Items out;
    out.reserve(chained.size() + rebuilt.size() - subpath.size());
    append_items(out, ItemSpan(chained).first(range.begin));
    append_items(out, rebuilt);
    append_items(out, ItemSpan(chained).subspan(range.end));
    commit_items(path, std::move(out));
    return {};
}

Point third_of_way(Point p, Point t) {
    return Point{p.x + (t.x - p.x) / 3.0, p.y + (t.y - p.y) / 3.0};
}

PathCommandItem straight_cubic(Point from, Point to, std::size_t index) {
    return cubic_item(from, third_of_way(from, to), two_thirds_toward(from, to), to, index);
}

}  // namespace

Result<std::vector<PathCommandItem>> reverse_subpath_items(std::span<const PathCommandItem> subpath) {
    if (subpath.empty() || subpath.front().command != 'M') {
        return Items(subpath.begin(), subpath.end());
    }
    const Items chained = rechain_path_items(subpath);
    Items out;
    out.reserve(chained.size() + 4);
    auto done = append_reversed_subpath(chained, out);
    if (!done) return forward(done.error());
    rechain_path_items_in_place(out);
    return out;
}

Result<void> reverse_subpaths(PathData& path, std::optional<std::size_t> item_index) {
    const Items chained = rechain_path_items(path.items);
    const std::vector<SubpathRange> ranges = subpath_ranges(chained);
    std::optional<std::size_t> chosen;
    if (item_index) {
        chosen = range_holding(chained, ranges, *item_index);
        if (!chosen) return fail(out_of_range(*item_index));
    }
    const ItemSpan items = chained;
    Items out;
    out.reserve(items.size() + items.size() / 2 + 4);
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const ItemSpan subpath = items.subspan(ranges[r].begin, ranges[r].end - ranges[r].begin);
        if (chosen && *chosen != r) {
            append_items(out, subpath);
            continue;
        }
        auto done = append_reversed_subpath(subpath, out);
        if (!done) return done;
    }
    commit_items(path, std::move(out));
    return {};
}

Result<void> change_origin(PathData& path, std::size_t index, bool subpath_mode) {
    return subpath_mode ? change_subpath_order(path, index) : change_item_origin(path, index);
}

Result<void> CubicConverter::convert(std::span<const PathCommandItem> chained, std::vector<PathCommandItem>& out) {
    for (const PathCommandItem& item : chained) {
        switch (item.command) {
            case 'M':
                out.push_back(item);
                start_ = current_ = item.to;
                break;
            case 'L':
                out.push_back(straight_cubic(current_, item.to, item.index));
                current_ = item.to;
                break;
            case 'Q': {
                const auto* quad = segment_of<QuadSegment>(item);
                if (!quad) return fail("Unsupported segment for cubic conversion: Q");
                out.push_back(raise_quadratic(item, quad->c));
                current_ = item.to;
                break;
            }
            case 'C':
                out.push_back(item);
                current_ = item.to;
                break;
            case 'A': {
                auto pieces = arc_to_cubic_segments(item);
                if (!pieces) return forward(pieces.error());
                for (PathCommandItem& piece : *pieces) out.push_back(std::move(piece));
                if (!pieces->empty()) current_ = out.back().to;
                break;
            }
            case 'Z':
                if (!points_coincide(current_, start_)) {
                    out.push_back(straight_cubic(current_, start_, item.index));
                }
                out.push_back(close_item(start_, start_, item.index));
                current_ = start_;
                break;
            default:
                return fail("Unsupported segment for cubic conversion: " + std::string(1, item.command));
        }
    }
    return {};
}

Result<void> to_cubics(PathData& path) {
    const Items chained = rechain_path_items(path.items);
    Items out;
    out.reserve(chained.size());
    if (Result<void> done = CubicConverter().convert(chained, out); !done) return done;
    if (Result<void> finite = require_finite_items(out); !finite) return finite;
    commit_items(path, std::move(out));
    path.relative = false;
    return {};
}

}  // namespace krelo::pathdata
