// Sizes in user units and the viewBox a root's size implies.

#include <gtest/gtest.h>

#include <cmath>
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

TEST(ResolveLength, UnitsPercentagesAndFontSizes) {
    // A viewport of 300 × 400 (normalised diagonal sqrt((300² + 400²) / 2)),
    // a font size of 20.
    const LengthContext here{300.0, 400.0, 20.0};
    const double diagonal = std::sqrt((300.0 * 300.0 + 400.0 * 400.0) / 2.0);
    const struct {
        const char* text;
        LengthAxis axis;
        double expected;
        bool has_unit;
    } cases[] = {
        {"12", LengthAxis::Horizontal, 12.0, false},
        {"12px", LengthAxis::Horizontal, 12.0, true},
        {" +1.2e1PX\n", LengthAxis::Horizontal, 12.0, true},
        {"1in", LengthAxis::Vertical, 96.0, true},
        {"2.54cm", LengthAxis::Other, 96.0, true},
        {"280mm", LengthAxis::Horizontal, 280.0 * 96.0 / 25.4, true},
        {"4Q", LengthAxis::Horizontal, 96.0 / 25.4, true},
        {"72pt", LengthAxis::Horizontal, 96.0, true},
        {"6pc", LengthAxis::Horizontal, 96.0, true},
        {"50%", LengthAxis::Horizontal, 150.0, true},
        {"50%", LengthAxis::Vertical, 200.0, true},
        {"10%", LengthAxis::Other, diagonal / 10.0, true},
        {"2em", LengthAxis::Vertical, 40.0, true},
        {"2EM", LengthAxis::Vertical, 40.0, true},
        {"3ex", LengthAxis::Horizontal, 30.0, true},
    };
    for (const auto& c : cases) {
        const LengthReading reading = resolve_length(c.text, c.axis, here);
        ASSERT_TRUE(reading.value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*reading.value, c.expected) << c.text;
        EXPECT_EQ(reading.has_unit, c.has_unit) << c.text;
        EXPECT_FALSE(reading.unresolved) << c.text;
    }
}

TEST(ResolveLength, WhatCannotResolveAndWhatHasNoNumber) {
    const LengthContext no_viewport{std::nullopt, std::nullopt, 16.0};
    // A length is a number and its unit, and nothing more.
    for (const char* text : {"5vw", "1rem", "2ch", "3vmin", "5px;", "7furlongs", "calc(50% - 10px)",
                             "calc(10px + 20px)", "10px 20", "10 px", "1,", "x10", "10%%"}) {
        const LengthReading reading = resolve_length(text, LengthAxis::Horizontal, LengthContext{10.0, 10.0, 16.0});
        EXPECT_TRUE(reading.unresolved) << text;
        EXPECT_FALSE(reading.value.has_value()) << text;
    }
    EXPECT_TRUE(resolve_length("50%", LengthAxis::Horizontal, no_viewport).unresolved);
    EXPECT_DOUBLE_EQ(*resolve_length("1em", LengthAxis::Horizontal, no_viewport).value, 16.0);
    for (const char* text : {"", "auto", "none"}) {
        const LengthReading reading = resolve_length(text, LengthAxis::Horizontal, no_viewport);
        EXPECT_FALSE(reading.unresolved) << text;
        EXPECT_FALSE(reading.value.has_value()) << text;
    }
}

TEST(IsPlainNumberList, NumbersSeparatedByWhiteSpaceAndCommas) {
    for (const char* text : {"", " ", "0,0 10,5", "1e2,-.5+3", "\t1\n2\r,3 "}) {
        EXPECT_TRUE(is_plain_number_list(text)) << text;
    }
    for (const char* text : {"0,0 1in,0 0,10", "0;0", "1 2 M3 4", "1px 2", "1 - 2", "calc(1) 2"}) {
        EXPECT_FALSE(is_plain_number_list(text)) << text;
    }
}

TEST(FontSizeInUserUnits, AbsoluteRelativeAndFallback) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12", 12.0},    {"12px", 12.0}, {"9pt", 12.0},    {"2em", 20.0}, {"1ex", 5.0},
        {"150%", 15.0},  {"inherit", 10.0}, {"large", 16.0}, {"3vw", 16.0}, {"-4px", 16.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(font_size_in_user_units(c.text, 10.0), c.expected) << c.text;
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
