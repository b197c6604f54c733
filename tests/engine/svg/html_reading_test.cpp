/*
 * Tests how a page's HTML parser would read the elements of an SVG document inlined into it: the
 * namespace each start tag gets, whether it stays where it is written, what content it holds,
 * which parent the parser implies, whether a leading line feed is dropped, how tag names are
 * spelled, which text stays in a table, and how a style sheet is escaped to survive as raw text.
 * Most tests wrap an element marked id='t' in a small document and compare fields of its
 * PageReading. The helper reading_of_target keeps a stack of PageContext values while walking the
 * tree. Each start tag is read in the context on top of the stack, its `inside` context is pushed
 * for its children, and it is popped on leaving. PageReadingStack is driven with the same
 * read-then-open order.
 */
#include "svg/html_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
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
    // A document that fails to parse records a test failure here and yields nullopt, so the
    // caller's ASSERT names the document.
    Result<XmlElement> root = parse_svg_document(document);
    EXPECT_TRUE(root.has_value()) << document;
    if (!root) return std::nullopt;
    // Assigned on every match, so if several elements carry id="t" the last one read in the walk
    // wins.
    std::optional<PageReading> found;
    // The stack starts with the page body's context, so the walk's root is read as if written
    // directly in a page body.
    std::vector<PageContext> contexts{page_body_context()};
    walk_tree(
        std::as_const(*root),
        [&](const XmlElement& element, const ReadWalkContext&) {
            // The top of the stack is the context left by the parent's reading (or the body
            // context for the root), which is what makes each case depend on its ancestors.
            const PageReading reading = read_start_tag(contexts.back(), element);
            // Matches only the attribute stored under the plain key "id"; other keys are not
            // consulted.
            const std::string* id = element.attributes.find("id");
            if (id != nullptr && *id == "t") found = reading;
            // Pushed whether or not the element stays in place, because descendants are read
            // inside whatever state this reading produced.
            contexts.push_back(reading.inside);
            // Keep lets the walk descend into the children, which need the context just pushed.
            return WalkAction::Keep;
        },
        [&](const XmlElement&, const ReadWalkContext&) {
            // Pops the context this element pushed on entry, so the next sibling is read in the
            // parent's state again; without it, contexts would leak across siblings.
            contexts.pop_back();
            return WalkAction::Keep;
        });
    // Still nullopt when no element has id="t", which the tests treat as a failure.
    return found;
}

// Each start tag gets the namespace its parent's reading gives it, and is
// put in place unless the parser's rules move, drop or close around it. The
// documents' root declares the SVG namespace; `t` marks the element read.
TEST(ReadStartTag, NamespaceAndPlaceFollowTheParser) {
    using enum PageNamespace;
    // One body per row: the markup placed inside the SVG root, the namespace expected for `t`, and
    // whether the parser keeps `t` where it is written.
    struct Case {
        std::string_view body;
        PageNamespace space;
        // False when the parser's rules would move `t` (for example out of a table), drop it, or
        // close open elements around it.
        bool in_place;
    };
    // For example, a font with no attributes stays SVG, but `<font SIZE='1'>` breaks out to HTML
    // because the attribute name matches in any letter case. For annotation-xml, only the first
    // encoding attribute counts: with encoding='text/html' first, `<i>` is HTML in place; with
    // ENCODING='x' first, the later text/html is ignored and `<i>` breaks out.
    const Case cases[] = {
        // SVG content.
        {"<g id='t'/>", Svg, true},
        {"<math id='t'/>", Svg, true},
        {"<math><mi><b id='t'/></mi></math>", Html, false},
        {"<DIV id='t'/>", Html, false},
        {"<span id='t'/>", Html, false},
        {"<spans id='t'/>", Svg, true},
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
        {"<desc><table><colgroup><div id='t'/></colgroup></table></desc>", Html, false},
        {"<desc><table><caption id='t'/></table></desc>", Html, true},
        {"<desc><table><style id='t'/></table></desc>", Html, true},
        {"<desc><table><tbody><tr id='t'/></tbody></table></desc>", Html, true},
        {"<desc><table><tbody><td id='t'/></tbody></table></desc>", Html, false},
        {"<desc><table><tbody><tr><div id='t'/></tr></tbody></table></desc>", Html, false},
        // In body.
        {"<desc><p><span><div id='t'/></span></p></desc>", Html, false},
        {"<desc><p><button><div id='t'/></button></p></desc>", Html, true},
        {"<desc><p><svg><desc><div id='t'/></desc></svg></p></desc>", Html, true},
        {"<desc><li><div><li id='t'/></div></li></desc>", Html, false},
        {"<desc><li><ul><li id='t'/></ul></li></desc>", Html, true},
        {"<desc><li><main><li id='t'/></main></li></desc>", Html, false},
        {"<desc><li><svg><desc><li id='t'/></desc></svg></li></desc>", Html, true},
        {"<desc><dd><dt id='t'/></dd></desc>", Html, false},
        {"<desc><dd><dl><dt id='t'/></dl></dd></desc>", Html, true},
        {"<desc><button><i><button id='t'/></i></button></desc>", Html, false},
        {"<desc><button><svg><desc><button id='t'/></desc></svg></button></desc>", Html, true},
        {"<desc><nobr><b><nobr id='t'/></b></nobr></desc>", Html, false},
        {"<desc><nobr><object><nobr id='t'/></object></nobr></desc>", Html, true},
        {"<desc><form id='t'/></desc>", Html, true},
        {"<desc><option><option id='t'/></option></desc>", Html, false},
        {"<desc><option><optgroup id='t'/></option></desc>", Html, false},
        {"<desc><option><b><option id='t'/></b></option></desc>", Html, true},
        {"<desc><optgroup><option id='t'/></optgroup></desc>", Html, true},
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
        // The root declares the SVG namespace so that every body is read as SVG content from the
        // start, matching an svg inlined in a page.
        const std::string document = "<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(c.body) + "</svg>";
        const std::optional<PageReading> reading = reading_of_target(document);
        // ASSERT rather than EXPECT, because the dereferences below need a reading to exist.
        ASSERT_TRUE(reading.has_value()) << c.body;
        EXPECT_EQ(reading->space, c.space) << c.body;
        EXPECT_EQ(reading->in_place, c.in_place) << c.body;
    }
}

// Checks the content model the reading reports for an element read as HTML: ordinary markup, void,
// raw text, escapable raw text, or content that never ends. A prefixed name such as x:style or
// x:br is no name a rule singles out, so it holds plain markup.
TEST(ReadStartTag, WhatAnHtmlElementHolds) {
    using enum HtmlContent;
    // KEYGEN checks that names match without regard to letter case.
    const std::pair<std::string_view, HtmlContent> cases[] = {
        {"div", Markup}, {"br", Void},        {"KEYGEN", Void},         {"style", RawText},
        {"xmp", RawText}, {"noscript", RawText}, {"title", EscapableRawText}, {"textarea", EscapableRawText},
        {"plaintext", Endless}, {"x:style", Markup}, {"x:br", Markup},
    };
    for (const auto& [name, content] : cases) {
        // The element sits inside a desc, so it is read as HTML; xmlns:x is bound on the root so
        // that the prefixed names parse.
        const std::string document = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:x='urn:x'><desc><" +
                                     std::string(name) + " id='t'/></desc></svg>";
        const std::optional<PageReading> reading = reading_of_target(document);
        ASSERT_TRUE(reading.has_value()) << name;
        // Only `content` is checked; namespace and placement are covered by the previous test.
        EXPECT_EQ(reading->content, content) << name;
    }
}

// A table's mode reads a tr or a col as if the start tag of the tbody or
// colgroup that holds it came first: the element stands in place in one
// that the page inserts. A cell it reads after both a tbody and a tr, which
// the sanitizer does not write out.
TEST(ReadStartTag, TablePartsInAnElementThePageInserts) {
    using enum ImpliedParent;
    // Each row gives the body, whether `t` stays in place, and the parent the table's mode implies
    // for it.
    const std::tuple<std::string_view, bool, ImpliedParent> cases[] = {
        {"<table><tr id='t'/></table>", false, TableBody},
        {"<table><col id='t'/></table>", false, ColumnGroup},
        {"<table><td id='t'/></table>", false, None},
        {"<table><tbody><tr id='t'/></tbody></table>", true, None},
        {"<table><colgroup><col id='t'/></colgroup></table>", true, None},
        {"<table><tbody><col id='t'/></tbody></table>", false, None},
        {"<table><x:tr xmlns:x='urn:x' id='t'/></table>", false, None},
    };
    // A bare tr implies a TableBody and a bare col implies a ColumnGroup, yet neither counts as in
    // place. A bare td implies None, since it would need both a tbody and a tr.
    for (const auto& [body, in_place, implied] : cases) {
        // Wrapped in desc so that the table is read as HTML; in SVG content it would not be a
        // table to the parser.
        const std::string document =
            "<svg xmlns='http://www.w3.org/2000/svg'><desc>" + std::string(body) + "</desc></svg>";
        const std::optional<PageReading> reading = reading_of_target(document);
        ASSERT_TRUE(reading.has_value()) << body;
        EXPECT_EQ(reading->in_place, in_place) << body;
        // A tr already inside a tbody needs no implied parent, and a col in a tbody gets none.
        EXPECT_EQ(reading->implied, implied) << body;
    }
}

// A page drops a line feed right after the start tag of a pre, listing or
// textarea that it reads as HTML, in any letter case.
TEST(ReadStartTag, ElementsWhoseLeadingLineFeedThePageDrops) {
    // A prefixed x:pre is not a pre to the parser, so its line feed is kept. A bare pre directly
    // under the SVG root still drops it, because pre is read as HTML there.
    const std::pair<std::string_view, bool> cases[] = {
        {"<desc><pre id='t'/></desc>", true},          {"<desc><LISTING id='t'/></desc>", true},
        {"<desc><textarea id='t'/></desc>", true},     {"<desc><p id='t'/></desc>", false},
        {"<desc><x:pre xmlns:x='urn:x' id='t'/></desc>", false}, {"<pre id='t'/>", true},
        {"<desc><math><mtext><pre id='t'/></mtext></math></desc>", true},
    };
    // Every body goes inside the SVG root; cases that want HTML content add their own desc or
    // mtext.
    for (const auto& [body, drops] : cases) {
        const std::string document = "<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(body) + "</svg>";
        const std::optional<PageReading> reading = reading_of_target(document);
        ASSERT_TRUE(reading.has_value()) << body;
        EXPECT_EQ(reading->drops_leading_line_feed, drops) << body;
    }
}

// A page reads tag names in lower case and gives back the capitals of its
// own table of SVG names, in SVG content alone; a name that begins with
// no ASCII letter is no tag to it.
TEST(PageTagName, AsThePageSpellsIt) {
    using enum PageNamespace;
    // Only names in the page's own table of SVG names get capitals back: clippath becomes
    // clipPath, but meshGradient and flowRoot become all lower case. Outside SVG content every
    // name is lowered, and non-ASCII letters pass through unchanged.
    const std::tuple<std::string_view, PageNamespace, std::string_view> cases[] = {
        {"rect", Svg, "rect"},
        {"Rect", Svg, "rect"},
        {"clippath", Svg, "clipPath"},
        {"CLIPPATH", Svg, "clipPath"},
        {"foreignobject", Svg, "foreignObject"},
        {"feOffset", Svg, "feOffset"},
        {"feDropShadow", Svg, "feDropShadow"},
        {"textPath", Svg, "textPath"},
        {"meshGradient", Svg, "meshgradient"},
        {"flowRoot", Svg, "flowroot"},
        {"clipPath", Html, "clippath"},
        {"foreignObject", MathMl, "foreignobject"},
        {"MI", MathMl, "mi"},
        {"DIV", Html, "div"},
        {"x:RDF", Svg, "x:rdf"},
        {"\xc3\x89t\xc3\xa9", Html, "\xc3\x89t\xc3\xa9"},
    };
    // The expected spelling depends on both the written name and the namespace it is read in.
    for (const auto& [written, space, read] : cases) EXPECT_EQ(page_tag_name(written, space), read) << written;
    // A tag must begin with an ASCII letter: an underscore, a non-ASCII first byte, or an empty
    // name does not start one.
    const std::pair<std::string_view, bool> tags[] = {
        {"a", true}, {"Z", true}, {"x:y", true}, {"_x", false}, {"_:x", false}, {"\xc3\xa9", false}, {"", false},
    };
    for (const auto& [written, starts] : tags) EXPECT_EQ(starts_a_tag(written), starts) << written;
}

// The walk's root: an svg where the page reads its body's content, any
// other root of SVG (a g handed over alone) as SVG content.
TEST(PageReadingStack, ReadsTheRootAsAPageInlinesIt) {
    // Each document is a different root: an SVG svg, a g with no namespace declaration, and an
    // XHTML p.
    const std::pair<std::string_view, PageNamespace> cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg'/>", PageNamespace::Svg},
        {"<g/>", PageNamespace::Svg},
        {"<p xmlns='http://www.w3.org/1999/xhtml'/>", PageNamespace::Html},
    };
    for (const auto& [document, space] : cases) {
        Result<XmlElement> root = parse_svg_document(document);
        ASSERT_TRUE(root.has_value()) << document;
        // The stack is built from the root, and the root itself is then read through it, as the
        // walk does.
        PageReadingStack page(*root);
        const PageReading reading = page.read(*root);
        EXPECT_EQ(reading.space, space) << document;
        // Opening the root's reading makes it the context for what follows, so the next read is of
        // a child of the root.
        page.open(reading);
        // A span inside each root reads as HTML: it breaks out of SVG content, and in HTML content
        // it is simply HTML.
        EXPECT_EQ(page.read(XmlElement("span")).space, PageNamespace::Html) << document;
    }
}

// The inside context of a table accepts only ASCII white space. A no-break space counts as text
// that the parser would move out of the table, while inside a cell any text stays.
TEST(TextStaysInPlace, OnlyBlanksStandInATable) {
    const XmlElement table("table");
    // A table read from the body context gives the context its children see.
    const PageReading reading = read_start_tag(page_body_context(), table);
    EXPECT_TRUE(text_stays_in_place(reading.inside, " \t\n"));
    EXPECT_FALSE(text_stays_in_place(reading.inside, "\u00a0"));
    // A td read straight from the body still gives an inside context where any text stays in
    // place.
    EXPECT_TRUE(text_stays_in_place(read_start_tag(page_body_context(), XmlElement("td")).inside, "x"));
}

// The escaped sheet reads as the same tokens, and as raw text as an XML
// reader reads it.
TEST(CssAsRawText, EscapesWhereCssReadsTheSameCharacter) {
    // Characters that raw text would misread are replaced by CSS hex escapes closed with a space,
    // as in `\3c ` for `<`. A `>` is escaped only after `]]`. Rows with nullopt are sheets that
    // css_as_raw_text declines to escape; for those, only the refusal is checked.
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
        // Escaping and refusal must agree with the expectation before the escaped text is
        // compared.
        ASSERT_EQ(escaped.has_value(), expected.has_value()) << css;
        if (!escaped) continue;
        EXPECT_EQ(*escaped, *expected) << css;
        // Beyond matching the expected text, the result must read the same way when parsed as raw
        // text.
        EXPECT_TRUE(reads_alike_as_raw_text(*escaped)) << css;
        // Both sheets are tokenized in step, so the escaped one must give the same sequence of
        // token kinds as the original.
        CssTokenizer before(css), after(*escaped);
        CssToken a, b;
        while (before.next(a)) {
            ASSERT_TRUE(after.next(b)) << css;
            EXPECT_EQ(a.kind, b.kind) << css;
            // Comment tokens are compared by kind only, since the escapes written inside a comment
            // change its text.
            if (a.kind != CssTokenKind::Comment) {
                EXPECT_EQ(std::string(a.value), std::string(b.value)) << css;
            }
        }
        // The escaped sheet must not produce extra tokens after the original runs out.
        EXPECT_FALSE(after.next(b)) << css;
    }
}

}  // namespace
}  // namespace krelo::svg
