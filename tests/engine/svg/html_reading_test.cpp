#include "svg/html_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "svg/css_tokenizer.h"
#include "svg/html_raw_text.h"
#include "svg/svg_document.h"
#include "svg/tree_walker.h"

namespace krelo::svg {
namespace {

// How a page reads the element with id="t" of a document, each start tag
// read in the state its parent's reading left.
std::optional<PageReading> reading_of_target(std::string_view document) {
    Result<XmlElement> root = parse_svg_document(document);
    EXPECT_TRUE(root.has_value()) << document;
    if (!root) return std::nullopt;
    std::optional<PageReading> found;
    std::vector<PageContext> contexts{page_body_context()};
    walk_tree(
        std::as_const(*root),
        [&](const XmlElement& element, const ReadWalkContext&) {
            const PageReading reading = read_start_tag(contexts.back(), element);
            const std::string* id = element.attributes.find("id");
            if (id != nullptr && *id == "t") found = reading;
            contexts.push_back(reading.inside);
            return WalkAction::Keep;
        },
        [&](const XmlElement&, const ReadWalkContext&) {
            contexts.pop_back();
            return WalkAction::Keep;
        });
    return found;
}

// Each start tag gets the namespace its parent's reading gives it, and is
// put in place unless the parser's rules move, drop or close around it. The
// documents' root declares the SVG namespace; `t` marks the element read.
TEST(ReadStartTag, NamespaceAndPlaceFollowTheParser) {
    using enum PageNamespace;
    struct Case {
        std::string_view body;
        PageNamespace space;
        bool in_place;
    };
    const Case cases[] = {
        // SVG content.
        {"<g id='t'/>", Svg, true},
        {"<math id='t'/>", Svg, true},
        {"<math><mi><b id='t'/></mi></math>", Html, false},
        {"<DIV id='t'/>", Html, false},
        {"<font id='t'/>", Svg, true},
        {"<font SIZE='1' id='t'/>", Html, false},
        {"<s:p xmlns:s='urn:s' id='t'/>", Svg, true},
        {"<FOREIGNOBJECT><g id='t'/></FOREIGNOBJECT>", Html, true},
        {"<s:foreignObject xmlns:s='urn:s'><g id='t'/></s:foreignObject>", Svg, true},
        {"<title><svg id='t'/></title>", Svg, true},
        // MathML content and its integration points.
        {"<desc><math><svg id='t'/></math></desc>", MathMl, true},
        {"<desc><math><mtext><svg id='t'/></mtext></math></desc>", Svg, true},
        {"<desc><math><mi><MGLYPH id='t'/></mi></math></desc>", MathMl, true},
        {"<desc><math><mi><malignmark id='t'/></mi></math></desc>", MathMl, true},
        {"<desc><math><mo><mrow id='t'/></mo></math></desc>", Html, true},
        {"<desc><math><annotation-xml><svg id='t'/></annotation-xml></math></desc>", Svg, true},
        {"<desc><math><annotation-xml><mi id='t'/></annotation-xml></math></desc>", MathMl, true},
        {"<desc><math><annotation-xml><p id='t'/></annotation-xml></math></desc>", Html, false},
        {"<desc><math><annotation-xml encoding='Application/XHTML+XML'><mi id='t'/></annotation-xml></math></desc>",
         Html, true},
        {"<desc><math><annotation-xml encoding='text/html' ENCODING='x'><i id='t'/></annotation-xml></math></desc>",
         Html, true},
        {"<desc><math><annotation-xml ENCODING='x' encoding='text/html'><i id='t'/></annotation-xml></math></desc>",
         Html, false},
        // Tables.
        {"<desc><table><tbody><tr><td id='t'/></tr></tbody></table></desc>", Html, true},
        {"<desc><table><tr id='t'/></table></desc>", Html, false},
        {"<desc><table><svg id='t'/></table></desc>", Svg, false},
        {"<desc><table><input type='HIDDEN' id='t'/></table></desc>", Html, true},
        {"<desc><table><input type=' hidden' id='t'/></table></desc>", Html, false},
        {"<desc><td id='t'/></desc>", Html, false},
        {"<desc><table><tbody><tr><td><svg><desc><tr id='t'/></desc></svg></td></tr></tbody></table></desc>", Html,
         false},
        {"<desc><table><colgroup><col/><col id='t'/></colgroup></table></desc>", Html, true},
        // In body.
        {"<desc><p><span><div id='t'/></span></p></desc>", Html, false},
        {"<desc><p><button><div id='t'/></button></p></desc>", Html, true},
        {"<desc><p><svg><desc><div id='t'/></desc></svg></p></desc>", Html, true},
        {"<desc><li><div><li id='t'/></div></li></desc>", Html, false},
        {"<desc><li><ul><li id='t'/></ul></li></desc>", Html, true},
        {"<desc><li><main><li id='t'/></main></li></desc>", Html, false},
        {"<desc><a><svg><desc><a id='t'/></desc></svg></a></desc>", Html, false},
        {"<desc><a><object><a id='t'/></object></a></desc>", Html, true},
        {"<desc><form><svg><desc><form id='t'/></desc></svg></form></desc>", Html, false},
        {"<desc><h2><h1 id='t'/></h2></desc>", Html, false},
        {"<desc><h2><b><h1 id='t'/></b></h2></desc>", Html, true},
        {"<desc><ruby><rb><rt id='t'/></rb></ruby></desc>", Html, false},
        {"<desc><ruby><rtc><rt id='t'/></rtc></ruby></desc>", Html, true},
        {"<desc><template id='t'/></desc>", Html, false},
        {"<desc><BODY id='t'/></desc>", Html, false},
        // A name written with a prefix is no name a rule singles out: an
        // unknown element of the content it stands in, read in place but
        // where a table moves what is not its part, and holding what that
        // content holds.
        {"<x:svg xmlns:x='urn:x'><x:math xmlns:x='urn:x' id='t'/></x:svg>", Svg, true},
        {"<x:title xmlns:x='urn:x'><i id='t'/></x:title>", Html, false},
        {"<desc><x:table xmlns:x='urn:x' id='t'/></desc>", Html, true},
        {"<desc><x:svg xmlns:x='urn:x'><rect id='t'/></x:svg></desc>", Html, true},
        {"<desc><table><x:tr xmlns:x='urn:x' id='t'/></table></desc>", Html, false},
        {"<desc><table><tbody><tr><td><x:td xmlns:x='urn:x' id='t'/></td></tr></tbody></table></desc>", Html, true},
        {"<desc><li><x:li xmlns:x='urn:x'><li id='t'/></x:li></li></desc>", Html, false},
        {"<desc><p><x:div xmlns:x='urn:x'><div id='t'/></x:div></p></desc>", Html, false},
        {"<desc><math><x:mi xmlns:x='urn:x'><b id='t'/></x:mi></math></desc>", Html, false},
        {"<desc><math><x:mi xmlns:x='urn:x'><svg id='t'/></x:mi></math></desc>", MathMl, true},
        {"<desc><math><mi><x:mglyph xmlns:x='urn:x' id='t'/></mi></math></desc>", Html, true},
        {"<desc><math><annotation-xml><x:svg xmlns:x='urn:x' id='t'/></annotation-xml></math></desc>", MathMl,
         true},
    };
    for (const Case& c : cases) {
        const std::string document = "<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(c.body) + "</svg>";
        const std::optional<PageReading> reading = reading_of_target(document);
        ASSERT_TRUE(reading.has_value()) << c.body;
        EXPECT_EQ(reading->space, c.space) << c.body;
        EXPECT_EQ(reading->in_place, c.in_place) << c.body;
    }
}

TEST(ReadStartTag, WhatAnHtmlElementHolds) {
    using enum HtmlContent;
    const std::pair<std::string_view, HtmlContent> cases[] = {
        {"div", Markup}, {"br", Void},        {"KEYGEN", Void},         {"style", RawText},
        {"xmp", RawText}, {"noscript", RawText}, {"title", EscapableRawText}, {"textarea", EscapableRawText},
        {"plaintext", Endless}, {"x:style", Markup}, {"x:br", Markup},
    };
    for (const auto& [name, content] : cases) {
        const std::string document = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:x='urn:x'><desc><" +
                                     std::string(name) + " id='t'/></desc></svg>";
        const std::optional<PageReading> reading = reading_of_target(document);
        ASSERT_TRUE(reading.has_value()) << name;
        EXPECT_EQ(reading->content, content) << name;
    }
}

TEST(TextStaysInPlace, OnlyBlanksStandInATable) {
    const XmlElement table("table");
    const PageReading reading = read_start_tag(page_body_context(), table);
    EXPECT_TRUE(text_stays_in_place(reading.inside, " \t\n"));
    EXPECT_FALSE(text_stays_in_place(reading.inside, "\u00a0"));
    EXPECT_TRUE(text_stays_in_place(read_start_tag(page_body_context(), XmlElement("td")).inside, "x"));
}

// The escaped sheet reads as the same tokens, and as raw text as an XML
// reader reads it.
TEST(CssAsRawText, EscapesWhereCssReadsTheSameCharacter) {
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"a{b:c}", "a{b:c}"},
        {R"(a{content:"<&"})", R"(a{content:"\3c \26 "})"},
        {"a{content:'x]]>'}", R"(a{content:'x]]\3e '})"},
        {"a{b:url(c<d)}", R"(a{b:url(c\3c d)})"},
        {R"(\<a{})", R"(\3c a{})"},
        {R"(a{content:"\&"})", R"(a{content:"\26 "})"},
        {"/* < & ]]> */a{}", R"(/* \3c  \26  ]]\3e  */a{})"},
        {"a>b{}", "a>b{}"},
        {"a{&:hover{}}", std::nullopt},
        {"<!--a{}-->", std::nullopt},
        {"@media (width<9px){}", std::nullopt},
        {"[a]]>b{}", std::nullopt},
    };
    for (const auto& [css, expected] : cases) {
        const std::optional<std::string> escaped = css_as_raw_text(css);
        ASSERT_EQ(escaped.has_value(), expected.has_value()) << css;
        if (!escaped) continue;
        EXPECT_EQ(*escaped, *expected) << css;
        EXPECT_TRUE(reads_alike_as_raw_text(*escaped)) << css;
        CssTokenizer before(css), after(*escaped);
        CssToken a, b;
        while (before.next(a)) {
            ASSERT_TRUE(after.next(b)) << css;
            EXPECT_EQ(a.kind, b.kind) << css;
            if (a.kind != CssTokenKind::Comment) {
                EXPECT_EQ(std::string(a.value), std::string(b.value)) << css;
            }
        }
        EXPECT_FALSE(after.next(b)) << css;
    }
}

}  // namespace
}  // namespace krelo::svg
