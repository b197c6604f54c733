#include "svg/shorthands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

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
        {"mask", "mask-type", false},              // its own property, never reset by mask
        {"mask", "mask-position", true},
        {"overflow", "overflow-wrap", false},      // likewise under overflow
        {"overflow", "overflow-y", true},
        {"word-wrap", "overflow-wrap", true},      // a legacy name of it
        {"font", "font-feature-settings", true},   // reset only
        {"font-variant", "font-family", false},
        {"border-top", "border-left-width", true},  // sides of one family
        {"border-block-start", "border-top-color", true},
        {"text-decoration", "text-decoration-skip-ink", true},  // unknown: the prefix rule
        {"mask-border", "mask-border-source", true},
        {"transform", "transform-origin", false},
        {"MARKER", "Marker-Start", true},
        {"-webkit-text-stroke", "-webkit-text-stroke-width", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(properties_related(c.a, c.b), c.related) << c.a << " / " << c.b;
        EXPECT_EQ(properties_related(c.b, c.a), c.related) << c.b << " / " << c.a;
    }
}

// The table: a shorthand's longhands, the shorthands that set a longhand,
// in any case.
TEST(Shorthands, TheTable) {
    EXPECT_TRUE(shorthand_sets("font", "font-size"));
    EXPECT_TRUE(shorthand_sets("FONT", "Line-Height"));
    EXPECT_TRUE(shorthand_sets("marker", "marker-end"));
    EXPECT_FALSE(shorthand_sets("mask", "mask-type"));
    EXPECT_FALSE(shorthand_sets("overflow", "overflow-wrap"));
    EXPECT_FALSE(shorthand_sets("fill", "fill-opacity"));
    EXPECT_TRUE(shorthand_longhands("fill").empty());
    std::vector<std::string_view> setting;
    for (const ShorthandSetting& s : shorthands_setting("border-top-color")) setting.push_back(shorthand_name(s.shorthand));
    EXPECT_EQ(setting, (std::vector<std::string_view>{"border", "border-color", "border-top"}));
    EXPECT_TRUE(shorthands_setting("fill").empty());
    for (std::size_t k = 0; k < shorthand_count(); ++k) {
        EXPECT_EQ(shorthand_index(shorthand_name(k)), k);
        for (std::string_view longhand : shorthand_longhands(shorthand_name(k))) {
            EXPECT_EQ(property_form(longhand), longhand);
            EXPECT_TRUE(shorthand_sets(shorthand_name(k), longhand));
        }
    }
}

// The font shorthand read by its grammar: the size and family it sets, a
// system font, and values CSS drops.
TEST(Shorthands, FontShorthand) {
    struct Case {
        std::string_view value;
        bool valid;
        std::string_view size;
        std::string_view family;
        bool system_font = false;
    };
    const Case cases[] = {
        {"20px serif", true, "20px", "serif"},
        {"bold 20px/2 serif", true, "20px", "serif"},
        {"italic bold 12pt/1.5 \"A B\", serif", true, "12pt", "\"A B\", serif"},
        {"oblique 10deg 700 150% a", true, "150%", "a"},
        {"small-caps larger x y", true, "larger", "x y"},
        {"700 20px a", true, "20px", "a"},
        {"0 a", true, "0", "a"},
        {"12 20px a", true, "20px", "a"},
        {"normal normal normal bold 20px a", true, "20px", "a"},
        {"oblique -90deg 20px a", true, "20px", "a"},
        {"20px initial x", true, "20px", "initial x"},
        {"20px x serif", true, "20px", "x serif"},
        {"20px emoji x", true, "20px", "emoji x"},
        {"math a", true, "math", "a"},
        {"calc(10px + 2px) a", true, "calc(10px + 2px)", "a"},
        {"caption", true, "", "", true},
        {"var(--f)", true, "", ""},
        {"12px var(--family)", true, "", ""},
        {"30px", false, "", ""},
        {"bold serif", false, "", ""},
        {"bold", false, "", ""},
        {"inherit", false, "", ""},
        {"12px inherit", false, "", ""},
        {"12px a,", false, "", ""},
        {"12px/ a", false, "", ""},
        {"-12px a", false, "", ""},
        {"12px \"a\" b", false, "", ""},
        // A size needs its unit (but 0); each part before it at most once,
        // "normal" for any not given; a weight from 1 to 1000, an oblique
        // within 90deg; no generic family begins a name of several words.
        {"20 a", false, "", ""},
        {"bold bold 20px serif", false, "", ""},
        {"italic oblique 20px serif", false, "", ""},
        {"small-caps small-caps 20px a", false, "", ""},
        {"condensed expanded 20px a", false, "", ""},
        {"normal normal normal normal normal 20px a", false, "", ""},
        {"12 12 20px a", false, "", ""},
        {"0 20px a", false, "", ""},
        {"1001 20px a", false, "", ""},
        {"oblique 100deg 20px a", false, "", ""},
        {"oblique 0 20px a", false, "", ""},
        {"20px serif bold", false, "", ""},
        {"20px Sans-Serif x", false, "", ""},
        {"20px x, monospace y", false, "", ""},
        {"20px default", false, "", ""},
        {"20px a \"b\"", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const FontShorthand font = read_font_shorthand(c.value);
        EXPECT_EQ(font.valid, c.valid);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.family, c.family);
        EXPECT_EQ(font.system_font, c.system_font);
    }
}

}  // namespace
}  // namespace krelo::svg
