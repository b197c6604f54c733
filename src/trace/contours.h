#pragma once
// Contours: the outlines of a region, followed along pixel edges into closed
// polygons whose vertices are pixel corners, and written as path data.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "trace/regions.h"

namespace krelo::trace {

// A pixel corner: x counts cell boundaries from the left edge, y from the
// top edge (y grows downward). Cell (r, c) has the corners (c, r),
// (c + 1, r), (c + 1, r + 1) and (c, r + 1).
struct Vertex {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Vertex&) const = default;
};

// Invariant: consecutive vertices differ in one coordinate; a closed
// contour repeats its first vertex at the end; every other vertex is a
// corner where the outline turns. A contour starts at its top-most,
// left-most vertex.
using Contour = std::vector<Vertex>;

// Writes contours as path data into one text: for each contour of more than
// 3 vertices, "M{x} {y}", then "L{x} {y}" for each further vertex but the
// last (which repeats the first), then "Z"; all tokens joined by single
// spaces. Each coordinate is multiplied by `scale` and written by
// format_number with `decimals` places, minify off.
// The owner of `out` may hand its text on and clear it between two calls of
// `add`: the writer keeps no position in it.
class PathDataWriter {
  public:
    PathDataWriter(std::string& out, double scale, std::size_t decimals)
        : out_(out), scale_(scale), decimals_(decimals) {}

    void add(std::span<const Vertex> contour);

  private:
    std::string& out_;
    bool started_ = false;
    double scale_;
    std::size_t decimals_;
};

// Follows the boundaries of regions. The boundary edges of a cell run
// clockwise on the screen (top, right, bottom, left), so outer boundaries
// come out clockwise and holes anticlockwise. Where two cells of a region
// touch only at a corner, the edge made last (in the row-major order of the
// cells) is taken first.
//
// Invariant: used_ holds, per cell, a bit for each of its four sides whose
// boundary edge has been followed. Every edge belongs to one region, so
// tracing regions one after another never needs the bits cleared.
class ContourTracer {
  public:
    explicit ContourTracer(const RegionMap& map);

    // The region's contours in trace order. Each loop starts at the
    // top-most, left-most vertex holding an edge not yet followed; the upper
    // corners of the region's boundary cells, in row-major order, serve as a
    // cursor over those starts (the top-left vertex of any loop is the upper
    // left corner of a cell with a top edge or the upper right corner of a
    // cell with a right edge), so no vertex is searched twice.
    std::vector<Contour> trace(std::uint32_t region);

    // Appends the region's contours as path data to `out` (see
    // PathDataWriter) without keeping them.
    void append_path(std::uint32_t region, PathDataWriter& writer);

  private:
    // One boundary edge: the cell it belongs to, its side bit, its end.
    struct Edge {
        std::uint32_t cell;
        std::uint8_t side;
        Vertex end;
    };

    template <class Emit>
    void for_each_contour(std::uint32_t region, Emit&& emit);
    // The edge of `region` leaving `v` that was made last and is not yet
    // followed; false when there is none.
    bool last_unused_edge(Vertex v, std::uint32_t region, Edge& edge) const;
    // Follows unused edges from `start` into loop_ until it returns there
    // (or, never for a real boundary, until no edge leads on).
    void follow_loop(Vertex start, std::uint32_t region);

    const RegionMap& map_;
    GridVector<std::uint8_t> used_;
    Contour loop_;
};

// Reduces straight runs of a followed loop in place: a closed loop drops its
// repeated last vertex; then passes remove every vertex that lies on one
// line (same x, or same y) with both its neighbours (cyclically, in the list
// as the pass found it), a further pass only while a pass removed a vertex
// and at least 3 remain; a closed loop gets its first vertex appended again.
void reduce_straight_runs(Contour& loop);

// The path data of a list of contours (possibly empty).
std::string pixel_contours_to_path_data(std::span<const Contour> contours, double scale, std::size_t decimals);

}  // namespace krelo::trace
