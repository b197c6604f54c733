#pragma once
// Regions: the 4-connected parts of every colour group, found on a dense
// grid of region labels.

#include <cstdint>
#include <span>
#include <vector>

#include "trace/color_groups.h"
#include "trace/grid_vector.h"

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
// the column by one. boundary_cells(i) lists, in row-major order, the cells
// of region i that have a side on its boundary (a neighbour across it
// outside the region or the image): every outline runs along them, and they
// hold the region's extreme rows and columns. cell_count(i) counts all its
// cells.
class RegionMap {
  public:
    static constexpr std::uint32_t kNoRegion = 0xFFFFFFFF;

    std::uint64_t width() const { return width_; }
    std::uint64_t height() const { return height_; }
    // The colour groups, in group order (ColorGroups::groups).
    std::span<const PaletteEntry> groups() const { return groups_; }
    std::size_t region_count() const { return region_group_.size(); }
    std::uint32_t group_of(std::uint32_t region) const { return region_group_[region]; }
    std::uint64_t cell_count(std::uint32_t region) const { return region_area_[region]; }
    // The boundary edges of all regions: the sides of region cells whose
    // neighbour across is outside their region or the image.
    std::uint64_t boundary_edge_count() const { return boundary_edges_; }
    // Row-major cell indexes (row × width + column) of the region's boundary cells.
    std::span<const std::uint32_t> boundary_cells(std::uint32_t region) const {
        return {boundary_.data() + boundary_start_[region], boundary_.data() + boundary_start_[region + 1]};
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
    std::uint64_t boundary_edges_ = 0;
    std::vector<PaletteEntry> groups_;
    GridVector<std::uint32_t> label_;
    std::vector<std::uint32_t> region_group_;
    std::vector<std::uint32_t> region_area_;
    std::vector<std::uint32_t> boundary_start_;  // region_count() + 1 offsets into boundary_
    GridVector<std::uint32_t> boundary_;
};

// Splits every group into its 4-connected regions: row-major passes over the
// grid (labels joined as sets, no recursion), which give the same regions
// and the same order as growing each region from its first cell. The group
// grid becomes the label grid in place.
RegionMap split_4_connected(ColorGroups&& groups);

}  // namespace krelo::trace
