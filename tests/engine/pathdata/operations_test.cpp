// Operation texts and affine transforms of a PathData.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operations_test_support.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/path_operations.h"

namespace krelo::pathdata {
namespace {

using testing::parsed;
using testing::plain_text;
using testing::well_formed;

// One row: the operation text, the path it is applied to, and the expected plain text of the
// result.
struct OperationCase {
    std::string operation;
    std::string input;
    std::string expected;
};

class OperationResultTest : public ::testing::TestWithParam<OperationCase> {};

// The operation changes the path in place. The result must print as expected and still pass the
// helper's well-formedness check.
TEST_P(OperationResultTest, GivesTheExpectedPath) {
    const OperationCase& c = GetParam();
    PathData path = parsed(c.input);
    auto done = apply_operation(path, c.operation);
    ASSERT_TRUE(done.has_value()) << c.operation << ": " << done.error().message;
    EXPECT_EQ(plain_text(path), c.expected) << c.operation;
    EXPECT_TRUE(well_formed(path));
}

// The rows show what operation text may hold. Spaces, and a no-break space after a comma, are
// allowed around scale numbers. matrix takes either parentheses or a colon, with comma or blank
// separators. For cubics from (0,0), Q3 3 6 0 gets controls 0 + 2/3·3 = 2 and 6 + 2/3·(3−6) = 4,
// giving C2 2 4 2 6 0. A line from 0 to 3 gets controls at its thirds, 1 and 2. Under identity, a
// zero-radius arc, or an arc back to its own start, becomes a line.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationResultTest,
    ::testing::Values(
        OperationCase{"scale:2,3", "M1 1 L2 2", "M2 3 L4 6"},
        OperationCase{"scale:2, 3", "M1 1 L2 2", "M2 3 L4 6"},
        OperationCase{"scale: 2 ,3 ", "M1 1 L2 2", "M2 3 L4 6"},
        OperationCase{"scale:2,\xC2\xA0" "3", "M1 1 L2 2", "M2 3 L4 6"},
        OperationCase{"translate:10,-5", "M0 0 L1 1 Z", "M10 -5 L11 -4 Z"},
        OperationCase{"rotate:5,5,180", "M0 0", "M10 10"},
        OperationCase{"matrix(1 0 0 1 5 5)", "M0 0 L1 1", "M5 5 L6 6"},
        OperationCase{"matrix(1,0,0,1,5,5)", "M0 0 L1 1", "M5 5 L6 6"},
        OperationCase{"matrix:1 0 0 1 5 5", "M0 0 L1 1", "M5 5 L6 6"},
        OperationCase{"matrix:\t1, 0 ,0 1\n5 5 ", "M0 0 L1 1", "M5 5 L6 6"},
        OperationCase{"matrix(2 0 0 2 0 0)", "M1 1 C1 2 3 4 5 6 Q1 1 2 2 Z",
                      "M2 2 C2 4 6 8 10 12 Q2 2 4 4 Z"},
        OperationCase{"matrix(1 0 0 1 0 0)", "M0 0 A0 5 0 0 1 20 0", "M0 0 L20 0"},
        OperationCase{"scale:1,1", "M5 5 A5 5 0 0 1 5 5", "M5 5 L5 5"},
        // Lines and closes after a move keep their letters under any matrix.
        OperationCase{"matrix(0 1 -1 0 0 0)", "M1 0 L2 0 Z", "M0 1 L0 2 Z"},
        OperationCase{"origin:+2", "M0 0 L10 0 L10 10 Z", "M10 0 L10 10 L0 0 L10 0 Z"},
        OperationCase{"origin:2:other", "M0 0 L10 0 L10 10 Z", "M10 0 L10 10 L0 0 L10 0 Z"},
        OperationCase{"origin:1:subpath", "M0 0 L1 0 M5 5 L6 5", "M5 5 L6 5 M0 0 L1 0"},
        OperationCase{"origin:1:subpath:extra", "M0 0 L1 0 M5 5 L6 5", "M5 5 L6 5 M0 0 L1 0"},
        OperationCase{"reverse", "M0 0 L10 0 L10 10", "M10 10 L10 0 L0 0"},
        OperationCase{"reverse:", "M0 0 L10 0 L10 10", "M10 10 L10 0 L0 0"},
        OperationCase{"reverse:3", "M0 0 L1 0 M5 5 L6 5", "M0 0 L1 0 M6 5 L5 5"},
        OperationCase{"cubic:3", "M0 0 L3 0", "M0 0 C1 0 2 0 3 0"},
        OperationCase{"cubics", "M0 0 Q3 3 6 0", "M0 0 C2 2 4 2 6 0"},
        OperationCase{"toCubics", "M0 0 L3 0", "M0 0 C1 0 2 0 3 0"},
        OperationCase{"to-cubics", "M0 0 L3 0", "M0 0 C1 0 2 0 3 0"},
        OperationCase{"optimize", "M0 0 L0 0 L10 0", "M0 0 L10 0"}),
    (testing::NamedBy<&OperationCase::operation, &OperationCase::input>()));

// x is not 0: 90 times the degree factor, put through cosine in doubles, gives
// 6.123233995736766e-17. The exact comparison pins that arithmetic.
TEST(ApplyOperationTest, RotateAboutTheOriginUsesTheFixedDegreeFactor) {
    PathData path = parsed("M1 0");
    ASSERT_TRUE(apply_operation(path, "rotate:0,0,90").has_value());
    EXPECT_EQ(path.items[0].to.x, 6.123233995736766e-17);
    EXPECT_EQ(path.items[0].to.y, 1.0);
}

// Even the identity matrix turns an arc into cubics only, and the last cubic ends at the arc's end
// point (20,0).
TEST(ApplyOperationTest, TransformsReplaceArcsByCubics) {
    PathData path = parsed("M0 0 A10 10 0 0 1 20 0");
    ASSERT_TRUE(apply_operation(path, "matrix(1 0 0 1 0 0)").has_value());
    ASSERT_GE(path.items.size(), 2u);
    EXPECT_EQ(path.items[0].command, 'M');
    for (std::size_t i = 1; i < path.items.size(); ++i) EXPECT_EQ(path.items[i].command, 'C');
    EXPECT_EQ(path.items.back().to, (Point{20, 0}));
    EXPECT_TRUE(well_formed(path));
}

// Text after the colon is ignored. The items stay identical, and no optimize passes are recorded.
TEST(ApplyOperationTest, RelativeAndAbsoluteOnlySetTheFlag) {
    PathData path = parsed("M1 1 L2 2");
    const auto items = path.items;
    ASSERT_TRUE(apply_operation(path, "relative:anything").has_value());
    EXPECT_TRUE(path.relative);
    ASSERT_TRUE(apply_operation(path, "absolute:").has_value());
    EXPECT_FALSE(path.relative);
    EXPECT_EQ(path.items, items);
    EXPECT_TRUE(path.passes.empty());
}

// With no profile, or an empty one, four passes are recorded and useReverse is not among them. The
// size profile adds useReverse.
TEST(ApplyOperationTest, OptimizeUsesSafeUnlessAProfileIsGiven) {
    for (const char* operation : {"optimize", "optimize:"}) {
        PathData path = parsed("M0 0 L10 0");
        ASSERT_TRUE(apply_operation(path, operation).has_value());
        EXPECT_EQ(path.passes.size(), 4u) << operation;
        EXPECT_FALSE(path.passes.contains("useReverse"));
    }
    PathData path = parsed("M0 0 L10 0");
    ASSERT_TRUE(apply_operation(path, "optimize:size").has_value());
    EXPECT_TRUE(path.passes.contains("useReverse"));
}

// The words read as numbers (no "Invalid matrix value"); the points they
// make are not finite, so the result is refused.
TEST(ApplyOperationTest, MatrixValuesAcceptInfinityAndNanWords) {
    // One word in each of the three positions tried: a scale, a y scale and a translation.
    for (const char* operation : {"matrix(INF 0 0 1 0 0)", "matrix(1 0 0 nan 0 0)", "matrix:1,0,0,1,-Infinity,0"}) {
        PathData path = parsed("M1 1");
        const Result<void> done = apply_operation(path, operation);
        ASSERT_FALSE(done.has_value()) << operation;
        EXPECT_EQ(done.error().message, kNonFiniteNumberMessage) << operation;
    }
}

// Fault: a transform or cubic conversion that overflowed kept "inf" and
// "NaN" coordinates, which the writer then printed.
TEST(ApplyOperationTest, ResultsThatOverflowAreRefused) {
    const std::string message(kNonFiniteNumberMessage);
    // Every case fails with the same message and leaves the items as parsed. For cubics, the
    // line's control points lie a third of a 2e308 span from each end, which overflows. M1e999
    // already reads as infinite, so even a small translation is refused.
    for (const auto& [text, operation] : std::vector<std::pair<std::string, std::string>>{
             {"M0 0 L2 2", "scale:1e308,1e308"},
             {"M0 0 L2 2", "matrix(1e308 0 0 1e308 0 0)"},
             {"M1e308 0 L1 0", "translate:1e308,0"},
             {"M0 0 A5 5 0 0 1 10 0", "rotate:0,0,inf"},
             {"M-1e308 0 L1e308 0", "cubics"},  // the line's control points overflow
             {"M1e999 0", "translate:1,1"},      // infinite as read
         }) {
        PathData path = parsed(text);
        const PathData before = path;
        const Result<void> done = apply_operation(path, operation);
        ASSERT_FALSE(done.has_value()) << text << " " << operation;
        EXPECT_EQ(done.error().message, message);
        EXPECT_EQ(path.items, before.items);
    }
    // transform_path_data itself keeps what it computes, for measurement.
    PathData kept = parsed("M0 0 L2 2");
    // Scaling x by 1e308 maps 2 to 2e308, which is infinity. transform_path_data succeeds here,
    // and the infinite value is left in the item.
    ASSERT_TRUE(transform_path_data(kept, scaling(1e308, 1)).has_value());
    EXPECT_TRUE(std::isinf(kept.items[1].to.x));
}

// One failure row: the operation text and the exact message expected.
struct FailureCase {
    std::string operation;
    std::string message;
};

class OperationFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Every failure carries its exact message and leaves items, passes and the
// relative flag as they were.
TEST_P(OperationFailureTest, FailsAndLeavesThePathUnchanged) {
    // The path holds two open subpaths of two items each, so item indices run from 0 to 3 and
    // subpath indices from 0 to 1. A pass and the relative flag are set so the check can see that
    // they stay untouched.
    const FailureCase& c = GetParam();
    PathData path = parsed("M1 1 L2 2 M5 5 L6 6");
    path.passes.emplace("useShorthands", true);
    path.relative = true;
    const PathData before = path;
    auto done = apply_operation(path, c.operation);
    ASSERT_FALSE(done.has_value()) << c.operation;
    EXPECT_EQ(done.error().message, c.message);
    EXPECT_EQ(done.error().kind, ErrorKind::Message);
    EXPECT_EQ(path.items, before.items);
    EXPECT_EQ(path.passes, before.passes);
    EXPECT_EQ(path.relative, before.relative);
}

// The rows show the order and form of the checks. A blank is not a separator for scale, so "2 3"
// is one piece and fails the count. "2," has the right count but an empty piece. A count mismatch
// wins over bad pieces ("1,2," with three pieces). The name before the colon or parenthesis is
// matched with its case and blanks, and it is echoed in the message. origin:1 names an item of an
// open subpath. 9 and 4 lie past index 3, and subpath 2 lies past the two subpaths.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationFailureTest,
    ::testing::Values(
        FailureCase{"scale:2 3", "scale:2 3 requires 2 comma-separated numbers"},
        FailureCase{"scale", "scale requires 2 comma-separated numbers"},
        FailureCase{"scale:2,x", "scale:2,x contains an invalid number"},
        FailureCase{"scale:2,", "scale:2, contains an invalid number"},
        FailureCase{"translate:1,2,", "translate:1,2, requires 2 comma-separated numbers"},
        FailureCase{"rotate:1,2", "rotate:1,2 requires 3 comma-separated numbers"},
        FailureCase{"rotate:1,,2", "rotate:1,,2 contains an invalid number"},
        FailureCase{"matrix()", "matrix requires 6 comma- or space-separated numbers"},
        FailureCase{"matrix(1 2 3)", "matrix requires 6 comma- or space-separated numbers"},
        FailureCase{"matrix:1 2 3 4 5 6 7", "matrix requires 6 comma- or space-separated numbers"},
        FailureCase{"matrix(1 0 0 1 x 5)", "Invalid matrix value in 1 0 0 1 x 5"},
        FailureCase{"matrix(", "Unknown operation: matrix("},
        FailureCase{"matrix(1 0 0 1 0 0):x", "Unknown operation: matrix(1 0 0 1 0 0)"},
        FailureCase{"Scale:2,2", "Unknown operation: Scale"},
        FailureCase{" scale:2,2", "Unknown operation:  scale"},
        FailureCase{"", "Unknown operation: "},
        FailureCase{":2", "Unknown operation: "},
        FailureCase{"origin", "origin requires itemIndex"},
        FailureCase{"origin:", "origin requires itemIndex"},
        FailureCase{"origin::subpath", "origin requires itemIndex"},
        FailureCase{"origin:-1", "origin itemIndex must be a non-negative integer: -1"},
        FailureCase{"origin:1.5:subpath", "origin itemIndex must be a non-negative integer: 1.5"},
        FailureCase{"origin:1", "origin can only rotate closed subpaths"},
        FailureCase{"origin:9", "item index 9 is out of range"},
        FailureCase{"origin:2:subpath", "origin subpath index 2 is out of range"},
        FailureCase{"reverse:x", "reverse itemIndex must be a non-negative integer: x"},
        FailureCase{"reverse: 1", "reverse itemIndex must be a non-negative integer:  1"},
        FailureCase{"reverse:4", "item index 4 is out of range"},
        FailureCase{"optimize:foo", "Unknown optimize option: foo"},
        FailureCase{"optimize:Safe", "Unknown optimize option: Safe"}),
    (testing::NamedBy<&FailureCase::operation>()));

// A path holding items the reader never makes, to reach the transform's own
// failures.
PathData path_with(PathCommandItem odd) {
    // The odd item's index is set to the item count (2), so it matches its position after the
    // push.
    PathData path = parsed("M1 1 L2 2");
    odd.index = path.items.size();
    path.items.push_back(odd);
    return path;
}

// Point, cubic and quad segments under mismatched letters are refused by the transform itself. An
// A without an arc segment fails inside the arc conversion with that conversion's message. Either
// way no item changes.
TEST(TransformPathDataTest, RefusesItemsItCannotMapAndChangesNothing) {
    const struct {
        PathCommandItem item;
        const char* message;
    } cases[] = {
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'X'}, "Unsupported segment for transform: X"},
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'C'}, "Unsupported segment for transform: C"},
        {PathCommandItem{CubicSegment{}, {}, {3, 3}, 0, 'Q'}, "Unsupported segment for transform: Q"},
        {PathCommandItem{PointSegment{}, {}, {3, 3}, 0, 'A'},
         "arc_to_cubic_segments requires an A segment"},
    };
    for (const auto& c : cases) {
        PathData path = path_with(c.item);
        const PathData before = path;
        auto done = transform_path_data(path, scaling(2, 2));
        ASSERT_FALSE(done.has_value()) << c.message;
        EXPECT_EQ(done.error().message, c.message);
        EXPECT_EQ(path.items, before.items);
    }
}

// Only coordinates change: (1,1) and (2,2) move by (1,1), while the flag and the single pass stay.
TEST(TransformPathDataTest, KeepsPassesAndRelativeFlag) {
    PathData path = parsed("M1 1 L2 2");
    path.passes.emplace("useReverse", true);
    path.relative = true;
    ASSERT_TRUE(transform_path_data(path, translation(1, 1)).has_value());
    EXPECT_EQ(plain_text(path), "M2 2 L3 3");
    EXPECT_TRUE(path.relative);
    EXPECT_EQ(path.passes.size(), 1u);
}

TEST(TransformPathItemTest, MapsEveryPointAndKeepsTheIndex) {
    // m maps (x,y) to (2x+1, 3y+1). The controls (1,1) and (2,2) become (3,4) and (5,7), to (3,3)
    // becomes (7,10), and from (0,0) becomes (1,1).
    const AffineMatrix m{2, 0, 0, 3, 1, 1};
    const PathCommandItem cubic{CubicSegment{{1, 1}, {2, 2}}, {0, 0}, {3, 3}, 7, 'C'};
    auto out = transform_path_item(cubic, m);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ((*out)[0], (PathCommandItem{CubicSegment{{3, 4}, {5, 7}}, {1, 1}, {7, 10}, 7, 'C'}));

    // An M takes its own mapped point as `from`; a line of any kind becomes a
    // plain point segment.
    const PathCommandItem move{PointSegment{}, {9, 9}, {1, 0}, 2, 'M'};
    // The M's own from (9,9) is dropped. Both from and to become the mapped to, (2·1+1, 3·0+1) =
    // (3,1).
    out = transform_path_item(move, m);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ((*out)[0], (PathCommandItem{PointSegment{}, {3, 1}, {3, 1}, 2, 'M'}));
    // The quad control (5,5) is discarded because the letter L decides the result.
    const PathCommandItem odd_line{QuadSegment{{5, 5}}, {0, 0}, {1, 1}, 4, 'L'};
    out = transform_path_item(odd_line, m);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ((*out)[0], (PathCommandItem{PointSegment{}, {1, 1}, {3, 4}, 4, 'L'}));

    // Radius 5 from (0,0) to (10,0) is a half circle, split here into two cubics that both keep
    // index 3. The end (10,0) maps to (21,1).
    const PathCommandItem arc{ArcSegment{5, 5, 0, 0, 1}, {0, 0}, {10, 0}, 3, 'A'};
    out = transform_path_item(arc, m);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->size(), 2u);
    for (const PathCommandItem& piece : *out) {
        EXPECT_EQ(piece.command, 'C');
        EXPECT_EQ(piece.index, 3u);
    }
    EXPECT_EQ(out->back().to, (Point{21, 1}));
}

TEST(ParseNumberListTest, CutsAtEveryCommaAndTrimsPieces) {
    auto numbers = parse_operation_numbers(" 1 ,\t-2.5e1\n", 2, "op");
    ASSERT_TRUE(numbers.has_value());
    // Pieces are cut at commas and trimmed of blanks, so " 1 " and "\t-2.5e1\n" read as 1 and -25.
    EXPECT_EQ(*numbers, (std::vector<double>{1, -25}));
    // The trailing comma makes a third, empty piece, so the count fails before any piece is read.
    // Empty text is one empty piece, which is an invalid number. The third argument is only the
    // name used in messages.
    EXPECT_EQ(parse_operation_numbers("1,2,", 2, "op:1,2,").error().message,
              "op:1,2, requires 2 comma-separated numbers");
    EXPECT_EQ(parse_operation_numbers("", 1, "op").error().message, "op contains an invalid number");
    EXPECT_EQ(parse_operation_numbers("1,2,3,4,5", 2, "op").error().message,
              "op requires 2 comma-separated numbers");
}

// The accepted forms include a sign, a point with digits on either side, exponents, overflow to
// infinity (1e400), and the infinity words in any case.
TEST(ParseNumberTokenTest, ReadsOnlyWholeNumbers) {
    const struct {
        const char* text;
        double value;
    } good[] = {{"1", 1},       {"+1.5", 1.5},  {"-.5", -0.5},      {"5.", 5},
                {"1e3", 1000},  {"1E-2", 0.01}, {"1e400", INFINITY}, {"inf", INFINITY},
                {"-Infinity", -INFINITY}, {"+INF", INFINITY}};
    for (const auto& c : good) {
        auto value = parse_number_token(c.text, "op");
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
    EXPECT_TRUE(std::isnan(*parse_number_token("NaN", "op")));
    // Surrounding blanks, hex, nan with a payload, doubled signs and a decimal comma are all
    // refused. The message is the given name followed by "contains an invalid number".
    for (const char* bad : {"", "-", ".", "+.", "1e", "e5", "1.2.3", "0x10", " 1", "1 ", "infinit",
                            "nan(1)", "--1", "1,5"}) {
        auto value = parse_number_token(bad, "the op");
        ASSERT_FALSE(value.has_value()) << bad;
        EXPECT_EQ(value.error().message, "the op contains an invalid number");
    }
}

// Commas and blanks (space, tab, newline, carriage return, form feed) both separate. Runs of them
// make no empty pieces.
TEST(SplitNumberListTest, DropsEmptyPieces) {
    EXPECT_EQ(split_number_list(" 1,,2\t3\n\r\f4 "),
              (std::vector<std::string_view>{"1", "2", "3", "4"}));
    EXPECT_TRUE(split_number_list("").empty());
    EXPECT_TRUE(split_number_list(",, ,").empty());
    // A vertical tab is not a separator, so the text stays one piece.
    EXPECT_EQ(split_number_list("1\v2"), (std::vector<std::string_view>{"1\v2"}));
}

// The range is that of a signed 64-bit integer: 2^63 − 1 is accepted. A sign and leading zeros are
// allowed, and "-0" reads as 0.
TEST(ParseNonNegativeIntArgTest, AcceptsSigned64BitIntegersThatAreNotNegative) {
    const struct {
        const char* text;
        std::size_t value;
    } good[] = {{"0", 0}, {"+2", 2}, {"-0", 0}, {"007", 7},
                {"9223372036854775807", 9223372036854775807u}};
    for (const auto& c : good) {
        auto value = parse_non_negative_int_arg(c.text, "n");
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value);
    }
    // Refused: 2^63 and anything larger, blanks, fraction or exponent forms, hex, and any negative
    // value including "-00001". The message appends the text exactly as given.
    for (const char* bad : {"", "+", "-", "-1", " 1", "1 ", "1.0", "1e3", "0x1",
                            "9223372036854775808", "99999999999999999999999", "-00001"}) {
        auto value = parse_non_negative_int_arg(bad, "origin itemIndex");
        ASSERT_FALSE(value.has_value()) << bad;
        EXPECT_EQ(value.error().message,
                  std::string("origin itemIndex must be a non-negative integer: ") + bad);
    }
}

}  // namespace
}  // namespace krelo::pathdata
