#include "svg/element_utils.h"

#include <gtest/gtest.h>

#include <optional>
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

// The strictness settings the URL tests use.
constexpr UrlSafetyFlags kLocalOnly{.remove_external_refs = false, .allow_data_images = true};
constexpr UrlSafetyFlags kNoExternal{.remove_external_refs = true, .allow_data_images = true};
constexpr UrlSafetyFlags kNoDataImages{.remove_external_refs = false, .allow_data_images = false};

TEST(IsUnsafeUrlValue, Rules) {
    struct Case {
        std::string_view value;
        bool external;  // remove_external_refs
        bool images;    // allow_data_images
        bool unsafe;
    };
    const Case cases[] = {
        {"  'JavaScript:alert(1)' ", false, true, true},
        {"\"'javascript:x'\"", false, false, true},
        {"x vbscript:y", false, true, true},
        {"EXPRESSION(1)", false, true, true},
        {"data:image/png;base64,AA", false, true, false},
        {"data:image/png;base64,AA", true, true, false},
        {"data:image/png;base64,AA", false, false, true},
        {"data:text/html,x", false, true, true},
        {"https://example.org/a.png", false, true, false},
        {"https://example.org/a.png", true, true, true},
        {"http://x", true, true, true},
        {"//cdn/x", true, true, true},
        {"//cdn/x", false, true, false},
        {"url(HTTP://x)", true, true, true},
        {"fill: url(//x)", true, true, true},
        {"url(#grad)", true, true, false},
        {"#frag", true, false, false},
        {"", true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_unsafe_url_value(c.value, {.remove_external_refs = c.external, .allow_data_images = c.images}), c.unsafe)
            << c.value << " external=" << c.external << " images=" << c.images;
    }
}

// A browser drops tabs and line breaks anywhere in a URL, trims blanks and
// control characters around it and reads the scheme in any case; CSS decodes
// escapes. The test reads values the same way. An SVG data image can hold
// script, so it is no safe image.
TEST(IsUnsafeUrlValue, ReadsUrlsAsABrowserDoes) {
    for (std::string_view value : {
             "java\tscript:alert(1)",
             "jav\na\rscript:alert(1)",
             "\n\t javascript:alert(1)",
             "\x01\x1f JaVaScRiPt:alert(1)",
             "url(java\\73 cript:alert(1))",
             "url(\\6a\\61vascript:x)",
             "url(java\\script:x)",
             "vb\tscript:x",
             "expres\nsion(x)",
             " DATA:text/html,x",
             "data:image/svg+xml;base64,AA",
             "Data:Image/SVG+XML,x",
             "' data:text/html,x'",
         }) {
        EXPECT_TRUE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
    for (std::string_view value : {"java script:x", "#javascript", "data:image/png;base64,AA", "\\", "url(x\\"}) {
        EXPECT_FALSE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
}

// With remove_external_refs, CSS loads an external URL however it is
// quoted: url() with quotes or blanks, @import of a string, image-set().
TEST(IsUnsafeUrlValue, ExternalReferencesInAnyCssForm) {
    for (std::string_view value : {
             "fill:url(\"https://x/a.png\")",
             "fill:url( 'HTTP://x/a.png' )",
             "fill:url( //x/a.png)",
             "@import 'https://x/a.css';",
             "@import\t\"//x/a.css\";",
             "a{background:image-set(\"https://x/a.png\" 1x)}",
         }) {
        EXPECT_TRUE(is_unsafe_url_value(value, kNoExternal)) << value;
        EXPECT_FALSE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
    for (std::string_view value : {"fill:url('#a')", "font-family:'Open Sans'", "''", "url(", "@import"}) {
        EXPECT_FALSE(is_unsafe_url_value(value, kNoExternal)) << value;
    }
}

// For the web's schemes a browser reads a backslash as a slash, so these all
// name "//host/x"; CSS decodes its escapes first ("\9 " is a tab, which the
// URL reader then drops) and skips comments.
TEST(IsUnsafeUrlValue, BackslashesEscapesAndCommentsReachTheExternalTest) {
    for (std::string_view value : {
             "\\\\host/x",
             "/\\host/x",
             "\\/host/x",
             "http:\\\\host/x",
             "fill:url(/\\9 /host/x)",
             "fill:url(\\\\\\\\host/x)",
             "fill:url(\\2f\\2fhost/x)",
             "@import '\\2f\\2f host/a.css';",
             "@import url( /**/ \\/\\/host/a.css);",
             "a{background:URL(\\68ttp://host/a.png)}",
         }) {
        EXPECT_TRUE(is_unsafe_url_value(value, kNoExternal)) << value;
        EXPECT_FALSE(is_unsafe_url_value(value, kLocalOnly)) << value;
    }
    for (std::string_view value : {"\\host/x", "/x\\y", "url(a\\/b)", "fill:url(#a\\9 )"}) {
        EXPECT_FALSE(is_unsafe_url_value(value, kNoExternal)) << value;
    }
    EXPECT_TRUE(is_unsafe_url_value("url(java/**/script:x)", kLocalOnly));
}

// A picture's source may be any data image, an SVG one too (a picture runs
// no script), and untyped data whose bytes are a raster image.
TEST(IsUnsafeImageSource, KeepsPicturesOnly) {
    struct Case {
        std::string_view value;
        bool unsafe_with_images;  // allow_data_images true
    };
    const Case cases[] = {
        {"data:image/svg+xml;base64,PHN2Zz48c2NyaXB0Lz48L3N2Zz4=", false},
        {"data:image/svg+xml,<svg onload='javascript:x'/>", false},
        {" Data:Image/PNG;base64,AAAA", false},
        {"data:;base64,iVBORw0KGgoAAAANSUhEUg==", false},                          // PNG
        {"data:application/octet-stream;base64,/9j/4AAQSkZJRg==", false},         // JPEG
        {"data:APPLICATION/OCTET-STREAM;base64,R0lG ODlhAQABAAAAACw=", false},    // GIF, a blank inside
        {"data:;base64,UklGRiQAAABXRUJQVlA4IA==", false},                         // WebP
        {"data:,%89PNG%0D%0A%1A%0A", false},                                       // percent-encoded PNG
        {"data:;base64,PHN2Zz48L3N2Zz4=", true},                                   // SVG text, untyped
        {"data:application/octet-stream;base64,UklGRiQAAABBVkkgTElTVA==", true},  // a RIFF video
        {"data:application/octet-stream;base64,iVBO!", true},
        {"data:text/html;base64,iVBORw0KGgoAAAANSUhEUg==", true},
        {"data:;base64", true},
        {"javascript:x", true},
        {"#a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_unsafe_image_source(c.value, kLocalOnly), c.unsafe_with_images) << c.value;
        const bool data = c.value.find("ata:") != std::string_view::npos;
        EXPECT_EQ(is_unsafe_image_source(c.value, kNoDataImages), c.unsafe_with_images || data) << c.value;
    }
    EXPECT_TRUE(is_unsafe_image_source("//host/a.png", kNoExternal));
    EXPECT_FALSE(is_unsafe_image_source("//host/a.png", kLocalOnly));
    // Elsewhere an SVG data image can run as a document.
    EXPECT_TRUE(is_unsafe_url_value("data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=", kLocalOnly));
}

TEST(SplitQuotedList, CleansAndDropsEmptyPieces) {
    const std::string_view pieces[] = {" \"Open Sans\"", " Arial", "'Times'", "   ", "\"'\""};
    EXPECT_EQ(split_quoted_list(pieces), (std::vector<std::string>{"Open Sans", "Arial", "Times"}));
    EXPECT_TRUE(split_quoted_list({}).empty());
}

}  // namespace
}  // namespace krelo::svg
