#include "trace/regions.h"

#include <algorithm>
#include <utility>

namespace krelo::trace {

namespace {

// Labels the region of `first` (a cell not yet labelled) as `region`;
// returns its cell count. `queue` is scratch space, reused between regions.
std::uint32_t fill_region(const std::vector<std::uint32_t>& group, std::uint64_t width,
                          std::vector<std::uint32_t>& label, std::uint32_t first, std::uint32_t region,
                          std::vector<std::uint32_t>& queue) {
    const std::uint32_t own = group[first];
    const std::uint64_t cells = group.size();
    queue.clear();
    queue.push_back(first);
    label[first] = region;
    auto visit = [&](std::uint64_t neighbour) {
        if (group[neighbour] == own && label[neighbour] == RegionMap::kNoRegion) {
            label[neighbour] = region;
            queue.push_back(static_cast<std::uint32_t>(neighbour));
        }
    };
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint64_t at = queue[head];
        const std::uint64_t column = at % width;
        if (at >= width) visit(at - width);
        if (at + width < cells) visit(at + width);
        if (column > 0) visit(at - 1);
        if (column + 1 < width) visit(at + 1);
    }
    return static_cast<std::uint32_t>(queue.size());
}

}  // namespace

RegionMap split_4_connected(ColorGroups&& groups) {
    RegionMap map;
    map.width_ = groups.width;
    map.height_ = groups.height;
    map.groups_ = std::move(groups.groups);
    std::vector<std::uint32_t> group = std::move(groups.cell_group);
    const std::size_t cells = group.size();
    map.label_.assign(cells, RegionMap::kNoRegion);

    // Label regions in the row-major order of their first cells; region_start_
    // collects the cell counts first.
    std::vector<std::uint32_t> queue;
    for (std::size_t i = 0; i < cells; ++i) {
        if (group[i] == ColorGroups::kNoGroup || map.label_[i] != RegionMap::kNoRegion) continue;
        const auto region = static_cast<std::uint32_t>(map.region_group_.size());
        map.region_group_.push_back(group[i]);
        map.region_start_.push_back(
            fill_region(group, map.width_, map.label_, static_cast<std::uint32_t>(i), region, queue));
    }
    std::vector<std::uint32_t>().swap(queue);
    std::vector<std::uint32_t>().swap(group);

    // Counts to offsets, then one row-major pass drops every cell into its
    // region's slice, which so comes out in row-major order. The pass moves
    // each region's offset to the start of the next region; one shift puts
    // the offsets back.
    std::uint32_t total = 0;
    for (std::uint32_t& start : map.region_start_) total += std::exchange(start, total);
    map.region_start_.push_back(total);
    map.cells_.resize(total);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint32_t region = map.label_[i];
        if (region != RegionMap::kNoRegion) map.cells_[map.region_start_[region]++] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t>& start = map.region_start_;
    if (start.size() > 1) std::copy_backward(start.begin(), start.end() - 2, start.end() - 1);
    start[0] = 0;
    return map;
}

}  // namespace krelo::trace
