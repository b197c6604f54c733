#pragma once
// Helpers shared by the tests of path operations, subpath operations and the
// path optimizer: reading path text into a PathData and writing it back in
// one fixed plain absolute form, and checking the model's invariants.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"

namespace krelo::pathdata::testing {

// The PathData of a path text that is known to parse.
inline PathData parsed(std::string_view text) {
    auto path = parse_path_data(text);
    EXPECT_TRUE(path.has_value()) << text << ": " << (path ? "" : path.error().message);
    return path ? std::move(*path) : PathData{};
}

// The items as plain absolute path text (4 decimals, no writer passes).
inline std::string plain_text(const PathData& path) {
    return write_path_data(path.items, 4, false, false, PathPassFlags{});
}

// Items chained (from = previous to, Z to = subpath start) and numbered 0..n-1.
inline ::testing::AssertionResult well_formed(const PathData& path) {
    const auto chained = rechain_path_items(path.items);
    for (std::size_t i = 0; i < path.items.size(); ++i) {
        if (path.items[i].index != i) {
            return ::testing::AssertionFailure() << "item " << i << " has index "
                                                 << path.items[i].index;
        }
        if (!(path.items[i] == chained[i])) {
            return ::testing::AssertionFailure() << "item " << i << " is not chained";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace krelo::pathdata::testing
