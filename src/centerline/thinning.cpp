// Zhang-Suen thinning over a byte map, with one work list per sub-iteration
// holding the cells that may have become removable.

#include "centerline/thinning.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace krelo::centerline {
namespace {

// Bits of the work map: membership, and "queued for sub-iteration 1 / 2".
constexpr std::uint8_t kMember = 1;
constexpr std::uint8_t kQueued[2] = {2, 4};

// Whether a member with neighbour code `code` (bit i: the neighbour in
// direction kNeighborOffsets[i]) is removed by sub-iteration `step` (0 or 1).
constexpr bool removable(unsigned code, int step) {
    const int b = std::popcount(code);
    int a = 0;
    for (int i = 0; i < 8; ++i) {
        const bool here = (code >> i) & 1u;
        const bool next = (code >> ((i + 1) % 8)) & 1u;
        if (!here && next) ++a;
    }
    const bool n = code & 1u, e = code & 4u, s = code & 16u, w = code & 64u;
    if (b < 2 || b > 6 || a != 1) return false;
    return step == 0 ? !(n && e && s) && !(e && s && w) : !(n && e && w) && !(n && s && w);
}

// removable() for every code, one table per sub-iteration.
constexpr std::array<std::array<bool, 256>, 2> kRemovable = [] {
    std::array<std::array<bool, 256>, 2> table{};
    for (unsigned code = 0; code < 256; ++code) {
        table[0][code] = removable(code, 0);
        table[1][code] = removable(code, 1);
    }
    return table;
}();

// The window rows and columns whose cells may be removed: those off the
// grid's outermost rows and columns. Empty ranges when the grid has none.
// Invariant: first <= index <= last for removable positions (as signed
// window offsets).
struct InnerRange {
    std::int64_t first;
    std::int64_t last;
};

InnerRange inner_range(std::int64_t origin, std::size_t count, std::uint64_t grid) {
    if (grid < 3) return {1, 0};
    const std::int64_t last_grid = static_cast<std::int64_t>(std::min<std::uint64_t>(grid, std::uint64_t{1} << 62)) - 2;
    return {std::max<std::int64_t>(1 - origin, 0), std::min<std::int64_t>(last_grid - origin, static_cast<std::int64_t>(count) - 1)};
}

// The thinning state. Invariant: every member that sub-iteration k could
// remove now is in `queue_[k]` with its kQueued[k] bit set; members outside
// the queues would fail the test of that sub-iteration.
class Thinner {
  public:
    Thinner(const PixelSet& mask, std::uint64_t height, std::uint64_t width)
        : window_(mask.window()), map_(mask.bytes()), rows_(inner_range(window_.row0, window_.rows, height)),
          cols_(inner_range(window_.col0, window_.cols, width)) {
        // A list never holds a cell twice, so room for every member spares
        // copying the lists as they grow; only the part used is ever touched.
        for (auto& list : queue_) list.reserve(mask.size());
        marked_.reserve(mask.size());
        for (std::size_t i = 0; i < map_.size(); ++i) {
            if (map_[i] != 0 && may_start(i)) queue(i);
        }
    }

    PixelSet run() {
        for (;;) {
            const bool first = sub_iteration(0);
            const bool second = sub_iteration(1);
            if (!first && !second) break;
        }
        for (std::uint8_t& byte : map_) byte &= kMember;
        return PixelSet(window_, std::move(map_));
    }

  private:
    CellWindow window_;
    std::vector<std::uint8_t> map_;
    InnerRange rows_;
    InnerRange cols_;
    std::array<std::vector<std::uint32_t>, 2> queue_;
    std::vector<std::uint32_t> marked_;

    // A member that the first sub-iterations may remove: 2 to 6 neighbours
    // (the others need a neighbour removed first).
    bool may_start(std::size_t index) const {
        const int count = std::popcount(neighbor_code_of(index));
        return count >= 2 && count <= 6;
    }

    void queue(std::size_t index) {
        for (int k = 0; k < 2; ++k) {
            if ((map_[index] & kQueued[k]) != 0) continue;
            map_[index] |= kQueued[k];
            queue_[k].push_back(static_cast<std::uint32_t>(index));
        }
    }

    bool may_remove(std::size_t index) const {
        const auto row = static_cast<std::int64_t>(index / window_.cols);
        const auto col = static_cast<std::int64_t>(index % window_.cols);
        return row >= rows_.first && row <= rows_.last && col >= cols_.first && col <= cols_.last;
    }

    // Tests the queued cells against the map as it stands, then removes the
    // marked ones and queues their remaining neighbours. True when a cell
    // was removed.
    bool sub_iteration(int step) {
        marked_.clear();
        for (std::uint32_t index : queue_[step]) {
            map_[index] &= static_cast<std::uint8_t>(~kQueued[step]);
            if ((map_[index] & kMember) == 0 || !may_remove(index)) continue;
            if (kRemovable[step][neighbor_code_of(index)]) marked_.push_back(index);
        }
        queue_[step].clear();
        for (std::uint32_t index : marked_) map_[index] = 0;
        const auto steps = neighbor_steps(window_.cols);
        for (std::uint32_t index : marked_) {
            for (std::ptrdiff_t step_to : steps) {
                const std::size_t next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index) + step_to);
                if ((map_[next] & kMember) != 0) queue(next);
            }
        }
        return !marked_.empty();
    }

    // The neighbour code from membership bits only.
    unsigned neighbor_code_of(std::size_t index) const {
        return member_neighbor_code(map_.data(), index, window_.cols, kMember);
    }
};

}  // namespace

Result<PixelSet> thin_pixel_set(const PixelSet& mask, std::uint64_t height, std::uint64_t width) {
    PixelSet skeleton = mask.empty() ? PixelSet() : Thinner(mask, height, width).run();
    if (skeleton.empty()) return fail("Skeletonization produced an empty centerline");
    return skeleton;
}

}  // namespace krelo::centerline
