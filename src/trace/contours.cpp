/*
 * Follows each region's boundary along cell edges into closed loops of pixel corners, trims
 * straight runs and either collects the loops or writes them as path data. ContourTracer keeps one
 * bit per cell side in used_, shared by every region it traces. for_each_contour walks a region's
 * boundary cells, and at each upper corner that still has an unfollowed edge, follow_loop walks
 * edges chosen by last_unused_edge until it is back at the start. Each loop is then reduced and
 * handed to an emitter: trace copies it into a vector, and append_path streams it into a
 * PathDataWriter, which formats one vertex at a time.
 */
#include "trace/contours.h"

#include <algorithm>

#include "base/huge_page_hint.h"
#include "pathdata/number_format.h"

namespace krelo::trace {

namespace {

// Side bits of a cell in ContourTracer::used_.
constexpr std::uint8_t kTop = 1, kRight = 2, kBottom = 4, kLeft = 8;

// One pass of reduce_straight_runs; true when it removed a vertex.
bool remove_straight_vertices(Contour& loop) {
    const std::size_t n = loop.size();
    // An empty loop has nothing to remove, so the caller's repeat stops at once.
    if (n == 0) return false;
    // Vertices are compacted towards the front; `prev` and `first` keep the
    // values the pass started from.
    const Vertex first = loop[0];
    Vertex prev = loop[n - 1];
    std::size_t kept = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Vertex cur = loop[j];
        const Vertex next = j + 1 < n ? loop[j + 1] : first;
        // For example, with prev (0, 0), cur (2, 0) and next (5, 0), all three share y, so (2, 0)
        // is dropped. prev takes cur even when cur is dropped, so each vertex is judged against
        // the neighbours it had when the pass began.
        const bool straight = (prev.x == cur.x && cur.x == next.x) || (prev.y == cur.y && cur.y == next.y);
        prev = cur;
        if (!straight) loop[kept++] = cur;
    }
    loop.resize(kept);
    // Reporting a removal lets reduce_straight_runs run another pass.
    return kept < n;
}

}  // namespace

void reduce_straight_runs(Contour& loop) {
    // If the closing duplicate were kept, the first vertex would have itself as its previous
    // neighbour and would count as straight.
    const bool closed = loop.size() > 1 && loop.front() == loop.back();
    if (closed) loop.pop_back();
    bool removed = remove_straight_vertices(loop);
    while (removed && loop.size() >= 3) removed = remove_straight_vertices(loop);
    // This restores the closing repeat so the loop keeps the Contour form.
    if (closed && !loop.empty()) loop.push_back(loop.front());
}

void PathDataWriter::add(std::span<const Vertex> contour) {
    // A contour of 3 or fewer vertices is skipped entirely, leaving out_ and started_ unchanged.
    if (contour.size() <= 3) return;
    // One vertex at a time: " L", x, " ", y formatted into a local buffer,
    // then appended at once.
    char text[2 * pathdata::kNumberTextCapacity + 4];
    // The last vertex is the closing repeat, so it is replaced by "Z" rather than written.
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        char* at = text;
        // started_ persists across calls, so the separating space also goes between contours, as
        // in "… Z M…".
        if (started_) *at++ = ' ';
        started_ = true;
        *at++ = i == 0 ? 'M' : 'L';
        at += pathdata::format_number_to(at, static_cast<double>(contour[i].x) * scale_, decimals_, false);
        *at++ = ' ';
        at += pathdata::format_number_to(at, static_cast<double>(contour[i].y) * scale_, decimals_, false);
        out_.append(text, static_cast<std::size_t>(at - text));
    }
    out_ += " Z";
}

std::string pixel_contours_to_path_data(std::span<const Contour> contours, double scale, std::size_t decimals) {
    std::string out;
    PathDataWriter writer(out, scale, decimals);
    for (const Contour& contour : contours) writer.add(contour);
    return out;
}

ContourTracer::ContourTracer(const RegionMap& map)
    : map_(map), used_(static_cast<std::size_t>(map.width() * map.height())) {
    hint_huge_pages(used_.data(), used_.size());
    // GridVector leaves the bytes uninitialised, yet a set bit means "already followed", so every
    // bit must start at zero before any tracing.
    std::fill(used_.begin(), used_.end(), std::uint8_t{0});
}

bool ContourTracer::last_unused_edge(Vertex v, std::uint32_t region, Edge& edge) const {
    // The four cells around v; a row or column of -1 wraps to a huge
    // unsigned value, which in_region refuses.
    const auto x = static_cast<std::uint64_t>(v.x), y = static_cast<std::uint64_t>(v.y);
    const bool tl = map_.in_region(y - 1, x - 1, region), tr = map_.in_region(y - 1, x, region);
    const bool bl = map_.in_region(y, x - 1, region), br = map_.in_region(y, x, region);
    auto take = [&](std::uint64_t row, std::uint64_t column, std::uint8_t side, Vertex end) {
        const auto cell = static_cast<std::uint32_t>(row * map_.width() + column);
        // A side that was already followed is refused, and the caller falls through to the next
        // candidate.
        if (used_[cell] & side) return false;
        edge = Edge{cell, side, end};
        return true;
    };
    // Latest made first: the cells are visited row-major (TL, TR, BL, BR),
    // and each contributes at most one edge leaving v.
    if (br && !tr && take(y, x, kTop, Vertex{v.x + 1, v.y})) return true;
    if (bl && !br && take(y, x - 1, kRight, Vertex{v.x, v.y + 1})) return true;
    if (tr && !tl && take(y - 1, x, kLeft, Vertex{v.x, v.y - 1})) return true;
    if (tl && !bl && take(y - 1, x - 1, kBottom, Vertex{v.x - 1, v.y})) return true;
    return false;
}

void ContourTracer::follow_loop(Vertex start, std::uint32_t region) {
    loop_.clear();
    loop_.push_back(start);
    Edge edge{};
    while (last_unused_edge(loop_.back(), region, edge)) {
        // The edge is marked before the walk moves on, so no later step or loop can follow it
        // again.
        used_[edge.cell] |= edge.side;
        loop_.push_back(edge.end);
        // Leaving at the start vertex closes the loop with the start repeated at its end.
        if (edge.end == start) break;
    }
}

template <class Emit>
void ContourTracer::for_each_contour(std::uint32_t region, Emit&& emit) {
    Edge edge{};
    for (std::uint32_t index : map_.boundary_cells(region)) {
        const Cell cell = map_.cell_at(index);
        const auto x = static_cast<std::int64_t>(cell.column), y = static_cast<std::int64_t>(cell.row);
        for (Vertex corner : {Vertex{x, y}, Vertex{x + 1, y}}) {
            // One corner can start several loops, for example where cells touch diagonally. Each
            // loop marks at least one edge, so the while ends.
            while (last_unused_edge(corner, region, edge)) {
                follow_loop(corner, region);
                // A loop this short encloses no cell, so it is dropped; its edges stay marked.
                if (loop_.size() <= 3) continue;
                reduce_straight_runs(loop_);
                // The emitter gets loop_ itself, which the next follow_loop overwrites, so it must
                // copy or consume the loop right away.
                emit(loop_);
            }
        }
    }
}

std::vector<Contour> ContourTracer::trace(std::uint32_t region) {
    std::vector<Contour> contours;
    for_each_contour(region, [&contours](const Contour& contour) { contours.push_back(contour); });
    return contours;
}

void ContourTracer::append_path(std::uint32_t region, PathDataWriter& writer) {
    // Contours go straight into the writer and are never kept in a vector.
    for_each_contour(region, [&writer](const Contour& contour) { writer.add(contour); });
}

}  // namespace krelo::trace
