// The useReverse pass: the whole path reversed when that writes shorter.

#include <span>
#include <string>

#include "pathdata/path_optimizer.h"
#include "pathdata/path_optimizer_passes.h"
#include "pathdata/path_writer.h"
#include "pathdata/subpath_operations.h"

namespace krelo::pathdata {
namespace {

// The fixed setting both directions are measured with, whatever the path's
// own passes and relative flag.
constexpr std::size_t kComparisonDecimals = 4;

PathPassFlags comparison_flags() {
    PathPassFlags flags;
    flags.emplace(std::string(kUseRelativeAbsolute), true);
    flags.emplace(std::string(kUseHorizontalAndVerticalLines), true);
    flags.emplace(std::string(kUseShorthands), true);
    return flags;
}

std::size_t written_size(std::span<const PathCommandItem> items, const PathPassFlags& flags) {
    // Only the length counts here: arcs need not be checked against their
    // drawing.
    return write_path_data(items, kComparisonDecimals, {.minify = true}, flags, ArcRounding::Plain).size();
}

}  // namespace

Result<std::vector<PathCommandItem>> reverse_path_if_shorter(const std::vector<PathCommandItem>& items) {
    // All subpaths or none: reversing them together negates every winding
    // number, which leaves the filled area the same under both fill rules.
    PathData reversed{items, {}, false};
    if (Result<void> done = reverse_subpaths(reversed); !done) return forward(done.error());
    const PathPassFlags flags = comparison_flags();
    if (written_size(reversed.items, flags) < written_size(items, flags)) return std::move(reversed.items);
    return items;
}

}  // namespace krelo::pathdata
