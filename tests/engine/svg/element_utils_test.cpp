#include "svg/element_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "svg/svg_document.h"

namespace krelo::svg {
namespace {

XmlElement element_with(std::vector<StringMapEntry> attributes) {
    XmlElement element("e");
    for (StringMapEntry& entry : attributes) element.attributes.set(entry.name, std::move(entry.value));
    return element;
}

TEST(LocalName, BracesThenColon) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{http://www.w3.org/1999/xlink}xlink:href", "href"},
        {"{http://www.w3.org/1999/xlink}href", "href"},
        {"xlink:href", "href"},
        {"svg", "svg"},
        {"a:", ""},
        {"", ""},
        {"{u:v}", ""},
        {"a:b:c", "c"},
    };
    for (auto [name, local] : cases) EXPECT_EQ(local_name(name), local) << name;
}

TEST(GetAttrLocal, PlainKeyFirstThenFirstQualifiedKeyInMapOrder) {
    EXPECT_FALSE(get_attr_local(XmlElement("e"), "href"));
    // The plain key is the one a renderer reads, wherever it stands.
    XmlElement prefixed_first = element_with({{"xlink:href", "#a"}, {"href", "#b"}});
    EXPECT_EQ(get_attr_local(prefixed_first, "href"), "#b");
    XmlElement plain_first = element_with({{"href", "#b"}, {"xlink:href", "#a"}});
    EXPECT_EQ(get_attr_local(plain_first, "href"), "#b");
    XmlElement editor_first = element_with({{"sodipodi:cx", "9"}, {"cx", "1"}});
    EXPECT_EQ(get_attr_local(editor_first, "cx"), "1");
    // Without a plain key, the first qualified one in map order.
    XmlElement qualified_only = element_with({{"inkscape:href", "#c"}, {"xlink:href", "#a"}});
    EXPECT_EQ(get_attr_local(qualified_only, "href"), "#c");
    EXPECT_EQ(find_attr_local(qualified_only, "href")->name, "inkscape:href");
    EXPECT_EQ(find_attr_local(prefixed_first, "href")->name, "href");
    // A request with a prefix never matches.
    EXPECT_FALSE(get_attr_local(prefixed_first, "xlink:href"));
    EXPECT_FALSE(get_attr_local(prefixed_first, "hre"));
    EXPECT_EQ(find_attr_local(prefixed_first, "hre"), nullptr);
}

TEST(AttributeEdits, SetKeepsSlotsAndRemoveKeepsOrder) {
    XmlElement element = element_with({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    set_attr(element, "b", "20");
    set_attr(element, "d", "4");
    EXPECT_EQ(element.attributes.entries(),
              (std::vector<StringMapEntry>{{"a", "1"}, {"b", "20"}, {"c", "3"}, {"d", "4"}}));
    EXPECT_TRUE(remove_attr(element, "b"));
    EXPECT_FALSE(remove_attr(element, "b"));
    EXPECT_EQ(element.attributes.entries(), (std::vector<StringMapEntry>{{"a", "1"}, {"c", "3"}, {"d", "4"}}));
}

TEST(RemoveAttrsMatching, EveryKeyWithTheLocalName) {
    XmlElement element = element_with({{"href", "#a"}, {"x", "1"}, {"xlink:href", "#b"}, {"{u}p:href", "#c"}});
    remove_attrs_matching(element, "href");
    EXPECT_EQ(element.attributes.entries(), (std::vector<StringMapEntry>{{"x", "1"}}));
    remove_attrs_matching(element, "nothing");
    EXPECT_EQ(element.attributes.size(), 1u);
}

TEST(EscapeAttrText, FourReplacementsInOrder) {
    EXPECT_EQ(escape_attr_text("a&b\"c<d>e'f\ng"), "a&amp;b&quot;c&lt;d&gt;e'f\ng");
    EXPECT_EQ(escape_attr_text("&amp;"), "&amp;amp;");
    EXPECT_EQ(escape_attr_text(""), "");
}

TEST(ParseStyleDeclarations, PiecesNamesAndValues) {
    StyleMap styles = parse_style_declarations("fill: red; stroke:blue;;nocolon; font: 10px a:b ;");
    EXPECT_EQ(styles.entries(),
              (std::vector<StringMapEntry>{{"fill", "red"}, {"stroke", "blue"}, {"font", "10px a:b"}}));
    EXPECT_EQ(parse_style_declarations("fill:red;fill:blue").entries(),
              (std::vector<StringMapEntry>{{"fill", "blue"}}));
    EXPECT_EQ(parse_style_declarations(":x; y :").entries(), (std::vector<StringMapEntry>{{"", "x"}, {"y", ""}}));
    EXPECT_EQ(parse_style_declarations("\xC2\xA0" "fill\xE3\x80\x80:\tred\xC2\x85").entries(),
              (std::vector<StringMapEntry>{{"fill", "red"}}));
    EXPECT_TRUE(parse_style_declarations(std::nullopt).empty());
    EXPECT_TRUE(parse_style_declarations("").empty());
}

// A ";" inside quotes or parentheses belongs to the value, as a CSS parser
// reads it.
TEST(ParseStyleDeclarations, SplitsOutsideQuotesAndParentheses) {
    EXPECT_EQ(parse_style_declarations("fill:url(data:image/png;base64,AA);stroke:red").entries(),
              (std::vector<StringMapEntry>{{"fill", "url(data:image/png;base64,AA)"}, {"stroke", "red"}}));
    EXPECT_EQ(parse_style_declarations("font-family:'a;b', \"c;d\";x:1").entries(),
              (std::vector<StringMapEntry>{{"font-family", "'a;b', \"c;d\""}, {"x", "1"}}));
    EXPECT_EQ(parse_style_declarations("content:'a\\';b';x:1").entries(),
              (std::vector<StringMapEntry>{{"content", "'a\\';b'"}, {"x", "1"}}));
    EXPECT_EQ(parse_style_declarations("a:f(g(;));b:)1;c:2").entries(),
              (std::vector<StringMapEntry>{{"a", "f(g(;))"}, {"b", ")1"}, {"c", "2"}}));
}

TEST(SplitCssOutsideNesting, Pieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_css_outside_nesting("a;b;", ';'), (Pieces{"a", "b", ""}));
    EXPECT_EQ(split_css_outside_nesting("", ';'), (Pieces{""}));
    EXPECT_EQ(split_css_outside_nesting("a(1,2),'b,c',d", ','), (Pieces{"a(1,2)", "'b,c'", "d"}));
    EXPECT_EQ(split_css_outside_nesting("x:'open;y", ';'), (Pieces{"x:'open;y"}));
    EXPECT_EQ(split_css_outside_nesting("a\\;b;c", ';'), (Pieces{"a\\;b", "c"}));
    EXPECT_EQ(split_css_outside_nesting("x\\", ';'), (Pieces{"x\\"}));
}

TEST(StyleMapToText, SortedWithoutSpaces) {
    StyleMap styles;
    styles.set("stroke", "blue");
    styles.set("fill", "red");
    styles.set("Z", "1");
    EXPECT_EQ(style_map_to_text(styles), "Z:1;fill:red;stroke:blue");
    EXPECT_EQ(style_map_to_text(StyleMap()), "");
    StyleMap empty_name;
    empty_name.set("", "x");
    EXPECT_EQ(style_map_to_text(empty_name), ":x");
}

// A sheet is its own Text and CDATA children, joined in order: a reference
// may run from one into the next; text inside child elements and comments
// are not part of it.
TEST(StyleSheetText, TextAndCdataChildrenJoined) {
    Result<XmlElement> style =
        parse_svg_document("<style>.x{fill:url(#<![CDATA[g)}]]><!--c-->.y{}<b>no</b><?p no?></style>");
    ASSERT_TRUE(style);
    EXPECT_EQ(style_sheet_text(*style), ".x{fill:url(#g)}.y{}");
}

TEST(ElementText, TextAndCdataOfTheSubtree) {
    Result<XmlElement> text = parse_svg_document("<text>a<tspan>b<![CDATA[c]]></tspan><!--no--><?p no?>d</text>");
    ASSERT_TRUE(text);
    EXPECT_EQ(element_text(*text), "abcd");
    EXPECT_EQ(element_text(XmlElement("e")), "");
}

TEST(CollectDescendantElements, PreOrder) {
    Result<XmlElement> root = parse_svg_document("<a><b><c/>t<d/></b><!--x--><e/></a>");
    ASSERT_TRUE(root);
    std::string names;
    for (XmlElement* element : collect_descendant_elements(*root)) names += element->name;
    EXPECT_EQ(names, "abcde");
    const XmlElement& const_root = *root;
    EXPECT_EQ(collect_descendant_elements(const_root).size(), 5u);
}

TEST(SplitQuotedList, CleansAndDropsEmptyPieces) {
    const std::string_view pieces[] = {" \"Open Sans\"", " Arial", "'Times'", "   ", "\"'\""};
    EXPECT_EQ(split_quoted_list(pieces), (std::vector<std::string>{"Open Sans", "Arial", "Times"}));
    EXPECT_TRUE(split_quoted_list({}).empty());
}

}  // namespace
}  // namespace krelo::svg
