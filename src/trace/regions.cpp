#include "trace/regions.h"

#include "base/huge_page_hint.h"

#include <algorithm>
#include <vector>
#include <utility>

namespace krelo::trace {

namespace {

// Provisional labels joined into regions, without recursion, each with the
// colour group of the cell that made it.
// Invariant: parent_[p] <= p for every label p; p is a root when
// parent_[p] == p, and the root of a set is its smallest label.
class LabelSets {
  public:
    std::uint32_t make(std::uint32_t group) {
        const auto p = static_cast<std::uint32_t>(parent_.size());
        parent_.push_back(p);
        group_.push_back(group);
        return p;
    }
    std::uint32_t find(std::uint32_t p) {
        std::uint32_t root = p;
        while (parent_[root] != root) root = parent_[root];
        while (parent_[p] != root) p = std::exchange(parent_[p], root);
        return root;
    }
    void join(std::uint32_t a, std::uint32_t b) {
        a = find(a);
        b = find(b);
        if (a < b) parent_[b] = a;
        if (b < a) parent_[a] = b;
    }
    // Replaces every label by its set's number, sets numbered 0, 1, ... in
    // the order of their roots, and returns each set's group. The invariant
    // makes one ascending pass enough.
    std::vector<std::uint32_t> number_sets() {
        std::vector<std::uint32_t> set_group;
        for (std::size_t p = 0; p < parent_.size(); ++p) {
            if (parent_[p] == p) {
                parent_[p] = static_cast<std::uint32_t>(set_group.size());
                set_group.push_back(group_[p]);
            } else {
                parent_[p] = parent_[parent_[p]];
            }
        }
        return set_group;
    }
    std::uint32_t numbered(std::uint32_t p) const { return parent_[p]; }

  private:
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint32_t> group_;
};

// Pass 1, row-major: a cell takes the label of its neighbour above or on the
// left in the same group (joining the two when both are), or a new one. A
// region's first cell in row-major order has neither, so its label is the
// region's smallest: the root that numbers it. The grid holds group
// indexes; each is replaced by a provisional label once read, the groups of
// the row above kept aside for the comparison.
void label_provisionally(GridVector<std::uint32_t>& grid, std::uint64_t width, LabelSets& sets) {
    const std::size_t cells = grid.size();
    GridVector<std::uint32_t> above(static_cast<std::size_t>(width));
    std::uint32_t left_group = ColorGroups::kNoGroup;
    std::size_t column = 0;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint32_t own = grid[i];
        const bool up = i >= width && above[column] == own;
        const bool left = column != 0 && left_group == own;
        above[column] = own;
        left_group = own;
        if (own == ColorGroups::kNoGroup) {
            grid[i] = RegionMap::kNoRegion;
        } else if (up && left) {
            grid[i] = grid[i - 1];
            if (grid[i - width] != grid[i - 1]) sets.join(grid[i - width], grid[i - 1]);
        } else if (up || left) {
            grid[i] = grid[up ? i - width : i - 1];
        } else {
            grid[i] = sets.make(own);
        }
        if (++column == width) column = 0;
    }
}

}  // namespace

RegionMap split_4_connected(ColorGroups&& groups) {
    RegionMap map;
    map.width_ = groups.width;
    map.height_ = groups.height;
    map.groups_ = std::move(groups.groups);
    map.label_ = std::move(groups.cell_group);
    GridVector<std::uint32_t>& label = map.label_;
    const std::size_t cells = label.size();
    const std::uint64_t width = map.width_;

    // Provisional labels, then final region numbers in the row-major order
    // of first cells, with each region's cell count.
    {
        LabelSets sets;
        label_provisionally(label, width, sets);
        map.region_group_ = sets.number_sets();
        map.region_area_.assign(map.region_group_.size(), 0);
        for (std::size_t i = 0; i < cells; ++i) {
            if (label[i] == RegionMap::kNoRegion) continue;
            ++map.region_area_[label[i] = sets.numbered(label[i])];
        }
    }

    // The boundary cells, counted per region, then dropped row-major into
    // their region's slice. The second pass moves each region's offset to
    // the start of the next region; one shift puts the offsets back.
    auto boundary_sides = [&](std::size_t i, std::uint32_t region) {
        const std::uint64_t column = i % width;
        return int{i < width || label[i - width] != region} + int{i + width >= cells || label[i + width] != region} +
               int{column == 0 || label[i - 1] != region} + int{column + 1 == width || label[i + 1] != region};
    };
    std::vector<std::uint32_t>& start = map.boundary_start_;
    start.assign(map.region_group_.size() + 1, 0);
    for (std::size_t i = 0; i < cells; ++i) {
        if (label[i] == RegionMap::kNoRegion) continue;
        if (const int sides = boundary_sides(i, label[i])) {
            ++start[label[i]];
            map.boundary_edges_ += static_cast<std::uint64_t>(sides);
        }
    }
    std::uint32_t total = 0;
    for (std::uint32_t& s : start) total += std::exchange(s, total);
    map.boundary_.resize(total);
    hint_huge_pages(map.boundary_.data(), total * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint32_t region = label[i];
        if (region != RegionMap::kNoRegion && boundary_sides(i, region) != 0) {
            map.boundary_[start[region]++] = static_cast<std::uint32_t>(i);
        }
    }
    if (start.size() > 1) std::copy_backward(start.begin(), start.end() - 2, start.end() - 1);
    start[0] = 0;
    return map;
}

}  // namespace krelo::trace
