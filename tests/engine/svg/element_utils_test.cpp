#include "svg/element_utils.h"

#include <gtest/gtest.h>

#include "svg/cascaded_style.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svg/declared_value.h"
#include "svg/svg_document.h"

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

// A document's element: its attributes come with the bindings in scope.
XmlElement parsed(std::string_view attributes) {
    const std::string text = "<e xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:x=\"http://www.w3.org/1999/xlink\" "
                             "xmlns:u=\"urn:x\" xmlns:sodipodi=\"urn:sodipodi\" " +
                             std::string(attributes) + "/>";
    Result<XmlElement> element = parse_svg_document(text);
    EXPECT_TRUE(element.has_value()) << text;
    return element ? std::move(*element) : XmlElement("failed");
}

// SVG reads the plain key, and for href an XLink href; never an attribute
// of another namespace, whatever its local name.
TEST(FindAttrLocal, PlainKeyThenXlinkHrefOnly) {
    struct Case {
        std::string_view attributes;
        std::string_view name;
        const char* key;  // the key found; nullptr: none
    } cases[] = {
        {"xlink:href=\"#a\" href=\"#b\"", "href", "href"},
        {"href=\"#b\" xlink:href=\"#a\"", "href", "href"},
        {"u:href=\"#c\" xlink:href=\"#a\"", "href", "xlink:href"},
        {"u:href=\"#c\" x:href=\"#a\"", "href", "x:href"},
        {"u:href=\"#c\"", "href", nullptr},
        {"sodipodi:cx=\"9\" cx=\"1\"", "cx", "cx"},
        {"sodipodi:cx=\"9\"", "cx", nullptr},
        {"u:x=\"7\" u:rx=\"1\"", "x", nullptr},
        {"xml:id=\"a\" xml:space=\"preserve\"", "id", nullptr},
        {"xml:id=\"a\" xml:space=\"preserve\"", "space", nullptr},
        {"xlink:title=\"t\"", "title", nullptr},  // only XLink's href is read as SVG's
        {"xlink:href=\"#a\"", "xlink:href", nullptr},  // a request with a prefix never matches
        {"href=\"#a\"", "hre", nullptr},
        {"", "href", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " / " + std::string(c.name));
        const XmlElement element = parsed(c.attributes);
        const StringMapEntry* found = find_attr_local(element, c.name);
        if (c.key == nullptr) {
            EXPECT_EQ(found, nullptr);
            EXPECT_FALSE(get_attr_local(element, c.name));
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.key);
            EXPECT_EQ(get_attr_local(element, c.name), found->value);
        }
    }
}

TEST(FindAttrLocal, XlinkOnlyByItsBinding) {
    // The prefix xlink bound to another namespace is that namespace's.
    Result<XmlElement> other = parse_svg_document("<use xmlns:xlink=\"urn:x\" xlink:href=\"#a\"/>");
    ASSERT_TRUE(other);
    EXPECT_FALSE(get_attr_local(*other, "href"));
    // A binding made on an ancestor is in scope.
    Result<XmlElement> root =
        parse_svg_document("<g xmlns:l=\"http://www.w3.org/1999/xlink\"><use l:href=\"#a\"/></g>");
    ASSERT_TRUE(root);
    EXPECT_EQ(get_attr_local(std::get<XmlElement>(root->children.at(0)), "href"), "#a");
    // An element without bindings has no XLink href.
    EXPECT_FALSE(get_attr_local(element_with({{"xlink:href", "#a"}}), "href"));
}

TEST(SvgAttrName, PlainKeysAndXlinkHrefs) {
    const XmlElement element = parsed("");
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"fill", "fill"},           {"xlink:href", "href"}, {"x:href", "href"},
        {"xlink:title", std::nullopt}, {"u:fill", std::nullopt}, {"u:href", std::nullopt},
        {"xml:space", std::nullopt},   {"sodipodi:cx", std::nullopt},
    };
    for (auto [key, name] : cases) EXPECT_EQ(svg_attr_name(element, key), name) << key;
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

TEST(RemoveAttrsMatching, EveryKeySvgReadsByTheName) {
    XmlElement element = parsed("href=\"#a\" x=\"1\" xlink:href=\"#b\" u:href=\"#c\"");
    remove_attrs_matching(element, "href");
    EXPECT_EQ(element.attributes.entries(), (std::vector<StringMapEntry>{{"x", "1"}, {"u:href", "#c"}}));
    remove_attrs_matching(element, "nothing");
    EXPECT_EQ(element.attributes.size(), 2u);
}

TEST(EscapeAttrText, FourReplacementsInOrder) {
    EXPECT_EQ(escape_attr_text("a&b\"c<d>e'f\ng"), "a&amp;b&quot;c&lt;d&gt;e'f&#xA;g");
    EXPECT_EQ(escape_attr_text("a\tb\rc"), "a&#9;b&#xD;c");
    EXPECT_EQ(escape_attr_text("&amp;"), "&amp;amp;");
    EXPECT_EQ(escape_attr_text(""), "");
}

TEST(DecidingDeclarations, PiecesNamesAndValues) {
    EXPECT_EQ(kept_declarations("fill: red; stroke:blue;;nocolon; font-family: 10px a:b ;"),
              (std::vector<StringMapEntry>{{"fill", "red"}, {"stroke", "blue"}, {"font-family", "10px a:b"}}));
    EXPECT_EQ(kept_declarations("fill:red;fill:blue"),
              (std::vector<StringMapEntry>{{"fill", "blue"}}));
    EXPECT_EQ(kept_declarations(":x; q :"), (std::vector<StringMapEntry>{{"", "x"}, {"q", ""}}));
    // A value that does not parse for a property read here never decides.
    EXPECT_EQ(kept_declarations("y:;display:none;display:bogus;font:30px"),
              (std::vector<StringMapEntry>{{"display", "none"}}));
    // CSS trims only its own (ASCII) white space: a no-break space is part
    // of the name, which then names no property a browser knows.
    EXPECT_EQ(kept_declarations("\xC2\xA0" "fill\xE3\x80\x80:\tred\xC2\x85"),
              (std::vector<StringMapEntry>{{"\xC2\xA0" "fill\xE3\x80\x80", "red\xC2\x85"}}));
    EXPECT_TRUE(kept_declarations(std::nullopt).empty());
    EXPECT_TRUE(kept_declarations("").empty());
}

// A ";" inside quotes or parentheses belongs to the value, as a CSS parser
// reads it.
TEST(DecidingDeclarations, SplitsOutsideQuotesAndParentheses) {
    EXPECT_EQ(kept_declarations("fill:url(data:image/png;base64,AA);stroke:red"),
              (std::vector<StringMapEntry>{{"fill", "url(data:image/png;base64,AA)"}, {"stroke", "red"}}));
    EXPECT_EQ(kept_declarations("font-family:'a;b', \"c;d\";x:1"),
              (std::vector<StringMapEntry>{{"font-family", "'a;b', \"c;d\""}, {"x", "1"}}));
    EXPECT_EQ(kept_declarations("content:'a\\';b';x:1"),
              (std::vector<StringMapEntry>{{"content", "'a\\';b'"}, {"x", "1"}}));
    EXPECT_EQ(kept_declarations("a:f(g(;));b:)1;c:2"),
              (std::vector<StringMapEntry>{{"a", "f(g(;))"}, {"b", ")1"}, {"c", "2"}}));
}

// A list inside CSS is cut where CSS cuts it: at separator tokens outside
// every block, never inside a string, a URL, a comment or an escape.
TEST(SplitCssAtTopLevel, Pieces) {
    using Pieces = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        char separator;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a;b;", ';', {"a", "b", ""}},
        {"", ';', {""}},
        {"a(1,2),'b,c',d", ',', {"a(1,2)", "'b,c'", "d"}},
        {"x:'open;y", ';', {"x:'open;y"}},
        {"a\\;b;c", ';', {"a\\;b", "c"}},
        {"x\\", ';', {"x\\"}},
        {"a/*;*/b;c", ';', {"a/*;*/b", "c"}},
        {"url(a;b);c", ';', {"url(a;b)", "c"}},
        {":not(a,b),[x=','],c", ',', {":not(a,b)", "[x=',']", "c"}},
        // A closer that matches no open block leaves the block open.
        {"f(];g);h", ';', {"f(];g)", "h"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_css_at_top_level(c.text, c.separator), c.pieces) << c.text;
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
