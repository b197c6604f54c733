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
        {" 5mm ", 5 * 96.0 / 25.4}, {"1e1pt", 40.0 / 3.0}, {"-2in", -192.0},
        {"4Q", 96.0 / 25.4}, {"8q", 2 * 96.0 / 25.4}, {"/**/7px", 7.0},
    };
    for (const auto& c : cases) {
        const auto length = length_in_user_units(c.text);
        ASSERT_TRUE(length.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*length, c.expected) << c.text;
    }
}

TEST(LengthInUserUnits, RelativeUnknownAndMissingGiveNothing) {
    // A length is a number and its unit, and nothing more: no first number
    // of a longer text counts.
    for (const char* text : {"50%", "2em", "3ex", "1rem", "4ch", "10vw", "10vh", "5px;", "3e", "auto", "",
                             "1e400in", "1e999", "3 in", "width 4px", "10px 20", "calc(10px + 90px)", "10foo"}) {
        // "1e400in" and "1e999" overflow a double, and they give nothing rather than an infinite
        // length; "3e" is a number with an unfinished exponent.
        EXPECT_FALSE(length_in_user_units(text).has_value()) << text;
    }
}

TEST(ResolveLength, UnitsPercentagesAndFontSizes) {
    // A viewport of 300 × 400 (normalised diagonal sqrt((300² + 400²) / 2)),
    // a font size of 20.
    const LengthContext here{300.0, 400.0, 20.0};
    // For 300 × 400 this is sqrt(250000 / 2) = sqrt(125000), about 353.55, so "10%" on
    // LengthAxis::Other expects about 35.36.
    const double diagonal = std::sqrt((300.0 * 300.0 + 400.0 * 400.0) / 2.0);
    // has_unit is false only for a bare number such as "12". "2em" is 2 × 20 = 40, and "3ex"
    // expects 30, half the font size per ex.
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
        // Every case must give a value and must not be marked unresolved.
        const LengthReading reading = resolve_length(c.text, c.axis, here);
        ASSERT_TRUE(reading.value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*reading.value, c.expected) << c.text;
        EXPECT_EQ(reading.has_unit, c.has_unit) << c.text;
        EXPECT_FALSE(reading.unresolved) << c.text;
    }
}

TEST(ResolveLength, WhatCannotResolveAndWhatIsNoLength) {
    const LengthContext no_viewport{std::nullopt, std::nullopt, 16.0};
    const LengthContext here{10.0, 10.0, 16.0};
    // Valid lengths the system does not compute: relative units other than
    // em and ex, math functions and substitutions.
    for (const char* text : {"5vw", "1rem", "2ch", "3vmin", "1lh", "calc(50% - 10px)", "calc(10px + 20px)",
                             "min(1px, 2px)", "var(--w)", " CALC(1px) "}) {
        // Unresolved is different from invalid: the text is a valid length with no computed value,
        // so value stays empty and unresolved is true.
        const LengthReading reading = resolve_length(text, LengthAxis::Horizontal, here);
        EXPECT_TRUE(reading.unresolved) << text;
        EXPECT_FALSE(reading.value.has_value()) << text;
    }
    EXPECT_TRUE(resolve_length("50%", LengthAxis::Horizontal, no_viewport).unresolved);
    EXPECT_DOUBLE_EQ(*resolve_length("1em", LengthAxis::Horizontal, no_viewport).value, 16.0);
    const LengthContext no_font{10.0, 10.0, std::nullopt};
    EXPECT_TRUE(resolve_length("1em", LengthAxis::Horizontal, no_font).unresolved);
    EXPECT_TRUE(resolve_length("1ex", LengthAxis::Horizontal, no_font).unresolved);
    EXPECT_DOUBLE_EQ(*resolve_length("1px", LengthAxis::Horizontal, no_font).value, 1.0);
    // No length at all: a renderer drops the value.
    for (const char* text : {"", "auto", "none", "5px;", "7furlongs", "10px 20", "10 px", "1,", "x10", "10%%",
                             "\\31 0px", "10p\\x", "url(a)", "foo(1px)"}) {
        const LengthReading reading = resolve_length(text, LengthAxis::Horizontal, here);
        // Invalid means neither a value nor unresolved. "\\31 0px" and "10p\\x" show that escapes
        // are not decoded in a length.
        EXPECT_TRUE(reading.invalid()) << text;
        EXPECT_FALSE(reading.unresolved) << text;
        EXPECT_FALSE(reading.value.has_value()) << text;
    }
}

TEST(ReadAngleDegrees, UnitsAndZero) {
    EXPECT_DOUBLE_EQ(*read_angle_degrees("30deg"), 30.0);
    // "0.25TURN" is 0.25 × 360 = 90 and "100grad" is 100 × 0.9 = 90. Blanks and the unit's case
    // are accepted.
    EXPECT_DOUBLE_EQ(*read_angle_degrees(" 0.25TURN "), 90.0);
    EXPECT_DOUBLE_EQ(*read_angle_degrees("100grad"), 90.0);
    // π radians is compared with a tolerance, because the conversion is not exact in floating
    // point.
    EXPECT_NEAR(*read_angle_degrees("3.141592653589793rad"), 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(*read_angle_degrees("0"), 0.0);
    for (const char* text : {"30", "30px", "", "30deg 1", "deg"}) EXPECT_FALSE(read_angle_degrees(text)) << text;
}

TEST(IsPlainNumberList, NumbersSeparatedByWhiteSpaceAndCommas) {
    // Empty and blank texts count as lists with no numbers. "1e2,-.5+3" shows that a sign can
    // start a new number with no separator.
    for (const char* text : {"", " ", "0,0 10,5", "1e2,-.5+3", "\t1\n2\r,3 "}) {
        EXPECT_TRUE(is_plain_number_list(text)) << text;
    }
    for (const char* text : {"0,0 1in,0 0,10", "0;0", "1 2 M3 4", "1px 2", "1 - 2", "calc(1) 2"}) {
        EXPECT_FALSE(is_plain_number_list(text)) << text;
    }
}

// With parent 10: "9pt" is 9 × 96 / 72 = 12, "1ex" is half the parent, 5, and "150%" is 15.
// "larger" takes 40 to 48 (× 1.2) and "smaller" takes 48 to 40. With no parent, relative sizes and
// "inherit" give nothing, but "12px" still gives 12. A negative size gives nothing.
TEST(FontSizeInUserUnits, LengthsKeywordsAndWhatIsUnknown) {
    const struct {
        const char* text;
        std::optional<double> parent;
        std::optional<double> expected;
    } cases[] = {
        {"12", 10.0, 12.0},       {"12px", 10.0, 12.0},     {"9pt", 10.0, 12.0},     {"2em", 10.0, 20.0},
        {"1ex", 10.0, 5.0},       {"150%", 10.0, 15.0},     {"inherit", 10.0, 10.0}, {"unset", 10.0, 10.0},
        {"initial", 10.0, 16.0},  {"medium", 10.0, 16.0},   {"large", 10.0, 18.0},   {"xx-small", 10.0, 9.0},
        {"XXX-LARGE", 10.0, 48.0}, {"larger", 40.0, 48.0},  {"smaller", 48.0, 40.0}, {"3vw", 10.0, std::nullopt},
        {"2rem", 10.0, std::nullopt}, {"calc(10px + 90px)", 10.0, std::nullopt}, {"var(--s)", 10.0, std::nullopt},
        {"-4px", 10.0, std::nullopt}, {"bogus", 10.0, std::nullopt}, {"", 10.0, std::nullopt},
        {"2em", std::nullopt, std::nullopt}, {"larger", std::nullopt, std::nullopt}, {"12px", std::nullopt, 12.0},
        {"inherit", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> size = font_size_in_user_units(c.text, c.parent);
        ASSERT_EQ(size.has_value(), c.expected.has_value()) << c.text;
        if (size) {
            EXPECT_DOUBLE_EQ(*size, *c.expected) << c.text;
        }
    }
}

// implied parses the markup and returns the viewBox that the root's width and height imply. A
// parse failure is recorded as a test failure.
std::optional<ViewBoxNumbers> implied(const char* svg) {
    auto root = parse_svg_document(svg);
    EXPECT_TRUE(root.has_value());
    return viewbox_from_size(*root);
}

TEST(ViewBoxFromSize, BothSizesInUserUnits) {
    // "1in" is 96 and "36pt" is 36 × 96 / 72 = 48. The existing viewBox "9 9 9 9" is ignored, and
    // the origin is expected at 0 0.
    const auto box = implied(R"(<svg width="1in" height="36pt" viewBox="9 9 9 9"/>)");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->min_x, 0.0);
    EXPECT_EQ(box->min_y, 0.0);
    EXPECT_EQ(box->width, 96.0);
    EXPECT_EQ(box->height, 48.0);
    // Each of these gives no box: a missing height, a percentage, a negative width, an em size,
    // calc() and a number split from its unit by a blank.
    for (const char* svg : {R"(<svg width="10"/>)", R"(<svg width="10" height="50%"/>)",
                            R"(<svg width="-1mm" height="1mm"/>)", R"(<svg width="1em" height="1"/>)",
                            R"x(<svg width="calc(10px + 90px)" height="100"/>)x", R"(<svg width="10 px" height="1"/>)"}) {
        EXPECT_FALSE(implied(svg).has_value()) << svg;
    }
}

}  // namespace
}  // namespace krelo::svg
