// The grammar of the properties the system reads: which values CSS keeps.

#include "svg/property_grammar.h"

#include <gtest/gtest.h>

#include <string_view>

namespace krelo::svg {
namespace {

TEST(PropertyGrammar, ValuesCssKeepsAndDrops) {
    struct Case {
        std::string_view property;
        std::string_view value;
        bool valid;
    };
    const Case cases[] = {
        {"display", "none", true},           {"display", "NONE", true},           {"display", "contents", true},
        {"display", "block flow", true},     {"display", "flow-root inline", true}, {"display", "list-item", true},
        {"display", "inline list-item flow-root", true}, {"display", "-webkit-box", true},
        {"display", "inline block", false},  {"display", "run-in", false},       {"display", "list-item flex", false},
        {"display", "bogus", false},         {"display", "", false},             {"display", "none none", false},
        {"display", "inherit", true},        {"display", "var(--d)", true},      {"display", "none !x", false},
        {"visibility", "hidden", true},      {"visibility", "collapse", true},   {"visibility", "none", false},
        {"vector-effect", "non-scaling-stroke", true}, {"vector-effect", "scale", false},
        {"font-size", "12px", true},         {"font-size", "12", true},          {"font-size", "larger", true},
        {"font-size", "xxx-large", true},    {"font-size", "math", true},    {"font-size", "-1px", false},       {"font-size", "10px 50px", false},
        {"font-size", "calc(1px + 2px)", true}, {"font-size", "12foo", false},   {"font-size", "", false},
        {"font", "12px serif", true},        {"font", "12px", false},            {"font", "caption", true},
        {"width", "10px", true},             {"width", "auto", true},            {"width", "fit-content", true},
        {"width", "fit-content(10px)", true}, {"width", "-webkit-fill-available", true}, {"width", "-5", false},
        {"width", "bogus", false},           {"r", "auto", false},               {"r", "-1", false},
        {"r", "50%", true},                  {"rx", "auto", true},               {"x", "-5", true},
        {"x", "10px 20px", false},           {"x", "10 px", false},              {"cx", "1e3", true},
        {"stroke-width", "2", true},         {"stroke-width", "-2", false},      {"stroke-width", "bogus", false},
        {"transform", "translate(1px)", true}, {"transform", "translate(1)", false},
        {"transform-origin", "center", true}, {"transform-box", "view-box", true},
        {"fill", "bogus", true},             {"line-height", "", true},  // grammars not read here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_property_value(c.property, c.value, ValueSource::Style), c.valid)
            << c.property << ": " << c.value;
    }
    EXPECT_TRUE(is_css_wide_keyword(" Revert-Layer "));
    EXPECT_FALSE(is_css_wide_keyword("inherited"));
    EXPECT_TRUE(holds_substitution("calc(var(--a) * 2)"));
    EXPECT_FALSE(holds_substitution("\"var(--a)\""));
}

}  // namespace
}  // namespace krelo::svg
