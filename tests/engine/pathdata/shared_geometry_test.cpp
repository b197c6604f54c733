// The geometry that the measures, the optimizer and the centerline share:
// bounding boxes, finiteness, reflection and distance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "pathdata/bounding_box.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/path_items.h"
#include "pathdata/point_geometry.h"

namespace krelo::pathdata {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first merge into an empty optional copies the box without ordering its corners. Each later
// merge keeps the smaller minimum and the larger maximum on each axis, as the later checks show.
TEST(BoundingBoxes, MergeBoxTakesTheFirstAsItIsThenBothCorners) {
    std::optional<BoundingBox> box;
    merge_box(box, BoundingBox{5, 5, 1, 1});  // taken as it is, even inside out
    EXPECT_EQ(*box, (BoundingBox{5, 5, 1, 1}));
    merge_box(box, BoundingBox{0, 2, 3, 9});
    EXPECT_EQ(*box, (BoundingBox{0, 2, 3, 9}));
    merge_box(box, BoundingBox{kNaN, -1, kNaN, kNaN});  // a NaN never replaces a bound
    EXPECT_EQ(*box, (BoundingBox{0, -1, 3, 9}));
}

TEST(BoundingBoxes, MeetingAndFiniteness) {
    const BoundingBox unit{0, 0, 1, 1};
    // Edges are inclusive on both axes, so touching boxes meet.
    EXPECT_TRUE(boxes_meet(unit, BoundingBox{1, 1, 2, 2}));  // a shared corner counts
    EXPECT_TRUE(boxes_meet(unit, BoundingBox{0.25, 0.25, 0.5, 0.5}));
    EXPECT_FALSE(boxes_meet(unit, BoundingBox{1.5, 0, 2, 1}));
    EXPECT_FALSE(boxes_meet(unit, BoundingBox{0, -2, 1, -1}));
    EXPECT_TRUE(is_finite_box(unit));
    EXPECT_FALSE(is_finite_box(BoundingBox{0, 0, kInf, 1}));
    EXPECT_FALSE(is_finite_box(BoundingBox{kNaN, 0, 1, 1}));
}

// items_are_finite checks every number an item holds. items_have_finite_points checks only the
// points, including from. Each case follows a finite move.
TEST(Finiteness, PointsAloneOrEveryNumber) {
    const Point o{0, 0};
    const struct {
        PathCommandItem item;
        bool points;
        bool numbers;
    } cases[] = {
        {line_item(o, {1, 2}), true, true},
        {line_item(o, {kInf, 2}), false, false},
        {cubic_item(o, {1, kNaN}, {2, 2}, {3, 3}), false, false},
        {quad_item(o, {kInf, 0}, {3, 3}), false, false},
        {close_item({kNaN, 0}, o), false, false},  // `from` counts too
        // An arc's radii and rotation are numbers but not points.
        {arc_item(o, ArcSegment{kInf, 1, 0, 0, 1}, {2, 0}), true, false},
        {arc_item(o, ArcSegment{1, 1, kNaN, 0, 1}, {2, 0}), true, false},
    };
    for (const auto& c : cases) {
        const std::vector<PathCommandItem> items{move_item(o), c.item};
        EXPECT_EQ(items_have_finite_points(items), c.points) << c.item.command;
        EXPECT_EQ(items_are_finite(items), c.numbers) << c.item.command;
    }
    // An empty list counts as finite.
    EXPECT_TRUE(items_are_finite(std::vector<PathCommandItem>{}));
    EXPECT_TRUE(is_finite_matrix(AffineMatrix{2, 0, 0, 2, -5, 5}));
    EXPECT_FALSE(is_finite_matrix(AffineMatrix{1, 0, 0, 1, 0, -kInf}));
}

TEST(PointGeometry, ReflectionAndDistance) {
    // reflect mirrors the second point through the first: 2 × (1, 1) − (0, 3) = (2, −1).
    EXPECT_EQ(reflect({1, 1}, {0, 3}), (Point{2, -1}));
    // A step of 3 by 4 gives 5, the Euclidean distance.
    EXPECT_EQ(distance({1, 1}, {4, 5}), 5.0);
}

}  // namespace
}  // namespace krelo::pathdata
