#include "svg/reference_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "svg/svg_document.h"

namespace krelo::svg {
namespace {

std::vector<std::string> url_ids(std::string_view text) {
    std::vector<std::string> ids;
    for (const UrlReference& url : find_url_references(text)) {
        // "url(" in any letter case, or with escapes ("u\72l(").
        EXPECT_NE(std::string_view("uU\\").find(text[url.start]), std::string_view::npos);
        EXPECT_TRUE(text[url.end - 1] == ')' || url.end == text.size());
        EXPECT_LT(url.start, url.id_start);
        ids.emplace_back(url.id);
    }
    return ids;
}

TEST(FindUrlReferences, FormsThatReferAndFormsThatDoNot) {
    struct Case {
        std::string_view text;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"url(#a)", {"a"}},
        {"fill:url( \"#b\" );stroke:URL('#c')", {"b", "c"}},
        {"url(#a) url(#b)", {"a", "b"}},
        {"url(a.svg#x)", {}},          // not a fragment of this document
        {"url(#)", {}},                // no id
        {"url(#a", {"a"}},             // closed by the end of the text, as a browser reads it
        {"url(\"#a')", {"a')"}},        // the string runs to the end: its quote is '"'
        {"url(#a b)", {}},             // a blank inside the id: a bad URL
        {"url(url(#z))", {}},          // "(" inside an unquoted URL: a bad one, up to the first ")"
        {"url(/*x*/#a)", {}},          // no comment inside an unquoted URL: the URL is "/*x*/#a"
        {"url(/**/\"#a\")", {}},       // a quote inside an unquoted URL: a bad one
        {"url(\"#a\"/**/)", {"a"}},    // comments between the tokens of url("...")
        {"fill:\"url(#a)\"", {}},      // inside a string
        {"url(#\\6c ong) url('#\\31 0')", {"long", "10"}},  // escapes decoded
        {"u\\72l(#a) \\55RL(\"#b\")", {"a", "b"}},        // also in the function's name
        {"#a{fill:red}", {}},          // a selector selects, it does not refer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(url_ids(c.text), c.ids);
    }
    const std::string_view text = "x url( #id ) y";
    const std::vector<UrlReference> found = find_url_references(text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text.substr(found[0].start, found[0].end - found[0].start), "url( #id )");
}

TEST(HrefFragment, OnlyALeadingHash) {
    EXPECT_EQ(href_fragment("#a"), "a");
    EXPECT_EQ(href_fragment("#a#b"), "a#b");
    EXPECT_FALSE(href_fragment("#"));
    EXPECT_FALSE(href_fragment("a.svg#a"));
    EXPECT_FALSE(href_fragment(" #a"));
    EXPECT_FALSE(href_fragment(""));
}

// Fault: each child of a style element was scanned alone, so a reference
// split between a text and a CDATA child was missed.
TEST(ScanReferences, AStyleSheetIsReadAcrossItsChildren) {
    Result<XmlElement> root = parse_svg_document("<svg><style>.x{fill:url(#<![CDATA[g)}]]>.y{fill:url(#h)}</style></svg>");
    ASSERT_TRUE(root);
    std::vector<std::string> ids;
    for (const IdReference& ref : scan_references(*root)) ids.push_back(ref.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"g", "h"}));
}

TEST(ScanReferences, HrefsUrlsAndStyleSheetsInDocumentOrder) {
    Result<XmlElement> root = parse_svg_document(
        "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
        "<style>.a{fill:url(#g1)}<![CDATA[.b{clip-path:url(#c1)}]]></style>"
        "<use xlink:href=\"#u\"/><a href=\"http://x/#no\"/>"
        "<use href=\"#p\" xlink:href=\"#q\"/><use xmlns:x=\"http://www.w3.org/1999/xlink\" x:href=\"#v\"/>"
        "<rect fill=\"url(#g2)\" style=\"stroke:url(#g3)\" class=\"#notref\"/></svg>");
    ASSERT_TRUE(root);
    std::vector<std::string> found;
    for (const IdReference& ref : scan_references(*root)) {
        const char* kind = ref.kind == ReferenceKind::Href           ? "href"
                           : ref.kind == ReferenceKind::AttributeUrl ? "url"
                                                                     : "sheet";
        found.push_back(std::string(kind) + " " + std::string(ref.id) + " on " + ref.element->name + " " +
                        std::string(ref.attribute));
    }
    const std::vector<std::string> expected = {
        "sheet g1 on style ",    "sheet c1 on style ",    "href u on use xlink:href", "href p on use href",
        "href q on use xlink:href", "href v on use x:href", "url g2 on rect fill",     "url g3 on rect style",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace krelo::svg
