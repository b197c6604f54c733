/*
 * Grows an optional bounding box in place, by a point or by another box: the first thing merged
 * becomes the box, and each later one widens the bounds.
 */
#include "pathdata/bounding_box.h"

#include <cmath>

namespace krelo::pathdata {

void merge_point(std::optional<BoundingBox>& box, Point point) {
    if (!box) {
        box = BoundingBox{point.x, point.y, point.x, point.y};
        return;
    }
    box->x = std::fmin(box->x, point.x);
    box->y = std::fmin(box->y, point.y);
    box->x2 = std::fmax(box->x2, point.x);
    box->y2 = std::fmax(box->y2, point.y);
}

void merge_box(std::optional<BoundingBox>& box, const BoundingBox& other) {
    if (!box) {
        box = other;
        return;
    }
    // Each bound is compared with both of the other box's bounds on that axis, so the result holds
    // even if the other box has x above x2.
    box->x = std::fmin(std::fmin(box->x, other.x), other.x2);
    box->y = std::fmin(std::fmin(box->y, other.y), other.y2);
    box->x2 = std::fmax(std::fmax(box->x2, other.x), other.x2);
    box->y2 = std::fmax(std::fmax(box->y2, other.y), other.y2);
}

}  // namespace krelo::pathdata
