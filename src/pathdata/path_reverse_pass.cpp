// The useReverse pass.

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
    return write_path_data(items, kComparisonDecimals, true, false, flags).size();
}

}  // namespace

Result<std::vector<PathCommandItem>> reverse_shorter_subpaths(
    const std::vector<PathCommandItem>& items) {
    const PathPassFlags flags = comparison_flags();
    std::vector<PathCommandItem> out;
    out.reserve(items.size());
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= items.size(); ++i) {
        if (i < items.size() && items[i].command != 'M') continue;
        const std::span<const PathCommandItem> subpath(items.data() + begin, i - begin);
        begin = i;
        auto reversed = reverse_subpath_items(subpath);
        if (!reversed) return forward(reversed.error());
        if (written_size(*reversed, flags) < written_size(subpath, flags)) {
            out.insert(out.end(), reversed->begin(), reversed->end());
        } else {
            out.insert(out.end(), subpath.begin(), subpath.end());
        }
    }
    return out;
}

}  // namespace krelo::pathdata
