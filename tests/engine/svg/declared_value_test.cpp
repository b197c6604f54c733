#include "svg/declared_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace krelo::svg {
namespace {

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
        {"fill:", "black", ""},
        {"f\\69ll:red", "black", "red"},  // escapes decoded, as CSS reads the name
        {"fill:red;f\\69ll:blue", std::nullopt, "blue"},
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
        {"animation-duration:1s;animation:a 2s;animation-duration:3s",
         {{"animation", "a 2s"}, {"animation-duration", "3s"}}},
        {"f\\69ll:red;fill:blue", {{"fill", "blue"}}},
        {"fill:red!important;fill:blue!important", {{"fill", "blue!important"}}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(deciding_declarations(text).entries(), expected);
        const StyleMap padded = deciding_declarations(padding + std::string(text));
        ASSERT_EQ(padded.size(), 40 + expected.size());
        EXPECT_EQ(std::vector<StringMapEntry>(padded.entries().begin() + 40, padded.entries().end()), expected);
    }
    EXPECT_TRUE(deciding_declarations(std::nullopt).empty());
}

// The font size: the deciding one of font-size and the font shorthands
// that set a size, importance first, then order; then the attribute.
TEST(DeclaredValue, FontSizeWithItsShorthand) {
    struct Case {
        std::string_view style;
        std::optional<std::string_view> attribute;  // font-size="..."
        std::optional<std::string_view> size;
    };
    const Case cases[] = {
        {"font:20px serif", "5", "20px"},
        {"font-size:10px;font:bold 20px/2 serif", std::nullopt, "20px"},
        {"font:20px serif;font-size:10px", std::nullopt, "10px"},
        {"font-size:20px !important;font-size:10px", std::nullopt, "20px"},
        {"font-size:20px !important;font:10px a", std::nullopt, "20px"},
        {"font:30px a !important;font-size:10px", std::nullopt, "30px"},
        {"font:caption;font-size:7px", std::nullopt, "7px"},
        {"font-family:a", "12", "12"},
        {"font-\\73ize:9px", "12", "9px"},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<StringMapEntry> attributes = {{"style", std::string(c.style)}};
        if (c.attribute) attributes.push_back({"font-size", std::string(*c.attribute)});
        const XmlElement element = element_with(std::move(attributes));
        EXPECT_EQ(DeclaredStyle(element).font_size(), c.size);
    }
}

}  // namespace
}  // namespace krelo::svg
