// Sheets cut into items, declarations, simple selectors, id selectors.
#include "optimizer/selector_matching.h"

#include "svg/css_declarations.h"
#include "svg/style_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krelo::optimizer {
namespace {

// Each item as "prelude{body}" or "prelude;" for a statement.
std::vector<std::string> items_of(std::string_view text) {
    std::vector<std::string> out;
    for (const svg::SheetItem& item : svg::read_style_sheet(text)) {
        std::string s(item.prelude);
        if (item.body) {
            s += '{';
            s.append(*item.body);
            s += '}';
        } else {
            s += ';';
        }
        out.push_back(s);
    }
    return out;
}

TEST(StyleSheet, ItemsFollowCssStructure) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {".a{fill:red} rect { stroke : blue }", V{".a{fill:red}", "rect{ stroke : blue }"}},
        {"@media print{.a{fill:red}} .b{fill:blue}", V{"@media print{.a{fill:red}}", ".b{fill:blue}"}},
        {".a{content:\"}\"} .b{x:y}", V{".a{content:\"}\"}", ".b{x:y}"}},
        {"/* .x{a:b} */ .a{fill:red /* } */}", V{".a{fill:red /* } */}"}},
        {"@import url(a.css); .a{b:c}", V{"@import url(a.css);", ".a{b:c}"}},
        {"<!-- .a{b:c} -->", V{".a{b:c}"}},
        {"} .a{b:c}", V{"} .a{b:c}"}},  // a stray token is part of the next prelude
        {"; .a{b:c} .b{d:e}", V{"; .a{b:c}", ".b{d:e}"}},
        {".a{b:c", V{".a{b:c}"}},
        {".a", V{}},
        {"a[title='{']{b:c}", V{"a[title='{']{b:c}"}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(items_of(text), expected);
    }
}

// A rule whose prelude holds a stray "}" or ";" is invalid, and a browser
// drops it whole: the reader marks it, and only it.
TEST(StyleSheet, StrayTokensMarkTheRuleThatFollows) {
    const std::vector<svg::SheetItem> items = svg::read_style_sheet("}.b, .a{fill:red} .c{x:y} @media x{;} ;");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].stray);
    EXPECT_FALSE(items[1].stray);
    EXPECT_FALSE(items[2].stray);
    EXPECT_EQ(items[2].prelude, "@media x");
}

TEST(StyleSheet, DeclarationsKeepUrlsStringsAndImportance) {
    const std::vector<svg::Declaration> read =
        svg::read_css_declarations(" fill : url(data:image/png;base64,AA==) ; font-family:'a;b' ;x;stroke:red ! IMPORTANT;/*c*/ :v");
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].name, "fill");
    EXPECT_EQ(read[0].value, "url(data:image/png;base64,AA==)");
    EXPECT_EQ(read[1].value, "'a;b'");
    EXPECT_EQ(read[2].name, "stroke");
    EXPECT_TRUE(read[2].important);
    EXPECT_FALSE(read[0].important);
    EXPECT_EQ(read[3].name, "");
}

TEST(StyleSheet, SimpleSelectors) {
    struct Row {
        const char* text;
        bool simple;
        unsigned specificity;
    };
    const Row rows[] = {
        {"rect", true, 1},       {".a", true, 1000},      {"#x", true, 1000000}, {"rect.a", true, 1001},
        {"g#x", true, 1000001},  {"*", true, 0},          {"*.a", true, 1000},   {" rect ", true, 1},
        {"-a", true, 1},         {"g rect", false, 0},    {"g>rect", false, 0},  {"a:hover", false, 0},
        {"[x]", false, 0},       {".a.b", false, 0},      {"#1a", false, 0},     {".a\\:b", false, 0},
        {"", false, 0},          {"rect.", false, 0},     {"*|rect", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto selector = read_simple_selector(row.text);
        ASSERT_EQ(selector.has_value(), row.simple);
        if (selector) {
            EXPECT_EQ(selector->specificity, row.specificity);
        }
    }
}

TEST(StyleSheet, TypeNamesOfSelectors) {
    const std::vector<std::string_view> names =
        type_names_in_selectors("g rect, .path, #circle, a:hover, :not(ellipse), [line=x], svg|polygon, 'text'");
    EXPECT_EQ(names, (std::vector<std::string_view>{"g", "rect", "a", "ellipse", "svg", "polygon"}));
}

TEST(StyleSheet, IdSelectorsOutsideDeclarations) {
    const std::string sheet = "#a, g #b:not(#c){fill:#abc} [href='#d'] .e{x:y} @media screen{#f{x:y}} #g\\:h{} /* #i */";
    std::vector<std::string> ids;
    for (const IdSelector& selector : find_id_selectors(sheet)) {
        EXPECT_EQ(sheet.substr(selector.offset, selector.raw.size()), selector.raw);
        ids.push_back(selector.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "f", "g:h"}));
}

}  // namespace
}  // namespace krelo::optimizer
