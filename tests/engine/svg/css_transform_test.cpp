// CSS transforms: the grammar of the transform properties and the matrix
// they draw with.

#include "svg/css_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "svg/property_grammar.h"

namespace krelo::svg {
namespace {

// The grammar is only checked here; several accepted values, such as calc(), var() and an unclosed
// "translate(1px", are shown in WhatDoesNotResolve to give no matrix.
TEST(CssTransform, Grammar) {
    for (std::string_view value :
         {"none", "translate(10px)", "translate(10px, 5%)", "translate(0, 0)", "translateX(1em) translateY(-2px)",
          "scale(2)", "scale(2, 50%)", "scaleX(-1)", "rotate(30deg)", "rotate(0)", "rotate(-1.5turn)",
          "skew(10deg, 20deg)", "skewX(1rad)", "matrix(1, 0, 0, 1, 10, 10)", "matrix3d(1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1)",
          "translate3d(1px, 2px, 3px)", "rotate3d(1, 1, 0, 45deg)", "perspective(100px)", "perspective(none)",
          "scale(2)translate(1px)", "TRANSLATE(1PX)", "translate(calc(1px + 2px))", "rotate(var(--a))",
          "translate(1px"}) {
        EXPECT_TRUE(is_valid_css_transform(value)) << value;
    }
    // In the CSS form a length other than 0 or an angle must carry its unit, arguments need commas
    // with nothing empty, and "none" must stand alone.
    for (std::string_view value :
         {"", "bogus", "translate(10, 20)", "rotate(30)", "translate(10px 20px)", "translate(10px,)", "scale(2,)",
          "scale(2px)", "translate()", "rotate(30deg) none", "none none", "translateZ(5%)", "perspective(-1px)",
          "matrix(1, 0, 0, 1, 10)", "skew(1deg, 2deg, 3deg)", "translate(1px, 2px, 3px)", "foo(1px)", "10px"}) {
        EXPECT_FALSE(is_valid_css_transform(value)) << value;
    }
    EXPECT_TRUE(is_valid_transform_origin("left top", false));
    EXPECT_TRUE(is_valid_transform_origin("bottom right", false));
    EXPECT_TRUE(is_valid_transform_origin("10px 50% 2px", false));
    // The second argument admits unitless numbers, so "5 5" is valid only when it is true.
    EXPECT_TRUE(is_valid_transform_origin("5 5", true));
    EXPECT_FALSE(is_valid_transform_origin("5 5", false));
    EXPECT_FALSE(is_valid_transform_origin("left right", false));
    EXPECT_FALSE(is_valid_transform_origin("10px left", false));
    EXPECT_FALSE(is_valid_transform_origin("1px 2px 3px 4px", false));
    EXPECT_TRUE(is_valid_transform_box("fill-box"));
    EXPECT_FALSE(is_valid_transform_box("padding-box"));
    // The individual properties take space-separated values: rotate an axis keyword or a vector
    // before its angle, and translate a length, not a percentage, as its third value.
    EXPECT_TRUE(is_valid_individual_transform("rotate", "x 30deg"));
    EXPECT_TRUE(is_valid_individual_transform("rotate", "1 0 0 30deg"));
    EXPECT_FALSE(is_valid_individual_transform("rotate", "30"));
    EXPECT_TRUE(is_valid_individual_transform("scale", "2 50%"));
    EXPECT_FALSE(is_valid_individual_transform("scale", "2px"));
    EXPECT_TRUE(is_valid_individual_transform("translate", "1px 2% 3px"));
    EXPECT_FALSE(is_valid_individual_transform("translate", "1px 2px 3%"));
    // The property grammar reads the attribute as SVG's transform list.
    EXPECT_TRUE(is_valid_property_value("transform", "rotate(30)", ValueSource::Attribute));
    // The same text is valid as an attribute, where SVG's list reads bare numbers, but not in a
    // style.
    EXPECT_FALSE(is_valid_property_value("transform", "rotate(30)", ValueSource::Style));
}

// The six entries of a 2D affine matrix in the order TransformReading's matrix stores them.
struct Expected {
    double a, b, c, d, e, f;
};

// The status must be Drawn before the entries mean anything; ASSERT ends only this helper, and
// each entry may differ by at most 1e-12.
void expect_matrix(const TransformReading& reading, const Expected& m, std::string_view what) {
    ASSERT_EQ(reading.status, TransformReading::Status::Drawn) << what;
    const double got[] = {reading.matrix.a, reading.matrix.b, reading.matrix.c,
                          reading.matrix.d, reading.matrix.e, reading.matrix.f};
    const double want[] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " [" << i << "]";
}

TEST(CssTransform, Matrices) {
    // Going by the cases: a width of 200 and a height of 100 for percentages (10% gives 20 and
    // 10), and 10 per em.
    const LengthContext view{200.0, 100.0, 10.0};
    // cos 30°, with sin 30° = 0.5, so rotate(30deg) gives {c30, 0.5, -0.5, c30}.
    const double c30 = std::sqrt(3.0) / 2.0;
    const struct {
        std::string_view transform;
        Expected matrix;
    } cases[] = {
        {"translate(10px, 20px)", {1, 0, 0, 1, 10, 20}},
        {"translate(10%, 10%)", {1, 0, 0, 1, 20, 10}},
        {"translate(1em)", {1, 0, 0, 1, 10, 0}},
        {"rotate(30deg)", {c30, 0.5, -0.5, c30, 0, 0}},
        {"rotate(0.25turn)", {0, 1, -1, 0, 0, 0}},
        {"scale(2) translate(10px)", {2, 0, 0, 2, 20, 0}},
        {"skewX(45deg)", {1, 0, 1, 1, 0, 0}},
        {"rotateX(60deg)", {1, 0, 0, 0.5, 0, 0}},
        {"translate3d(1px, 2px, 30px)", {1, 0, 0, 1, 1, 2}},
        {"matrix3d(1,0,0,0,0,1,0,0,0,0,1,0,10,20,0,1)", {1, 0, 0, 1, 10, 20}},
        {"matrix3d(2,0,0,0,0,2,0,0,0,0,1,0,10,20,0,2)", {1, 0, 0, 1, 5, 10}},
        {"perspective(100px)", {1, 0, 0, 1, 0, 0}},
        {"none", {1, 0, 0, 1, 0, 0}},
    };
    // From the cases: functions apply left to right, so translate(10px) inside scale(2) moves 20;
    // rotateX(60deg) keeps cos 60 = 0.5 of y; matrix3d divides by its w, 2, giving 10/2 = 5.
    for (const auto& c : cases) {
        TransformDeclarations declared;
        declared.transform = c.transform;
        declared.transform_is_css = true;
        expect_matrix(resolve_element_transform(declared, view), c.matrix, c.transform);
    }
    // The attribute's transform list, about an origin.
    TransformDeclarations declared;
    // transform_is_css stays false, so "scale(2)" is read as the attribute's list.
    declared.transform = "scale(2)";
    declared.origin = "10 5";
    declared.origin_unitless = true;
    // About origin (10, 5): translate(10, 5) · scale(2) · translate(-10, -5) gives e = 10 - 20 =
    // -10 and f = 5 - 10 = -5.
    expect_matrix(resolve_element_transform(declared, view), {2, 0, 0, 2, -10, -5}, "scale about 10 5");
    declared.origin = "right bottom";
    // "right bottom" is (200, 100) in this view: e = 200 - 400 = -200, f = 100 - 200 = -100.
    expect_matrix(resolve_element_transform(declared, view), {2, 0, 0, 2, -200, -100}, "scale about the corner");
    // translate · rotate · scale · transform.
    declared = {};
    declared.translate = "5px 6px";
    declared.rotate = "90deg";
    declared.scale = "2";
    declared.transform = "translate(1px)";
    declared.transform_is_css = true;
    // translate(5, 6) · rotate(90deg) · scale(2) is {0, 2, -2, 0, 5, 6}; translate(1px) then maps
    // (1, 0) to (0, 2), so f becomes 8.
    expect_matrix(resolve_element_transform(declared, view), {0, 2, -2, 0, 5, 8}, "individual properties");
}

TEST(CssTransform, WhatDoesNotResolve) {
    const LengthContext view{200.0, 100.0, 10.0};
    const LengthContext no_viewport{std::nullopt, std::nullopt, 10.0};
    const auto status = [](const TransformDeclarations& declared, const LengthContext& lengths) {
        return resolve_element_transform(declared, lengths).status;
    };
    TransformDeclarations declared;
    declared.transform_is_css = true;
    // Each is valid grammar but yields Unresolved rather than a matrix.
    for (std::string_view transform : {"translate(calc(1px + 2px))", "rotate(var(--a))", "translate(1rem)",
                                       "perspective(100px) rotateX(60deg)"}) {
        declared.transform = transform;
        EXPECT_EQ(status(declared, view), TransformReading::Status::Unresolved) << transform;
    }
    declared.transform = "translate(10%)";
    // A percentage needs the viewport size; with nullopt there it cannot resolve.
    EXPECT_EQ(status(declared, no_viewport), TransformReading::Status::Unresolved);
    declared.transform = "rotate(30deg)";
    declared.box = "fill-box";
    const TransformReading reading = resolve_element_transform(declared, view);
    EXPECT_EQ(reading.status, TransformReading::Status::Unresolved);
    // An Unresolved reading names the property that stopped it.
    EXPECT_EQ(reading.property, "transform-box");
    // Without a transform, neither the box nor the origin matters.
    declared.transform = "none";
    EXPECT_EQ(status(declared, view), TransformReading::Status::Drawn);
    // An attribute that does not read counts as none, and says why.
    declared = {};
    declared.transform = "bad";
    const TransformReading unparsed = resolve_element_transform(declared, view);
    EXPECT_EQ(unparsed.status, TransformReading::Status::Unparsed);
    EXPECT_EQ(unparsed.message, "Unsupported transform: bad");
}

}  // namespace
}  // namespace krelo::svg
