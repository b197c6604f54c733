#pragma once
// Regions: the 4-connected parts of every colour group, found on a dense
// grid of region labels.

#include <cstdint>
#include <span>
#include <vector>

#include "trace/color_groups.h"

namespace krelo::trace {

// A cell as its row and column.
struct Cell {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
};

// The regions of all groups of one image.
// Invariants: `label` has width × height entries, row-major; a cell's label
// is kNoRegion when its pixel is invisible, else the index of its region.
// Regions are numbered in the row-major order of their first cells (the
// order in which a row-major scan meets them), so the regions of one group,
// taken by ascending index, come in the order of splitting that group alone.
// Two cells share a region exactly when they have the same group and are
// joined by a chain of cells of that group, each step changing the row or
// the column by one. region_cells(i) lists region i's cells in row-major
// order.
class RegionMap {
  public:
    static constexpr std::uint32_t kNoRegion = 0xFFFFFFFF;

    std::uint64_t width() const { return width_; }
    std::uint64_t height() const { return height_; }
    // The colour groups, in group order (ColorGroups::groups).
    std::span<const PaletteEntry> groups() const { return groups_; }
    std::size_t region_count() const { return region_group_.size(); }
    std::uint32_t group_of(std::uint32_t region) const { return region_group_[region]; }
    std::uint64_t cell_count(std::uint32_t region) const {
        return region_start_[region + 1] - region_start_[region];
    }
    // Row-major cell indexes (row × width + column) of the region.
    std::span<const std::uint32_t> region_cells(std::uint32_t region) const {
        return {cells_.data() + region_start_[region], static_cast<std::size_t>(cell_count(region))};
    }
    Cell cell_at(std::uint32_t index) const { return Cell{index / width_, index % width_}; }
    // True when (row, column) lies in the image and belongs to `region`;
    // rows and columns below 0 come in as huge unsigned values.
    bool in_region(std::uint64_t row, std::uint64_t column, std::uint32_t region) const {
        return row < height_ && column < width_ && label_[row * width_ + column] == region;
    }

    friend RegionMap split_4_connected(ColorGroups&& groups);

  private:
    std::uint64_t width_ = 0;
    std::uint64_t height_ = 0;
    std::vector<PaletteEntry> groups_;
    std::vector<std::uint32_t> label_;
    std::vector<std::uint32_t> region_group_;
    std::vector<std::uint32_t> region_start_;  // region_count() + 1 offsets into cells_
    std::vector<std::uint32_t> cells_;
};

// Splits every group into its 4-connected regions. Each region is grown from
// its first cell breadth first, looking at the neighbours above, below, left
// and right in that order, with an explicit queue. The group grid is
// consumed (its memory is released).
RegionMap split_4_connected(ColorGroups&& groups);

}  // namespace krelo::trace
