#include "centerline/skeleton_components.h"

#include <algorithm>
#include <bit>

namespace krelo::centerline {

std::vector<Component> skeleton_components(const PixelSet& set) {
    std::vector<std::uint8_t> scratch(set.window().area(), 0);
    const std::vector<Cell> members = set.cells();
    return skeleton_components(set, members, scratch);
}

std::vector<Component> skeleton_components(const PixelSet& set, std::span<const Cell> members,
                                           std::vector<std::uint8_t>& scratch) {
    const CellWindow& window = set.window();
    const std::vector<std::uint8_t>& bytes = set.bytes();
    const auto steps = neighbor_steps(window.cols);
    std::vector<Component> components;
    std::vector<std::size_t> queue;
    std::vector<std::size_t> found;
    for (const Cell& seed : members) {
        const std::size_t seed_index =
            window.index(static_cast<std::int64_t>(seed.row), static_cast<std::int64_t>(seed.col));
        if (scratch[seed_index] != 0) continue;
        scratch[seed_index] = 1;
        queue.assign(1, seed_index);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (std::ptrdiff_t step : steps) {
                const auto next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(queue[head]) + step);
                if (bytes[next] == 0 || scratch[next] != 0) continue;
                scratch[next] = 1;
                queue.push_back(next);
            }
        }
        Component component;
        component.reserve(queue.size());
        for (std::size_t index : queue) component.push_back(window.cell_at(index));
        components.push_back(std::move(component));
        found.insert(found.end(), queue.begin(), queue.end());
    }
    for (std::size_t index : found) scratch[index] = 0;
    return components;
}

int neighbor_count(Cell cell, const PixelSet& set) {
    const CellWindow& window = set.window();
    return std::popcount(neighbor_code(set.bytes().data(),
                                       window.index(static_cast<std::int64_t>(cell.row), static_cast<std::int64_t>(cell.col)),
                                       window.cols));
}

std::vector<Cell> skeleton_endpoints(const PixelSet& set) {
    std::vector<Cell> out;
    for (const Cell& cell : set.cells()) {
        if (neighbor_count(cell, set) <= 1) out.push_back(cell);
    }
    return out;
}

std::vector<Cell> component_endpoints(const Component& component, const PixelSet& set) {
    std::vector<Cell> out;
    for (const Cell& cell : component) {
        if (neighbor_count(cell, set) <= 1) out.push_back(cell);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace krelo::centerline
