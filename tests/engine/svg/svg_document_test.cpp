/*
 * Tests that check how SVG text is read into an XmlElement tree by parse_svg_document and written
 * back by write_svg_document, in compact form, in pretty form and in a form meant for HTML pages.
 * Most tests parse a source, check the tree or the reader's error message, and then compare the
 * written text with an exact expected string. The helpers below let a failed expectation be
 * reported and the test go on, instead of crashing on an empty Result. The tests cover white
 * space, escaping, namespace scopes, attribute order, entities, size and depth bounds, and error
 * positions.
 */
#include "svg/svg_document.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "svg/element_utils.h"

namespace krelo::svg {
namespace {

// Every reader failure message starts with this prefix. The position as line:column and a reason
// follow it, which is why the prefix ends in a space.
constexpr std::string_view kMalformed = "Could not parse SVG: Malformed XML. ";

// Parses text that must succeed. On failure it reports the reader's message and returns a
// placeholder element named "parse-failed", so the calling test fails on its later comparisons
// instead of dereferencing an empty Result.
XmlElement parse_ok(std::string_view text) {
    Result<XmlElement> tree = parse_svg_document(text);
    // The message is streamed only when parsing failed, because tree.error() has nothing to read
    // otherwise.
    EXPECT_TRUE(tree.has_value()) << (tree ? "" : tree.error().message);
    return tree ? std::move(*tree) : XmlElement("parse-failed");
}

// The default indent of 2 is the indent the pretty column of kRoundTrips expects. An empty string
// stands in for a failed write, so the following EXPECT_EQ reports a mismatch.
std::string write(const XmlElement& root, bool pretty, std::size_t indent = 2) {
    Result<std::string> text = write_svg_document(root, pretty, indent);
    EXPECT_TRUE(text.has_value());
    return text ? *text : std::string();
}

// Returns the reader's message for text that must fail. If the text parsed anyway, it returns an
// empty string, so the caller's starts_with, ends_with or equality check fails visibly.
std::string parse_error(std::string_view text) {
    Result<XmlElement> tree = parse_svg_document(text);
    // Only the first 80 bytes are shown, because some sources here run to megabytes.
    EXPECT_FALSE(tree.has_value()) << "parsed: " << text.substr(0, 80);
    return tree ? std::string() : tree.error().message;
}

// Builds count copies of piece, for deep nesting, long sibling lists and the entity expansion
// chain. It reserves the full size up front, so 200000 copies append without regrowing.
std::string repeat(std::string_view piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

// --- Round trips: source, compact text, pretty text with indent 2. ---

struct RoundTrip {
    // The case label shown by SCOPED_TRACE. The three texts that follow are the input, the
    // expected compact output and the expected pretty output at indent 2.
    const char* name;
    const char* source;
    const char* compact;
    const char* pretty;
};

// Each entry is parsed once and written twice. A blank between tags goes away in both forms, while
// the content of a text element keeps its white space exactly as read.
const RoundTrip kRoundTrips[] = {
    {"empty root", "<svg/>", "<svg/>", "<svg />"},
    {"surrounding blank lines", "\n\n  <svg a=\"1\"></svg>  \n", "<svg a=\"1\"/>", "<svg a=\"1\" />"},
    {"nested group", "<svg>\n\n  <g>\n    <path d=\"M0 0\"/>\n  </g>\n</svg>", "<svg><g><path d=\"M0 0\"/></g></svg>",
     "<svg>\n  <g>\n    <path d=\"M0 0\" />\n  </g>\n</svg>"},
    {"declaration, doctype and outer comments dropped",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<!-- c --><?pi x?><svg/><!-- after -->", "<svg/>", "<svg />"},
    {"second top-level element dropped", "<svg/><svg2><x/></svg2>", "<svg/>", "<svg />"},
    {"anything after the root is never read", "<svg/><<&", "<svg/>", "<svg />"},
    {"text only stays on one line", "<text> a b </text>", "<text> a b </text>", "<text> a b </text>"},
    {"mixed content", "<g>x<a>y</a><a>z</a></g>", "<g>x<a>y</a><a>z</a></g>", "<g>x<a>y</a>\n  <a>z</a>\n</g>"},
    // White space inside a text element is drawn: kept as read, no layout added.
    {"mixed content of a text", "<text>x<tspan>y</tspan><tspan>z</tspan></text>",
     "<text>x<tspan>y</tspan><tspan>z</tspan></text>", "<text>x<tspan>y</tspan><tspan>z</tspan></text>"},
    {"space between tspans", "<svg><text><tspan>a</tspan> <tspan>b</tspan></text></svg>",
     "<svg><text><tspan>a</tspan> <tspan>b</tspan></text></svg>",
     "<svg>\n  <text><tspan>a</tspan> <tspan>b</tspan></text>\n</svg>"},
    {"line breaks inside a text", "<svg><text>\n  <tspan>a</tspan>\n  <tspan>b</tspan>\n</text></svg>",
     "<svg><text>\n  <tspan>a</tspan>\n  <tspan>b</tspan>\n</text></svg>",
     "<svg>\n  <text>\n  <tspan>a</tspan>\n  <tspan>b</tspan>\n</text>\n</svg>"},
    {"space deep inside a text", "<text><a><tspan>a</tspan> <tspan>b<!--c--> </tspan></a>\t</text>",
     "<text><a><tspan>a</tspan> <tspan>b<!-- c --> </tspan></a>\t</text>",
     "<text><a><tspan>a</tspan> <tspan>b<!-- c --> </tspan></a>\t</text>"},
    {"space outside texts still goes", "<svg> <g> </g> <text> </text> <text> <a/> </text> </svg>",
     "<svg><g/><text> </text><text> <a/> </text></svg>",
     "<svg>\n  <g />\n  <text> </text>\n  <text> <a /> </text>\n</svg>"},
    {"comment spacing", "<svg><!--a--><!-- b --><!--\tc\n--></svg>", "<svg><!-- a --><!-- b --><!--\tc\n--></svg>",
     "<svg>\n  <!-- a -->\n  <!-- b -->\n  <!--\tc\n-->\n</svg>"},
    {"empty comment", "<svg><!----></svg>", "<svg><!--  --></svg>", "<svg>\n  <!--  -->\n</svg>"},
    {"processing instructions", "<svg><?a?><?b  c d?></svg>", "<svg><?a?><?b c d?></svg>",
     "<svg>\n  <?a?>\n  <?b c d?>\n</svg>"},
    {"cdata is text-like", "<style><![CDATA[a<b]]></style>", "<style><![CDATA[a<b]]></style>",
     "<style><![CDATA[a<b]]></style>"},
    {"cdata never merges with text", "<s>x<![CDATA[y]]>z</s>", "<s>x<![CDATA[y]]>z</s>", "<s>x<![CDATA[y]]>z</s>"},
    {"escaping of text", "<t>a &lt; b &amp; c &gt; d \"'</t>", "<t>a &lt; b &amp; c &gt; d \"'</t>",
     "<t>a &lt; b &amp; c &gt; d \"'</t>"},
    {"escaping of attributes", "<t a='x\"y' b=\"&apos;&lt;&amp;&gt;\" c=\"1&#10;2&#13;3&#9;4\"/>",
     "<t a=\"x&quot;y\" b=\"&apos;&lt;&amp;&gt;\" c=\"1&#xA;2&#xD;3&#9;4\"/>",
     "<t a=\"x&quot;y\" b=\"&apos;&lt;&amp;&gt;\" c=\"1&#xA;2&#xD;3&#9;4\" />"},
    {"tab in a namespace", "<k xmlns=\"&#9;\"/>", "<k xmlns=\"&#9;\"/>", "<k xmlns=\"&#9;\" />"},
    {"character references", "<t>&#x41;&#66;&#x20AC;</t>", "<t>AB\xE2\x82\xAC</t>", "<t>AB\xE2\x82\xAC</t>"},
    // A carriage return written as itself would read back as a line feed.
    {"carriage return in text", "<t>a&#13;b&#13;&#10;c\r\nd</t>", "<t>a&#xD;b&#xD;\nc\nd</t>",
     "<t>a&#xD;b&#xD;\nc\nd</t>"},
    {"' />' inside a comment", "<svg><!-- <a /> --> <g/></svg>", "<svg><!-- <a/> --><g/></svg>",
     "<svg>\n  <!-- <a /> -->\n  <g />\n</svg>"},
    {"comment that starts with '/>'", "<svg><!--/> x--></svg>", "<svg><!--/> x --></svg>",
     "<svg>\n  <!-- /> x -->\n</svg>"},
    {"' />' inside cdata and pi", "<s><![CDATA[a />]]><?p x />?></s>", "<s><![CDATA[a/>]]><?p x/>?></s>",
     "<s><![CDATA[a />]]><?p x />?>\n</s>"},
    {"space after '>' kept unless '<' follows", "<t><b/> x <c/>  </t>", "<t><b/> x <c/></t>",
     "<t>\n  <b /> x <c />\n</t>"},
    {"space inside a comment before a tag", "<svg><!-- a>  <b --></svg>", "<svg><!-- a><b --></svg>",
     "<svg>\n  <!-- a>  <b -->\n</svg>"},
    // Only XML's white space is blank: a no-break or ideographic space is a
    // character, between tags as anywhere.
    {"unicode space between tags", "<t><b/>\xC2\xA0<c/></t>", "<t><b/>\xC2\xA0<c/></t>",
     "<t>\n  <b />\xC2\xA0<c />\n</t>"},
    {"ideographic space alone in a text", "<t>\xE3\x80\x80</t>", "<t>\xE3\x80\x80</t>", "<t>\xE3\x80\x80</t>"},
    {"tabs and line breaks between tags", "<t><b/>\t\r\n <c/></t>", "<t><b/><c/></t>", "<t>\n  <b />\n  <c />\n</t>"},
    {"prefixed names", "<svg xmlns:x=\"u\"><x:g x:a=\"1\"/></svg>", "<svg xmlns:x=\"u\"><x:g x:a=\"1\"/></svg>",
     "<svg xmlns:x=\"u\">\n  <x:g x:a=\"1\" />\n</svg>"},
};

// A child list past a few megabytes of nodes grows in its own steps (for
// huge pages): every child arrives, in order, with its subtree and text.
TEST(SvgDocumentRead, LongChildListKeepsEveryChildInOrder) {
    // Each iteration adds one g element holding a path, followed by the text "x", so the root ends
    // up with 80000 children that alternate element, text.
    constexpr int kChildren = 40000;
    std::string text = "<svg>";
    // The id carries the loop index, so the check below can tell a reordered or lost child from a
    // correct one.
    for (int i = 0; i < kChildren; ++i) text += "<g id=\"" + std::to_string(i) + "\"><path d=\"M0 0\"/></g>x";
    text += "</svg>";
    const XmlElement root = parse_ok(text);
    // Twice the element count, because every g is followed by its own "x" text node.
    ASSERT_EQ(root.children.size(), 2u * kChildren);
    for (int i = 0; i < kChildren; ++i) {
        // Even indexes hold the g elements and odd indexes hold the "x" texts. For example, i = 3
        // checks children[6] for id "3" and children[7] for "x".
        const XmlElement* g = as_element(root.children[2 * i]);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(get_attr_local(*g, "id"), std::to_string(i));
        ASSERT_EQ(g->children.size(), 1u);
        EXPECT_EQ(std::get<XmlText>(root.children[2 * i + 1]).text, "x");
    }
    // The source has no blank text and no declaration, so a compact write must reproduce it byte
    // for byte, which also shows that every subtree survived.
    EXPECT_EQ(write(root, false), text);
}

// Every case is parsed once and written twice, compact and pretty, from the same tree.
TEST(SvgDocumentRoundTrip, CompactAndPretty) {
    for (const RoundTrip& c : kRoundTrips) {
        // SCOPED_TRACE attaches the case name to any failure inside this iteration, since the loop
        // body is the same for every case.
        SCOPED_TRACE(c.name);
        XmlElement root = parse_ok(c.source);
        EXPECT_EQ(write(root, false), c.compact);
        EXPECT_EQ(write(root, true), c.pretty);
    }
}

TEST(SvgDocumentWrite, IndentWidth) {
    XmlElement root = parse_ok("<a><b><c/></b></a>");
    // Indent 0 still puts every element on its own line, only without leading spaces. Indent 4
    // puts 4 spaces per nesting level, so c at depth 2 gets 8.
    EXPECT_EQ(write(root, true, 0), "<a>\n<b>\n<c />\n</b>\n</a>");
    EXPECT_EQ(write(root, true, 4), "<a>\n    <b>\n        <c />\n    </b>\n</a>");
}

TEST(SvgDocumentWrite, EscapingAtEveryPositionOfLongValues) {
    // Each special character paired with the entity expected for it in an attribute value.
    // Newline, carriage return and tab are written as character references so that they survive a
    // re-read.
    const std::pair<char, const char*> specials[] = {{'&', "&amp;"}, {'<', "&lt;"},   {'>', "&gt;"},
                                                     {'"', "&quot;"}, {'\'', "&apos;"}, {'\n', "&#xA;"},
                                                     {'\r', "&#xD;"}, {'\t', "&#9;"}};
    for (auto [c, entity] : specials) {
        // In text content only &, <, > and carriage return are escaped. Quotes, line feed and tab
        // stay literal, which matches the "escaping of text" round trip.
        bool text_too = c == '&' || c == '<' || c == '>' || c == '\r';
        // The special goes at position at and at its mirror 39 - at. The loop therefore covers
        // every offset of a 40-byte value, including both ends, and the two copies never coincide
        // because 39 is odd.
        for (std::size_t at = 0; at < 40; ++at) {
            std::string value(40, 'a');
            value[at] = c;
            value[39 - at] = c;
            std::string escaped;
            std::string escaped_text;
            for (char v : value) {
                // The expected escaped forms are built character by character from the same value,
                // so every position is checked against its own expectation.
                escaped += v == c ? entity : std::string(1, v);
                escaped_text += v == c && text_too ? entity : std::string(1, v);
            }
            XmlElement root("t");
            set_attr(root, "v", value);
            root.children.emplace_back(XmlText{value});
            // Pretty mode is used, but a single text child keeps the element on one line, so the
            // whole result is one string.
            EXPECT_EQ(write(root, true), "<t v=\"" + escaped + "\">" + escaped_text + "</t>") << at;
        }
    }
}

// A CDATA section cannot contain "]]>", so the writer splits the text. For "a]]>b", the first
// section holds "a]]" and is closed by "]]>", and the next section begins with ">b".
TEST(SvgDocumentWrite, CdataHoldingItsEndMarkIsSplit) {
    XmlElement root("s");
    root.children.emplace_back(XmlCData{"a]]>b"});
    EXPECT_EQ(write(root, false), "<s><![CDATA[a]]]]><![CDATA[>b]]></s>");
}

// Nodes built in code rather than parsed must follow the same output rules. The blank texts around
// g and the instruction are dropped in compact output.
TEST(SvgDocumentWrite, SystemBuiltNodes) {
    XmlElement root("svg");
    set_attr(root, "xlink:href", "#a");
    root.children.emplace_back(XmlText{"  "});
    root.children.emplace_back(XmlElement("g"));
    root.children.emplace_back(XmlText{" \n "});
    root.children.emplace_back(XmlProcessingInstruction{"p", std::nullopt});
    root.children.emplace_back(XmlText{" "});
    // Whitespace-only text between tags vanishes in compact output; so does
    // whitespace at the ends of the document.
    EXPECT_EQ(write(root, false), "<svg xlink:href=\"#a\"><g/><?p?></svg>");
}

// The pretty indent is bounded by pathdata::kMaxWriterCount, and the error message names that
// bound as 65535. Exactly kMaxWriterCount is still accepted.
TEST(SvgDocumentWrite, HugeIndentIsRefused) {
    XmlElement root("svg");
    Result<std::string> text = write_svg_document(root, true, pathdata::kMaxWriterCount + 1);
    ASSERT_FALSE(text.has_value());
    EXPECT_TRUE(text.error().message.starts_with("Could not serialize SVG: ")) << text.error().message;
    EXPECT_EQ(text.error().message, "Could not serialize SVG: indent must be at most 65535");
    EXPECT_TRUE(write_svg_document(root, true, pathdata::kMaxWriterCount).has_value());
    // Compact output never reads the indent, so even SIZE_MAX is accepted and gives "<svg/>".
    EXPECT_EQ(write_svg_document(root, false, SIZE_MAX), "<svg/>");
}

// 200000 siblings with newlines between them. The newlines are blank text between tags and are
// dropped, leaving exactly 200000 element children.
TEST(SvgDocumentWrite, ManySiblingsWriteWhole) {
    std::string source = "<r>" + repeat("<e a=\"1\"/>\n", 200000) + "</r>";
    XmlElement root = parse_ok(source);
    ASSERT_EQ(root.children.size(), 200000u);
    std::string compact = write(root, false);
    // "<r>" is 3 bytes, each `<e a="1"/>` is 10 and "</r>" is 4, so the total is 3 + 2000000 + 4.
    EXPECT_EQ(compact.size(), 3 + 200000 * 10 + 4);
    std::string pretty = write(root, true);
    // Each child becomes a newline, two spaces and `<e a="1" />`, which is 1 + 2 + 11 = 14 bytes.
    // The closing "\n</r>" adds 5 more.
    EXPECT_EQ(pretty.size(), 3 + 200000 * 14 + 5);
}

// --- Namespaces ---

TEST(SvgDocumentNamespaces, BindingsAreReadAndWrittenOnce) {
    // Both xmlns declarations on the root become bindings, and use inherits them without declaring
    // anything itself.
    XmlElement root = parse_ok(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
        "<use xlink:href=\"#a\"/></svg>");
    ASSERT_TRUE(root.namespaces);
    // Besides the two declared prefixes, the reader adds the xml and xmlns prefixes bound to their
    // fixed namespace URIs.
    EXPECT_EQ(*root.namespaces, (NamespaceBindings{{"", "http://www.w3.org/2000/svg"},
                                                   {"xlink", "http://www.w3.org/1999/xlink"},
                                                   {"xml", std::string(kXmlNamespaceUri)},
                                                   {"xmlns", std::string(kXmlnsNamespaceUri)}}));
    EXPECT_EQ(root.namespace_uri(), "http://www.w3.org/2000/svg");
    // Declarations are kept only as bindings. Neither the attribute map nor a local-name lookup
    // sees "xmlns".
    EXPECT_FALSE(root.attributes.contains("xmlns"));
    EXPECT_FALSE(get_attr_local(root, "xmlns"));
    const XmlElement& use = std::get<XmlElement>(root.children.at(0));
    ASSERT_TRUE(use.namespaces);
    // The child's scope equals its parent's because the child declares nothing new.
    EXPECT_EQ(*use.namespaces, *root.namespaces);
    // Attribute keys keep their prefix as written, so the key is "xlink:href" and not an expanded
    // URI.
    EXPECT_EQ(use.attributes.entries(), (std::vector<StringMapEntry>{{"xlink:href", "#a"}}));
    // The bindings are written once, on the root where they were declared, and are not repeated on
    // use.
    EXPECT_EQ(write(root, false),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
              "<use xlink:href=\"#a\"/></svg>");
}

TEST(SvgDocumentNamespaces, NoDeclarationMeansNoBindings) {
    XmlElement root = parse_ok("<svg><g/></svg>");
    // An empty optional, not an empty map, marks a tree in which no declaration appeared. Children
    // then have no scope either.
    EXPECT_FALSE(root.namespaces);
    EXPECT_FALSE(root.namespace_uri());
    EXPECT_FALSE(std::get<XmlElement>(root.children.at(0)).namespaces);
    EXPECT_EQ(write(root, false), "<svg><g/></svg>");
}

TEST(SvgDocumentNamespaces, InnerDeclarations) {
    // The g element declares b before a. The x element redeclares a with the same URI, h
    // redeclares the default with the same URI, and k rebinds a to a new URI.
    XmlElement root = parse_ok(
        "<svg xmlns=\"S\"><g xmlns:b=\"B\" xmlns:a=\"A\"><a:x xmlns:a=\"A\"/></g><h xmlns=\"S\"/>"
        "<k xmlns:a=\"A2\"/></svg>");
    const XmlElement& g = std::get<XmlElement>(root.children.at(0));
    const XmlElement& x = std::get<XmlElement>(g.children.at(0));
    // The element's name holds only the local part. The prefix is kept in a separate field and
    // resolved through the scope.
    EXPECT_EQ(x.name, "x");
    EXPECT_EQ(x.prefix, "a");
    EXPECT_EQ(x.namespace_uri(), "A");
    // Prefixes in byte order; a binding already in scope with the same URI
    // is not repeated; a changed URI is.
    EXPECT_EQ(write(root, false),
              "<svg xmlns=\"S\"><g xmlns:a=\"A\" xmlns:b=\"B\"><a:x/></g><h/><k xmlns:a=\"A2\"/></svg>");
}

// The xmlns="" declaration on g takes g and p out of any namespace, while q, a sibling of g, is
// back in the SVG namespace.
TEST(SvgDocumentNamespaces, UndeclaredDefaultNamespaceSurvivesTheRoundTrip) {
    const char* source = "<svg xmlns=\"http://www.w3.org/2000/svg\"><g xmlns=\"\"><p/></g><q/></svg>";
    XmlElement root = parse_ok(source);
    const XmlElement& g = std::get<XmlElement>(root.children.at(0));
    EXPECT_FALSE(g.namespace_uri());
    ASSERT_TRUE(g.namespaces);
    // The undeclaration is stored as an empty URI under the empty prefix. That is what lets the
    // writer emit xmlns="" again.
    EXPECT_EQ(g.namespaces->at(""), "");
    std::string written = write(root, false);
    EXPECT_EQ(written, "<svg xmlns=\"http://www.w3.org/2000/svg\"><g xmlns=\"\"><p/></g><q/></svg>");
    // Reading the written text again proves the undeclaration survived: g has no namespace, and q
    // at index 1 still has the SVG one.
    XmlElement again = parse_ok(written);
    EXPECT_FALSE(std::get<XmlElement>(again.children.at(0)).namespace_uri());
    EXPECT_EQ(std::get<XmlElement>(again.children.at(1)).namespace_uri(), "http://www.w3.org/2000/svg");
}

// Attributes defaulted by an ATTLIST in the internal subset and declarations inside an expanded
// entity both feed the namespace scope.
TEST(SvgDocumentNamespaces, DeclarationsFromTheDtdAndFromEntities) {
    // Declarations defaulted by the internal DTD subset count like written
    // ones; so do declarations inside an expanded entity.
    XmlElement root = parse_ok(
        "<!DOCTYPE svg [<!ATTLIST svg xmlns CDATA #FIXED 'S' xmlns:x CDATA 'X'>"
        "<!ENTITY e \"<y:g xmlns:y='Y' y:a='1'/>\">]><svg><x:g/>&e;</svg>");
    ASSERT_TRUE(root.namespaces);
    EXPECT_EQ(root.namespaces->at(""), "S");
    EXPECT_EQ(root.namespaces->at("x"), "X");
    // The defaulted xmlns attributes become bindings only, so the root keeps no attributes at all.
    EXPECT_TRUE(root.attributes.empty());
    const XmlElement& x = std::get<XmlElement>(root.children.at(0));
    EXPECT_EQ(x.namespace_uri(), "X");
    // The y:g element comes from expanding &e; and lands as the root's second child, declaring its
    // own prefix.
    const XmlElement& y = std::get<XmlElement>(root.children.at(1));
    EXPECT_EQ(y.namespace_uri(), "Y");
    EXPECT_EQ(y.attributes.entries(), (std::vector<StringMapEntry>{{"y:a", "1"}}));
    // The DTD-supplied bindings are written out as explicit declarations, so the output no longer
    // needs the DTD.
    EXPECT_EQ(write(root, false), "<svg xmlns=\"S\" xmlns:x=\"X\"><x:g/><y:g xmlns:y=\"Y\" y:a=\"1\"/></svg>");
}

TEST(SvgDocumentNamespaces, EmptyDefaultOnTheRootIsNotWritten) {
    // At the root, an empty default namespace undeclares nothing in scope, so the writer leaves it
    // out.
    EXPECT_EQ(write(parse_ok("<svg xmlns=\"\"><g/></svg>"), false), "<svg><g/></svg>");
}

TEST(SvgDocumentNamespaces, CreatedElementsInheritTheDefault) {
    XmlElement root = parse_ok("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // An element created in code has no scope of its own. It is written without a declaration and
    // therefore reads back in the root's default namespace.
    root.children.emplace_back(XmlElement("path"));
    EXPECT_EQ(write(root, false), "<svg xmlns=\"http://www.w3.org/2000/svg\"><path/></svg>");
}

TEST(SvgDocumentNamespaces, XmlPrefixIsNeverDeclaredButKeptOnAttributes) {
    // A declaration of xml bound to its own namespace is accepted but dropped, while attributes
    // using the xml prefix stay as written.
    XmlElement root = parse_ok("<svg xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" xml:space=\"preserve\"/>");
    EXPECT_EQ(root.attributes.entries(), (std::vector<StringMapEntry>{{"xml:space", "preserve"}}));
    EXPECT_EQ(write(root, false), "<svg xml:space=\"preserve\"/>");
    EXPECT_EQ(write(parse_ok("<svg xml:lang=\"en\"><text xml:space=\"preserve\">a  b</text></svg>"), false),
              "<svg xml:lang=\"en\"><text xml:space=\"preserve\">a  b</text></svg>");
}

TEST(SvgDocumentNamespaces, UndeclaredPrefixFails) {
    // The position is that of the element's "<". "<svg>" takes columns 1 to 5, so x:g starts at
    // column 6. An unbound attribute prefix reports the position of the element that carries it,
    // here 1:1.
    EXPECT_EQ(parse_error("<svg><x:g/></svg>"), std::string(kMalformed) + "1:6 unbound prefix");
    EXPECT_EQ(parse_error("<svg x:a=\"1\"/>"), std::string(kMalformed) + "1:1 unbound prefix");
    // A declaration holds for the element and its content only.
    EXPECT_TRUE(parse_error("<svg><g xmlns:x=\"u\"/><x:g/></svg>").ends_with("unbound prefix"));
    // An undeclared default namespace leaves an unprefixed name without one.
    EXPECT_EQ(parse_ok("<svg xmlns=\"\"/>").namespace_uri(), std::nullopt);
}

// Each pair is a source and the exact text expected after kMalformed, a line:column position
// followed by the reason.
TEST(SvgDocumentNamespaces, ConstraintsOnDeclarationsAndNames) {
    // Expat's namespace processing refuses these; its reason follows the
    // position.
    const std::pair<const char*, const char*> cases[] = {
        {"<svg xmlns:p=\"\"/>", "1:1 must not undeclare prefix"},
        {"<svg xmlns:xmlns=\"u\"/>", "1:1 reserved prefix (xmlns) must not be declared or undeclared"},
        {"<svg xmlns:xml=\"u\"/>",
         "1:1 reserved prefix (xml) must not be undeclared or bound to another namespace name"},
        {"<svg xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>",
         "1:1 prefix must not be bound to one of the reserved namespace names"},
        {"<svg xmlns=\"http://www.w3.org/2000/xmlns/\"/>",
         "1:1 prefix must not be bound to one of the reserved namespace names"},
        {"<svg xmlns:a=\"u\" xmlns:b=\"u\" a:x=\"1\" b:x=\"2\"/>", "1:1 duplicate attribute"},
        {"<svg xmlns:p=\"u\" xmlns:p=\"v\"/>", "1:18 duplicate attribute"},
        // Names that are not qualified names stop expat's tokenizer at the
        // offending character.
        {"<a:b:c xmlns:a=\"u\"/>", "1:5 not well-formed (invalid token)"},
        {"<svg :a=\"1\"/>", "1:6 not well-formed (invalid token)"},
        {"<svg xmlns:=\"u\"/>", "1:12 not well-formed (invalid token)"},
        {"<svg xmlns:a=\"u\" a:=\"1\"/>", "1:20 not well-formed (invalid token)"},
    };
    // Each source must fail with exactly its own message. Streaming source names the failing case.
    for (auto [source, reason] : cases) {
        EXPECT_EQ(parse_error(source), std::string(kMalformed) + reason) << source;
    }
    // Binding xml to its own namespace is allowed and writes nothing.
    EXPECT_EQ(write(parse_ok("<svg xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" xml:lang=\"en\"/>"), false),
              "<svg xml:lang=\"en\"/>");
}

TEST(SvgDocumentNamespaces, ManyBindings) {
    // Many bindings on one element read and write back whole.
    std::string root_tag = "<a";
    // Builds 20000 declarations, p0 to p19999, all bound to "u", on one start tag.
    for (int i = 0; i < 20000; ++i) root_tag.append(" xmlns:p").append(std::to_string(i)).append("=\"u\"");
    XmlElement root = parse_ok(root_tag + "><b/></a>");
    // The 20000 declared prefixes plus three entries that the reader adds itself.
    EXPECT_EQ(root.namespaces->size(), 20003u);
    // The declarations are written back with the same total length. The source tail "><b/></a>"
    // adds 9 bytes, because b inherits the bindings and declares none.
    EXPECT_EQ(write(root, false).size(), root_tag.size() + 9);
    // Declarations on many elements under many inherited bindings would
    // copy the whole scope each time: the total is bounded.
    std::string children = repeat("<b xmlns:q=\"v\"/>", 20);
    std::string message = parse_error(root_tag + ">" + children + "</a>");
    EXPECT_TRUE(message.ends_with("too many namespace declarations")) << message;
}

// --- Attributes ---

TEST(SvgDocumentAttributes, SourceOrderAndNamesAsWritten) {
    // A plain href and a prefixed xlink:href are separate keys. Attributes keep source order
    // rather than sorted order.
    const char* source =
        "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" z=\"1\" href=\"#plain\" a=\"2\" xlink:href=\"#x\"/>";
    XmlElement root = parse_ok(source);
    // href and xlink:href are two attributes.
    EXPECT_EQ(root.attributes.entries(),
              (std::vector<StringMapEntry>{{"z", "1"}, {"href", "#plain"}, {"a", "2"}, {"xlink:href", "#x"}}));
    // The written text matches the source exactly, declaration first and then the attributes in
    // their original order.
    EXPECT_EQ(write(root, false), source);
}

// Forty prefixes each get their own URI, and the 40 attributes reuse only seven local names, k0 to
// k6. They are not duplicates because their namespaces differ.
TEST(SvgDocumentAttributes, ManyAttributesSharingLocalNames) {
    std::string source = "<svg";
    for (int i = 0; i < 40; ++i) {
        std::string n = std::to_string(i);
        source.append(" xmlns:p").append(n).append("=\"u").append(n).append("\"");
    }
    for (int i = 0; i < 40; ++i) {
        std::string n = std::to_string(i);
        // Attribute i is named p{i}:k{i mod 7} and holds i. For example, i = 9 gives "p9:k2" with
        // value "9".
        source.append(" p").append(n).append(":k").append(std::to_string(i % 7)).append("=\"").append(n).append("\"");
    }
    source += "/>";
    XmlElement root = parse_ok(source);
    // Each keeps its own key, in source order.
    ASSERT_EQ(root.attributes.size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        // Entry i is checked at index i, so the test catches both a lost attribute and a reordered
        // one.
        EXPECT_EQ(root.attributes.entries()[i], (StringMapEntry{"p" + n + ":k" + std::to_string(i % 7), n}));
    }
    // Written with the declarations in prefix order, it reads back alike.
    EXPECT_EQ(parse_ok(write(root, false)).attributes, root.attributes);
}

// A 5,000,000-byte attribute value must come back whole.
TEST(SvgDocumentAttributes, HugeValue) {
    std::string value(5'000'000, 'x');
    XmlElement root = parse_ok("<svg d=\"" + value + "\"/>");
    // Comparing sizes avoids printing megabytes if the check fails.
    EXPECT_EQ(root.attributes.find("d")->size(), value.size());
}

// --- Content ---

TEST(SvgDocumentContent, NodeKindsInOrder) {
    // Expected children: text, comment, CDATA, instruction, empty CDATA and element. The blank
    // runs around x are dropped, but the empty CDATA section is kept.
    XmlElement root = parse_ok("<t>\n  a &amp; b\n<!--c--><![CDATA[ d ]]><?p q?><![CDATA[]]>  <x/>  </t>");
    ASSERT_EQ(root.children.size(), 6u);
    // The &amp; reference is expanded in the stored text, and the surrounding line breaks are kept
    // because the text is not blank.
    EXPECT_EQ(std::get<XmlText>(root.children[0]).text, "\n  a & b\n");
    EXPECT_EQ(std::get<XmlComment>(root.children[1]).text, "c");
    EXPECT_EQ(std::get<XmlCData>(root.children[2]).text, " d ");
    EXPECT_EQ(std::get<XmlProcessingInstruction>(root.children[3]), (XmlProcessingInstruction{"p", "q"}));
    EXPECT_EQ(std::get<XmlCData>(root.children[4]).text, "");
    EXPECT_EQ(std::get<XmlElement>(root.children[5]).name, "x");
}

TEST(SvgDocumentContent, PiecesOfTextAreMergedBeforeTheBlankTest) {
    // "&#32;" makes a space, so the text is blank only once merged; a letter
    // by reference makes it non-blank.
    XmlElement blank = parse_ok("<t> &#32;\n&#9;</t>");
    EXPECT_TRUE(blank.children.empty());
    // A letter written as a reference makes the merged text non-blank, so it stays as one node " A
    // ".
    XmlElement letter = parse_ok("<t> &#65; </t>");
    ASSERT_EQ(letter.children.size(), 1u);
    EXPECT_EQ(std::get<XmlText>(letter.children[0]).text, " A ");
    // 20000 pieces of "ab" plus an expanded reference merge into a single 60000-byte text node.
    XmlElement long_text = parse_ok("<t>" + repeat("ab&amp;", 20000) + "</t>");
    ASSERT_EQ(long_text.children.size(), 1u);
    EXPECT_EQ(std::get<XmlText>(long_text.children[0]).text, repeat("ab&", 20000));
}

// ":empty" tells `<g> </g>` from `<g/>`: while a sheet may use it, blank
// text between tags is read and written as it stands; otherwise it goes.
TEST(SvgDocumentContent, BlankTextStaysWhereASheetMayUseEmpty) {
    // Each sheet is paired with whether the blank inside g and the line breaks between tags must
    // survive the compact write.
    struct Case {
        std::string_view sheet;
        bool keeps;
    };
    const Case cases[] = {
        {"g:empty+rect{fill:red}", true},
        {"G:EMPTY + rect{fill:red}", true},
        {"g:\\65mpty{fill:red}", true},               // an escape
        {"rect:not(:empty){fill:red}", true},
        {"svg{g:empty{fill:red}}", true},              // a nested rule
        {"@media screen{g:empty{fill:red}}", true},
        {"@import url(x.css);", true},                 // what it imports may
        {".empty{fill:red}", false},                   // a class
        {"[empty]{fill:red}", false},                  // an attribute
        {"g{content:':empty'}", false},                // a string in a declaration
        {"g:hover{fill:red}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        // The style element holds the sheet, and the blank g sits between line breaks that would
        // normally be dropped.
        const std::string source = "<svg><style>" + std::string(c.sheet) + "</style>\n <g> </g>\n <rect/></svg>";
        const XmlElement root = parse_ok(source);
        // When kept, the output is the source itself. When dropped, every blank between tags goes
        // and g collapses to "<g/>".
        const std::string kept = "<svg><style>" + std::string(c.sheet) + "</style>\n <g> </g>\n <rect/></svg>";
        const std::string dropped = "<svg><style>" + std::string(c.sheet) + "</style><g/><rect/></svg>";
        EXPECT_EQ(write(root, false), c.keeps ? kept : dropped);
    }
    // A link may load a sheet that uses it.
    const XmlElement linked = parse_ok("<svg><link xmlns=\"http://www.w3.org/1999/xhtml\"/><g> </g></svg>");
    EXPECT_EQ(write(linked, false), "<svg><link xmlns=\"http://www.w3.org/1999/xhtml\"/><g> </g></svg>");
    // Without a sheet, blank text that a pass leaves is not written.
    XmlElement built = parse_ok("<svg><g/></svg>");
    std::get<XmlElement>(built.children[0]).children.emplace_back(XmlText{" "});
    // The inserted blank text is not written, yet g keeps an end tag because it still has a child.
    EXPECT_EQ(write(built, false), "<svg><g></g></svg>");
}

TEST(SvgDocumentContent, NonBreakingSpaceIsText) {
    // The bytes are not XML white space, so they form a text child rather than being dropped as
    // blank.
    XmlElement root = parse_ok("<t>\xC2\xA0</t>");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(std::get<XmlText>(root.children[0]).text, "\xC2\xA0");
}

TEST(SvgDocumentContent, EncodingDeclarationDoesNotChangeTheText) {
    // The declared encoding is not applied. The attribute and text bytes come back unchanged from
    // the input.
    XmlElement root = parse_ok("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t a=\"\xC3\xA9\">\xE2\x82\xAC</t>");
    EXPECT_EQ(*root.attributes.find("a"), "\xC3\xA9");
    EXPECT_EQ(std::get<XmlText>(root.children.at(0)).text, "\xE2\x82\xAC");
    // A declaration naming UTF-16 on single-byte input is read the same way, not rejected.
    XmlElement utf16 = parse_ok("<?xml version=\"1.0\" encoding=\"UTF-16\"?><t>x</t>");
    EXPECT_EQ(element_text(utf16), "x");
}

TEST(SvgDocumentContent, ByteOrderMarkIsAccepted) {
    // A byte order mark before the root is skipped, so the root is read as svg.
    EXPECT_EQ(parse_ok("\xEF\xBB\xBF<svg/>").name, "svg");
}

// --- Entities ---

TEST(SvgDocumentEntities, InternalEntitiesAreExpanded) {
    // Entity g's replacement text itself references w, so expansion nests. w also appears in an
    // attribute and as text.
    XmlElement root = parse_ok(
        "<!DOCTYPE svg [<!ENTITY w \"10\"><!ENTITY g \"<g id='&w;'/>\">]>"
        "<svg width=\"&w;\">&g;&w;</svg>");
    EXPECT_EQ(*root.attributes.find("width"), "10");
    // &g; gives the element and &w; gives the text "10". Nothing merges them into one child.
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(*std::get<XmlElement>(root.children[0]).attributes.find("id"), "10");
    EXPECT_EQ(std::get<XmlText>(root.children[1]).text, "10");
}

TEST(SvgDocumentEntities, ExternalDtdIsNotLoadedAndDeclaredEntitiesStillWork) {
    // The external DTD named in the doctype is never fetched. The internal subset's entity still
    // expands in both an attribute and text.
    XmlElement root = parse_ok(
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" "
        "[<!ENTITY ns \"http://example.org/\">]><svg a=\"&ns;&amp;\">&ns;</svg>");
    EXPECT_EQ(*root.attributes.find("a"), "http://example.org/&");
    EXPECT_EQ(element_text(root), "http://example.org/");
}

struct ErrorCase {
    const char* name;
    std::string source;
    // The test looks for this as a substring, so it may be only part of the message.
    const char* reason;  // expected to appear in the message
};

TEST(SvgDocumentErrors, MalformedInput) {
    const std::string external_dtd =
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">";
    // Level l0 is 4 bytes, and each further level is 10 references to the one below. &l11; would
    // therefore expand to 4 × 10^11 bytes, and the reader stops it as amplification.
    std::string bomb = "<!DOCTYPE l [<!ENTITY l0 \"haha\">";
    for (int i = 1; i < 12; ++i) {
        bomb += "<!ENTITY l" + std::to_string(i) + " \"" + repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
    }
    bomb += "]>";
    // Entity references that the reader does not resolve, whether undefined, external or parameter
    // entities, and both depth bounds must all end in a malformed-input error.
    const ErrorCase cases[] = {
        {"empty", "", "1:1 no element found"},
        {"blank", " \n\t ", "1:1 no element found"},
        {"no element", "hello", "1:1 syntax error"},
        {"comment only", "<!-- x -->", "no element found"},
        {"mismatched tag", "<a><b></a>", "1:9 mismatched tag"},
        {"unclosed", "<a><b>", "no element found"},
        {"double hyphen in comment", "<a><!-- x -- y --></a>", "not well-formed"},
        {"undefined entity", "<a>&nbsp;</a>", "undefined entity"},
        {"undefined entity in attribute", "<a b=\"&nbsp;\"/>", "undefined entity"},
        {"undefined entity, external dtd", external_dtd + "<a>&nbsp;</a>", "undefined entity &nbsp;"},
        {"undefined entity in attribute, external dtd", external_dtd + "<a b=\"x&nbsp;\"/>",
         "undefined entity &nbsp;"},
        {"undefined entity inside a declared one, external dtd",
         "<!DOCTYPE a SYSTEM \"a.dtd\" [<!ENTITY e \"&nbsp;\">]><a b=\"&e;\"/>", "undefined entity &nbsp;"},
        {"undefined parameter entity", "<!DOCTYPE a [%p;]><a/>", "undefined entity %p;"},
        {"external parameter entity", "<!DOCTYPE a [<!ENTITY % p SYSTEM \"/etc/hostname\"> %p;]><a/>",
         "external entity is not loaded: %p;"},
        {"external entity in content", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]><a>&e;</a>",
         "external entity is not loaded: /etc/hostname"},
        {"external entity in attribute", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]><a b=\"&e;\"/>",
         "external entity"},
        {"entity bomb in content", bomb + "<a>&l11;</a>", "amplification"},
        {"entity bomb in attribute", bomb + "<a b=\"&l11;\"/>", "amplification"},
        {"deeper than the limit", repeat("<a>", kMaxXmlDepth + 1) + repeat("</a>", kMaxXmlDepth + 1),
         "elements are nested deeper than 1024 levels"},
        {"100000 levels", repeat("<a>", 100000), "elements are nested deeper than 1024 levels"},
    };
    // Every failure is checked twice: against the common prefix and for its case-specific reason.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = parse_error(c.source);
        EXPECT_TRUE(message.starts_with(kMalformed)) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(SvgDocumentErrors, PositionIsLineAndColumn) {
    EXPECT_EQ(parse_error("<svg>\n  <g>\n</svg>"), std::string(kMalformed) + "3:3 mismatched tag");
}

TEST(SvgDocumentDepth, DeepestAcceptedTreeReadsWritesAndDrops) {
    // Exactly kMaxXmlDepth nested elements are accepted, one level fewer than the failing case in
    // MalformedInput.
    std::string source = repeat("<a>", kMaxXmlDepth) + "x" + repeat("</a>", kMaxXmlDepth);
    XmlElement root = parse_ok(source);
    // The deepest tree still writes back byte for byte.
    EXPECT_EQ(write(root, false), source);
    EXPECT_EQ(element_text(root), "x");
    // The collected elements number kMaxXmlDepth, so no level was lost at the limit.
    EXPECT_EQ(collect_descendant_elements(root).size(), kMaxXmlDepth);
}

// For HTML pages, an element that an HTML reader takes for an HTML element
// gets an end tag, raw text is written as HTML reads it, and nothing an
// HTML reader never closes is written. Elsewhere the output is plain XML.
TEST(SvgDocumentWriter, ForHtmlPages) {
    // Each case gives content placed inside an SVG root and the exact compact HTML-page output
    // expected between the root's tags.
    struct Case {
        std::string_view source;
        std::string_view written;
    };
    // A default SVG namespace on the root, so the SVG/HTML decisions in the cases hinge on it.
    constexpr std::string_view kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    const Case cases[] = {
        // XHTML elements anywhere; void ones keep "/>".
        {"<g><textarea xmlns=\"http://www.w3.org/1999/xhtml\"/><br xmlns=\"http://www.w3.org/1999/xhtml\"/></g>",
         "<g><textarea xmlns=\"http://www.w3.org/1999/xhtml\"></textarea>"
         "<br xmlns=\"http://www.w3.org/1999/xhtml\"/></g>"},
        // Below foreignObject, desc and title any name is read as HTML,
        // until an svg element starts SVG content again.
        {"<foreignObject><title/><s:br xmlns:s=\"urn:s\"/><svg><title/></svg></foreignObject><desc><b/></desc>",
         "<foreignObject><title></title><s:br xmlns:s=\"urn:s\"></s:br><svg><title></title></svg></foreignObject>"
         "<desc><b></b></desc>"},
        // MathML content closes "/>" as SVG content does, but for what its
        // text integration points hold; a void element holds nothing.
        {"<desc><math><mrow/><mi><b/><mglyph/></mi><annotation-xml encoding=\"text/html\"><i/></annotation-xml>"
         "</math><br>t<b/></br></desc>",
         "<desc><math><mrow/><mi><b></b><mglyph/></mi><annotation-xml encoding=\"text/html\"><i></i></annotation-xml>"
         "</math><br/></desc>"},
        {"<desc><p>x>y</p><xmp>>p>q</xmp></desc>", "<desc><p>x&gt;y</p><xmp>>p>q</xmp></desc>"},
        // Raw text: ">" as it is (but in "]]>"), its child elements left out.
        {"<foreignObject><style>div>p{}a]]&gt;b&amp;&lt;/style&gt;<b>x</b></style></foreignObject>",
         "<foreignObject><style>div>p{}a]]&gt;b&amp;&lt;/style></style></foreignObject>"},
        // An SVG style stays plain XML.
        {"<style>div>p{}</style>", "<style>div&gt;p{}</style>"},
        // A page reads no reference in raw text: a carriage return goes as
        // the line feed both readers make of it.
        {"<foreignObject><style>a{}&#13;b{}&#13;&#10;c{}&#13;</style></foreignObject>",
         "<foreignObject><style>a{}\nb{}\nc{}\n</style></foreignObject>"},
        {"<style>a{}&#13;b{}</style>", "<style>a{}&#xD;b{}</style>"},
        {"<foreignObject><p>a<plaintext>b</plaintext></p></foreignObject>", "<foreignObject><p>a</p></foreignObject>"},
        // Raw-text names get an end tag in SVG content too, in any letter
        // case; a prefixed name is none of them.
        {"<style/><TEXTAREA/><xmp/><noscript/><title/><s:style xmlns:s=\"urn:s\"/><g/>",
         "<style></style><TEXTAREA></TEXTAREA><xmp></xmp><noscript></noscript><title></title>"
         "<s:style xmlns:s=\"urn:s\"/><g/>"},
    };
    for (const Case& c : cases) {
        const XmlElement root = parse_ok(std::string(kSvg) + std::string(c.source) + "</svg>");
        // Compact output with indent 0, with the for_html_pages option switched on.
        const Result<std::string> text = write_svg_document(root, false, 0, {.for_html_pages = true});
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, std::string(kSvg) + std::string(c.written) + "</svg>") << c.source;
    }
    // Without that option, the same textarea is written as plain XML and closes with "/>".
    const XmlElement root = parse_ok("<svg><foreignObject><textarea/></foreignObject></svg>");
    EXPECT_EQ(write(root, false), "<svg><foreignObject><textarea/></foreignObject></svg>");
}

}  // namespace
}  // namespace krelo::svg
