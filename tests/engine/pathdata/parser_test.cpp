// The path-data parser and the item-list utilities.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pathdata/path_parser.h"

namespace krelo::pathdata {
namespace {

std::string letters(const PathData& path) {
    std::string out;
    for (const auto& item : path.items) out.push_back(item.command);
    return out;
}

// Records a test failure carrying the parser's message when the text does not parse, and returns
// an empty PathData so the test can go on.
PathData parsed(std::string_view text) {
    auto path = parse_path_data(text);
    EXPECT_TRUE(path) << text << ": " << (path ? "" : path.error().message);
    return path ? *path : PathData{};
}

// Each text must fail with exactly this message. When a number is missing because the text has
// ended, the message is "Unexpected end of path data". When a letter stands where a number is
// expected, the message names the missing parameter instead: "M 0 0 L 5 Z" gives "y requires a
// number". Letters with no numbers at all ("L", "CSQT") yield no items.
TEST(ParsePathData, Messages) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "No SVG path tokens found"},
        {" ,\t ,", "No SVG path tokens found"},
        {"(#)", "No SVG path tokens found"},
        {"10 20", "Path data must begin with a command"},
        {"M 1 2 B 3", "Unsupported path command: B"},
        {"M 0 0 e", "Unsupported path command: e"},
        {"L", "Path did not produce any commands"},
        {"CSQT", "Path did not produce any commands"},
        {"M", "M command requires x y"},
        {"M 5", "M command requires x y"},
        {"M 5 L 1 1", "M command requires x y"},
        {"M 0 0 L 5", "Unexpected end of path data"},
        {"M 0 0 L 5 Z", "y requires a number"},
        {"M 0 0 C 1 2 3 4 5 6 7", "Unexpected end of path data"},
        {"M 0 0 L 1 -", "Invalid numeric token: -"},
        {"M 0 0 A10 10 0 2 1 5 5", "Arc command large-arc-flag must be 0 or 1"},
        {"M0 0 A10 10 0", "Arc command requires large-arc-flag"},
        {"M0 0 A10 10 0 1", "Arc command requires sweep-flag"},
        {"M0 0 A10 10 0 1 L", "Arc command requires sweep-flag"},
        {"M0 0 A 10 L", "ry requires a number"},
        {"M0 0 A 10 10 L", "x-axis-rotation requires a number"},
        {"M0 0 A 10", "Unexpected end of path data"},
        {"M0 0 Z 5", "Expected a command after Z, found number: 5"},
        {"M0 0 z1 2", "Expected a command after z, found number: 1"},
        {"Z-.5", "Expected a command after Z, found number: -.5"},
    };
    // ASSERT stops at the first text that parses, so error() is never read from a successful
    // result.
    for (const Case& c : cases) {
        auto path = parse_path_data(c.text);
        ASSERT_FALSE(path) << c.text;
        EXPECT_EQ(path.error().message, c.message) << c.text;
    }
}

// A relative m reads its first pair from the origin, and each later pair becomes an implicit
// relative L: (10,20), then (10+30,20+40) = (40,60).
TEST(ParsePathData, CommandsBecomeAbsoluteItems) {
    const PathData m = parsed("m 10 20 30 40");
    EXPECT_EQ(letters(m), "ML");
    EXPECT_EQ(m.items[0].to, (Point{10, 20}));
    EXPECT_EQ(m.items[1].to, (Point{40, 60}));

    // A sign or a second decimal point starts a new number, so "10-20" is two numbers and ".5.5"
    // reads as 0.5 and 0.5.
    EXPECT_EQ(parsed("M10-20").items[0].to, (Point{10, -20}));
    EXPECT_EQ(parsed("M.5.5").items[0].to, (Point{0.5, 0.5}));

    // H and V become L items that keep the other coordinate. Z goes back to the subpath start
    // (0,0), and the m after it is relative to that start, giving (5,5).
    const PathData hv = parsed("M 0 0 H 10 V 20 Z m 5 5");
    EXPECT_EQ(letters(hv), "MLLZM");
    EXPECT_EQ(hv.items[1].to, (Point{10, 0}));
    EXPECT_EQ(hv.items[2].to, (Point{10, 20}));
    EXPECT_EQ(hv.items[3].to, (Point{0, 0}));
    EXPECT_EQ(hv.items[4].to, (Point{5, 5}));

    // Each relative step counts from the previous end. h2 from (1,1) gives (3,1), v3 gives (3,4)
    // and l1 1 gives (4,5). The c controls from (4,5) are (5,6) and (6,7), ending at (7,8). The q
    // from (7,8) has control (8,8) and ends at (9,10).
    const PathData rel = parsed("M1 1 h2 v3 l1 1 c1 1 2 2 3 3 q1 0 2 2");
    EXPECT_EQ(rel.items[1].to, (Point{3, 1}));
    EXPECT_EQ(rel.items[2].to, (Point{3, 4}));
    EXPECT_EQ(rel.items[3].to, (Point{4, 5}));
    EXPECT_EQ(std::get<CubicSegment>(rel.items[4].kind), (CubicSegment{{5, 6}, {6, 7}}));
    EXPECT_EQ(rel.items[4].to, (Point{7, 8}));
    EXPECT_EQ(std::get<QuadSegment>(rel.items[5].kind).c, (Point{8, 8}));
    EXPECT_EQ(rel.items[5].to, (Point{9, 10}));
}

// With no leading M, the first item starts at the origin, and a lone Z closes back to (0,0).
TEST(ParsePathData, ItemsWithoutMove) {
    const PathData line = parsed("L 10 10");
    ASSERT_EQ(line.items.size(), 1u);
    EXPECT_EQ(line.items[0].from, (Point{0, 0}));

    const PathData close = parsed("Z");
    ASSERT_EQ(close.items.size(), 1u);
    EXPECT_EQ(close.items[0].command, 'Z');
    EXPECT_EQ(close.items[0].to, (Point{0, 0}));

    EXPECT_EQ(letters(parsed("M0 0")), "M");
}

// Replays the chaining rules: each from is the previous to, and each Z ends at the point of the
// latest M.
TEST(ParsePathData, ChainsAndNumbersItems) {
    const PathData path = parsed("M1 2 L3 4 Z M5 6 L7 8 z l1 1");
    ASSERT_EQ(path.items.size(), 7u);
    Point current;
    Point start;
    for (std::size_t i = 0; i < path.items.size(); ++i) {
        const auto& item = path.items[i];
        EXPECT_EQ(item.index, i);
        if (item.command == 'M') current = start = item.to;
        if (item.command == 'Z') {
            EXPECT_EQ(item.to, start);
        }
        EXPECT_EQ(item.from, current);
        current = item.to;
    }
    // After z the current point is the subpath start (5,6), so l1 1 lands on (6,7).
    EXPECT_EQ(path.items[6].to, (Point{6, 7}));  // relative to the subpath start after z
    EXPECT_TRUE(path.passes.empty());
    EXPECT_FALSE(path.relative);
}

// A reflected control is twice the current point minus the previous control. S after C:
// 2*(4,4)-(2,3) = (6,5). T after T: 2*(8,8)-(7,6) = (9,10). With no matching previous curve, the
// control is the current point.
TEST(ParsePathData, Reflections) {
    struct Case {
        std::string text;
        Point control;  // c1 of the last C, or c of the last Q
    };
    const std::vector<Case> cases = {
        {"M0 0 L5 5 S 8 8 10 10", {5, 5}},          // S after L: the current point
        {"M0 0 C1 1 2 3 4 4 S 8 8 10 10", {6, 5}},  // S after C reflects c2
        {"M0 0 C1 1 2 3 4 4 S 5 7 6 6 S 9 9 10 10", {7, 5}},  // S after S
        {"M0 0 Q1 2 4 4 T 8 8", {7, 6}},            // T after Q
        {"M0 0 Q1 2 4 4 T 8 8 T 9 9", {9, 10}},     // T after T keeps reflecting
        {"M0 0 Q1 2 4 4 Z T 8 8", {0, 0}},          // marks off after Z
        {"M0 0 C1 1 2 3 4 4 T 8 8", {4, 4}},        // T after C: no quad mark
        {"M0 0 Q1 2 4 4 L 6 6 T 8 8", {6, 6}},      // marks off after L
        {"Q 1 1 2 2 C T 4 4", {3, 3}},              // an empty C leaves the quad mark on
    };
    // The last item decides which control is compared: c1 for a cubic (S), c for a quad (T).
    for (const Case& c : cases) {
        const PathData path = parsed(c.text);
        const auto& last = path.items.back();
        if (const auto* cubic = std::get_if<CubicSegment>(&last.kind)) {
            EXPECT_EQ(cubic->c1, c.control) << c.text;
        } else {
            EXPECT_EQ(std::get<QuadSegment>(last.kind).c, c.control) << c.text;
        }
    }
}

TEST(ParsePathData, Arcs) {
    // Arc flags are single digits, so "015 5" reads as large-arc 0, sweep 1 and the point (5,5).
    const PathData packed = parsed("M0 0 a10 10 0 015 5");
    ASSERT_EQ(letters(packed), "MA");
    const auto& arc = std::get<ArcSegment>(packed.items[1].kind);
    EXPECT_EQ(arc.large_arc, 0u);
    EXPECT_EQ(arc.sweep, 1u);
    EXPECT_EQ(packed.items[1].to, (Point{5, 5}));

    // Negative radii are stored as their absolute values, and the relative end point is (1+2,1+2)
    // = (3,3).
    const PathData rel = parsed("M1 1 a-3 -4 -30 1 0 2 2");
    const auto& negative = std::get<ArcSegment>(rel.items[1].kind);
    EXPECT_EQ(negative.rx, 3.0);
    EXPECT_EQ(negative.ry, 4.0);
    EXPECT_EQ(negative.rotation, -30.0);  // as written, not made relative
    EXPECT_EQ(rel.items[1].to, (Point{3, 3}));
}

TEST(ParsePathData, OutOfRangeNumbersReadAsInfinity) {
    // 1e400 overflows a double and is read as infinity rather than rejected.
    const PathData path = parsed("M 1e400 0");
    EXPECT_EQ(path.items[0].to.x, std::numeric_limits<double>::infinity());
}

TEST(ParsePathData, LongInputsEndQuickly) {
    std::string closes = "M0 0";
    // Each z is its own item, so 100000 closes after M give 100001 items.
    for (int i = 0; i < 100000; ++i) closes += "z";
    EXPECT_EQ(parsed(closes).items.size(), 100001u);

    std::string numbers = "M0 0Z";
    // A number right after Z is an error, even when many more follow.
    for (int i = 0; i < 100000; ++i) numbers += " 1";
    EXPECT_FALSE(parse_path_data(numbers));
}

// A long path with every command, so the streamed read crosses many batches.
std::string long_mixed_path() {
    // Each of the 3000 rounds adds eight items (l, H, c, s, q, t, a, z), 24001 in all. Its numbers
    // vary with i, so no two neighbouring rounds are identical.
    std::string text = "M1 2";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i % 97) + "." + std::to_string(i % 7);
        text += " l" + n + " 2 H-" + n + " c1 2 3 4 5 " + n + " s1 " + n + " 2 2 q" + n + " 1 2 3 t4 " + n +
                " a5 6 7 0 1 " + n + " 8 z";
    }
    return text;
}

TEST(ReadPathData, HandsOverTheItemsOfParsePathDataInBatches) {
    const std::string text = long_mixed_path();
    const PathData whole = parsed(text);
    std::vector<PathCommandItem> streamed;
    std::size_t batches = 0;
    // The callback collects every batch in order. Joined, the batches must equal the items of the
    // one-shot parse, none may be empty, and there must be more than one.
    const auto done = read_path_data(text, [&](std::span<const PathCommandItem> items) {
        EXPECT_FALSE(items.empty());
        streamed.insert(streamed.end(), items.begin(), items.end());
        ++batches;
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(streamed, whole.items);
    EXPECT_GT(batches, 1u);
}

TEST(ReadPathData, FailsWithTheMessagesOfParsePathData) {
    // The last text fails only at its end, after earlier batches have already been handed over;
    // the message must still match parse_path_data.
    const std::vector<std::string> texts = {"", "5", "M", "M0 0 L1", "M0 0 Z 5", long_mixed_path() + " x"};
    for (const std::string& text : texts) {
        const auto done = read_path_data(text, [](std::span<const PathCommandItem>) {});
        ASSERT_FALSE(done) << text;
        EXPECT_EQ(done.error().message, parse_path_data(text).error().message);
    }
}

TEST(ItemLists, RechainSplitAndWithoutClose) {
    std::vector<PathCommandItem> items = parsed("M1 1 L2 2 Z L5 5 M7 7 L8 8").items;
    // The items are damaged on purpose. rechain_path_items must recompute each from and each Z end
    // point on a copy and leave this vector alone.
    items[1].from = {99, 99};
    items[2].to = {42, 42};
    const auto rechained = rechain_path_items(items);
    EXPECT_EQ(items[1].from, (Point{99, 99}));  // input untouched
    EXPECT_EQ(rechained[1].from, (Point{1, 1}));
    EXPECT_EQ(rechained[2].to, (Point{1, 1}));
    // The L after Z starts from the subpath start (1,1), not from the damaged Z end.
    EXPECT_EQ(rechained[3].from, (Point{1, 1}));
    EXPECT_EQ(rechained[4].from, (Point{7, 7}));

    // The first subpath is M L Z L, four items, and the second is M L. Items before any M form a
    // subpath of their own.
    const auto subpaths = split_subpaths(rechained);
    ASSERT_EQ(subpaths.size(), 2u);
    EXPECT_EQ(subpaths[0].size(), 4u);
    EXPECT_EQ(subpaths[1].size(), 2u);
    EXPECT_EQ(split_subpaths(parsed("L1 1 M2 2").items).size(), 2u);
    EXPECT_TRUE(split_subpaths({}).empty());

    // With 1 the result keeps only the two L items of the first subpath, dropping its M and Z;
    // with 10 it is empty.
    const auto open = items_without_close(subpaths[0], 1);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].command, 'L');
    EXPECT_EQ(open[1].to, (Point{5, 5}));
    EXPECT_TRUE(items_without_close(subpaths[0], 10).empty());
}

}  // namespace
}  // namespace krelo::pathdata
