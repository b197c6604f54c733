// The attribute passes, one plugin at a time with preset "none". Documents
// have a root "g" without namespace, so the output shows only what the
// plugin did.
#include "optimizer/attribute_passes.h"

#include <gtest/gtest.h>

#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

// Each case below is a name, an input document and the output expected after cleanupAttrs alone.
// Runs of ASCII white space (space, tab and newline, written here as character references)
// collapse to one space and are trimmed at both ends. Bytes outside ASCII are kept even when
// spaces surround them. For the sixteen-byte steps: fifteen a's put the two spaces at bytes 16 and
// 17, on either side of a step boundary. With twenty-one a's, both spaces fall at bytes 22 and 23,
// inside the second step. With twenty a's, the tab is byte 21, in the second step.
TEST(AttributePasses, CleanupAttrs) {
    run_cases(plugin("cleanupAttrs"),
              {
                  {"runs of white space", "<g class=\" a&#9;&#10;b  \" id=\"x\"><rect d=\"&#10;M0 0\"/></g>",
                   "<g class=\"a b\" id=\"x\"><rect d=\"M0 0\"/></g>"},
                  // Renderers split a class list at ASCII white space only:
                  // "a\u00A0b" is one class, which a collapse would make two.
                  {"Unicode white space is a character", "<g class=\"a\xC2\xA0\xE3\x80\x80" "b\"/>",
                   "<g class=\"a\xC2\xA0\xE3\x80\x80" "b\"/>"},
                  {"other non-ASCII characters kept", "<g class=\"\xC3\xA9\xC2\xA0  x\xE2\x80\x83y\xC3\xA9\"/>",
                   "<g class=\"\xC3\xA9\xC2\xA0 x\xE2\x80\x83y\xC3\xA9\"/>"},
                  {"blank becomes empty", "<g class=\"   \"/>", "<g class=\"\"/>"},
                  // Long values are checked sixteen bytes at a time: runs on
                  // and across those steps, and values already clean.
                  {"two spaces across a step", "<g class=\"aaaaaaaaaaaaaaa  bbbbbbbbbbbbbbbb\"/>",
                   "<g class=\"aaaaaaaaaaaaaaa bbbbbbbbbbbbbbbb\"/>"},
                  {"two spaces inside a step", "<g class=\"aaaaaaaaaaaaaaaaaaaaa  bbbbbbbbbbbbbbbb\"/>",
                   "<g class=\"aaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbb\"/>"},
                  {"tab in a later step", "<g class=\"aaaaaaaaaaaaaaaaaaaa&#9;bbbbbbbbbbbbbbbbbbbbbbb\"/>",
                   "<g class=\"aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbb\"/>"},
                  {"Unicode space in a later step",
                   "<g class=\"aaaaaaaaaaaaaaaaaaaa\xC2\xA0 " "bbbbbbbbbbbbbbbbbbbbbbb\"/>",
                   "<g class=\"aaaaaaaaaaaaaaaaaaaa\xC2\xA0 " "bbbbbbbbbbbbbbbbbbbbbbb\"/>"},
                  {"ASCII space in a later step",
                   "<g class=\"aaaaaaaaaaaaaaaaaaaa\xC2\xA0  \t" "bbbbbbbbbbbbbbbbbbbbbbb\"/>",
                   "<g class=\"aaaaaaaaaaaaaaaaaaaa\xC2\xA0 " "bbbbbbbbbbbbbbbbbbbbbbb\"/>"},
                  {"clean long value kept", "<path d=\"M10 10 L20 20 L30 30 L40 40 Z M1 2 3 4\"/>",
                   "<path d=\"M10 10 L20 20 L30 30 L40 40 Z M1 2 3 4\"/>"},
                  // Renderers trim only ASCII blanks from a language: with a
                  // no-break space before it, "en" does not hold, wherever
                  // the element stands.
                  {"conditions stay as written",
                   "<g systemLanguage=\"\xC2\xA0" "en\"><rect requiredExtensions=\" a  b \"/></g>",
                   "<g systemLanguage=\"\xC2\xA0" "en\"><rect requiredExtensions=\" a  b \"/></g>"},
              });
}

// With keepMeaning, values where collapsing could change what CSS or a URL
// reader reads stay as they are; others are cleaned as without it.
TEST(AttributePasses, CleanupAttrsKeepingMeaning) {
    // Options reach the plugin as a JSON text. A CSS hex escape ends at a single white-space
    // character, so only the first of the two spaces after the escape belongs to it. Collapsing
    // the pair would join the escape to "ttp", which is why that value stays. In the href, even
    // the trailing ASCII space, which would otherwise be trimmed, stays because of the no-break
    // space before the URL. The third case shows that values with nothing to protect are cleaned
    // exactly as without the option.
    run_cases(plugin("cleanupAttrs", R"({"keepMeaning":true})"),
              {
                  {"CSS escape", "<rect fill=\"url(\\68  ttp://h/g.svg#g)\"/>",
                   "<rect fill=\"url(\\68  ttp://h/g.svg#g)\"/>"},
                  {"no-break space", "<a href=\"\xC2\xA0http://h/ \"/>", "<a href=\"\xC2\xA0http://h/ \"/>"},
                  {"ASCII white space", "<g class=\" a&#9;&#10;b  \"/>", "<g class=\"a b\"/>"},
              });
}

// Six hex digits shorten to three only when each pair repeats: FF, CC, 00 give #fc0, but CD in
// #AABBCD keeps all six, lower-cased. Only the lower-case names white and black convert, so
// "White" stays. "#FFF" is left as written, not lower-cased. Leading space is trimmed. rgb()
// channels clamp and round: 300 becomes 255, -5 becomes 0, and 127.5 rounds to 128, which is 80 in
// hex. A percentage scales 255: 50% is 127.5, rounded to 128, giving #ff8000.
TEST(AttributePasses, MinifyColorValue) {
    // Each pair is an input value and the exact text expected back; an expected value equal to the
    // input means the value is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"#FFCC00", "#fc0"},
        {"#AABBCD", "#aabbcd"},
        {"white", "#fff"},
        {"black", "#000"},
        {"White", "White"},
        {"#FFF", "#FFF"},
        {" #AABBCC", "#abc"},
        {"#12345z", "#12345z"},
        {"rgb(255, 204, 0)", "#fc0"},
        {"RGB(0,0,0)", "#000"},
        {"rgb(300,-5,127.5)", "#ff0080"},
        {"rgb(255 204 0)", "#fc0"},
        {"rgb(100%, 50%, 0%)", "#ff8000"},
        {"rgb(1,2)", "rgb(1,2)"},
        {"rgba(1,2,3,0.5)", "rgba(1,2,3,0.5)"},
        {"none", "none"},
        {"url(#a)", "url(#a)"},
    };
    // The structured binding copies the two pointers; streaming the input onto the assertion names
    // the failing value in its message.
    for (auto [value, expected] : cases) EXPECT_EQ(minify_color_value(value), expected) << value;
}

// An rgb() with an alpha part, with a fourth number, or that the browser
// would not read keeps its text: rewriting it would change or invent a colour.
TEST(AttributePasses, MinifyColorValueKeepsColoursItCannotRead) {
    // By contrast with "rgb(100%, 50%, 0%)" above, which converts, mixing a percentage with plain
    // numbers is kept. So is a comma list with one part split by a space, an empty part, and an
    // empty rgb().
    for (const char* value : {"rgb(1,2,3,0.5)", "rgb(1 2 3 / 50%)", "rgb(1,2,3,4)", "rgb(1,x,2,3)",
                              "rgb(100%,0,0)", "rgb(1,2 3)", "rgb(1,,2,3)", "rgb()"}) {
        // Each value is compared with itself as input: any change at all fails.
        EXPECT_EQ(minify_color_value(value), value);
    }
}

// Both colour attributes and colour declarations in style are rewritten. Declarations come back
// sorted by property name, with the spaces around ":" and ";" and the trailing space removed, so
// "stroke: white; fill: #FFCC00 " becomes "fill:#fc0;stroke:#fff". That normalising happens even
// when no colour changes. A style with no colon is left as it was.
TEST(AttributePasses, ConvertColors) {
    run_cases(plugin("convertColors"),
              {
                  {"colour properties", "<g fill=\"#FFCC00\" stroke=\"white\" stop-color=\"rgb(0,0,0)\"/>",
                   "<g fill=\"#fc0\" stroke=\"#fff\" stop-color=\"#000\"/>"},
                  {"solid and decoration colours",
                   "<g solid-color=\"#FFFFFF\" style=\"text-decoration-color:#000000;solid-color:black\"/>",
                   "<g solid-color=\"#fff\" style=\"solid-color:#000;text-decoration-color:#000\"/>"},
                  {"style declarations, sorted",
                   "<g style=\"stroke: white; fill: #FFCC00 \"/>", "<g style=\"fill:#fc0;stroke:#fff\"/>"},
                  {"a style without colour is still normalised", "<g style=\" opacity : .5 \"/>",
                   "<g style=\"opacity:.5\"/>"},
                  {"a style without declarations stays", "<g style=\"x\"/>", "<g style=\"x\"/>"},
              });
}

// Only colour-bearing properties change: ids, fragment references and other
// texts that look like colours keep their value.
TEST(AttributePasses, ConvertColorsTouchesOnlyColours) {
    // The colour words sit in id, href and class, none of them a colour property, so nothing
    // changes. In the style, font-family:white keeps its word while fill:white becomes #fff, and
    // the sort puts fill ahead of font-family.
    run_cases(plugin("convertColors"),
              {
                  {"ids and references", "<g id=\"black\"><use href=\"#AABBCC\" class=\"white\"/></g>",
                   "<g id=\"black\"><use href=\"#AABBCC\" class=\"white\"/></g>"},
                  {"other declarations", "<g style=\"font-family:white;fill:white\"/>",
                   "<g style=\"fill:#fff;font-family:white\"/>"},
              });
}

// A ";" inside url(...) or quotes does not end a declaration.
TEST(AttributePasses, StyleDeclarationsSplitOutsideQuotesAndParentheses) {
    // The semicolon inside the data URL and the one inside the quoted font name would each split a
    // declaration if the split ignored nesting. The expected output writes the apostrophes back as
    // &apos; and still sorts fill first.
    run_cases(plugin("convertColors"),
              {
                  {"a data URL", "<g style=\"fill:url(data:image/png;base64,AA);stroke:white\"/>",
                   "<g style=\"fill:url(data:image/png;base64,AA);stroke:#fff\"/>"},
                  {"a quoted font name", "<g style=\"font-family:'a;b', serif;fill:black\"/>",
                   "<g style=\"fill:#000;font-family:&apos;a;b&apos;, serif\"/>"},
              });
}

// Only values that are exactly empty go: b=" " holds a space and stays. Of the two image elements,
// the one with both href="" and xlink:href keeps its empty href, while the one with only an empty
// href loses it.
TEST(AttributePasses, RemoveEmptyAttrs) {
    // The second case declares the xlink prefix on the group so that xlink:href parses as a
    // namespaced attribute.
    run_cases(plugin("removeEmptyAttrs"),
              {{"empty only", "<g a=\"\" b=\" \"><rect c=\"\"/></g>", "<g b=\" \"><rect/></g>"},
               // The empty href wins over the other and loads nothing.
               {"an empty href beside another stays",
                "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image href=\"\" xlink:href=\"x.png\"/>"
                "<image href=\"\"/></g>",
                "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image href=\"\" xlink:href=\"x.png\"/><image/></g>"}});
}

// Empty attributes whose mere presence matters stay: an empty condition
// fails (a page reads it in any letter case), an XHTML element's boolean
// attribute is on, and an attribute selector sees an empty attribute.
TEST(AttributePasses, RemoveEmptyAttrsKeepsWhatPresenceDecides) {
    // Plain a="" on the group and b="" on foreignObject go, while conditions stay in any letter
    // case. Inside the XHTML div, hidden, disabled and alt keep their empty values. For elements
    // of another namespace, the expectations keep hidden and popover inside foreignObject, inside
    // mi and inside an annotation-xml whose encoding is text/html. They drop them in an
    // annotation-xml without that encoding and outside foreignObject. [CLASS] keeps class="" but
    // not stroke="". The capitalised @IMPORT and a stylesheet link each keep class="".
    run_cases(plugin("removeEmptyAttrs"),
              {
                  {"conditions", "<g systemLanguage=\"\" a=\"\"><rect requiredExtensions=\"\" SYSTEMLANGUAGE=\"\"/></g>",
                   "<g systemLanguage=\"\"><rect requiredExtensions=\"\" SYSTEMLANGUAGE=\"\"/></g>"},
                  // Browsers ignore requiredFeatures; renderers of SVG 1.1 fail an
                  // empty one, so it stays as the other conditions do.
                  {"requiredFeatures as SVG 1.1 reads it", "<g requiredFeatures=\"\"/>", "<g requiredFeatures=\"\"/>"},
                  {"attributes of XHTML elements",
                   "<g a=\"\"><foreignObject b=\"\"><div xmlns=\"http://www.w3.org/1999/xhtml\" hidden=\"\">"
                   "<input disabled=\"\"/><img alt=\"\"/></div></foreignObject></g>",
                   "<g><foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\" hidden=\"\">"
                   "<input disabled=\"\"/><img alt=\"\"/></div></foreignObject></g>"},
                  // A page reads an element of another namespace in HTML content
                  // (a foreignObject, an HTML annotation-xml, mi) as an HTML
                  // element, which hidden and an empty popover hide; in SVG
                  // content it reads it as an SVG element, which they do not.
                  {"attributes of other namespaces' elements a page reads as HTML",
                   "<g xmlns:x=\"urn:x\"><foreignObject><x:y hidden=\"\" POPOVER=\"\"/><y xmlns=\"urn:y\" "
                   "hidden=\"\"/><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi><x:y hidden=\"\"/></mi>"
                   "<annotation-xml encoding=\"text/html\"><x:y popover=\"\"/></annotation-xml><annotation-xml>"
                   "<x:y popover=\"\"/></annotation-xml></math></foreignObject><x:y hidden=\"\"/></g>",
                   "<g xmlns:x=\"urn:x\"><foreignObject><x:y hidden=\"\" POPOVER=\"\"/><y xmlns=\"urn:y\" "
                   "hidden=\"\"/><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi><x:y hidden=\"\"/></mi>"
                   "<annotation-xml encoding=\"text/html\"><x:y popover=\"\"/></annotation-xml><annotation-xml>"
                   "<x:y/></annotation-xml></math></foreignObject><x:y/></g>"},
                  {"names an attribute selector may test",
                   "<g><style>rect:not([CLASS]){fill:red}</style><rect class=\"\" stroke=\"\"/></g>",
                   "<g><style>rect:not([CLASS]){fill:red}</style><rect class=\"\"/></g>"},
                  {"no attribute selector", "<g><style>.class{fill:red}</style><rect class=\"\"/></g>",
                   "<g><style>.class{fill:red}</style><rect/></g>"},
                  {"a sheet that imports another may select anything",
                   "<g><style>@IMPORT url(a.css);</style><rect class=\"\"/></g>",
                   "<g><style>@IMPORT url(a.css);</style><rect class=\"\"/></g>"},
                  {"so may a sheet an HTML link loads",
                   "<g><link xmlns=\"http://www.w3.org/1999/xhtml\" rel=\"stylesheet\" href=\"a.css\"/><rect class=\"\"/></g>",
                   "<g><link xmlns=\"http://www.w3.org/1999/xhtml\" rel=\"stylesheet\" href=\"a.css\"/><rect class=\"\"/></g>"},
              });
}

// The namespace declaration is in the input only so that xlink:href is a namespaced attribute;
// once no attribute uses the prefix, the expected output drops the declaration too.
TEST(AttributePasses, RemoveXlink) {
    // The second case shows matching is on the xlink prefix, not on a name that merely starts with
    // those letters.
    run_cases(plugin("removeXlink"),
              {{"an XLink href becomes a plain href, its unused binding goes",
                "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"/></g>",
                "<g><use href=\"#a\"/></g>"},
               {"a name holding xlink without the prefix is no XLink attribute", "<g xlinkish=\"1\" b=\"2\"/>",
                "<g xlinkish=\"1\" b=\"2\"/>"}});
    // This is reused below to build inputs that declare the prefix without holding any xlink
    // attribute.
    const std::string xlink = "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    // This run checks addAttributesToSVGElement on its own: given the object {"xlink:href": "#a"},
    // it adds that prefixed attribute to the root g under the declared binding. The chained checks
    // below start from that result.
    run_cases(
        PluginSpecCore{"addAttributesToSVGElement", json::Value(json::Object{{"xlink:href", json::Value("#a")}})},
        {{"(setup) a system-set key", "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"/>",
          "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"#a\"/>"}});
    // The adding plugin comes before removeXlink, so its xlink:href is present for removeXlink to
    // rewrite. The first expectation, where the href ends as "#a", bears that out.
    OptimizeOptionsCore options = none_with(
        {PluginSpecCore{"addAttributesToSVGElement", json::Value(json::Object{{"xlink:href", json::Value("#a")}})},
         plugin("removeXlink")});
    // The plain href wins over the XLink one; the binding nothing uses goes.
    EXPECT_EQ(optimize_ok("<g " + xlink + "/>", options), "<g href=\"#a\"/>");
    // With a plain href="#b" already on the element, the added xlink:href="#a" is dropped rather
    // than overwriting it, and the unused binding goes as before.
    EXPECT_EQ(optimize_ok("<g " + xlink + " href=\"#b\"/>", options), "<g href=\"#b\"/>");
}

// Spaces around the colon are trimmed from each value as it moves. Once every declaration has
// moved, the style attribute itself is gone. A style with no declaration, like "x", is left
// untouched.
TEST(AttributePasses, ConvertStyleToAttrs) {
    run_cases(plugin("convertStyleToAttrs"),
              {
                  {"declarations become attributes", "<g style=\"fill : red; stroke:blue\"/>",
                   "<g fill=\"red\" stroke=\"blue\"/>"},
                  {"a style without declarations stays", "<g style=\"x\"/>", "<g style=\"x\"/>"},
              });
}

// The declaration overrides the attribute, so its value wins; only
// presentation properties with plain values move, the rest stays in style.
TEST(AttributePasses, ConvertStyleToAttrsKeepsWhatAttributesCannotSay) {
    // The first case replaces fill="red" with blue. In the second, fill:red stays in style too:
    // with Fill:blue present as a second spelling, the whole style is left as written. Only
    // color:red moves out; the rest stays, re-sorted as fill, opacity, stroke. A rule in a style
    // sheet outranks a presentation attribute, so fill:blue stays in style where .a sets fill,
    // while stroke, which the sheet does not set, moves.
    run_cases(plugin("convertStyleToAttrs"),
              {
                  {"the declaration wins over the attribute", "<g fill=\"red\" style=\"fill:blue\"/>",
                   "<g fill=\"blue\"/>"},
                  {"no presentation attribute", "<g style=\"mix-blend-mode:multiply;fill:red;Fill:blue;x:1\"/>",
                   "<g style=\"mix-blend-mode:multiply;fill:red;Fill:blue;x:1\"/>"},
                  {"importance, variables and CSS-wide keywords",
                   "<g style=\"fill:red !important;stroke:var(--c);opacity:initial;color:red\"/>",
                   "<g style=\"fill:red !important;opacity:initial;stroke:var(--c)\" color=\"red\"/>"},
                  {"what a style sheet may set", "<g><style>.a{fill:red}</style><rect class=\"a\" style=\"fill:blue;stroke:red\"/></g>",
                   "<g><style>.a{fill:red}</style><rect class=\"a\" style=\"fill:blue\" stroke=\"red\"/></g>"},
                  {"a value holding a semicolon moves whole",
                   "<g style=\"fill:url(data:image/png;base64,AA)\"/>", "<g fill=\"url(data:image/png;base64,AA)\"/>"},
              });
}

// Any name starting with "on" goes, in any letter case, including a bare "on"; opacity, which does
// not start so, stays.
TEST(AttributePasses, RemoveEventAttributes) {
    run_cases(plugin("removeEventAttributes"),
              {{"on in any letter case", "<g onclick=\"a\" ONLOAD=\"b\" on=\"c\" opacity=\"1\"><rect oNmouseover=\"d\"/></g>",
                "<g opacity=\"1\"><rect/></g>"}});
}

// With default options, script schemes go whatever their letter case or leading space. A script
// URL inside a style declaration removes the whole style attribute, as <rect/> shows.
TEST(AttributePasses, RemoveUnsafeLinks) {
    // data URLs are removed on links and use but kept for a PNG on image. Fragment links, https
    // links and url(#g) stay. Text content and a title holding the same script text are not URL
    // attributes and are left alone.
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"script URLs in href, src and style",
                   "<g><a href=\"javascript:x\"/><img src=\" VBScript:x\"/><rect style=\"fill:url(javascript:x)\"/></g>",
                   "<g><a/><img/><rect/></g>"},
                  {"other URL-bearing attributes",
                   "<g><object data=\"javascript:x\"/><form action=\"javascript:x\"/><b formaction=\"javascript:x\"/>"
                   "<a xml:base=\"javascript:x//\"/></g>",
                   "<g><object/><form/><b/><a/></g>"},
                  {"data other than a raster image", "<g><a href=\"data:text/html,x\"/><use href=\"data:image/svg+xml,x\"/>"
                   "<image href=\"data:image/png;base64,AA\"/></g>",
                   "<g><a/><use/><image href=\"data:image/png;base64,AA\"/></g>"},
                  {"links into the document and external links stay",
                   "<g><use href=\"#a\"/><a href=\"https://x/\"/><rect fill=\"url(#g)\"/></g>",
                   "<g><use href=\"#a\"/><a href=\"https://x/\"/><rect fill=\"url(#g)\"/></g>"},
                  {"other attributes are not links", "<g><text title=\"javascript:x\">javascript:x</text></g>",
                   "<g><text title=\"javascript:x\">javascript:x</text></g>"},
              });
    // With both options set, the https link, the protocol-relative "//x" and an upper-case HTTP
    // inside a style url() all go, as does the PNG data image. Only the fragment link "#a" stays.
    run_cases(plugin("removeUnsafeLinks", R"({"removeExternal":true,"allowDataImages":false})"),
              {{"external references and data images",
                "<g><a href=\"https://x/\"/><a href=\"//x\"/><rect style=\"fill:url(HTTP://x)\"/>"
                "<image href=\"data:image/png;base64,AA\"/><use href=\"#a\"/></g>",
                "<g><a/><a/><rect/><image/><use href=\"#a\"/></g>"}});
}

// With removeExternal, every way a browser would still load an external
// resource goes: a CSS loader in any attribute (animation values included),
// backslashes read as slashes, escaped CSS, and the HTML attributes that load.
TEST(AttributePasses, RemoveUnsafeLinksExternalEverywhere) {
    // When any part of an animation value is external, the whole attribute goes, so values loses
    // url(#a) along with the external one. The doubled backslashes in the source are single
    // backslashes in the document. Two leading backslashes, "/\" and "\/" all count as a second
    // slash, but a lone "\x" stays as a relative reference. CSS hex escapes inside url() are
    // resolved before the value is judged. One external candidate in srcset or one external entry
    // in ping removes the whole attribute. The quotes in url( '#f' ) come back as &apos;.
    run_cases(plugin("removeUnsafeLinks", R"({"removeExternal":true})"),
              {
                  {"url() in presentation attributes",
                   "<g fill=\"url(//x/p.svg#p)\"><rect stroke=\"URL('http://x/p')\" filter=\"url(https://x/f#f)\" "
                   "mask=\"url(//x/m#m)\" clip-path=\"url(//x/c#c)\" marker-start=\"url(//x/a#a)\" "
                   "marker-mid=\"url(//x/a#a)\" marker-end=\"url(//x/a#a)\" cursor=\"url(//x/c.png), auto\" "
                   "x=\"1\"/></g>",
                   "<g><rect x=\"1\"/></g>"},
                  {"animations of those attributes",
                   "<g><animate attributeName=\"fill\" values=\"url(#a);url(//x/p#p)\" from=\"url(//x/p#p)\" "
                   "to=\"url(//x/p#p)\" by=\"url(//x/p#p)\" dur=\"1s\"/><set attributeName=\"cursor\" to=\"url(\\\\x/c.png)\"/></g>",
                   "<g><animate attributeName=\"fill\" dur=\"1s\"/><set attributeName=\"cursor\"/></g>"},
                  {"backslashes read as slashes",
                   "<g><image href=\"\\\\x/a.png\"/><a href=\"/\\x/\"/><use href=\"\\/x/a.svg#a\"/>"
                   "<a href=\"\\x\"/></g>",
                   "<g><image/><a/><use/><a href=\"\\x\"/></g>"},
                  {"escaped CSS", "<g><rect style=\"fill:url(/\\9 /x/p#p)\"/><rect fill=\"url(\\2f\\2fx/p#p)\"/></g>",
                   "<g><rect/><rect/></g>"},
                  {"HTML attributes that load",
                   "<g><img srcset=\"a.png 1x, //x/b.png 2x\"/><link imagesrcset=\"https://x/a.png\"/>"
                   "<video poster=\"//x/p.png\"/><table background=\"//x/b.png\"/><a ping=\"/p //x/p\" href=\"#a\"/>"
                   "<base href=\"//x/\"/></g>",
                   "<g><img/><link/><video/><table/><a href=\"#a\"/><base/></g>"},
                  {"links into the document and relative ones stay",
                   "<g><rect fill=\"url(#g)\" filter=\"url( '#f' )\"/><img srcset=\"a.png 1x, b.png 2x\"/>"
                   "<a ping=\"/p\" href=\"b/c\"/></g>",
                   "<g><rect fill=\"url(#g)\" filter=\"url( &apos;#f&apos; )\"/><img srcset=\"a.png 1x, b.png 2x\"/>"
                   "<a ping=\"/p\" href=\"b/c\"/></g>"},
                  {"both spellings of href",
                   "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><a href=\"//x/\" xlink:href=\"\\\\x/\"/></g>",
                   "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><a/></g>"},
              });
}

// A picture element shows what it loads only as a picture: SVG data images
// and untyped raster data stay there; links and use elements still lose them.
TEST(AttributePasses, RemoveUnsafeLinksKeepsPictureData) {
    // An SVG document as a base64 data URL; its payload also appears in the last image of the
    // documents input.
    const std::string svg_data = "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=";
    // A data URL with an empty media type, so nothing but its payload tells what it holds.
    const std::string png_data = "data:;base64,iVBORw0KGgoAAAANSUhEUg==";
    // image, feImage inside a filter, an image with the untyped data and an img all show their
    // source only as a picture. By default every one of these stays.
    const std::string pictures = "<g><image href=\"" + svg_data + "\"/><filter><feImage href=\"" + svg_data +
                                 "\"/></filter><image href=\"" + png_data + "\"/><img src=\"" + svg_data + "\"/></g>";
    // The last image has the same payload as svg_data but no media type. Unlike the image holding
    // png_data, it is removed, so the expectations make the choice for untyped data depend on its
    // payload.
    const std::string documents = "<g><a href=\"" + svg_data + "\"/><use href=\"" + svg_data + "\"/><use href=\"" +
                                  png_data + "\"/><image href=\"data:;base64,PHN2Zz48L3N2Zz4=\"/></g>";
    // The same string is both input and expected output for pictures: nothing may change there.
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"on pictures", pictures.c_str(), pictures.c_str()},
                  {"not where it runs as a document", documents.c_str(), "<g><a/><use/><use/><image/></g>"},
              });
    // With allowDataImages off, every data source in the pictures input goes, the SVG ones
    // included.
    run_cases(plugin("removeUnsafeLinks", R"({"allowDataImages":false})"),
              {{"no data images at all", pictures.c_str(), "<g><image/><filter><feImage/></filter><image/><img/></g>"}});
}

// An animation that sets a link to a script URL runs it as surely as the
// link itself; one that sets an event attribute runs any value.
TEST(AttributePasses, RemoveUnsafeLinksInAnimations) {
    // URL parsing strips ASCII tabs, so "java&#9;script:" still names the script scheme, and the
    // whole values list goes while from="#a" stays. An attributeName with a leading space still
    // names onclick; only the value attribute is removed, and begin stays. A script-like value
    // animating fill is no link and stays.
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"set and animate of href",
                   "<g><set attributeName=\"href\" to=\"javascript:x\"/>"
                   "<animate attributeName=\"xlink:href\" values=\"#a;java&#9;script:x\" from=\"#a\"/></g>",
                   "<g><set attributeName=\"href\"/><animate attributeName=\"xlink:href\" from=\"#a\"/></g>"},
                  {"an event attribute", "<g><set attributeName=\" onclick\" to=\"x\" begin=\"1s\"/></g>",
                   "<g><set attributeName=\" onclick\" begin=\"1s\"/></g>"},
                  {"safe values and other attributes stay",
                   "<g><set attributeName=\"href\" to=\"#b\"/><animate attributeName=\"fill\" values=\"javascript:x\"/></g>",
                   "<g><set attributeName=\"href\" to=\"#b\"/><animate attributeName=\"fill\" values=\"javascript:x\"/></g>"},
              });
}

// A page that inlines the document lower-cases element and attribute names,
// so HREF is an href there: names are matched in any letter case.
TEST(AttributePasses, RemoveUnsafeLinksInAnyLetterCase) {
    // attributeName itself is kept; only the values it would set (to, values, from) are removed.
    // With two spellings of attributeName, the href one decides and to goes. animateTransform
    // loses only the unsafe from, keeping to="#a".
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"URL attributes", "<g><a HREF=\"javascript:x\"/><b Src=\"javascript:x\"/><form ACTION=\"javascript:x\"/></g>",
                   "<g><a/><b/><form/></g>"},
                  {"animation names and targets",
                   "<g><SET attributeName=\"HREF\" TO=\"javascript:x\"/><Animate ATTRIBUTENAME=\"onClick\" values=\"x\"/></g>",
                   "<g><SET attributeName=\"HREF\"/><Animate ATTRIBUTENAME=\"onClick\"/></g>"},
                  {"the most dangerous of two targets",
                   "<g><set attributeName=\"fill\" attributename=\"href\" to=\"javascript:x\"/></g>",
                   "<g><set attributeName=\"fill\" attributename=\"href\"/></g>"},
                  {"animateTransform", "<g><animateTransform attributeName=\"href\" from=\"javascript:x\" to=\"#a\"/></g>",
                   "<g><animateTransform attributeName=\"href\" to=\"#a\"/></g>"},
              });
}

// An unsafe value of an attribute whose mere presence matters is emptied:
// gone, the attribute would turn on what it kept off. URLs and styles still go.
TEST(AttributePasses, RemoveUnsafeLinksKeepsConditionsAndBooleansEmpty) {
    // Conditions and HTML boolean attributes are set to "" instead of removed. In the link, the
    // unsafe href and style go entirely while disabled is emptied. The x:y inside foreignObject
    // keeps an empty hidden; the one outside loses it.
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"conditions", "<g systemLanguage=\"url(javascript:x)\"><rect REQUIREDEXTENSIONS=\"url(javascript:x)\"/></g>",
                   "<g systemLanguage=\"\"><rect REQUIREDEXTENSIONS=\"\"/></g>"},
                  {"XHTML attributes",
                   "<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\" hidden=\"url(javascript:x)\">"
                   "<link rel=\"stylesheet\" href=\"javascript:x\" disabled=\"url(javascript:x)\" "
                   "style=\"fill:url(javascript:x)\"/></div></foreignObject>",
                   "<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\" hidden=\"\">"
                   "<link rel=\"stylesheet\" disabled=\"\"/></div></foreignObject>"},
                  {"attributes of an element of another namespace read as HTML",
                   "<g xmlns:x=\"urn:x\"><foreignObject><x:y hidden=\"url(javascript:x)\"/></foreignObject>"
                   "<x:y hidden=\"url(javascript:x)\"/></g>",
                   "<g xmlns:x=\"urn:x\"><foreignObject><x:y hidden=\"\"/></foreignObject><x:y/></g>"},
                  {"other SVG attributes go", "<g fill=\"url(javascript:x)\"/>", "<g/>"},
              });
}

// Three single-plugin runs, each checked in isolation.
TEST(AttributePasses, SmallRemovals) {
    // Both the group and the rect lose enable-background, whatever its value.
    run_cases(plugin("cleanupEnableBackground"),
              {{"whatever its value", "<g enable-background=\"new 0 0 1 1\"><rect enable-background=\"x\"/></g>",
                "<g><rect/></g>"}});
    // Only the exact strings "1.1" and "text/css" count as defaults here; "1.0" and a mixed-case
    // type stay.
    run_cases(plugin("removeUnknownsAndDefaults"),
              {
                  {"version 1.1 and type text/css", "<g version=\"1.1\"><style type=\"text/css\"/></g>", "<g><style/></g>"},
                  {"other values stay", "<g version=\"1.0\"><style type=\"Text/CSS\"/></g>",
                   "<g version=\"1.0\"><style type=\"Text/CSS\"/></g>"},
              });
    // The group loses x, y, width and height but keeps transform; the rect inside keeps its own x.
    run_cases(plugin("removeNonInheritableGroupAttrs"),
              {{"groups only", "<g x=\"1\" y=\"2\" width=\"3\" height=\"4\" transform=\"t\"><rect x=\"1\"/></g>",
                "<g transform=\"t\"><rect x=\"1\"/></g>"}});
}

// With stroke="none", width, linecap, linejoin and opacity go, but stroke-dasharray stays.
// fill-opacity goes under fill="none" only when the element has no stroke attribute; the second
// rect, which sets stroke="none", keeps it.
TEST(AttributePasses, RemoveUselessStrokeAndFill) {
    run_cases(plugin("removeUselessStrokeAndFill"),
              {
                  {"stroke none", "<g><rect stroke=\"none\" stroke-width=\"2\" stroke-linecap=\"round\" "
                                  "stroke-linejoin=\"round\" stroke-opacity=\".5\" stroke-dasharray=\"1\"/></g>",
                   "<g><rect stroke=\"none\" stroke-dasharray=\"1\"/></g>"},
                  {"fill none without stroke attribute",
                   "<g><rect fill=\"none\" fill-opacity=\".5\"/><rect fill=\"none\" stroke=\"none\" fill-opacity=\".5\"/></g>",
                   "<g><rect fill=\"none\"/><rect fill=\"none\" stroke=\"none\" fill-opacity=\".5\"/></g>"},
              });
}

// The details stay where something still reads them.
TEST(AttributePasses, RemoveUselessStrokeAndFillKeepsInheritedDetails) {
    // Each case's output equals its input except the last. There, the only descendant sets fill
    // but no stroke, so the group's stroke-width goes while stroke="none" stays.
    run_cases(plugin("removeUselessStrokeAndFill"),
              {
                  {"a descendant paints a stroke",
                   "<g stroke=\"none\" stroke-width=\"3\"><rect stroke=\"red\"/></g>",
                   "<g stroke=\"none\" stroke-width=\"3\"><rect stroke=\"red\"/></g>"},
                  {"a descendant paints a fill", "<g fill=\"none\" fill-opacity=\".5\"><g><rect style=\"fill:red\"/></g></g>",
                   "<g fill=\"none\" fill-opacity=\".5\"><g><rect style=\"fill:red\"/></g></g>"},
                  {"a use draws content that may paint",
                   "<g><use stroke=\"none\" stroke-width=\"3\" href=\"#p\"/></g>",
                   "<g><use stroke=\"none\" stroke-width=\"3\" href=\"#p\"/></g>"},
                  {"markers scale by the stroke width",
                   "<g><path stroke=\"none\" stroke-width=\"3\" marker-end=\"url(#m)\"/></g>",
                   "<g><path stroke=\"none\" stroke-width=\"3\" marker-end=\"url(#m)\"/></g>"},
                  {"the style declaration paints",
                   "<g><rect stroke=\"none\" style=\"stroke:red\" stroke-width=\"3\"/></g>",
                   "<g><rect stroke=\"none\" style=\"stroke:red\" stroke-width=\"3\"/></g>"},
                  {"a style sheet may paint",
                   "<g><style>rect{stroke:red}</style><rect stroke=\"none\" stroke-width=\"3\"/></g>",
                   "<g><style>rect{stroke:red}</style><rect stroke=\"none\" stroke-width=\"3\"/></g>"},
                  {"an animation may set the paint",
                   "<g stroke=\"none\" stroke-width=\"3\"><set attributeName=\"stroke\" to=\"red\"/></g>",
                   "<g stroke=\"none\" stroke-width=\"3\"><set attributeName=\"stroke\" to=\"red\"/></g>"},
                  {"a descendant that paints nothing reads nothing",
                   "<g stroke=\"none\" stroke-width=\"3\"><rect fill=\"red\"/></g>",
                   "<g stroke=\"none\"><rect fill=\"red\"/></g>"},
              });
}

// The same table runs through two plugin names; each row is an options JSON text, an input
// document and the expected output.
TEST(AttributePasses, RemoveAttrs) {
    // A plain aggregate of three C strings, so the table below can be built with brace
    // initialisers.
    struct PatternCase {
        // Options as a JSON text, handed to plugin() with the name.
        const char* params;
        // The input document.
        const char* svg;
        // The exact output expected.
        const char* expected;
    };
    // A bare name matches only itself, so fill leaves fill-opacity. A trailing "*" matches any
    // name with that start, and "*" matches all, while "a*b" matches neither a nor ab. "/opacity/"
    // matches anywhere in a name, and "//" matches every name, but a lone "/" and "" match
    // nothing. A numeric attrs leaves attributes unused, an attributes array skips its non-string
    // 3, and name gives a single name.
    const PatternCase cases[] = {
        {R"({"attrs":"fill"})", "<g fill=\"1\" fill-opacity=\"2\"/>", "<g fill-opacity=\"2\"/>"},
        {R"({"attrs":"stroke*"})", "<g stroke=\"1\" stroke-width=\"2\" fill=\"3\"/>", "<g fill=\"3\"/>"},
        {R"({"attrs":"/opacity/"})", "<g opacity=\"1\" fill-opacity=\"2\" stroke-opacity=\"3\" fill=\"4\"/>",
         "<g fill=\"4\"/>"},
        {R"({"attrs":"*"})", "<g a=\"1\"><rect b=\"2\"/></g>", "<g><rect/></g>"},
        {R"({"attrs":"//"})", "<g a=\"1\"/>", "<g/>"},
        {R"({"attrs":[]})", "<g a=\"1\"/>", "<g a=\"1\"/>"},
        {R"({"attrs":"/"})", "<g a=\"1\"/>", "<g a=\"1\"/>"},
        {R"({"attrs":""})", "<g a=\"1\"/>", "<g a=\"1\"/>"},
        {R"({"attrs":"a*b"})", "<g a=\"1\" ab=\"2\"/>", "<g a=\"1\" ab=\"2\"/>"},
        {R"({"attrs":3,"attributes":"a"})", "<g a=\"1\"/>", "<g a=\"1\"/>"},
        {R"({"attributes":["fill",3,"stroke"]})", "<g fill=\"1\" stroke=\"2\" x=\"3\"/>", "<g x=\"3\"/>"},
        {R"({"name":"x"})", "<g x=\"1\"/>", "<g/>"},
        // Names in any letter case, as a page that inlines the document reads them.
        {R"({"attrs":["style","fill*","/Opac/"]})", "<g STYLE=\"1\" Fill-Rule=\"2\" stroke-OPACITY=\"3\" x=\"4\"/>",
         "<g x=\"4\"/>"},
    };
    // Both plugin names must give the same output for every row.
    for (const char* name : {"removeAttrs", "removeAttributesBySelector"}) {
        for (const PatternCase& c : cases) {
            // SCOPED_TRACE adds the plugin name and options to any failure reported inside this
            // iteration.
            SCOPED_TRACE(std::string(name) + " " + c.params);
            // none_with is given a single plugin, so only that plugin acts on the document.
            EXPECT_EQ(optimize_ok(c.svg, none_with({plugin(name, c.params)})), c.expected);
        }
    }
}

// In the first case no two names differ only in case, and the result is d first, then byte order.
// Upper-case Z sorts before class, and x before x1 because the shorter name is its prefix. In the
// second case the expected order ignores letter case: D leads as d, and y comes before Z. style
// stays ahead of STYLE as written.
TEST(AttributePasses, SortAttrs) {
    // The upper-case D in the second case still takes the first place that d takes in the first.
    run_cases(plugin("sortAttrs"),
              {
                  {"d first, then byte order", "<g fill=\"1\" d=\"2\" class=\"3\" id=\"4\" Z=\"5\" x1=\"6\" x=\"7\"/>",
                   "<g d=\"2\" Z=\"5\" class=\"3\" fill=\"1\" id=\"4\" x=\"7\" x1=\"6\"/>"},
                  // A page keeps the first of two names that differ only in
                  // case: those two keep their order.
                  {"names differing in case", "<g y=\"1\" style=\"2\" STYLE=\"3\" Z=\"4\" D=\"5\"/>",
                   "<g D=\"5\" style=\"2\" STYLE=\"3\" y=\"1\" Z=\"4\"/>"},
              });
}

}  // namespace
}  // namespace krelo::optimizer
