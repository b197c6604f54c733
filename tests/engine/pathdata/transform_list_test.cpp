// Transform lists and number lists.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pathdata/affine_matrix.h"
#include "pathdata/path_tokenizer.h"
#include "pathdata/transform_list.h"

namespace krelo::pathdata {
namespace {

AffineMatrix parsed(std::string_view text) {
    auto m = parse_transform_attribute(text);
    EXPECT_TRUE(m) << text << ": " << (m ? "" : m.error().message);
    return m ? *m : AffineMatrix{};
}

void expect_maps(std::string_view text, Point from, Point to) {
    const Point p = apply(parsed(text), from);
    EXPECT_NEAR(p.x, to.x, 1e-12) << text;
    EXPECT_NEAR(p.y, to.y, 1e-12) << text;
}

TEST(TransformList, Matrices) {
    struct Case {
        std::string text;
        AffineMatrix m;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"translate(10)", {1, 0, 0, 1, 10, 0}},
        {"translate(1 2 3)", {1, 0, 0, 1, 1, 2}},
        {"translate (5, 6)", {1, 0, 0, 1, 5, 6}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {"scale(2,3,4)", {2, 0, 0, 3, 0, 0}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
        {"matrix(1,2,3,4,5,6", {1, 2, 3, 4, 5, 6}},  // no ')' : still applied
        {"translate(5);scale(2)", {1, 0, 0, 1, 5, 0}},
        {"rotate(45) 12", parsed("rotate(45)")},
        {"rotate(45deg)", parsed("rotate(45)")},
        {"translate(10px, 5px)", {1, 0, 0, 1, 10, 5}},
        {"skewX(0)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.text), c.m) << c.text;
}

TEST(TransformList, Composition) {
    expect_maps("translate(10,20) scale(2)", {1, 1}, {12, 22});
    expect_maps("scale(2) translate(10,20)", {1, 1}, {22, 42});
    expect_maps("rotate(90 10 10)", {20, 10}, {10, 20});
    expect_maps("rotate(90)", {1, 0}, {0, 1});
    expect_maps("skewX(45)", {0, 1}, {1, 1});
    expect_maps("skewY(45)", {1, 0}, {1, 1});
    expect_maps("rotate(45,", {1, 0}, {std::sqrt(0.5), std::sqrt(0.5)});
}

TEST(TransformList, Messages) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Rotate(45)", "Unsupported transform: Rotate"},
        {"rotate 45", "Unsupported transform: rotate"},
        {"rotate", "Unsupported transform: rotate"},
        {"scale(2) foo(1 2 3 4 5 6 7)", "Unsupported transform: foo"},
        {"rotate(1 2)", "rotate() transform requires 1 or 3 values"},
        {"matrix(1 0 0 1)", "matrix() transform requires 6 values"},
        {"scale()", "scale() transform requires at least 1 value"},
        {"translate(px)", "translate() transform requires at least 1 value"},
        {"skewX(1 2)", "skewX() transform requires 1 value"},
        {"skewY()", "skewY() transform requires 1 value"},
    };
    for (const Case& c : cases) {
        auto m = parse_transform_attribute(c.text);
        ASSERT_FALSE(m) << c.text;
        EXPECT_EQ(m.error().message, c.message) << c.text;
    }
}

TEST(NumberTokens, KeepOnlyNumbers) {
    EXPECT_EQ(parse_number_list("10px"), std::vector<double>{10});
    EXPECT_EQ(parse_number_list("0 0 100,50.5"), (std::vector<double>{0, 0, 100, 50.5}));
    EXPECT_EQ(parse_number_list("- . 3e 1e400"),
              (std::vector<double>{3, std::numeric_limits<double>::infinity()}));
    const std::string text = "rgb(1, 2, 3)";
    const auto tokens = tokenize_path_text(text);
    EXPECT_EQ(parse_number_tokens(tokens), (std::vector<double>{1, 2, 3}));
}

}  // namespace
}  // namespace krelo::pathdata
