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

// Expects the parse to succeed. On failure it records the message and returns AffineMatrix{}, the
// identity, so the calling test can go on.
AffineMatrix parsed(std::string_view text) {
    auto m = parse_transform_attribute(text);
    EXPECT_TRUE(m) << text << ": " << (m ? "" : m.error().message);
    return m ? *m : AffineMatrix{};
}

// Compares within 1e-12 rather than exactly, because rotate and skew go through trigonometry.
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
    // Matrices are {a, b, c, d, e, f}; for example, translate(10) then scale(2) gives
    // {2,0,0,2,10,0}. A missing second translate value is 0, and scale(2) scales both axes by 2.
    // Numbers split as in path data ("1-2", "1.5.5"). Functions may be joined by blanks, a comma,
    // or nothing.
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"translate(10)", {1, 0, 0, 1, 10, 0}},
        {"translate (5, 6)", {1, 0, 0, 1, 5, 6}},
        {"translate( 1 , 2 )", {1, 0, 0, 1, 1, 2}},
        {"translate(1-2)", {1, 0, 0, 1, 1, -2}},
        {"translate(1.5.5)", {1, 0, 0, 1, 1.5, 0.5}},
        {"translate(.5E+1)", {1, 0, 0, 1, 5, 0}},
        {"translate(1e-400)", {1, 0, 0, 1, 0, 0}},
        {"\ttranslate\t(1)\f", {1, 0, 0, 1, 1, 0}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
        {"translate(10),scale(2)", {2, 0, 0, 2, 10, 0}},
        {"translate(10) , scale(2)", {2, 0, 0, 2, 10, 0}},
        {"translate(10)scale(2)", {2, 0, 0, 2, 10, 0}},
        {"skewX(0)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.text), c.m) << c.text;
}

TEST(TransformList, Composition) {
    // The functions act on the point from right to left. scale then translate takes (1,1) to (2,2)
    // and then (12,22); the other order gives (11,21) and then (22,42). rotate(90 10 10) turns
    // about (10,10), taking (20,10) to (10,20).
    expect_maps("translate(10,20) scale(2)", {1, 1}, {12, 22});
    expect_maps("scale(2) translate(10,20)", {1, 1}, {22, 42});
    expect_maps("rotate(90 10 10)", {20, 10}, {10, 20});
    expect_maps("rotate(90,10,10)", {20, 10}, {10, 20});
    expect_maps("rotate(90)", {1, 0}, {0, 1});
    expect_maps("skewX(45)", {0, 1}, {1, 1});
    expect_maps("skewY(45)", {1, 0}, {1, 1});
}

// Renderers draw an element whose transform list does not read as if it had
// none: one fault anywhere, and nothing of the list counts.
TEST(TransformList, Messages) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Function names are case sensitive and need parentheses. Offsets count bytes from 0: in
    // "rotate(90deg)" the 'd' is at 9. Numbers are stricter than in path data: "1.", "1e", 3.5e38
    // (just above the largest float) and 1e308 are reported at the number's first character. A
    // non-ASCII byte is reported without being quoted.
    const std::vector<Case> cases = {
        {"Rotate(45)", "Unsupported transform: Rotate"},
        {"rotate 45", "Unsupported transform: rotate"},
        {"rotate", "Unsupported transform: rotate"},
        {"scale(2) foo(1 2 3 4 5 6 7)", "Unsupported transform: foo"},
        {"rotate(1 2)", "rotate() transform requires 1 or 3 values"},
        {"matrix(1 0 0 1)", "matrix() transform requires 6 values"},
        {"scale()", "scale() transform requires 1 or 2 values"},
        {"scale(2,3,4)", "scale() transform requires 1 or 2 values"},
        {"translate(1 2 3)", "translate() transform requires 1 or 2 values"},
        {"skewX(1 2)", "skewX() transform requires 1 value"},
        {"skewY()", "skewY() transform requires 1 value"},
        // Units belong to the CSS property only.
        {"rotate(90deg)", "Invalid transform list: unexpected 'd' at offset 9"},
        {"rotate(0.25turn)", "Invalid transform list: unexpected 't' at offset 11"},
        {"scale(200%)", "Invalid transform list: unexpected '%' at offset 9"},
        {"translate(10px,20px)", "Invalid transform list: unexpected 'p' at offset 12"},
        {"translate(px)", "Invalid transform list: unexpected 'p' at offset 10"},
        // Every function closed, nothing but blanks after the last one.
        {"matrix(1,2,3,4,5,6", "Invalid transform list: unexpected end"},
        {"rotate(45,", "Invalid transform list: unexpected end"},
        {"rotate(45) 12", "Invalid transform list: unexpected '1' at offset 11"},
        {"translate(5);scale(2)", "Invalid transform list: unexpected ';' at offset 12"},
        {"translate(10),", "Invalid transform list: unexpected end"},
        {",translate(1)", "Invalid transform list: unexpected ',' at offset 0"},
        {"translate(3)\u00a0", "Invalid transform list: unexpected character at offset 12"},
        // Numbers as the attribute writes them.
        {"translate(1,,2)", "Invalid transform list: unexpected ',' at offset 12"},
        {"translate(1,)", "Invalid transform list: unexpected ')' at offset 12"},
        {"translate(1.)", "Invalid transform list: unexpected '1' at offset 10"},
        {"translate(1e)", "Invalid transform list: unexpected '1' at offset 10"},
        {"translate(0x10)", "Invalid transform list: unexpected 'x' at offset 11"},
        {"translate(3.5e38)", "Invalid transform list: unexpected '3' at offset 10"},
        {"scale(1e308)", "Invalid transform list: unexpected '1' at offset 6"},
    };
    // Each list must fail as a whole, and only the message is checked.
    for (const Case& c : cases) {
        auto m = parse_transform_attribute(c.text);
        ASSERT_FALSE(m) << c.text;
        EXPECT_EQ(m.error().message, c.message) << c.text;
    }
}

TEST(NumberTokens, KeepOnlyNumbers) {
    // Non-numeric tokens are dropped: "10px" gives 10, and "- . 3e 1e400" gives 3 and infinity,
    // since "3e" splits into "3" and "e".
    EXPECT_EQ(parse_number_list("10px"), std::vector<double>{10});
    EXPECT_EQ(parse_number_list("0 0 100,50.5"), (std::vector<double>{0, 0, 100, 50.5}));
    EXPECT_EQ(parse_number_list("- . 3e 1e400"),
              (std::vector<double>{3, std::numeric_limits<double>::infinity()}));
    const std::string text = "rgb(1, 2, 3)";
    // parse_number_tokens works on an already tokenized list; here the letters and brackets of a
    // colour function give no numbers.
    const auto tokens = tokenize_path_text(text);
    EXPECT_EQ(parse_number_tokens(tokens), (std::vector<double>{1, 2, 3}));
}

}  // namespace
}  // namespace krelo::pathdata
