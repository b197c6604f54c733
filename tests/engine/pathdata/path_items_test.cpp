// Item factories and the visit agree on every letter; the one subpath
// splitter and the re-link-and-renumber step.
#include "pathdata/path_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pathdata/path_parser.h"

namespace krelo::pathdata {
namespace {

// What the visit saw, as text: the case and the item's letter.
std::string seen(const PathCommandItem& item) {
    // Each case returns a distinct label, and the segment cases show one of their fields, so a
    // test can tell which handler the visit picked and which segment reached it.
    return visit_item(item, Overloaded{
        [](MoveTo, const PathCommandItem& it) { return "move " + std::string(1, it.command); },
        [](LineTo, const PathCommandItem& it) { return "line " + std::string(1, it.command); },
        [](ClosePath, const PathCommandItem& it) { return "close " + std::string(1, it.command); },
        [](const CubicSegment& s, const PathCommandItem&) { return "cubic " + std::to_string(s.c2.x); },
        [](const QuadSegment& s, const PathCommandItem&) { return "quad " + std::to_string(s.c.x); },
        [](const ArcSegment& s, const PathCommandItem&) { return "arc " + std::to_string(s.sweep); },
        [](UnknownItem, const PathCommandItem& it) { return "unknown " + std::string(1, it.command); },
    });
}

// For each factory the letter must be the expected one and must fit the variant kind, and the
// visit must reach the matching case. move_item also stores the index it is given and sets from to
// its own point.
TEST(PathItems, EachFactoryMakesAnItemTheVisitNamesByItsLetter) {
    const Point a{1, 2};
    const Point b{3, 4};
    const struct {
        PathCommandItem item;
        char letter;
        const char* seen;
    } cases[] = {
        {move_item(a, 5), 'M', "move M"},
        {line_item(a, b), 'L', "line L"},
        {close_item(b, a), 'Z', "close Z"},
        {cubic_item(a, {0, 0}, {7, 0}, b), 'C', "cubic 7.000000"},
        {quad_item(a, {6, 0}, b), 'Q', "quad 6.000000"},
        {arc_item(a, ArcSegment{1, 1, 0, 0, 1}, b), 'A', "arc 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item.command, c.letter);
        EXPECT_TRUE(letter_fits_kind(c.item)) << c.letter;
        EXPECT_EQ(seen(c.item), c.seen);
    }
    EXPECT_EQ(move_item(a, 5).from, a);
    EXPECT_EQ(move_item(a, 5).index, 5u);
}

TEST(PathItems, SegmentOfNeedsTheLetterAndTheKind) {
    const CubicSegment cubic{{1, 2}, {3, 4}};
    const PathCommandItem c = cubic_item({0, 0}, cubic.c1, cubic.c2, {5, 6});
    // The same cubic segment under the letters L and Q, to show that the kind alone is not enough.
    const PathCommandItem l_with_cubic{cubic, {}, {}, 0, 'L'};
    const PathCommandItem q_with_cubic{cubic, {}, {}, 0, 'Q'};
    // segment_of returns a pointer only when both the letter and the variant agree, and nullptr
    // otherwise.
    ASSERT_NE(segment_of<CubicSegment>(c), nullptr);
    EXPECT_EQ(*segment_of<CubicSegment>(c), cubic);
    EXPECT_EQ(segment_of<QuadSegment>(c), nullptr);
    EXPECT_EQ(segment_of<CubicSegment>(l_with_cubic), nullptr);
    EXPECT_EQ(segment_of<CubicSegment>(q_with_cubic), nullptr);
    EXPECT_EQ(segment_of<QuadSegment>(q_with_cubic), nullptr);
    EXPECT_NE(segment_of<ArcSegment>(arc_item({0, 0}, ArcSegment{1, 1, 0, 0, 1}, {2, 0})), nullptr);
}

TEST(PathItems, ALetterWithoutItsSegmentIsUnknown) {
    const PathCommandItem c_with_points{PointSegment{}, {}, {}, 0, 'C'};
    const PathCommandItem a_with_quad{QuadSegment{}, {}, {}, 0, 'A'};
    const PathCommandItem x{PointSegment{}, {}, {}, 0, 'X'};
    // A letter paired with the wrong kind, or a letter the model does not know, fails
    // letter_fits_kind, and the visit sends it to the UnknownItem case.
    for (const PathCommandItem& item : {c_with_points, a_with_quad, x}) {
        EXPECT_FALSE(letter_fits_kind(item));
        EXPECT_EQ(seen(item), "unknown " + std::string(1, item.command));
    }
}

TEST(PathItems, SubpathsBeginAtEveryMoveAfterTheFirstItem) {
    const struct {
        const char* path;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
    } cases[] = {
        {"M0 0 L1 1", {{0, 2}}},
        {"M0 0 L1 1 Z M5 5 L6 6 M7 7", {{0, 3}, {3, 5}, {5, 6}}},
        {"M0 0 M1 1 M2 2", {{0, 1}, {1, 2}, {2, 3}}},
    };
    // Ranges are half-open [begin,end) indexes, with a new range at each M after item 0, so a
    // trailing lone M makes a range of one item. split_subpaths must give the same count.
    for (const auto& c : cases) {
        auto path = parse_path_data(c.path);
        ASSERT_TRUE(path.has_value()) << c.path;
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const SubpathRange& r : subpath_ranges(path->items)) got.emplace_back(r.begin, r.end);
        EXPECT_EQ(got, c.ranges) << c.path;
        EXPECT_EQ(split_subpaths(path->items).size(), c.ranges.size()) << c.path;
    }
    EXPECT_TRUE(subpath_ranges({}).empty());
    // Items before the first M form the first subpath.
    const std::vector<PathCommandItem> headless = {line_item({}, {1, 1}), move_item({2, 2}), line_item({}, {3, 3})};
    ASSERT_EQ(subpath_ranges(headless).size(), 2u);
    // The L before the first M forms the range [0,1).
    EXPECT_EQ(subpath_ranges(headless)[0].end, 1u);
}

TEST(PathItems, RelinkAndRenumberRestoresTheInvariants) {
    // Items as an edit leaves them: stale `from`, a Z pointing nowhere, indexes out of order.
    std::vector<PathCommandItem> items = {
        line_item({9, 9}, {1, 1}, 7),  move_item({2, 2}, 3),     line_item({9, 9}, {4, 2}, 1),
        close_item({9, 9}, {9, 9}, 0), cubic_item({9, 9}, {}, {}, {5, 5}, 4),
    };
    // After the call, the first L starts from the origin and the M keeps its own point as from.
    // The Z runs from (4,2) back to the M point (2,2), the cubic starts there, and the indexes run
    // from 0 to 4.
    relink_and_renumber(items);
    const std::vector<PathCommandItem> expected = {
        line_item({0, 0}, {1, 1}, 0),  move_item({2, 2}, 1),     line_item({2, 2}, {4, 2}, 2),
        close_item({4, 2}, {2, 2}, 3), cubic_item({2, 2}, {}, {}, {5, 5}, 4),
    };
    EXPECT_EQ(items, expected);
}

}  // namespace
}  // namespace krelo::pathdata
