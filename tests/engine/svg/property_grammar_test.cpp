// The grammar of the properties the system reads: which values CSS keeps,
// drops, or may do either with. (tests/python/test_property_grammar_chromium.py
// holds the grammar to Chromium's own parser over generated values.)

#include "svg/property_grammar.h"

#include <gtest/gtest.h>

#include <string_view>

namespace krelo::svg {
namespace {

constexpr ValueVerdict V = ValueVerdict::Valid;
constexpr ValueVerdict I = ValueVerdict::Invalid;
constexpr ValueVerdict U = ValueVerdict::Unknown;

struct Case {
    std::string_view property;
    std::string_view value;
    ValueVerdict verdict;
};

// Each case is checked twice under ValueSource::Style. The verdict must match exactly, and the
// boolean check must be false only for Invalid, so it treats Unknown as valid.
void expect_verdicts(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(property_value_verdict(c.property, c.value, ValueSource::Style), c.verdict)
            << c.property << ": " << c.value;
        EXPECT_EQ(is_valid_property_value(c.property, c.value, ValueSource::Style), c.verdict != I)
            << c.property << ": " << c.value;
    }
}

TEST(PropertyGrammar, Display) {
    // Keywords match in any letter case, and a CSS-wide keyword or var() is Valid. Multi-keyword
    // values pass only in the listed pairings: "inline block" and "block math flow" are Invalid,
    // and so is a trailing "!x". The keywords in the "block math" and "ruby-base" groups give
    // Unknown.
    expect_verdicts({
        {"display", "none", V},           {"display", "NONE", V},           {"display", "contents", V},
        {"display", "block flow", V},     {"display", "flow-root inline", V}, {"display", "list-item", V},
        {"display", "inline list-item flow-root", V}, {"display", "-webkit-box", V}, {"display", "math", V},
        {"display", "ruby-text", V},      {"display", "flow", V},           {"display", "-webkit-inline-flex", V},
        {"display", "inherit", V},        {"display", "var(--d)", V},
        // Chromium reads these; other engines may not.
        {"display", "block math", U},     {"display", "inline math", U},    {"display", "math inline", U},
        // Firefox's own keywords, and vendor keywords Chromium drops.
        {"display", "ruby-base", U},      {"display", "ruby-base-container", U}, {"display", "ruby-text-container", U},
        {"display", "-moz-box", U},       {"display", "-webkit-grid", U},
        // No browser reads these.
        {"display", "inline-list-item", I}, {"display", "inline block", I}, {"display", "run-in", I},
        {"display", "list-item flex", I}, {"display", "list-item math", I}, {"display", "block math flow", I},
        {"display", "bogus", I},          {"display", "", I},               {"display", "none none", I},
        {"display", "none !x", I},
    });
}

TEST(PropertyGrammar, KeywordsAndFontSizes) {
    // font-size accepts a plain number such as "12" from a style sheet. It refuses a negative
    // size, a second size, or an unknown unit like "12foo". The font shorthand needs a family
    // after its size unless it names a system font such as caption.
    expect_verdicts({
        {"visibility", "hidden", V},      {"visibility", "collapse", V},    {"visibility", "none", I},
        {"vector-effect", "non-scaling-stroke", V}, {"vector-effect", "none", V},
        {"vector-effect", "non-scaling-size", I}, {"vector-effect", "non-rotation", I},
        {"vector-effect", "fixed-position", I}, {"vector-effect", "scale", I},
        {"font-size", "12px", V},         {"font-size", "12", V},           {"font-size", "larger", V},
        {"font-size", "xxx-large", V},    {"font-size", "math", V},         {"font-size", "-1px", I},
        {"font-size", "10px 50px", I},    {"font-size", "12foo", I},        {"font-size", "", I},
        {"font", "12px serif", V},        {"font", "12px", I},              {"font", "caption", V},
    });
}

TEST(PropertyGrammar, SizesAndLengths) {
    // Sizing keywords like fit-content are Valid for width but Invalid for rx, and r refuses auto.
    // stretch, vendor fill keywords, fit-content() and calc() give Unknown. Coordinates may be
    // negative, but "10 px" with a split unit is Invalid. A unitless length inside translate() is
    // Invalid.
    expect_verdicts({
        {"width", "10px", V},             {"width", "auto", V},             {"width", "fit-content", V},
        {"width", "min-content", V},      {"width", "0", V},                {"height", "50%", V},
        {"width", "stretch", U},          {"width", "-webkit-fill-available", U}, {"width", "-moz-available", U},
        {"height", "fit-content(10px)", U}, {"width", "calc(10px + 1em)", U}, {"width", "anchor-size(width)", U},
        {"width", "contain", I},          {"width", "-5", I},               {"width", "bogus", I},
        {"rx", "auto", V},                {"rx", "10", V},                  {"ry", "5%", V},
        {"rx", "fit-content", I},         {"rx", "min-content", I},         {"rx", "-1", I},
        {"r", "auto", I},                 {"r", "-1", I},                   {"r", "50%", V},
        {"x", "-5", V},                   {"x", "10px 20px", I},            {"x", "10 px", I},
        {"cx", "1e3", V},                 {"x", "calc(1px + 2%)", U},       {"x", "var(--x)", V},
        {"stroke-width", "2", V},         {"stroke-width", "-2", I},        {"stroke-width", "bogus", I},
        {"transform", "translate(1px)", V}, {"transform", "translate(1)", I},
        {"transform-origin", "center", V}, {"transform-box", "view-box", V},
    });
}

TEST(PropertyGrammar, ColoursPaintsMarkersAndOpacities) {
    // Hex colours of 3, 4, 6 or 8 digits pass, while 5 digits or a non-hex digit fail. A url() may
    // be followed by one fallback colour or none, but not a second url(). rgb() takes three or
    // four arguments, comma or space separated. Mixed percentages and numbers, calc(), none,
    // relative colours, lab() and system colours give Unknown. Opacity accepts -1 but not a
    // length.
    expect_verdicts({
        {"fill", "green", V},             {"fill", "GREEN", V},             {"fill", "#0f0", V},
        {"fill", "#00ff0080", V},         {"fill", "#abcd", V},             {"fill", "none", V},
        {"fill", "currentColor", V},      {"fill", "transparent", V},       {"fill", "url(#a)", V},
        {"fill", "url('#a') red", V},     {"fill", "url(#a) none", V},      {"fill", "rgb(1,2,3)", V},
        {"fill", "rgba(1, 2, 3, .5)", V}, {"fill", "rgb(1 2 3 / 50%)", V},  {"fill", "rgb(10%,20%,30%)", V},
        {"fill", "hsl(120, 50%, 50%)", V}, {"fill", "hsl(120deg 50% 50% / .5)", V},
        {"fill", "bogus", I},             {"fill", "10px", I},              {"fill", "#ggg", I},
        {"fill", "#12345", I},            {"fill", "green blue", I},        {"fill", "rgb(1,2)", I},
        {"fill", "rgb(1,2,3,4,5)", I},    {"fill", "rgb(1 2)", I},          {"fill", "rgb(1,2,3,)", I},
        {"fill", "rgb(1px,2,3)", I},      {"fill", "hsl(1,2,3)", I},        {"fill", "url(#a) bogus", I},
        {"fill", "url(#a) url(#b)", I},   {"fill", "", I},                  {"fill", "foo(1)", I},
        {"fill", "ActiveBorder", U},      {"fill", "-webkit-link", U},      {"fill", "context-fill", U},
        {"fill", "lab(50% 20 30)", U},    {"fill", "rgb(calc(1) 2 3)", U},  {"fill", "rgb(none 2 3)", U},
        {"fill", "rgb(1, 2%, 3)", U},     {"fill", "rgb(from red r g b)", U}, {"fill", "url(#a) -webkit-link", U},
        {"stroke", "inherit", V},         {"stroke", "var(--s)", V},
        {"color", "red", V},              {"stop-color", "#fff", V},        {"flood-color", "bogus", I},
        {"lighting-color", "rgb(1,2)", I}, {"color", "none", I},
        {"marker-end", "url(#m)", V},     {"marker", "none", V},            {"marker-start", "bogus", I},
        {"marker-mid", "url(#a) url(#b)", I},
        {"opacity", ".2", V},             {"opacity", "50%", V},            {"opacity", "-1", V},
        {"opacity", "bogus", I},          {"opacity", "1px", I},            {"fill-opacity", "calc(1)", U},
        {"stop-opacity", "1 2", I},
        // No grammar here.
        {"line-height", "", U},           {"stroke-linejoin", "bogus", U},  {"--x", "1", U},
    });
}

TEST(PropertyGrammar, WideKeywordsAndSubstitutions) {
    // CSS-wide keywords match ignoring letter case and surrounding blanks. A var() counts as a
    // substitution inside calc() but not inside a quoted string.
    EXPECT_TRUE(is_css_wide_keyword(" Revert-Layer "));
    EXPECT_FALSE(is_css_wide_keyword("inherited"));
    EXPECT_TRUE(holds_substitution("calc(var(--a) * 2)"));
    EXPECT_FALSE(holds_substitution("\"var(--a)\""));
}

// Chromium reads an SVG element's style attribute with the quirks of old
// pages; a sheet of a standalone document without them.
TEST(PropertyGrammar, QuirksOfTheStyleAttribute) {
    // The style attribute reads differently in two cases. A unitless non-zero number in width or
    // font-size, with the property name in any case, is one. A bare hex colour without "#" in
    // color is the other, and "123" qualifies because it is three hex digits.
    EXPECT_TRUE(reads_otherwise_in_style_attribute("width", "10"));
    EXPECT_TRUE(reads_otherwise_in_style_attribute("Font-Size", "12"));
    EXPECT_TRUE(reads_otherwise_in_style_attribute("color", "ff0000"));
    EXPECT_TRUE(reads_otherwise_in_style_attribute("color", "123"));
    // A value with a unit, a zero, a property outside these quirks (x, stroke-width, fill), or a
    // named colour reads the same in both places.
    EXPECT_FALSE(reads_otherwise_in_style_attribute("width", "10px"));
    EXPECT_FALSE(reads_otherwise_in_style_attribute("width", "0"));
    EXPECT_FALSE(reads_otherwise_in_style_attribute("x", "10"));
    EXPECT_FALSE(reads_otherwise_in_style_attribute("stroke-width", "2"));
    EXPECT_FALSE(reads_otherwise_in_style_attribute("fill", "ff0000"));
    EXPECT_FALSE(reads_otherwise_in_style_attribute("color", "red"));
}

}  // namespace
}  // namespace krelo::svg
