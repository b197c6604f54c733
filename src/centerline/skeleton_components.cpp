/*
 * Splits a cell set into 8-connected components by a breadth-first flood over the set's byte map.
 * skeleton_components turns each flood's byte positions into cells, while for_each_component runs
 * the flood and marks reached positions in the caller's scratch map, clearing only those positions
 * at the end.
 */
#include "centerline/skeleton_components.h"


namespace krelo::centerline {

std::vector<Component> skeleton_components(const PixelSet& set) {
    std::vector<std::uint8_t> scratch(set.window().area(), 0);
    std::vector<Component> components;
    for_each_component(set, set.cells(), scratch, [&](std::span<const std::size_t> positions) {
        Component component;
        component.reserve(positions.size());
        for (std::size_t index : positions) component.push_back(set.window().cell_at(index));
        components.push_back(std::move(component));
    });
    return components;
}

void for_each_component(const PixelSet& set, std::span<const Cell> members, std::vector<std::uint8_t>& scratch,
                        const std::function<void(std::span<const std::size_t>)>& visit) {
    const CellWindow& window = set.window();
    const std::vector<std::uint8_t>& bytes = set.bytes();
    const auto steps = neighbor_steps(window.cols);
    std::vector<std::size_t> queue;
    std::vector<std::size_t> found;
    for (const Cell& seed : members) {
        const std::size_t seed_index =
            window.index(static_cast<std::int64_t>(seed.row), static_cast<std::int64_t>(seed.col));
        // A seed already reached belongs to a component visited earlier, so each component is
        // flooded once, from its first member in list order.
        if (scratch[seed_index] != 0) continue;
        scratch[seed_index] = 1;
        queue.assign(1, seed_index);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (std::ptrdiff_t step : steps) {
                // Neighbour positions are not bounds-checked, so members' eight neighbours must
                // lie inside the map.
                const auto next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(queue[head]) + step);
                if (bytes[next] == 0 || scratch[next] != 0) continue;
                scratch[next] = 1;
                queue.push_back(next);
            }
        }
        visit(queue);
        found.insert(found.end(), queue.begin(), queue.end());
    }
    // Resetting just the reached positions returns scratch to all zeros without sweeping the whole
    // window.
    for (std::size_t index : found) scratch[index] = 0;
}

}  // namespace krelo::centerline
