/*
 * Builds and reads the byte-map sets. CellWindow::around pads a bounding box by one cell,
 * from_cells takes the bounding box of its cells through it and inserts each one, insert marks a
 * byte and counts a new member, and cells() sweeps the map back into row-major cells.
 */
#include "centerline/pixel_set.h"

#include <algorithm>

namespace krelo::centerline {

CellWindow CellWindow::around(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_col,
                              std::uint64_t last_col) {
    CellWindow window;
    // Signed arithmetic lets a box at row or column 0 get its margin at -1.
    window.row0 = static_cast<std::int64_t>(first_row) - 1;
    window.col0 = static_cast<std::int64_t>(first_col) - 1;
    // Rows 5 to 7 give 7 - 5 + 3 = 5 rows, from row 4 to row 8.
    window.rows = static_cast<std::size_t>(last_row - first_row) + 3;
    window.cols = static_cast<std::size_t>(last_col - first_col) + 3;
    return window;
}

PixelSet PixelSet::from_cells(std::span<const Cell> cells) {
    if (cells.empty()) return PixelSet();
    Cell low = cells.front();
    Cell high = cells.front();
    for (const Cell& cell : cells) {
        low.row = std::min(low.row, cell.row);
        low.col = std::min(low.col, cell.col);
        high.row = std::max(high.row, cell.row);
        high.col = std::max(high.col, cell.col);
    }
    PixelSet set(CellWindow::around(low.row, high.row, low.col, high.col));
    for (const Cell& cell : cells) set.insert(cell);
    return set;
}

bool PixelSet::insert(Cell cell) {
    std::uint8_t& byte = bytes_[window_.index(static_cast<std::int64_t>(cell.row), static_cast<std::int64_t>(cell.col))];
    // A repeat leaves the count alone, so from_cells counts each cell once.
    if (byte != 0) return false;
    byte = 1;
    ++count_;
    return true;
}

std::vector<Cell> PixelSet::cells() const {
    std::vector<Cell> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (bytes_[i] != 0) out.push_back(window_.cell_at(i));
    }
    return out;
}

PixelSet::PixelSet(CellWindow window, std::vector<std::uint8_t> bytes) : window_(window), bytes_(std::move(bytes)) {
    count_ = static_cast<std::size_t>(std::count_if(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b != 0; }));
}

}  // namespace krelo::centerline
