// Chain extraction: one long path per component (mode "longest"), or the
// runs between the junctions and ends of a skeleton graph (mode "all").
//
// Cells are handled as positions in the skeleton's byte map, whose order is
// row-major, so sorted position lists are row-major lists of cells.

#include "centerline/chain_extraction.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "centerline/skeleton_components.h"

namespace krelo::centerline {

double chain_length(const RasterChain& chain) {
    double length = 0.0;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const double drow = static_cast<double>(chain[i].row) - static_cast<double>(chain[i - 1].row);
        const double dcol = static_cast<double>(chain[i].col) - static_cast<double>(chain[i - 1].col);
        length += std::hypot(drow, dcol);
    }
    return length;
}

Cell pixel_nearest_centroid(std::span<const Cell> cells) {
    double row_sum = 0.0;
    double col_sum = 0.0;
    for (const Cell& cell : cells) {
        row_sum += static_cast<double>(cell.row);
        col_sum += static_cast<double>(cell.col);
    }
    const double mean_row = row_sum / static_cast<double>(cells.size());
    const double mean_col = col_sum / static_cast<double>(cells.size());
    Cell best = cells.front();
    double best_distance = INFINITY;
    for (const Cell& cell : cells) {
        const double d = std::hypot(static_cast<double>(cell.row) - mean_row, static_cast<double>(cell.col) - mean_col);
        if (d < best_distance || (d == best_distance && cell < best)) {
            best = cell;
            best_distance = d;
        }
    }
    return best;
}

namespace {

// Scratch bits of one position while a component is worked on.
constexpr std::uint8_t kFound = 1 << 4;     // reached by the current search
constexpr std::uint8_t kNode = 1 << 5;      // a graph node
constexpr std::uint8_t kAssigned = 1 << 6;  // a node already in a cluster
// The low four bits: in a search, the direction (kNeighborOffsets index) of
// the step from the parent, plus one (0: the start); in mode "all", the
// walked steps from this position to its E, SE, S and SW neighbours.
constexpr std::uint8_t kLowBits = 0x0F;

// Works on the components of one skeleton.
// Invariant: `scratch_` is all zeros between components.
class ChainMaker {
  public:
    explicit ChainMaker(const PixelSet& skeleton)
        : window_(skeleton.window()), bytes_(skeleton.bytes()), steps_(neighbor_steps(window_.cols)),
          scratch_(window_.area(), 0) {
        for (std::size_t i = 0; i < 8; ++i) {
            const NeighborOffset o = kRowMajorOffsets[i];
            row_major_steps_[i] = o.drow * static_cast<std::ptrdiff_t>(window_.cols) + o.dcol;
        }
    }

    // The chain of mode "longest" for one component: a closed loop whole, as
    // in mode "all"; otherwise the path between two far ends.
    RasterChain longest_path(std::span<const std::size_t> component) {
        if (is_closed_loop(component)) return closed_loop(component);
        std::size_t start = component.front();
        for (std::size_t index : sorted(component)) {
            if (neighbor_count(index) <= 1) {
                start = index;
                break;
            }
        }
        const std::size_t a = search(start, component);
        const std::size_t b = search(a, component);
        RasterChain chain;
        for (std::size_t at = b;;) {
            chain.push_back(window_.cell_at(at));
            const std::uint8_t direction = scratch_[at] & kLowBits;
            if (direction == 0) break;
            at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) - steps_[direction - 1]);
        }
        std::reverse(chain.begin(), chain.end());
        clear(component);
        return chain;
    }

    // The chains of mode "all" for one component, in the order made.
    void graph_chains(std::span<const std::size_t> component, std::vector<RasterChain>& out) {
        std::vector<std::size_t> nodes;
        for (std::size_t index : component) {
            if (neighbor_count(index) != 2) {
                nodes.push_back(index);
                scratch_[index] |= kNode;
            }
        }
        if (nodes.empty()) {
            out.push_back(closed_loop(component));
        } else {
            std::sort(nodes.begin(), nodes.end());
            walk_clusters(nodes, out);
        }
        clear(component);
    }

  private:
    CellWindow window_;
    const std::vector<std::uint8_t>& bytes_;
    std::array<std::ptrdiff_t, 8> steps_;
    std::array<std::ptrdiff_t, 8> row_major_steps_{};
    std::vector<std::uint8_t> scratch_;

    bool member(std::size_t index) const { return bytes_[index] != 0; }
    int neighbor_count(std::size_t index) const {
        return std::popcount(neighbor_code(bytes_.data(), index, window_.cols));
    }
    std::size_t move(std::size_t index, std::ptrdiff_t step) const {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index) + step);
    }
    static std::vector<std::size_t> sorted(std::span<const std::size_t> list) {
        std::vector<std::size_t> out(list.begin(), list.end());
        std::sort(out.begin(), out.end());
        return out;
    }
    void clear(std::span<const std::size_t> component) {
        for (std::size_t index : component) scratch_[index] = 0;
    }

    // Breadth-first search from `start` over the component: records each
    // cell's parent direction and returns the cell taken last.
    std::size_t search(std::size_t start, std::span<const std::size_t> component) {
        for (std::size_t index : component) scratch_[index] &= static_cast<std::uint8_t>(~(kFound | kLowBits));
        std::vector<std::size_t> queue{start};
        scratch_[start] |= kFound;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (std::size_t d = 0; d < 8; ++d) {
                const std::size_t next = move(queue[head], steps_[d]);
                if (!member(next) || (scratch_[next] & kFound) != 0) continue;
                scratch_[next] |= static_cast<std::uint8_t>(kFound | (d + 1));
                queue.push_back(next);
            }
        }
        return queue.back();
    }

    // A component of at least three cells, each with exactly two neighbours.
    bool is_closed_loop(std::span<const std::size_t> component) const {
        return component.size() >= 3 &&
               std::all_of(component.begin(), component.end(), [&](std::size_t index) { return neighbor_count(index) == 2; });
    }

    // The closed chain of a component without nodes: from its smallest cell
    // over the smaller of its two neighbours, around, back to the start.
    RasterChain closed_loop(std::span<const std::size_t> component) {
        const std::size_t start = component.front();
        RasterChain chain{window_.cell_at(start)};
        std::size_t previous = start;
        std::size_t current = start;
        for (std::ptrdiff_t step : row_major_steps_) {
            if (member(move(start, step))) {
                current = move(start, step);
                break;
            }
        }
        // Each cell has exactly two neighbours, so the walk returns to the
        // start after visiting every cell once.
        for (std::size_t guard = 0; current != start && guard < component.size(); ++guard) {
            chain.push_back(window_.cell_at(current));
            const std::size_t next = other_neighbor(current, previous);
            previous = current;
            current = next;
        }
        chain.push_back(window_.cell_at(start));
        return chain;
    }

    // The neighbour of a two-neighbour cell that is not `previous`.
    std::size_t other_neighbor(std::size_t index, std::size_t previous) const {
        for (std::ptrdiff_t step : steps_) {
            const std::size_t next = move(index, step);
            if (next != previous && member(next)) return next;
        }
        return previous;
    }

    // Marks the step between neighbours p and q as walked; returns whether
    // it was already. A step is kept at its row-major smaller end, by the
    // direction to the larger one (E, SE, S or SW: the last four of
    // kRowMajorOffsets).
    bool walk_step(std::size_t p, std::size_t q) {
        const std::size_t low = std::min(p, q);
        const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(std::max(p, q) - low);
        std::uint8_t bit = 0;
        for (std::size_t i = 4; i < 8; ++i) {
            if (row_major_steps_[i] == step) bit = static_cast<std::uint8_t>(1u << (i - 4));
        }
        const bool walked = (scratch_[low] & bit) != 0;
        scratch_[low] |= bit;
        return walked;
    }

    // Clusters the nodes (sorted) and walks every run between clusters.
    void walk_clusters(const std::vector<std::size_t>& nodes, std::vector<RasterChain>& out) {
        std::vector<std::vector<std::size_t>> clusters;
        std::vector<std::size_t> cluster_of(nodes.size());
        const auto node_number = [&](std::size_t index) {
            return static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), index) - nodes.begin());
        };
        for (std::size_t seed : nodes) {
            if ((scratch_[seed] & kAssigned) != 0) continue;
            scratch_[seed] |= kAssigned;
            std::vector<std::size_t> members{seed};
            for (std::size_t head = 0; head < members.size(); ++head) {
                for (std::ptrdiff_t step : steps_) {
                    const std::size_t next = move(members[head], step);
                    if ((scratch_[next] & (kNode | kAssigned)) != kNode) continue;
                    scratch_[next] |= kAssigned;
                    members.push_back(next);
                }
            }
            for (std::size_t index : members) cluster_of[node_number(index)] = clusters.size();
            std::sort(members.begin(), members.end());
            clusters.push_back(std::move(members));
        }
        std::vector<std::size_t> representatives;
        for (const auto& members : clusters) representatives.push_back(representative(members));

        for (std::size_t c = 0; c < clusters.size(); ++c) {
            for (std::size_t m : clusters[c]) {
                for (std::ptrdiff_t step : row_major_steps_) {
                    const std::size_t n = move(m, step);
                    if (!member(n) || (scratch_[n] & kNode) != 0 || walk_step(m, n)) continue;
                    RasterChain chain{window_.cell_at(representatives[c])};
                    if (m != representatives[c]) chain.push_back(window_.cell_at(m));
                    std::size_t previous = m;
                    std::size_t current = n;
                    chain.push_back(window_.cell_at(n));
                    // A run of two-neighbour cells always reaches a node
                    // (the guard only bounds the loop).
                    for (std::size_t guard = 0; (scratch_[current] & kNode) == 0 && guard < bytes_.size(); ++guard) {
                        const std::size_t next = other_neighbor(current, previous);
                        walk_step(current, next);
                        chain.push_back(window_.cell_at(next));
                        previous = current;
                        current = next;
                    }
                    const std::size_t end_representative = representatives[cluster_of[node_number(current)]];
                    if (end_representative != current) chain.push_back(window_.cell_at(end_representative));
                    out.push_back(std::move(chain));
                }
            }
        }
    }

    std::size_t representative(const std::vector<std::size_t>& members) const {
        std::vector<Cell> cells;
        for (std::size_t index : members) cells.push_back(window_.cell_at(index));
        const Cell chosen = pixel_nearest_centroid(cells);
        return window_.index(static_cast<std::int64_t>(chosen.row), static_cast<std::int64_t>(chosen.col));
    }
};

// Keeps the chains of at least `min_length`, longest first (stable); when
// none is that long, the longest alone.
std::vector<RasterChain> filter_and_order(std::vector<RasterChain> chains, double min_length) {
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < chains.size(); ++i) order.emplace_back(chain_length(chains[i]), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RasterChain> out;
    for (const auto& [length, i] : order) {
        if (length >= min_length) out.push_back(std::move(chains[i]));
    }
    if (out.empty() && !order.empty()) out.push_back(std::move(chains[order.front().second]));
    return out;
}

}  // namespace

std::vector<RasterChain> extract_skeleton_chains(const PixelSet& skeleton, std::string_view mode, double min_length) {
    const bool longest = mode == "longest";
    ChainMaker maker(skeleton);
    std::vector<RasterChain> chains;
    std::vector<std::uint8_t> marks(skeleton.window().area(), 0);
    for_each_component(skeleton, skeleton.cells(), marks, [&](std::span<const std::size_t> component) {
        if (longest) {
            chains.push_back(maker.longest_path(component));
        } else {
            maker.graph_chains(component, chains);
        }
    });
    std::vector<RasterChain> result = filter_and_order(std::move(chains), min_length);
    if (longest && result.size() > 1) result.resize(1);
    return result;
}

}  // namespace krelo::centerline
