#include "svg/css_declarations.h"

#include "svg/declared_value.h"

#include <gtest/gtest.h>

#include "svg/cascaded_style.h"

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

std::vector<StringMapEntry> names_and_values(std::string_view block) {
    std::vector<StringMapEntry> out;
    for (Declaration& declaration : read_css_declarations(block)) {
        out.push_back(StringMapEntry{std::move(declaration.name), std::move(declaration.value)});
    }
    return out;
}

// Comments go outside strings before the text is cut, as CSS reads it:
// a comment never stays in a name or a value.
TEST(CssDeclarations, CommentsAreDroppedOutsideStrings) {
    using Entries = std::vector<StringMapEntry>;
    const std::pair<std::string_view, Entries> cases[] = {
        {"/**/filter:url(#f)", {{"filter", "url(#f)"}}},
        {"fill:/* red */blue /*x*/;/*;stroke:red*/x:1", {{"fill", "blue"}, {"x", "1"}}},
        {"content:'/*';fill:red;quotes:'*/'", {{"content", "'/*'"}, {"fill", "red"}, {"quotes", "'*/'"}}},
        {"fill:red/* never closed;stroke:blue", {{"fill", "red"}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(names_and_values(text), expected) << text;
        EXPECT_EQ(kept_declarations(text), expected) << text;
    }
}

TEST(CssDeclarations, ImportanceIsReadFromTheValue) {
    const std::vector<Declaration> read = read_css_declarations(
        "a:1 ! IMPORTANT;b:1!important;c:important;d:1;e:1 !/**/important;f:1 !important x;g:'!important';h:1!!important");
    ASSERT_EQ(read.size(), 8u);
    EXPECT_TRUE(read[0].important);
    EXPECT_EQ(read[0].value, "1 ! IMPORTANT");
    EXPECT_EQ(value_without_importance(read[0]), "1");
    EXPECT_TRUE(read[1].important);
    EXPECT_FALSE(read[2].important);
    EXPECT_FALSE(read[3].important);
    EXPECT_TRUE(read[4].important);  // a comment between the tokens
    EXPECT_EQ(value_without_importance(read[4]), "1");
    EXPECT_FALSE(read[5].important);
    EXPECT_FALSE(read[6].important);  // inside a string
    EXPECT_TRUE(read[7].important);
    EXPECT_EQ(value_without_importance(read[7]), "1!");
}

// Long texts are deduplicated by hashing: the result must be the map that
// moving each declaration in turn to the end gives (its last value, in the
// order of the last declarations), for values that surely parse.
TEST(CssDeclarations, LongStyleTextsKeepOrderAndTheLastValue) {
    const std::string_view names[] = {"fill", "stroke", "color", "stop-color", "flood-color", "lighting-color",
                                      "opacity", "fill-opacity", "stroke-opacity", "stop-opacity", "flood-opacity",
                                      "x", "y", "cx", "cy", "r", "rx", "ry", "width", "height", "stroke-width",
                                      "marker-start", "marker-end"};
    std::string text;
    std::vector<StringMapEntry> expected;
    for (int i = 0; i < 100; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) % std::size(names);
        const std::string name(names[k]);
        std::string value = std::to_string(i);
        if (k < 6) value = "rgb(" + value + ",0,0)";
        if (k >= 11 && k < 21) value += "px";
        if (k >= 21) value = "url(#m" + value + ")";
        text += name + ":" + value + ";";
        std::erase_if(expected, [&name](const StringMapEntry& entry) { return entry.name == name; });
        expected.push_back(StringMapEntry{name, value});
    }
    EXPECT_EQ(kept_declarations(text), expected);
}

// A name is compared as CSS reads it: its escapes decoded when it is one
// identifier ("f\69ll" declares fill, as browsers and librsvg read it);
// other names stay as written.
TEST(CssDeclarations, EscapedNamesAreDecoded) {
    using Entries = std::vector<StringMapEntry>;
    const std::pair<std::string_view, Entries> cases[] = {
        {"f\\69ll:blue", {{"fill", "blue"}}},
        {"f\\69 ll:blue", {{"fill", "blue"}}},  // one blank after hex digits ends the escape
        {"\\66ill:red;stroke:x", {{"fill", "red"}, {"stroke", "x"}}},
        {"fi\\l\\l:red", {{"fill", "red"}}},
        {"a\\:b:1", {{"a:b", "1"}}},
        {"a\\ b c:1", {{"a\\ b c", "1"}}},  // not one identifier: as written
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(names_and_values(text), expected) << text;
}

// The writer sorts names, but never moves a declaration across a related
// one (a shorthand or longhand, listed or only sharing the prefix): their
// order decides what the text declares.
TEST(CssDeclarations, WrittenSortedWithoutMovingAcrossRelatedNames) {
    using Texts = std::vector<DeclarationText>;
    const std::pair<Texts, std::string_view> cases[] = {
        {{{"animation-duration", "2s"}, {"animation", "a 1s"}}, "animation-duration:2s;animation:a 1s"},
        {{{"animation", "a 1s"}, {"animation-duration", "2s"}}, "animation:a 1s;animation-duration:2s"},
        {{{"transition-delay", "1s"}, {"fill", "red"}, {"transition", "x"}}, "fill:red;transition-delay:1s;transition:x"},
        {{{"line-height", "2"}, {"font", "9px a"}}, "line-height:2;font:9px a"},
        {{{"top", "1px"}, {"inset", "0"}}, "top:1px;inset:0"},
        {{{"-webkit-mask-image", "none"}, {"mask", "url(#m)"}}, "-webkit-mask-image:none;mask:url(#m)"},
        {{{"stroke-width", "2"}, {"opacity", ".5"}, {"stroke", "red"}}, "opacity:.5;stroke:red;stroke-width:2"},
        {{{"offset-path", "none"}, {"offset", "x"}}, "offset-path:none;offset:x"},
        {{{"white-space", "pre"}, {"text-wrap-mode", "wrap"}}, "white-space:pre;text-wrap-mode:wrap"},
        {{{"z", "1"}, {"stroke-width", "2"}, {"fill", "red"}}, "fill:red;stroke-width:2;z:1"},
    };
    for (const auto& [declarations, written] : cases) EXPECT_EQ(write_css_declarations(declarations), written);
}

// A name that would not read back as itself is written as an identifier
// with escapes, which reads back as the same name.
TEST(CssDeclarations, WrittenNamesReadBackAsThemselves) {
    for (std::string_view name : {"a:b", "a;b", " fill", "1x", "-", "a\\b", "\xC2\xA0" "fill", "x(y", "a\nb"}) {
        const std::string text = write_css_declarations({{name, "1"}});
        const std::vector<Declaration> read = read_css_declarations(text);
        ASSERT_EQ(read.size(), 1u) << text;
        EXPECT_EQ(read[0].name, name) << text;
    }
    EXPECT_EQ(write_css_declarations({{"fill", "red"}, {"", "x"}}), ":x;fill:red");
}

TEST(CssDeclarations, WrittenSortedByNameBytes) {
    EXPECT_EQ(write_css_declarations({{"stroke", "blue"}, {"fill", "red"}, {"Z", "1"}, {"", "x"}}),
              ":x;Z:1;fill:red;stroke:blue");
    EXPECT_EQ(write_css_declarations({}), "");
}

}  // namespace
}  // namespace krelo::svg
