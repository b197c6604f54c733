#include "svg/shorthands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace krelo::svg {
namespace {

// Related: a shorthand and its longhands, listed or only sharing the
// prefix, those that do not share it, aliases and vendor forms. Not
// related: names that merely begin alike or stand side by side, and a
// property known to set only itself beside the names that begin with it.
TEST(Shorthands, RelatedNames) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool related;
    };
    const Case cases[] = {
        {"animation", "animation-duration", true},
        {"transition", "transition-delay", true},
        {"offset", "offset-path", true},
        {"font-synthesis", "font-synthesis-weight", true},
        {"stroke", "stroke-width", false},
        {"fill", "fill-opacity", false},
        {"color", "color-interpolation-filters", false},
        {"font-size", "font-size-adjust", false},
        {"unknown", "unknown-part", true},
        {"font", "line-height", true},
        {"font", "font-size", true},
        {"marker", "marker-end", true},
        {"inset", "top", true},
        {"left", "inset-inline-start", true},
        {"margin-left", "margin-inline-start", true},
        {"border-color", "border-top-color", true},
        {"gap", "row-gap", true},
        {"grid-gap", "column-gap", true},
        {"grid-area", "grid-row-start", true},
        {"place-items", "align-items", true},
        {"place-content", "justify-content", true},
        {"columns", "column-width", true},
        {"white-space", "text-wrap-mode", true},
        {"page-break-before", "break-before", true},
        {"word-wrap", "overflow-wrap", true},
        {"overflow", "overflow-x", true},
        {"width", "inline-size", true},
        {"-webkit-mask", "mask-image", true},
        {"Font", "font-size", true},
        {"fill", "fill", true},
        {"fill", "stroke", false},
        {"font-size", "font-style", false},
        {"font-size", "line-height", false},
        {"stroke-width", "stroke-linecap", false},
        {"font", "fontx", false},
        {"align-items", "align-content", false},
        {"--a", "--a-b", true},
        {"--a", "--ab", false},
        {"grid-row-start", "grid-column-end", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(properties_related(c.a, c.b), c.related) << c.a << " / " << c.b;
        EXPECT_EQ(properties_related(c.b, c.a), c.related) << c.b << " / " << c.a;
    }
}

TEST(Shorthands, FontSizeInFont) {
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"20px serif", "20px"},
        {"bold 20px/2 serif", "20px"},
        {"italic bold 12pt/1.5 \"A B\", serif", "12pt"},
        {"oblique 10deg 700 150% a", "150%"},
        {"small-caps larger x", "larger"},
        {"caption", std::nullopt},
        {"bold", std::nullopt},
        {"inherit", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [value, size] : cases) EXPECT_EQ(font_size_in_font(value), size) << value;
}

}  // namespace
}  // namespace krelo::svg
