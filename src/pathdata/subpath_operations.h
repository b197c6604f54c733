#pragma once
// Edits that work subpath by subpath: reversing, changing where a path
// starts, and converting every segment to cubic curves.
//
// A subpath is one list of split_subpaths (a new one begins at every M that
// follows at least one item). Inside a subpath, drawing that goes on after a Z
// starts from the subpath's start point; reversal and item-mode origin changes
// treat each such stretch as a piece of its own that begins with an explicit M
// at that start point, so no point is lost.
//
// Each operation either succeeds, replacing the items as a whole (re-linked
// and renumbered 0..n-1), or fails with a message and leaves the PathData as
// it was. `passes` is never touched.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "pathdata/path_model.h"

namespace krelo::pathdata {

// Reverses the drawing direction of every subpath, or, with `item_index`,
// only of the subpath holding the item whose `index` equals it. Errors: "item
// index {} is out of range", "Unsupported segment for reverse: {letter}".
Result<void> reverse_subpaths(PathData& path, std::optional<std::size_t> item_index = std::nullopt);

// The reverse of one subpath's items, re-linked (indexes as they were). A list
// that is empty, does not begin with M, or draws nothing comes back as it is.
// A closed piece keeps its start point, gains an explicit closing line when
// its last point is away from the start, and ends with one Z; an open piece
// begins at its old end. Arcs flip their sweep flag; cubics swap their
// control points. Error: "Unsupported segment for reverse: {letter}" for a
// drawn item other than L, C, Q, A or a kind that does not fit its letter.
Result<std::vector<PathCommandItem>> reverse_subpath_items(std::span<const PathCommandItem> subpath);

// Subpath mode: the subpath at position `index` and those after it move to the
// front ("origin subpath index {} is out of range" when there is no such
// subpath). Item mode: the closed subpath holding the item whose `index`
// equals `index` is rotated to start at that item's start point. Item-mode
// errors: "item index {} is out of range", "origin can only rotate closed
// subpaths", "origin item index {} is not a drawable item in its subpath".
Result<void> change_origin(PathData& path, std::size_t index, bool subpath_mode);

// Converts L, Q, A and closing segments to C items (a degenerate arc stays a
// line), then sets `relative` to false. Errors: "Unsupported segment for
// cubic conversion: {letter}", "arc_to_cubic_segments requires an A segment",
// kNonFiniteNumberMessage when a number of the result is not finite (the
// control points of a line that spans more than the double range overflow).
Result<void> to_cubics(PathData& path);

// The conversion of to_cubics in installments, for items that arrive in
// batches (from read_path_data): each call appends the converted form of the
// next chained items to `out`, neither re-linked nor renumbered.
// Invariant: `current_` and `start_` are the current point and the subpath
// start after the items converted so far ((0,0) before any).
class CubicConverter {
  public:
    Result<void> convert(std::span<const PathCommandItem> chained, std::vector<PathCommandItem>& out);

  private:
    Point current_{};
    Point start_{};
};

}  // namespace krelo::pathdata
