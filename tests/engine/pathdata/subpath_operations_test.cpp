// Reversing subpaths, changing the origin and converting to cubics.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "operations_test_support.h"
#include "pathdata/subpath_operations.h"

namespace krelo::pathdata {
namespace {

using testing::parsed;
using testing::plain_text;
using testing::well_formed;

// With no index every subpath is reversed. Otherwise the index names an item, and the subpath
// holding that item is reversed.
struct ReverseCase {
    std::string input;
    std::optional<std::size_t> index;
    std::string expected;
};

class ReverseTest : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(ReverseTest, ReversesTheChosenSubpaths) {
    const ReverseCase& c = GetParam();
    PathData path = parsed(c.input);
    auto done = reverse_subpaths(path, c.index);
    ASSERT_TRUE(done.has_value()) << done.error().message;
    EXPECT_EQ(plain_text(path), c.expected) << c.input;
    EXPECT_TRUE(well_formed(path));
}

// A reversed subpath starts at its old end, cubic control points swap order, and an arc keeps its
// radii, rotation and large-arc flag but flips its sweep flag. A closed subpath keeps its start
// and a single Z, and its implicit closing line is written out. Index 1 is the L of the first
// subpath; index 2 is the M of the second.
INSTANTIATE_TEST_SUITE_P(
    Subpaths, ReverseTest,
    ::testing::Values(
        ReverseCase{"M0 0 L10 0 L10 10", std::nullopt, "M10 10 L10 0 L0 0"},
        // The implicit closing line becomes explicit; one already drawn is
        // not doubled.
        ReverseCase{"M0 0 L10 0 L10 10 Z", std::nullopt, "M0 0 L10 10 L10 0 L0 0 Z"},
        ReverseCase{"M0 0 L10 0 L0 0 Z", std::nullopt, "M0 0 L10 0 L0 0 Z"},
        ReverseCase{"M0 0 L10 0 L10 10 Z Z", std::nullopt, "M0 0 L10 10 L10 0 L0 0 Z"},
        ReverseCase{"M0 0 A5 5 0 0 1 10 0", std::nullopt, "M10 0 A5 5 0 0 0 0 0"},
        ReverseCase{"M0 0 A5 6 30 1 0 10 0", std::nullopt, "M10 0 A5 6 30 1 1 0 0"},
        ReverseCase{"M0 0 C1 2 3 4 5 6", std::nullopt, "M5 6 C3 4 1 2 0 0"},
        ReverseCase{"M0 0 Q1 2 3 4", std::nullopt, "M3 4 Q1 2 0 0"},
        ReverseCase{"M5 5", std::nullopt, "M5 5"},
        ReverseCase{"M5 5 Z", std::nullopt, "M5 5 Z"},
        // Items before the first move are left alone.
        ReverseCase{"L5 5 L6 6 M0 0 L1 1", std::nullopt, "L5 5 L6 6 M1 1 L0 0"},
        ReverseCase{"M0 0 L1 0 M5 5 L6 5", 1, "M1 0 L0 0 M5 5 L6 5"},
        ReverseCase{"M0 0 L1 0 M5 5 L6 5", 2, "M0 0 L1 0 M6 5 L5 5"},
        // Drawing after a Z starts again at the subpath start: each stretch
        // is reversed on its own and no point is lost.
        ReverseCase{"M0 0 L10 0 Z L5 5", std::nullopt, "M0 0 L10 0 L0 0 Z M5 5 L0 0"},
        ReverseCase{"M0 0 Z L5 5", std::nullopt, "M0 0 Z M5 5 L0 0"},
        ReverseCase{"M1 1 L10 1 L10 10 Z L1 10 L5 5 Z", std::nullopt,
                    "M1 1 L10 10 L10 1 L1 1 Z M1 1 L5 5 L1 10 L1 1 Z"}),
    (testing::NamedBy<&ReverseCase::input>()));

// Reversing M0 0 L10 0 Z L5 5 keeps the point (10, 0).
TEST(ReverseSubpathsTest, MidSubpathCloseKeepsEveryPoint) {
    // The Z returns to (0, 0), so the later L5 5 starts there. After reversal that stretch becomes
    // a subpath of its own that ends at (0, 0).
    PathData path = parsed("M0 0 L10 0 Z L5 5");
    ASSERT_TRUE(reverse_subpaths(path).has_value());
    bool has_10_0 = false;
    bool has_5_5 = false;
    for (const PathCommandItem& item : path.items) {
        has_10_0 = has_10_0 || item.to == Point{10, 0};
        has_5_5 = has_5_5 || item.to == Point{5, 5};
    }
    EXPECT_TRUE(has_10_0);
    EXPECT_TRUE(has_5_5);
    // Reversing twice draws the same segments as the original.
    ASSERT_TRUE(reverse_subpaths(path).has_value());
    // The explicit L0 0 and the added M0 0 from the first reversal stay after the second.
    EXPECT_EQ(plain_text(path), "M0 0 L10 0 L0 0 Z M0 0 L5 5");
}

TEST(ReverseSubpathsTest, IndexOutOfRangeFailsAndChangesNothing) {
    PathData path = parsed("M0 0 L10 0 L10 10");
    const auto before = path.items;
    // Index 3 is one past the three items M, L and L; the error names it, and no item changes.
    auto done = reverse_subpaths(path, 3);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().message, "item index 3 is out of range");
    EXPECT_EQ(path.items, before);
}

// An item fails when its letter is unknown or its segment does not fit the letter. The two valid
// subpaths before it are not reversed either.
TEST(ReverseSubpathsTest, UnsupportedSegmentFailsAndChangesNothing) {
    const struct {
        PathCommandItem item;
        const char* message;
    } cases[] = {
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'X'}, "Unsupported segment for reverse: X"},
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'C'}, "Unsupported segment for reverse: C"},
        {PathCommandItem{CubicSegment{}, {}, {3, 3}, 0, 'Q'}, "Unsupported segment for reverse: Q"},
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'A'}, "Unsupported segment for reverse: A"},
    };
    for (const auto& c : cases) {
        PathData path = parsed("M0 0 L1 1 M5 5 L6 6");
        path.items.push_back(c.item);
        // Index 4 continues the parsed numbering of items 0 to 3.
        path.items.back().index = 4;
        const auto before = path.items;
        auto done = reverse_subpaths(path);
        ASSERT_FALSE(done.has_value());
        EXPECT_EQ(done.error().message, c.message);
        EXPECT_EQ(path.items, before);
    }
}

TEST(ReverseSubpathItemsTest, LeavesListsThatDrawNothingAlone) {
    // reverse_subpath_items returns the list unchanged when it is empty, has no move, or holds
    // only a move and Z.
    EXPECT_TRUE(reverse_subpath_items({})->empty());
    const PathData lines = parsed("L1 1 L2 2");
    EXPECT_EQ(*reverse_subpath_items(lines.items), lines.items);
    const PathData dot = parsed("M3 3 Z Z");
    EXPECT_EQ(*reverse_subpath_items(dot.items), dot.items);
}

// With subpath_mode true, index counts subpaths from 0, and that subpath moves to the front. With
// false, index is an item index, and the closed subpath holding it is rotated to start with that
// item.
struct OriginCase {
    std::string input;
    std::size_t index;
    bool subpath_mode;
    std::string expected;
};

class ChangeOriginTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ChangeOriginTest, MovesTheStart) {
    const OriginCase& c = GetParam();
    PathData path = parsed(c.input);
    auto done = change_origin(path, c.index, c.subpath_mode);
    ASSERT_TRUE(done.has_value()) << done.error().message;
    EXPECT_EQ(plain_text(path), c.expected) << c.input << " @" << c.index;
    EXPECT_TRUE(well_formed(path));
}

// Rotating to item 2, L10 10, starts at that item's own start (10, 0). The items cycle, and the
// old implicit closing line is written out as L0 0. An explicit closing line is not doubled, and
// subpaths before the rotated one stay in place.
INSTANTIATE_TEST_SUITE_P(
    Origins, ChangeOriginTest,
    ::testing::Values(
        OriginCase{"M0 0 L1 0 M5 5 L6 5", 1, true, "M5 5 L6 5 M0 0 L1 0"},
        OriginCase{"M0 0 L1 0 M5 5 L6 5 M9 9", 2, true, "M9 9 M0 0 L1 0 M5 5 L6 5"},
        OriginCase{"M0 0 L1 0 M5 5 L6 5", 0, true, "M0 0 L1 0 M5 5 L6 5"},
        OriginCase{"M0 0 L10 0 L10 10 Z", 2, false, "M10 0 L10 10 L0 0 L10 0 Z"},
        OriginCase{"M0 0 L10 0 L10 10 Z", 1, false, "M0 0 L10 0 L10 10 L0 0 Z"},
        OriginCase{"M0 0 L10 0 L10 10 L0 0 Z", 3, false, "M10 10 L0 0 L10 0 L10 10 Z"},
        OriginCase{"M9 9 L8 8 M0 0 C0 5 5 5 5 0 L0 0 Z", 4, false,
                   "M9 9 L8 8 M5 0 L0 0 C0 5 5 5 5 0 Z"},
        // Subpaths that cannot be rotated stay as they are.
        OriginCase{"L5 5 L6 6 Z", 1, false, "L5 5 L6 6 Z"},
        OriginCase{"M3 3 Z", 1, false, "M3 3 Z"},
        // Drawing after a Z keeps its own start when the closed part turns.
        OriginCase{"M0 0 L10 0 L10 10 Z L5 5", 2, false,
                   "M10 0 L10 10 L0 0 L10 0 Z M0 0 L5 5"},
        OriginCase{"M0 0 L10 0 Z L0 10 L10 10 Z", 4, false,
                   "M0 0 L10 0 Z M0 10 L10 10 L0 0 L0 10 Z"}),
    (testing::NamedBy<&OriginCase::input>()));

struct OriginFailure {
    std::string input;
    std::size_t index;
    bool subpath_mode;
    std::string message;
};

class ChangeOriginFailureTest : public ::testing::TestWithParam<OriginFailure> {};

TEST_P(ChangeOriginFailureTest, FailsAndChangesNothing) {
    const OriginFailure& c = GetParam();
    PathData path = parsed(c.input);
    const auto before = path.items;
    auto done = change_origin(path, c.index, c.subpath_mode);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().message, c.message);
    EXPECT_EQ(path.items, before);
}

// Subpath 2 of two is out of range, and an open subpath cannot turn. Item 0 (the move) and item 3
// (the Z) are not drawable, and item 4 is past the four items.
INSTANTIATE_TEST_SUITE_P(
    Origins, ChangeOriginFailureTest,
    ::testing::Values(
        OriginFailure{"M0 0 L1 0 M5 5 L6 5", 2, true, "origin subpath index 2 is out of range"},
        OriginFailure{"M0 0 L10 0 L10 10", 1, false, "origin can only rotate closed subpaths"},
        OriginFailure{"M0 0 L10 0 L10 10 Z", 0, false,
                      "origin item index 0 is not a drawable item in its subpath"},
        OriginFailure{"M0 0 L10 0 L10 10 Z", 3, false,
                      "origin item index 3 is not a drawable item in its subpath"},
        OriginFailure{"M0 0 L10 0 L10 10 Z", 4, false, "item index 4 is out of range"},
        // The stretch after a mid-subpath Z is open, so it cannot turn.
        OriginFailure{"M0 0 L10 0 Z L5 5", 3, false, "origin can only rotate closed subpaths"}),
    (testing::NamedBy<&OriginFailure::input>()));

struct CubicCase {
    std::string input;
    std::string expected;
};

class ToCubicsTest : public ::testing::TestWithParam<CubicCase> {};

TEST_P(ToCubicsTest, ConvertsEverySegment) {
    const CubicCase& c = GetParam();
    PathData path = parsed(c.input);
    ASSERT_TRUE(to_cubics(path).has_value());
    EXPECT_EQ(plain_text(path), c.expected) << c.input;
    EXPECT_TRUE(well_formed(path));
}

// A line becomes a cubic with controls at one and two thirds. A quad's controls lie two thirds of
// the way from each end toward its control point, so Q3 3 6 0 gives (2, 2) and (4, 2). A Z's
// implicit closing line becomes a cubic unless a line already closes it. An arc with a zero radius
// becomes a straight L, and items before any move start from (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Cubics, ToCubicsTest,
    ::testing::Values(
        CubicCase{"M0 0 L3 0", "M0 0 C1 0 2 0 3 0"},
        CubicCase{"M0 0 Q3 3 6 0", "M0 0 C2 2 4 2 6 0"},
        CubicCase{"M0 0 L3 0 L3 3 Z", "M0 0 C1 0 2 0 3 0 C3 1 3 2 3 3 C2 2 1 1 0 0 Z"},
        CubicCase{"M0 0 L3 0 L0 0 Z", "M0 0 C1 0 2 0 3 0 C2 0 1 0 0 0 Z"},
        CubicCase{"M0 0 C1 1 2 2 3 3", "M0 0 C1 1 2 2 3 3"},
        CubicCase{"M0 0 A0 5 0 0 1 9 0", "M0 0 L9 0"},
        CubicCase{"L3 0", "C1 0 2 0 3 0"},
        CubicCase{"M0 0 L3 0 Z M6 0 L9 0 Z", "M0 0 C1 0 2 0 3 0 C2 0 1 0 0 0 Z M6 0 C7 0 8 0 9 0 "
                                              "C8 0 7 0 6 0 Z"}),
    (testing::NamedBy<&CubicCase::input>()));

// The half circle from (0, 0) to (10, 0) becomes two cubic items, and the second ends where the
// arc ended.
TEST(ToCubicsTest, ArcsBecomeCubicPieces) {
    PathData path = parsed("M0 0 A5 5 0 0 1 10 0");
    ASSERT_TRUE(to_cubics(path).has_value());
    ASSERT_EQ(path.items.size(), 3u);
    EXPECT_EQ(path.items[1].command, 'C');
    EXPECT_EQ(path.items[2].command, 'C');
    EXPECT_EQ(path.items[2].to, (Point{10, 0}));
    EXPECT_TRUE(well_formed(path));
}

// The relative flag is cleared, so the writer gives absolute numbers; at precision 4, 10 + 10/3 is
// written 13.3333.
TEST(ToCubicsTest, SetsTheRelativeFlagToFalse) {
    PathData path = parsed("M10 10 L20 20");
    path.relative = true;
    ASSERT_TRUE(to_cubics(path).has_value());
    EXPECT_FALSE(path.relative);
    EXPECT_EQ(write_path_data(path, 4, false), "M10 10 C13.3333 13.3333 16.6667 16.6667 20 20");
}

// An 'A' item whose segment is not an arc fails inside arc_to_cubic_segments with that function's
// message. On any failure the items and the relative flag are left as they were.
TEST(ToCubicsTest, UnsupportedSegmentFailsAndChangesNothing) {
    const struct {
        PathCommandItem item;
        const char* message;
    } cases[] = {
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'X'},
         "Unsupported segment for cubic conversion: X"},
        {PathCommandItem{CubicSegment{}, {}, {3, 3}, 0, 'Q'},
         "Unsupported segment for cubic conversion: Q"},
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'A'},
         "arc_to_cubic_segments requires an A segment"},
    };
    for (const auto& c : cases) {
        PathData path = parsed("M0 0 L1 1");
        path.items.push_back(c.item);
        path.items.back().index = 2;
        path.relative = true;
        const auto before = path.items;
        auto done = to_cubics(path);
        ASSERT_FALSE(done.has_value());
        EXPECT_EQ(done.error().message, c.message);
        EXPECT_EQ(path.items, before);
        EXPECT_TRUE(path.relative);
    }
}

}  // namespace
}  // namespace krelo::pathdata
