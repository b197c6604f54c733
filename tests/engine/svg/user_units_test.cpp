// Sizes in user units and the viewBox a root's size implies.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "svg/svg_document.h"
#include "svg/user_units.h"

namespace krelo::svg {
namespace {

TEST(LengthInUserUnits, AbsoluteUnitsAt96PerInch) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"10", 10.0},      {"10px", 10.0},         {"3in", 288.0},       {"2.54cm", 96.0},
        {"25.4mm", 96.0},  {"72pt", 96.0},         {"6pc", 96.0},        {"1IN", 96.0},
        {" 5mm ", 5 * 96.0 / 25.4}, {"1e1pt", 40.0 / 3.0}, {"-2in", -192.0}, {"3 in", 3.0},
        {"width 4px", 4.0}, {"4Q", 96.0 / 25.4}, {"8q", 2 * 96.0 / 25.4},
    };
    for (const auto& c : cases) {
        const auto length = length_in_user_units(c.text);
        ASSERT_TRUE(length.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*length, c.expected) << c.text;
    }
}

TEST(LengthInUserUnits, RelativeUnknownAndMissingGiveNothing) {
    for (const char* text : {"50%", "2em", "3ex", "1rem", "4ch", "10vw", "10vh", "5px;", "3e", "auto", "",
                             "1e400in"}) {
        EXPECT_FALSE(length_in_user_units(text).has_value()) << text;
    }
}

std::optional<ViewBoxNumbers> implied(const char* svg) {
    auto root = parse_svg_document(svg);
    EXPECT_TRUE(root.has_value());
    return viewbox_from_size(*root);
}

TEST(ViewBoxFromSize, BothSizesInUserUnits) {
    const auto box = implied(R"(<svg width="1in" height="36pt" viewBox="9 9 9 9"/>)");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->min_x, 0.0);
    EXPECT_EQ(box->min_y, 0.0);
    EXPECT_EQ(box->width, 96.0);
    EXPECT_EQ(box->height, 48.0);
    for (const char* svg : {R"(<svg width="10"/>)", R"(<svg width="10" height="50%"/>)",
                            R"(<svg width="-1mm" height="1mm"/>)", R"(<svg width="1em" height="1"/>)"}) {
        EXPECT_FALSE(implied(svg).has_value()) << svg;
    }
}

}  // namespace
}  // namespace krelo::svg
