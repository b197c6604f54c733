#pragma once
// Raster cells and sets of cells: the mask, the skeleton and the bridged
// skeleton of centerline reconstruction.
//
// The grid has `height` rows and `width` columns; row 0 is the top row and
// column 0 the left column. A set never holds a cell outside the grid.
//
// A `PixelSet` is a byte map over a window of the grid rather than a hash
// set: every stage visits cells in row-major order anyway, and neighbour
// questions become array reads. The window keeps one empty cell of margin
// around every member, so the eight neighbours of a member always lie in the
// map (the margin may stick out of the grid by one row or column; those
// cells are never members).

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace krelo::centerline {

// One raster cell, row first. Ordered row-major: by row, then by column.
struct Cell {
    std::uint64_t row = 0;
    std::uint64_t col = 0;
    auto operator<=>(const Cell&) const = default;
};

// One of the eight neighbour directions.
struct NeighborOffset {
    int drow;
    int dcol;
};

// The fixed order of neighbours that every neighbour list and flag list
// follows: N, NE, E, SE, S, SW, W, NW.
inline constexpr std::array<NeighborOffset, 8> kNeighborOffsets = {{
    {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1},
}};

// The same eight directions in row-major order of the neighbours:
// NW, N, NE, W, E, SW, S, SE.
inline constexpr std::array<NeighborOffset, 8> kRowMajorOffsets = {{
    {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1},
}};

// A rectangle of grid positions that a PixelSet covers. `row0` and `col0`
// may be -1 (the margin above row 0 or left of column 0).
// Invariant: rows and cols are 0 for the empty window.
struct CellWindow {
    std::int64_t row0 = 0;
    std::int64_t col0 = 0;
    std::size_t rows = 0;
    std::size_t cols = 0;

    std::size_t area() const { return rows * cols; }
    bool holds(std::int64_t row, std::int64_t col) const {
        return row >= row0 && col >= col0 && static_cast<std::uint64_t>(row - row0) < rows &&
               static_cast<std::uint64_t>(col - col0) < cols;
    }
    // Position of (row, col) in the byte map; only valid when holds().
    std::size_t index(std::int64_t row, std::int64_t col) const {
        return static_cast<std::size_t>(row - row0) * cols + static_cast<std::size_t>(col - col0);
    }
    Cell cell_at(std::size_t index) const {
        return {static_cast<std::uint64_t>(row0 + static_cast<std::int64_t>(index / cols)),
                static_cast<std::uint64_t>(col0 + static_cast<std::int64_t>(index % cols))};
    }
    // The window over rows [first_row, last_row] and columns [first_col,
    // last_col] plus one cell of margin on every side.
    static CellWindow around(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_col,
                             std::uint64_t last_col);
};

// A set of grid cells.
// Invariant: `bytes_` has window_.area() entries, each 0 or 1; a 1 marks a
// member; members never lie on the outermost ring of the window; `count_` is
// the number of members.
class PixelSet {
  public:
    PixelSet() = default;
    // The empty set over `window`; members may then be added anywhere inside
    // the window's margin.
    explicit PixelSet(CellWindow window) : window_(window), bytes_(window.area(), 0) {}
    // The set whose byte map over `window` is `bytes` (window.area() entries,
    // each 0 or 1, the outer ring empty).
    PixelSet(CellWindow window, std::vector<std::uint8_t> bytes);
    // The set of the given cells (repeats allowed) over the window of their
    // bounding box.
    static PixelSet from_cells(std::span<const Cell> cells);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const CellWindow& window() const { return window_; }

    bool contains(Cell cell) const {
        const auto row = static_cast<std::int64_t>(cell.row);
        const auto col = static_cast<std::int64_t>(cell.col);
        return cell.row < kMaxCoordinate && cell.col < kMaxCoordinate && window_.holds(row, col) &&
               bytes_[window_.index(row, col)] != 0;
    }
    // Adds a cell that lies inside the window's margin (see invariant).
    // Returns false when it was already a member.
    bool insert(Cell cell);
    // Every member in row-major order.
    std::vector<Cell> cells() const;

    // Raw access for the stages that sweep the byte map.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The byte map itself, for a stage that edits it into a new set; the set
    // is left empty.
    std::vector<std::uint8_t> take_bytes() && {
        count_ = 0;
        window_ = CellWindow();
        return std::move(bytes_);
    }

    // Equal members (the windows may differ).
    bool operator==(const PixelSet& other) const { return count_ == other.count_ && cells() == other.cells(); }

    // Coordinates at or beyond this never belong to any set; the grid is far
    // smaller (see kMaxRasterCells in raster_fit.h).
    static constexpr std::uint64_t kMaxCoordinate = std::uint64_t{1} << 40;

  private:
    CellWindow window_;
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

// The neighbourhood of a member as an 8-bit code: bit i is set when the
// neighbour in direction kNeighborOffsets[i] belongs to the set. `index` is
// the member's position in a byte map of `cols` columns (a member's
// neighbours always lie in the map).
inline std::uint8_t neighbor_code(const std::uint8_t* bytes, std::size_t index, std::size_t cols) {
    const std::uint8_t* up = bytes + index - cols;
    const std::uint8_t* here = bytes + index;
    const std::uint8_t* down = bytes + index + cols;
    return static_cast<std::uint8_t>((up[0] != 0) | (up[1] != 0) << 1 | (here[1] != 0) << 2 |
                                     (down[1] != 0) << 3 | (down[0] != 0) << 4 | (down[-1] != 0) << 5 |
                                     (here[-1] != 0) << 6 | (up[-1] != 0) << 7);
}

// neighbor_code for the work maps of stages that keep flags of their own in
// the bytes next to membership: a neighbour counts when its byte has the
// `member` bit (which must be bit 0).
inline unsigned member_neighbor_code(const std::uint8_t* bytes, std::size_t index, std::size_t cols,
                                     std::uint8_t member) {
    const std::uint8_t* up = bytes + index - cols;
    const std::uint8_t* here = bytes + index;
    const std::uint8_t* down = bytes + index + cols;
    return (up[0] & member) | (up[1] & member) << 1 | (here[1] & member) << 2 | (down[1] & member) << 3 |
           (down[0] & member) << 4 | (down[-1] & member) << 5 | (here[-1] & member) << 6 | (up[-1] & member) << 7;
}

// The byte-map distance of each kNeighborOffsets direction in a map with
// `cols` columns.
inline std::array<std::ptrdiff_t, 8> neighbor_steps(std::size_t cols) {
    std::array<std::ptrdiff_t, 8> steps{};
    for (std::size_t i = 0; i < 8; ++i) {
        steps[i] = kNeighborOffsets[i].drow * static_cast<std::ptrdiff_t>(cols) + kNeighborOffsets[i].dcol;
    }
    return steps;
}

}  // namespace krelo::centerline
