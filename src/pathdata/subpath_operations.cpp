// Reversing subpaths, changing a path's origin and converting to cubics.

#include "pathdata/subpath_operations.h"

#include <string>
#include <utility>

#include "pathdata/arc_geometry.h"
#include "pathdata/path_parser.h"
#include "pathdata/point_coincidence.h"

namespace krelo {
namespace {

using Items = std::vector<PathCommandItem>;

bool has_close(std::span<const PathCommandItem> items) {
    for (const PathCommandItem& item : items) {
        if (item.command == 'Z') return true;
    }
    return false;
}

PathCommandItem move_item(Point at, std::size_t index) {
    return PathCommandItem{PointSegment{}, at, at, index, 'M'};
}

PathCommandItem line_item(Point from, Point to, std::size_t index) {
    return PathCommandItem{PointSegment{}, from, to, index, 'L'};
}

PathCommandItem close_item(Point from, Point to, std::size_t index) {
    return PathCommandItem{PointSegment{}, from, to, index, 'Z'};
}

// One stretch of a subpath that starts with M: the M (the subpath's own, or
// one made at the subpath start for drawing that goes on after a Z) followed
// by its items up to and including the Z commands that end it.
// Invariant: items[0] is an M; Z items appear only at the end; every item
// other than the first is an original item of the subpath.
struct SubpathPiece {
    Items items;
    bool made_move = false;  // items[0] was made, it is not an original item
};

// Cuts a chained subpath whose first item is M into pieces: drawing that
// follows a Z begins a new piece at the subpath start, so each piece is a
// plain subpath (closed, or open at its end) that loses no point when it is
// reversed or rotated on its own.
std::vector<SubpathPiece> split_pieces(std::span<const PathCommandItem> subpath) {
    std::vector<SubpathPiece> pieces;
    const Point start = subpath.front().to;
    pieces.push_back(SubpathPiece{Items{subpath.front()}, false});
    bool after_close = false;
    for (std::size_t i = 1; i < subpath.size(); ++i) {
        const PathCommandItem& item = subpath[i];
        if (item.command == 'Z') {
            after_close = true;
        } else if (after_close) {
            pieces.push_back(SubpathPiece{Items{move_item(start, item.index)}, true});
            after_close = false;
        }
        pieces.back().items.push_back(item);
    }
    return pieces;
}

// Index for the closing items a rebuilt piece gets: its first Z's, else the
// index of its last item.
std::size_t close_index(std::span<const PathCommandItem> piece) {
    for (const PathCommandItem& item : piece) {
        if (item.command == 'Z') return item.index;
    }
    return piece.back().index;
}

// The drawable items of a piece, with the line back to the start appended for
// a closed piece whose last point is away from its start, so that the
// implicit closing segment survives reordering. `closed` tells whether the
// piece holds a Z.
Items drawable_items(std::span<const PathCommandItem> piece, bool closed) {
    Items drawables = items_without_close(piece, 1);
    if (closed && !drawables.empty()) {
        const Point start = piece.front().to;
        const Point last = drawables.back().to;
        if (!points_coincide(last, start)) {
            drawables.push_back(line_item(last, start, close_index(piece)));
        }
    }
    return drawables;
}

Result<PathCommandItem> reversed_item(const PathCommandItem& item) {
    PathCommandItem out = item;
    std::swap(out.from, out.to);
    switch (item.command) {
        case 'L':
            return out;
        case 'C':
            if (auto* cubic = std::get_if<CubicSegment>(&out.kind)) {
                std::swap(cubic->c1, cubic->c2);
                return out;
            }
            break;
        case 'Q':
            if (std::holds_alternative<QuadSegment>(out.kind)) return out;
            break;
        case 'A':
            if (auto* arc = std::get_if<ArcSegment>(&out.kind)) {
                arc->sweep = arc->sweep == 0 ? 1 : 0;
                return out;
            }
            break;
        default:
            break;
    }
    return fail("Unsupported segment for reverse: " + std::string(1, item.command));
}

// Appends the reverse of one piece to `out`.
Result<void> append_reversed_piece(std::span<const PathCommandItem> piece, Items& out) {
    const bool closed = has_close(piece);
    Items drawables = drawable_items(piece, closed);
    if (drawables.empty()) {
        out.insert(out.end(), piece.begin(), piece.end());
        return {};
    }
    const Point begin = closed ? piece.front().to : drawables.back().to;
    out.push_back(move_item(begin, piece.front().index));
    for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) {
        auto item = reversed_item(*it);
        if (!item) return forward(item.error());
        out.push_back(std::move(*item));
    }
    if (closed) out.push_back(close_item(out.back().to, begin, close_index(piece)));
    return {};
}

// Where an item of the given `index` lies: subpath position and position
// inside it. Items made by the operations themselves are never found.
struct ItemPlace {
    std::size_t subpath = 0;
    std::size_t position = 0;
};

std::optional<ItemPlace> find_item(const std::vector<Items>& subpaths, std::size_t index) {
    for (std::size_t s = 0; s < subpaths.size(); ++s) {
        for (std::size_t p = 0; p < subpaths[s].size(); ++p) {
            if (subpaths[s][p].index == index) return ItemPlace{s, p};
        }
    }
    return std::nullopt;
}

std::string out_of_range(std::size_t index) {
    return "item index " + std::to_string(index) + " is out of range";
}

// Stores rebuilt items in `path`: re-linked and renumbered.
void commit_items(PathData& path, Items items) {
    rechain_path_items_in_place(items);
    renumber_path_items(items);
    path.items = std::move(items);
}

void append_items(Items& out, std::span<const PathCommandItem> items) {
    out.insert(out.end(), items.begin(), items.end());
}

// Rotates a piece so that it starts at the start point of its item at
// `position`; the error texts name `index`. A closed piece that draws nothing
// comes back as it is.
Result<Items> rotate_piece(std::span<const PathCommandItem> piece, std::size_t position,
                           std::size_t index) {
    if (!has_close(piece)) return fail("origin can only rotate closed subpaths");
    Items drawables = drawable_items(piece, true);
    if (drawables.empty()) return Items(piece.begin(), piece.end());
    if (position == 0 || piece[position].command == 'Z') {
        return fail("origin item index " + std::to_string(index) +
                    " is not a drawable item in its subpath");
    }
    // Drawable items are the piece's items after its M, without Z items, and
    // Z items only end a piece, so the item at `position` is drawable
    // position - 1.
    const std::size_t found = position - 1;
    const Point origin = drawables[found].from;
    Items rebuilt;
    rebuilt.reserve(drawables.size() + 2);
    rebuilt.push_back(move_item(origin, piece.front().index));
    rebuilt.insert(rebuilt.end(), drawables.begin() + static_cast<std::ptrdiff_t>(found),
                   drawables.end());
    rebuilt.insert(rebuilt.end(), drawables.begin(),
                   drawables.begin() + static_cast<std::ptrdiff_t>(found));
    rebuilt.push_back(close_item(rebuilt.back().to, origin, close_index(piece)));
    rechain_path_items_in_place(rebuilt);
    return rebuilt;
}

Result<void> change_subpath_order(PathData& path, std::size_t index) {
    const std::vector<Items> subpaths = split_subpaths(path.items);
    if (index >= subpaths.size()) {
        return fail("origin subpath index " + std::to_string(index) + " is out of range");
    }
    Items out;
    out.reserve(path.items.size());
    for (std::size_t s = index; s < subpaths.size(); ++s) append_items(out, subpaths[s]);
    for (std::size_t s = 0; s < index; ++s) append_items(out, subpaths[s]);
    commit_items(path, std::move(out));
    return {};
}

Result<void> change_item_origin(PathData& path, std::size_t index) {
    const std::vector<Items> subpaths = split_subpaths(rechain_path_items(path.items));
    const auto place = find_item(subpaths, index);
    if (!place) return fail(out_of_range(index));
    const Items& subpath = subpaths[place->subpath];
    if (subpath.front().command != 'M') return {};

    // Find the piece holding the item; made moves carry no original item.
    std::vector<SubpathPiece> pieces = split_pieces(subpath);
    std::size_t remaining = place->position;
    std::size_t piece_at = 0;
    std::size_t position = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::size_t originals = pieces[k].items.size() - (pieces[k].made_move ? 1 : 0);
        if (remaining < originals) {
            piece_at = k;
            position = remaining + (pieces[k].made_move ? 1 : 0);
            break;
        }
        remaining -= originals;
    }
    auto rotated = rotate_piece(pieces[piece_at].items, position, index);
    if (!rotated) return forward(rotated.error());
    if (*rotated == pieces[piece_at].items) return {};  // nothing to rotate
    pieces[piece_at].items = std::move(*rotated);

    Items out;
    out.reserve(path.items.size() + pieces.size() + 2);
    for (std::size_t s = 0; s < subpaths.size(); ++s) {
        if (s != place->subpath) {
            append_items(out, subpaths[s]);
            continue;
        }
        for (const SubpathPiece& piece : pieces) append_items(out, piece.items);
    }
    commit_items(path, std::move(out));
    return {};
}

Point third_of_way(Point p, Point t) {
    return Point{p.x + (t.x - p.x) / 3.0, p.y + (t.y - p.y) / 3.0};
}

Point two_thirds_of_way(Point p, Point t) {
    return Point{p.x + 2.0 * (t.x - p.x) / 3.0, p.y + 2.0 * (t.y - p.y) / 3.0};
}

PathCommandItem straight_cubic(Point from, Point to, std::size_t index) {
    return PathCommandItem{CubicSegment{third_of_way(from, to), two_thirds_of_way(from, to)}, from,
                           to, index, 'C'};
}

}  // namespace

Result<std::vector<PathCommandItem>> reverse_subpath_items(std::span<const PathCommandItem> subpath) {
    if (subpath.empty() || subpath.front().command != 'M') {
        return Items(subpath.begin(), subpath.end());
    }
    const Items chained = rechain_path_items(subpath);
    const std::vector<SubpathPiece> pieces = split_pieces(chained);
    Items out;
    out.reserve(chained.size() + 2 * pieces.size());
    for (const SubpathPiece& piece : pieces) {
        auto done = append_reversed_piece(piece.items, out);
        if (!done) return forward(done.error());
    }
    rechain_path_items_in_place(out);
    return out;
}

Result<void> reverse_subpaths(PathData& path, std::optional<std::size_t> item_index) {
    const std::vector<Items> subpaths = split_subpaths(path.items);
    std::optional<std::size_t> chosen;
    if (item_index) {
        const auto place = find_item(subpaths, *item_index);
        if (!place) return fail(out_of_range(*item_index));
        chosen = place->subpath;
    }
    Items out;
    out.reserve(path.items.size() + 2);
    for (std::size_t s = 0; s < subpaths.size(); ++s) {
        if (chosen && *chosen != s) {
            append_items(out, subpaths[s]);
            continue;
        }
        auto reversed = reverse_subpath_items(subpaths[s]);
        if (!reversed) return forward(reversed.error());
        append_items(out, *reversed);
    }
    commit_items(path, std::move(out));
    return {};
}

Result<void> change_origin(PathData& path, std::size_t index, bool subpath_mode) {
    return subpath_mode ? change_subpath_order(path, index) : change_item_origin(path, index);
}

Result<void> to_cubics(PathData& path) {
    const Items chained = rechain_path_items(path.items);
    Items out;
    out.reserve(chained.size());
    Point current{};
    Point start{};
    for (const PathCommandItem& item : chained) {
        switch (item.command) {
            case 'M':
                out.push_back(item);
                start = current = item.to;
                break;
            case 'L':
                out.push_back(straight_cubic(current, item.to, item.index));
                current = item.to;
                break;
            case 'Q': {
                const auto* quad = std::get_if<QuadSegment>(&item.kind);
                if (!quad) return fail("Unsupported segment for cubic conversion: Q");
                const Point f = item.from;
                const Point k = quad->c;
                const Point t = item.to;
                const Point c1{f.x + 2.0 * (k.x - f.x) / 3.0, f.y + 2.0 * (k.y - f.y) / 3.0};
                const Point c2{t.x + 2.0 * (k.x - t.x) / 3.0, t.y + 2.0 * (k.y - t.y) / 3.0};
                out.push_back(PathCommandItem{CubicSegment{c1, c2}, f, t, item.index, 'C'});
                current = t;
                break;
            }
            case 'C':
                out.push_back(item);
                current = item.to;
                break;
            case 'A': {
                auto pieces = arc_to_cubic_segments(item);
                if (!pieces) return forward(pieces.error());
                for (PathCommandItem& piece : *pieces) out.push_back(std::move(piece));
                if (!pieces->empty()) current = out.back().to;
                break;
            }
            case 'Z':
                if (!points_coincide(current, start)) {
                    out.push_back(straight_cubic(current, start, item.index));
                }
                out.push_back(close_item(start, start, item.index));
                current = start;
                break;
            default:
                return fail("Unsupported segment for cubic conversion: " +
                            std::string(1, item.command));
        }
    }
    commit_items(path, std::move(out));
    path.relative = false;
    return {};
}

}  // namespace krelo
