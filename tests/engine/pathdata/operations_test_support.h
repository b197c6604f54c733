#pragma once
// Helpers shared by the tests of path operations, subpath operations and the
// path optimizer: reading path text into a PathData and writing it back in
// one fixed plain absolute form, checking the model's invariants, and
// readable names for parameterised cases.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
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
    return write_path_data(path.items, 4, {}, PathPassFlags{});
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

// A readable name for case `index` of a parameterised test: the index, then
// the texts with every run of characters other than ASCII letters and digits
// written as one "_", cut at 60 characters ("3_scale_2_3_M1_1_L2_2"). The
// index keeps names unique.
inline std::string case_name(std::size_t index, std::initializer_list<std::string_view> texts) {
    std::string name = std::to_string(index);
    for (const std::string_view text : texts) {
        if (name.back() != '_') name += '_';
        for (const char c : text) {
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (plain) {
                name += c;
            } else if (name.back() != '_') {
                name += '_';
            }
        }
    }
    while (name.back() == '_') name.pop_back();
    return name.size() > 60 ? name.substr(0, 60) : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P that names each case by
// the given text members of its parameter:
//   INSTANTIATE_TEST_SUITE_P(Ops, OperationTest, ::testing::Values(...),
//                            testing::NamedBy<&OperationCase::operation, &OperationCase::input>());
template <auto... Members>
struct NamedBy {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return case_name(info.index, {std::string_view(info.param.*Members)...});
    }
};

}  // namespace krelo::pathdata::testing
