#include "svg/declared_value.h"

#include <gtest/gtest.h>

#include "svg/cascaded_style.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace krelo::svg {
namespace {

// The declarations the cascade of a style text keeps, as name and value.
std::vector<StringMapEntry> kept_declarations(std::optional<std::string_view> text) {
    std::vector<StringMapEntry> out;
    for (Declaration& declaration : cascaded_declarations(text)) {
        out.push_back(StringMapEntry{std::move(declaration.name), std::move(declaration.value)});
    }
    return out;
}

XmlElement element_with(std::vector<StringMapEntry> attributes) {
    XmlElement element("rect");
    for (StringMapEntry& attribute : attributes) element.attributes.set(attribute.name, std::move(attribute.value));
    return element;
}

// An important declaration beats a normal one wherever it stands; among
// equals the later wins; without a declaration the attribute counts.
TEST(DeclaredValue, ImportanceThenOrderThenAttribute) {
    struct Case {
        std::string_view style;
        std::optional<std::string_view> attribute;  // fill="..."
        std::optional<std::string_view> declared;   // what the element declares for "fill"
    };
    const Case cases[] = {
        {"fill:red;fill:blue", std::nullopt, "blue"},
        {"fill:red !important;fill:blue", std::nullopt, "red"},
        {"fill:blue;fill:red ! IMPORTANT", std::nullopt, "red"},
        {"fill:red!important;fill:blue!important", std::nullopt, "blue"},
        {"fill:red !important;fill:green;fill:blue", "black", "red"},
        {"stroke:red", "black", "black"},
        {"fi/**/ll:red", "black", "black"},  // a comment ends the name "fi": no declaration of fill
        {"", std::nullopt, std::nullopt},
        {"fill:", "black", "black"},  // an empty value does not parse
        {"f\\69ll:red", "black", "red"},  // escapes decoded, as CSS reads the name
        {"fill:red;f\\69ll:blue", std::nullopt, "blue"},
        {"FILL:red", "black", "red"},          // names in any ASCII case
        {"fill:red;Fill:blue", std::nullopt, "blue"},
        {"fill:red !/**/important;fill:blue", std::nullopt, "red"},  // comments between tokens
        {"fill:red !important x;fill:blue", std::nullopt, "blue"},   // no marker at the end
        {"", " black ", "black"},                                     // an attribute read trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<StringMapEntry> attributes = {{"style", std::string(c.style)}};
        if (c.attribute) attributes.push_back({"fill", std::string(*c.attribute)});
        const XmlElement element = element_with(std::move(attributes));
        EXPECT_EQ(DeclaredStyle(element).value("fill"), c.declared);
    }
}

// The map keeps each name with its deciding value, as written, in the order
// of the deciding declarations (so that related names keep the order in
// which they decide), for short texts and for long ones (read through a
// hash table).
TEST(DeclaredValue, DecidingDeclarationsOfAStyleText) {
    std::string padding;
    for (int i = 0; i < 40; ++i) padding += "--p" + std::to_string(i) + ":1;";
    const std::pair<std::string_view, std::vector<StringMapEntry>> cases[] = {
        {"fill:red !important;stroke:none;fill:blue", {{"fill", "red !important"}, {"stroke", "none"}}},
        {"fill:red;stroke:none;fill:blue", {{"stroke", "none"}, {"fill", "blue"}}},
        // Without a grammar of `animation`, what it resets stays: it may not parse.
        {"animation-duration:1s;animation:a 2s;animation-duration:3s",
         {{"animation-duration", "1s"}, {"animation", "a 2s"}, {"animation-duration", "3s"}}},
        {"font-size:1px;font:2px a;font-size:3px", {{"font", "2px a"}, {"font-size", "3px"}}},
        {"fill:red;fill:-webkit-link", {{"fill", "red"}, {"fill", "-webkit-link"}}},
        {"fill:red;fill:-webkit-link;fill:blue", {{"fill", "blue"}}},
        {"f\\69ll:red;fill:blue", {{"fill", "blue"}}},
        {"fill:red!important;fill:blue!important", {{"fill", "blue!important"}}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(kept_declarations(text), expected);
        const std::vector<StringMapEntry> padded = kept_declarations(padding + std::string(text));
        ASSERT_EQ(padded.size(), 40 + expected.size());
        EXPECT_EQ(std::vector<StringMapEntry>(padded.begin() + 40, padded.end()), expected);
    }
    EXPECT_TRUE(kept_declarations(std::nullopt).empty());
}

// The font size: the deciding one of font-size and the font shorthands
// that set a size, importance first, then order; then the attribute. A
// system font sets a size not read here (empty); a `font` without a family
// is invalid and decides nothing.
TEST(DeclaredValue, FontSizeWithItsShorthand) {
    struct Case {
        std::string_view style;
        std::optional<std::string_view> attribute;  // font-size="..."
        std::optional<std::string_view> size;
        std::string_view property = "font-size";  // the property that decides
    };
    const Case cases[] = {
        {"font:20px serif", "5", "20px", "font"},
        {"font-size:10px;font:bold 20px/2 serif", std::nullopt, "20px", "font"},
        {"font:20px serif;font-size:10px", std::nullopt, "10px"},
        {"font-size:20px !important;font-size:10px", std::nullopt, "20px"},
        {"font-size:20px !important;font:10px a", std::nullopt, "20px"},
        {"font:30px a !important;font-size:10px", std::nullopt, "30px", "font"},
        {"font:caption;font-size:7px", std::nullopt, "7px"},
        {"font-size:100px;font:caption", std::nullopt, "", "font"},
        {"font-size:100px;font:30px", std::nullopt, "100px"},
        {"font-family:a", "12", "12"},
        {"font-\\73ize:9px", "12", "9px"},
        {"FONT-SIZE:20px", "12", "20px"},
        {"font-size:bogus", "12", "12"},
        {"font-size:10px 50px", std::nullopt, std::nullopt},
        {"", "bogus", std::nullopt},
        {"", "", std::nullopt},
        {"", " larger ", "larger"},
        {"", std::nullopt, std::nullopt},
        // A CSS-wide keyword gives each longhand that keyword; revert-layer
        // rolls the style back to the attribute.
        {"font:inherit", "12", "inherit", "font"},
        {"font-size:20px;font:UNSET", std::nullopt, "UNSET", "font"},
        {"font:initial !important;font-size:5px", std::nullopt, "initial", "font"},
        {"font-size:revert-layer", "12", "12"},
        {"font-size:30px;font:revert-layer", "12", "12"},
        {"font:revert-layer", std::nullopt, std::nullopt},
        {"font:bold bold 20px serif", "12", "12"},
        {"font:20px serif bold", "12", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<StringMapEntry> attributes = {{"style", std::string(c.style)}};
        if (c.attribute) attributes.push_back({"font-size", std::string(*c.attribute)});
        const XmlElement element = element_with(std::move(attributes));
        const DeclaredStyle style(element);  // the value views into it
        const std::optional<DeclaredValue> declared = style.declared("font-size");
        ASSERT_EQ(declared.has_value(), c.size.has_value());
        if (!declared) continue;
        EXPECT_EQ(declared->text, *c.size);
        EXPECT_EQ(declared->property, c.property);
    }
}

// A value that does not parse for a property the system reads never
// decides: an earlier declaration, or the attribute, stands.
TEST(DeclaredValue, InvalidValuesNeverDecide) {
    struct Case {
        std::string_view property;
        std::string_view style;
        std::optional<std::string_view> attribute;
        std::optional<std::string_view> declared;
    };
    const Case cases[] = {
        {"display", "display:none;display:bogus", std::nullopt, "none"},
        {"display", "DISPLAY:none", "inline", "none"},
        {"display", "display:inline flow-root", std::nullopt, "inline flow-root"},
        {"display", "display:none;display:inline block", std::nullopt, "none"},  // two outside keywords
        {"display", "display:none;display:list-item flex", std::nullopt, "none"},
        {"display", "display:none;display:block list-item flow", std::nullopt, "block list-item flow"},
        {"display", "display:-webkit-box", std::nullopt, "-webkit-box"},
        {"display", "display:var(--d)", std::nullopt, "var(--d)"},
        {"visibility", "visibility:hidden;visibility:bogus", std::nullopt, "hidden"},
        {"width", "width:200px", "10", "200px"},
        {"width", "width:-5px", "10", "10"},
        {"width", "width:fit-content", "10", "fit-content"},
        {"r", "r:10", std::nullopt, "10"},
        {"r", "", "-5", std::nullopt},
        {"rx", "", "auto", "auto"},
        {"x", "x:10px !important;x:30px", "5", "10px"},
        {"x", "x:calc(10px + 1px)", "5", "calc(10px + 1px)"},
        {"transform", "transform:translate(10px,5px)", "scale(2)", "translate(10px,5px)"},
        {"transform", "transform:translate(10,5)", "scale(2)", "scale(2)"},
        {"transform", "transform:rotate(30)", std::nullopt, std::nullopt},
        {"transform", "transform:rotate(30deg) none", std::nullopt, std::nullopt},
        {"stroke-width", "stroke-width:bogus", "6", "6"},
        {"stroke-width", "stroke-width:2", std::nullopt, "2"},
        {"vector-effect", "vector-effect:non-scaling-stroke", std::nullopt, "non-scaling-stroke"},
        {"vector-effect", "vector-effect:scale", "none", "none"},
        {"font-size", "font-size:inherit", "12", "inherit"},
        {"fill", "fill:bogus", "red", "red"},
        {"fill", "fill:green;fill:#ggg", std::nullopt, "green"},
        {"opacity", "opacity:.2;opacity:bogus", std::nullopt, ".2"},
        {"stroke-linejoin", "stroke-linejoin:bogus", "round", "bogus"},  // a property without a grammar here
        // The d property: path() of path data read whole by SVG's grammar, or
        // none; the attribute stands otherwise.
        {"d", "d:path('M0 0L10 10')", "M0 0L5 5", "path('M0 0L10 10')"},
        {"d", "D:PATH( \"M0 0L10 10\" )", std::nullopt, "PATH( \"M0 0L10 10\" )"},
        {"d", "d:none", "M0 0L5 5", "none"},
        {"d", "d:path('')", "M0 0L5 5", "path('')"},
        {"d", "d:path('M0 0L10 10');d:bogus", "M0 0L5 5", "path('M0 0L10 10')"},
        {"d", "d:path('M0 0L10 10 X')", "M0 0L5 5", "M0 0L5 5"},
        {"d", "d:path(evenodd,'M0 0L10 10')", "M0 0L5 5", "M0 0L5 5"},
        {"d", "d:path('M0 0L10 10') path('M0 0')", "M0 0L5 5", "M0 0L5 5"},
        {"d", "d:M0 0L10 10", "M0 0L5 5", "M0 0L5 5"},
        {"d", "", "M0 0 X", "M0 0 X"},  // the attribute is drawn up to its error
        {"transform", "transform:revert-layer", "scale(2)", "scale(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " / " + std::string(c.style));
        std::vector<StringMapEntry> attributes = {{"style", std::string(c.style)}};
        if (c.attribute) attributes.push_back({std::string(c.property), std::string(*c.attribute)});
        const XmlElement element = element_with(std::move(attributes));
        EXPECT_EQ(DeclaredStyle(element).value(c.property), c.declared);
    }
}

// CSS properties that no attribute presents: a text's `rotate` list is no
// rotation.
TEST(DeclaredValue, PropertiesWithoutPresentationAttributes) {
    const XmlElement element = element_with({{"rotate", "30deg"}, {"style", "scale:2"}, {"font", "12px a"}});
    const DeclaredStyle style(element);
    EXPECT_EQ(style.value("rotate"), std::nullopt);
    EXPECT_EQ(style.value("scale"), "2");
    EXPECT_EQ(style.value("font"), std::nullopt);
}

}  // namespace
}  // namespace krelo::svg
