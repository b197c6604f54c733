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

// A style rule's block as CSS nesting reads it: declarations, and the
// rules nested among them, each as "prelude{body}".
TEST(StyleSheet, BlockContentsAsCssReadsThem) {
    using V = std::vector<std::string>;
    struct Row {
        const char* block;
        V declarations;
        V rules;
    };
    const Row rows[] = {
        {"fill:red; stroke : blue ;", V{"fill:red", "stroke : blue"}, V{}},
        {"fill:red; g+rect{fill:blue}", V{"fill:red"}, V{"g+rect{fill:blue}"}},
        {"&+rect{fill:red} stroke:blue", V{"stroke:blue"}, V{"&+rect{fill:red}"}},
        {"rect{fill:red}", V{}, V{"rect{fill:red}"}},
        // A name, ":" and a value that holds a block beside other tokens: a rule.
        {"a:hover{fill:red}", V{}, V{"a:hover{fill:red}"}},
        {"x:{a:b} c", V{}, V{"x:{a:b}"}},
        // A block alone is a value (invalid for any property but a custom one).
        {"font:{a}; --x:{a:b} c", V{"font:{a}", "--x:{a:b} c"}, V{}},
        {"@media print{fill:red} stroke:blue", V{"stroke:blue"}, V{"@media print{fill:red}"}},
        {"@apply --x; fill:red", V{"fill:red"}, V{"@apply --x;"}},
        // A rule that a ";" cuts short is dropped, as is what no rule or declaration starts.
        {".a;b{c:d} e:f", V{"e:f"}, V{"b{c:d}"}},
        {"*zoom:1; fill:red", V{"fill:red"}, V{}},
        {"fill:url(data:a;b); content:'}{'", V{"fill:url(data:a;b)", "content:'}{'"}, V{}},
        {"/* a{b:c} */ fill:red /* ; */", V{"fill:red /* ; */"}, V{}},
        {"g{h{i:j}}", V{}, V{"g{h{i:j}}"}},
        {"g{h:i", V{}, V{"g{h:i}"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.block);
        const svg::BlockContents contents = svg::read_block_contents(row.block);
        EXPECT_EQ(V(contents.declarations.begin(), contents.declarations.end()), row.declarations);
        V rules;
        for (const svg::SheetItem& item : contents.rules) {
            std::string s(item.prelude);
            if (item.body) {
                s += '{';
                s += *item.body;
                s += '}';
            } else {
                s += ';';
            }
            rules.push_back(s);
        }
        EXPECT_EQ(rules, row.rules);
    }
}

// Every rule of a sheet, nested ones included, parents first, with its own
// declarations and where it stands.
TEST(StyleSheet, EveryRuleNestedOrNot) {
    const std::string sheet =
        "svg{fill:red;g{stroke:blue;&+rect{x:y}}} @media print{.a{b:c}} @keyframes k{from{fill:red}} "
        "@font-face{font-family:A} @import url(a.css);";
    std::vector<std::string> seen;
    svg::for_each_sheet_rule(sheet, [&](const svg::SheetRule& rule) {
        EXPECT_TRUE(rule.prelude.data() >= sheet.data() &&
                    rule.prelude.data() + rule.prelude.size() <= sheet.data() + sheet.size());
        std::string line = std::to_string(rule.depth);
        if (rule.at_rule) line += '@';
        if (rule.nested) line += 'n';
        if (rule.selects_elements) line += 's';
        line += ' ';
        line += rule.prelude;
        line += " {";
        line += rule.declarations;
        line += '}';
        seen.push_back(line);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "0s svg {fill:red}",
                        "1ns g {stroke:blue}",
                        "2ns &+rect {x:y}",
                        "0@ @media print {}",
                        "1s .a {b:c}",
                        "0@ @keyframes k {}",
                        "1 from {fill:red}",
                        "0@ @font-face {font-family:A}",
                        "0@ @import url(a.css) {}",
                    }));
}

// Blocks nested deeper than the readers go are met once, unread, whole.
TEST(StyleSheet, DeepBlocksAreMetUnread) {
    std::string sheet;
    for (std::size_t i = 0; i < svg::kMaxSheetNesting + 3; ++i) sheet += "g{";
    sheet += "#x{fill:red} a:hover{}";
    std::size_t rules = 0;
    std::size_t unread = 0;
    svg::for_each_sheet_rule(sheet, [&](const svg::SheetRule& rule) {
        ++rules;
        if (rule.unread) {
            ++unread;
            EXPECT_NE(rule.declarations.find("#x{fill:red}"), std::string_view::npos);
            EXPECT_TRUE(rule.selects_elements);
        }
    });
    EXPECT_EQ(unread, 1u);
    EXPECT_EQ(rules, svg::kMaxSheetNesting + 2);
    EXPECT_TRUE(sheet_sees_element_order(sheet));
    std::vector<std::string> ids;
    for (const IdSelector& selector : find_id_selectors(sheet)) ids.push_back(selector.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"x"}));
}

// What selectors look at beyond an element's own name, classes and id, read
// by the tokenizer: any letter case, escapes decoded, attribute tests and
// strings apart, at any depth of the pseudo-classes.
TEST(StyleSheet, SelectorTraits) {
    struct Row {
        const char* selectors;
        bool order;
        bool nesting;
    };
    const Row rows[] = {
        {"g+rect", true, false},          {"g ~ rect", true, false},         {"&+rect", true, false},
        {"+ rect", true, false},          {"li:nth-child(2)", true, false},  {"li:NTH-LAST-OF-TYPE(2)", true, false},
        {":FIRST-CHILD", true, false},    {":f\\69rst-child", true, false},  {":last-child", true, false},
        {":only-of-type", true, false},   {"g:empty", true, false},          {":has(> g)", true, true},
        {":not(:last-child)", true, true}, {":is(.a, :first-of-type)", true, false},
        {"a:hover, a:focus", false, false}, {"[title~=x], [a|=b]", false, false}, {"[x='+']", false, false},
        {"::first-line", false, false},   {"svg > g", false, true},          {"*", false, true},
        {"*|rect", false, true},          {"[a*=b]", false, false},          {":not(.a) rect", false, true},
        {".a\\+b, .c\\~d", false, false}, {"rect", false, false},           {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selectors);
        SelectorTraits traits;
        add_selector_traits(row.selectors, traits);
        EXPECT_EQ(traits.sees_element_order, row.order);
        EXPECT_EQ(traits.sees_nesting, row.nesting);
    }
}

// A sheet sees element order through a selector of any rule that selects
// elements, nested ones included; never through declarations, strings,
// comments or keyframe selectors.
TEST(StyleSheet, SheetsThatSeeElementOrder) {
    const std::pair<const char*, bool> cases[] = {
        {"svg{g+rect{fill:red}}", true},
        {"g{&+rect{fill:red}}", true},
        {"g{stroke:red; :first-child{fill:red}}", true},
        {"@media screen{@supports (x:y){svg{g{:nth-child(2){fill:red}}}}}", true},
        {"r\\65 ct:l\\61st-child{fill:red}", true},
        {"rect{fill:red} a:hover{fill:blue}", false},
        {"rect{content:'+'; x:a~b} /* :first-child */", false},
        {"@keyframes k{from{fill:red} 50%{fill:blue}}", false},
        {"@page :first{margin:0}", false},
        {"", false},
    };
    for (const auto& [sheet, expected] : cases) {
        SCOPED_TRACE(sheet);
        EXPECT_EQ(sheet_sees_element_order(sheet), expected);
    }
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
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"g rect, .path, #circle, a:hover, :not(ellipse), [line=x], svg|polygon, 'text'",
         V{"g", "rect", "a", "ellipse", "svg", "polygon"}},
        // As CSS reads them: escapes decoded, any letter case, comments between tokens.
        {"r\\65 ct, \\63 ircle, RECT, .a/**/path, ./**/line", V{"rect", "circle", "rect", "path"}},
        {"li:nth-child(2n+1 of polygon)::before", V{"li", "of", "polygon"}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(type_names_in_selectors(text), expected);
    }
}

TEST(StyleSheet, AttributeNamesOfSelectors) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"[fill], rect[X=\"1\"], [ class ~= a i ]", V{"fill", "x", "class"}},
        // Any namespace prefix; "|=" is an operator, not a prefix.
        {"[xlink|href], [*|id], [|d], [lang|=en]", V{"xlink", "href", "id", "d", "lang"}},
        // Escaped, inside pseudo-classes, nested, after comments.
        {"[\\63lass], :not([id]), :is(g, [Style]), :where(:has(> [/**/transform]))",
         V{"class", "id", "style", "transform"}},
        // Strings and classes name no attribute.
        {".fill, a[title='[x]'], [", V{"title"}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(attribute_names_in_selectors(text), expected);
    }
}

TEST(StyleSheet, IdSelectorsOutsideDeclarations) {
    const std::string sheet = "#a, g #b:not(#c){fill:#abc} [href='#d'] .e{x:y} @media screen{#f{x:y}} #g\\:h{} /* #i */ "
                              "svg{fill:#bad; #j{fill:red} g{&#k{x:y}}} @keyframes m{from{fill:#cab}}";
    std::vector<std::string> ids;
    for (const IdSelector& selector : find_id_selectors(sheet)) {
        EXPECT_EQ(sheet.substr(selector.offset, selector.raw.size()), selector.raw);
        ids.push_back(selector.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "f", "g:h", "j", "k"}));
}

}  // namespace
}  // namespace krelo::optimizer
