// Slimming over the skeleton's byte map, with a table of simple
// neighbourhoods.

#include "centerline/skeleton_slimming.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <utility>
#include <vector>

namespace krelo::centerline {
namespace {

// Groups among the cells of a neighbourhood code (bit i: the neighbour in
// direction kNeighborOffsets[i]) that have `member` membership, where two
// cells join when `touch` says so; with `touching_centre`, only groups that
// hold a cell sharing an edge with the centre count.
template <typename Touch>
constexpr int count_groups(unsigned code, bool member, Touch touch, bool touching_centre) {
    std::array<int, 8> group{};
    for (int i = 0; i < 8; ++i) group[i] = i;
    const auto root = [&](int i) {
        while (group[i] != i) i = group[i];
        return i;
    };
    const auto in = [&](int i) { return (((code >> i) & 1u) != 0) == member; };
    for (int i = 0; i < 8; ++i) {
        for (int j = i + 1; j < 8; ++j) {
            if (in(i) && in(j) && touch(kNeighborOffsets[i], kNeighborOffsets[j])) group[root(j)] = root(i);
        }
    }
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        if (!in(i) || root(i) != i) continue;
        bool counts = !touching_centre;
        for (int j = 0; j < 8 && !counts; ++j) {
            const bool edge = kNeighborOffsets[j].drow == 0 || kNeighborOffsets[j].dcol == 0;
            counts = in(j) && edge && root(j) == i;
        }
        if (counts) ++count;
    }
    return count;
}

constexpr bool simple_neighbourhood(unsigned code) {
    constexpr auto eight = [](NeighborOffset a, NeighborOffset b) {
        return std::abs(a.drow - b.drow) <= 1 && std::abs(a.dcol - b.dcol) <= 1;
    };
    constexpr auto four = [](NeighborOffset a, NeighborOffset b) {
        return std::abs(a.drow - b.drow) + std::abs(a.dcol - b.dcol) == 1;
    };
    return count_groups(code, true, eight, false) == 1 && count_groups(code, false, four, true) == 1;
}

// simple_neighbourhood() for every code.
constexpr std::array<bool, 256> kSimple = [] {
    std::array<bool, 256> table{};
    for (unsigned code = 0; code < 256; ++code) table[code] = simple_neighbourhood(code);
    return table;
}();

// Bits of the work map: membership, and "queued for the next sweep".
constexpr std::uint8_t kMember = 1;
constexpr std::uint8_t kQueued = 2;

// The slimming state over the skeleton's byte map, taken over.
// Invariant: the kMember bits of `map_` hold the members left; members never
// lie on the map's outer ring, so their eight neighbours are always inside
// it; a position holds kQueued exactly when it is in the next sweep's list.
class Slimmer {
  public:
    explicit Slimmer(PixelSet skeleton)
        : window_(skeleton.window()), map_(std::move(skeleton).take_bytes()), steps_(neighbor_steps(window_.cols)) {}

    PixelSet run() {
        std::vector<std::size_t> sweep;
        for (std::size_t i = 0; i < map_.size(); ++i) {
            if (map_[i] != 0) sweep.push_back(i);
        }
        std::vector<std::size_t> next;
        while (!sweep.empty()) {
            next.clear();
            for (std::size_t index : sweep) {
                map_[index] &= static_cast<std::uint8_t>(~kQueued);
                if ((map_[index] & kMember) == 0 || !removable(index)) continue;
                map_[index] = 0;
                queue_passed_surroundings(index, next);
            }
            std::sort(next.begin(), next.end());
            sweep.swap(next);
        }
        return PixelSet(window_, std::move(map_));
    }

  private:
    CellWindow window_;
    std::vector<std::uint8_t> map_;
    std::array<std::ptrdiff_t, 8> steps_;

    unsigned code_of(std::size_t index) const { return member_neighbor_code(map_.data(), index, window_.cols, kMember); }

    bool removable(std::size_t index) const {
        const unsigned code = code_of(index);
        if (std::popcount(code) < 2 || !kSimple[code]) return false;
        for (int i = 0; i < 8; ++i) {
            if (((code >> i) & 1u) == 0) continue;
            const std::size_t neighbour = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index) + steps_[i]);
            if (std::popcount(code_of(neighbour)) < 3) return false;
        }
        return true;
    }

    // Queues for the next sweep the members that a removal at `index` can
    // change the test of, those within two rows and columns of it, as far as
    // this sweep has passed them already (the later ones it tests anyway).
    void queue_passed_surroundings(std::size_t index, std::vector<std::size_t>& out) {
        const auto row = static_cast<std::ptrdiff_t>(index / window_.cols);
        const auto col = static_cast<std::ptrdiff_t>(index % window_.cols);
        const auto cols = static_cast<std::ptrdiff_t>(window_.cols);
        for (std::ptrdiff_t r = std::max<std::ptrdiff_t>(row - 2, 0); r <= row; ++r) {
            const std::ptrdiff_t last = r < row ? std::min(col + 2, cols - 1) : col - 1;
            for (std::ptrdiff_t c = std::max<std::ptrdiff_t>(col - 2, 0); c <= last; ++c) {
                const auto at = static_cast<std::size_t>(r * cols + c);
                if (map_[at] != kMember) continue;
                map_[at] |= kQueued;
                out.push_back(at);
            }
        }
    }
};

}  // namespace

PixelSet slim_skeleton(PixelSet skeleton) {
    if (skeleton.empty()) return skeleton;
    return Slimmer(std::move(skeleton)).run();
}

}  // namespace krelo::centerline
