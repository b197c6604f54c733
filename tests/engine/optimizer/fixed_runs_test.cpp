// The fixed runs: their plugin lists and how their failures come back.
#include "optimizer/fixed_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json_writer.h"

namespace krelo::optimizer {
namespace {

// "name" or "name{params}" per entry, joined by spaces.
std::string describe(const std::vector<PluginSpecCore>& list) {
    std::string out;
    for (const PluginSpecCore& entry : list) {
        if (!out.empty()) out += ' ';
        out += entry.name;
        if (!entry.params.is_object() || !entry.params.as_object().empty()) out += json::write_compact(entry.params);
    }
    return out;
}

TEST(FixedRuns, FlattenLists) {
    struct Case {
        bool transforms, groups, shapes, plain;
        const char* list;
    };
    const Case cases[] = {
        {false, false, false, false, "removeEmptyContainers sortAttrs"},
        {true, true, true, false,
         "convertShapeToPath convertTransform{\"bakeAlways\":true} collapseGroups removeEmptyContainers sortAttrs"},
        {false, false, true, true,
         "removeComments removeMetadata removeEditorsNSData cleanupAttrs convertShapeToPath removeEmptyContainers "
         "sortAttrs"},
    };
    for (const Case& c : cases) {
        const FlattenFlags flags{
            .flatten_transforms = c.transforms, .flatten_groups = c.groups, .shapes_to_paths = c.shapes, .plain = c.plain};
        EXPECT_EQ(describe(flatten_plugin_list(flags)), c.list);
    }
}

TEST(FixedRuns, SanitizeLists) {
    EXPECT_EQ(describe(sanitize_plugin_list({})),
              "removeComments removeScripts removeScriptElement "
              "removeUnsafeLinks{\"allowDataImages\":true,\"removeExternal\":false} cleanupAttrs{\"keepMeaning\":true} "
              "removeUnsafeLinks{\"allowDataImages\":true,\"removeExternal\":false} removeEventAttributes "
              "removeEmptyAttrs removeEmptyContainers sortAttrs");
    // Both flags: what removes sheets before cleanupAttrs (raster images
    // fourth, style elements fifth), the unsafe links judged again after it,
    // the style attributes before the empty attributes and containers are
    // judged.
    EXPECT_EQ(describe(sanitize_plugin_list(
                  {.remove_external_refs = true, .allow_data_images = false, .remove_styles = true,
                   .remove_raster_images = true})),
              "removeComments removeScripts removeScriptElement removeRasterImages removeStyleElement "
              "removeUnsafeLinks{\"allowDataImages\":false,\"removeExternal\":true} cleanupAttrs{\"keepMeaning\":true} "
              "removeUnsafeLinks{\"allowDataImages\":false,\"removeExternal\":true} removeEventAttributes "
              "removeAttrs{\"attrs\":\"style\"} removeEmptyAttrs removeEmptyContainers sortAttrs");
}

// A sheet's attribute selector keeps an attribute as written; a sheet the
// run removes keeps nothing, so the first run gives what a second would.
TEST(FixedRuns, SanitizeRemovesSheetsBeforeKeepingAttributesForThem) {
    const std::string unsafe =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><style>[class=\" a\"]{fill:red} .x{fill:url(javascript:x)}</style>"
        "<rect class=\" a\"/></svg>";
    for (const SanitizeFlags flags : {SanitizeFlags{}, SanitizeFlags{.remove_styles = true}}) {
        const Result<std::string> once = sanitize_svg_text(unsafe, std::nullopt, flags);
        ASSERT_TRUE(once.has_value());
        EXPECT_EQ(*once, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect class=\"a\"/></svg>");
        EXPECT_EQ(sanitize_svg_text(*once, std::nullopt, flags).value_or("failed"), *once);
    }
    const std::string safe =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><style>[class=\" a\"]{fill:red}</style><rect class=\" a\"/></svg>";
    EXPECT_EQ(sanitize_svg_text(safe, std::nullopt, {}).value_or("failed"), safe);
}

// Without styles, an empty container that only a style attribute referred
// to goes in the first run, as it would in a second one.
TEST(FixedRuns, SanitizeWithoutStylesIsDoneInOneRun) {
    const SanitizeFlags flags{.remove_styles = true};
    const Result<std::string> out = sanitize_svg_text(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><pattern id=\"p\" href=\"#q\"/></defs>"
        "<rect style=\"fill:url(#p)\"/></svg>",
        std::nullopt, flags);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
    EXPECT_EQ(sanitize_svg_text(*out, std::nullopt, flags).value_or("failed"), *out);
}

TEST(FixedRuns, FailuresKeepTheDriversMessage) {
    const std::string bad = "<svg>";
    const std::string message = "Could not parse SVG: Malformed XML. 1:6 no element found";
    const std::vector<std::pair<Result<std::string>, ErrorKind>> runs = {
        {run_plain_svg_preset(bad, std::nullopt), ErrorKind::Message},
        {sanitize_svg_text(bad, 2, {}), ErrorKind::Message},
        {run_convert_shapes_preset(bad, std::nullopt), ErrorKind::ValueError},
        {flatten_svg_text(bad, std::nullopt,
                          {.flatten_transforms = true, .flatten_groups = true, .shapes_to_paths = true}),
         ErrorKind::ValueError},
        {inline_styles_svg_text(bad, std::nullopt, true), ErrorKind::ValueError},
    };
    for (const auto& [result, kind] : runs) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, message);
        EXPECT_EQ(result.error().kind, kind);
    }
}

// The plugins never judge the root, so the run admits only an svg root in
// the SVG namespace (a root without any xmlns gets it); its own attributes
// are judged like any element's.
TEST(FixedRuns, SanitizeAdmitsOnlyAnSvgRoot) {
    for (const char* svg : {
             "<svg xmlns=\"http://www.w3.org/1999/xhtml\"><script>x()</script></svg>",
             "<svg xmlns=\"urn:x\"/>",
             "<script xmlns=\"http://www.w3.org/2000/svg\">x()</script>",
             "<x:script xmlns:x=\"http://www.w3.org/2000/svg\">x()</x:script>",
             "<iframe xmlns=\"http://www.w3.org/1999/xhtml\" srcdoc=\"&lt;script&gt;x()&lt;/script&gt;\"/>",
             "<meta http-equiv=\"refresh\" content=\"0;url=//x/\"/>",
             "<SVG/>",
         }) {
        const Result<std::string> out = sanitize_svg_text(svg, std::nullopt, {});
        ASSERT_FALSE(out.has_value()) << svg;
        EXPECT_EQ(out.error().message, "Root element is not <svg>");
        EXPECT_EQ(out.error().kind, ErrorKind::Message);
    }
    const Result<std::string> out =
        sanitize_svg_text("<svg onload=\"x()\" style=\"fill:url(//x/p#p)\" href=\"javascript:x()\"/>", std::nullopt,
                          {.remove_external_refs = true, .allow_data_images = true});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // A prefixed root is no svg element to an HTML reader, which would read
    // its content as HTML: it is written without its prefix, in the SVG
    // namespace, and so are its SVG children (an HTML reader would read
    // <s:title> as an element named "s:title"); what stood in another
    // default namespace is written under a prefix bound to it.
    const std::pair<std::string_view, std::string_view> prefixed[] = {
        {"<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" onload=\"x()\"><s:title/></s:svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:s=\"http://www.w3.org/2000/svg\"><title></title></svg>"},
        {"<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" xmlns=\"urn:x\" xmlns:x=\"urn:x\"><s:g><k/><x:k/><s:rect/>"
         "</s:g></s:svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:s=\"http://www.w3.org/2000/svg\" xmlns:x=\"urn:x\"><g>"
         "<x:k xmlns=\"urn:x\"/><x:k xmlns=\"urn:x\"/><rect/></g></svg>"},
        {"<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" xmlns=\"http://www.w3.org/1999/xhtml\"><s:foreignObject>"
         "<div/></s:foreignObject></s:svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:s=\"http://www.w3.org/2000/svg\"><foreignObject>"
         "<div xmlns=\"http://www.w3.org/1999/xhtml\"></div></foreignObject></svg>"},
    };
    for (const auto& [svg, written] : prefixed) {
        EXPECT_EQ(sanitize_svg_text(svg, std::nullopt, {}).value_or("failed"), written) << svg;
    }
}

// No node is written whose content an HTML reader could take for markup:
// processing instructions and comments go, also those an entity made, and
// CDATA sections become escaped text.
TEST(FixedRuns, SanitizeWritesNoMarkupInsideNodes) {
    const std::string svg =
        "<!DOCTYPE svg [<!ENTITY pi \"<?x ><img src=x onerror=y()>?>\"><!ENTITY cd \"<![CDATA[</p><b>]]>\">]>"
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><?x ><img src=x onerror=y()>?>&pi;<!--><img src=x>-->"
        "<style><![CDATA[a>b{fill:red}]]></style><foreignObject><p xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<![CDATA[><img src=x onerror=y()>]]>&cd;</p></foreignObject></svg>";
    const Result<std::string> out = sanitize_svg_text(svg, std::nullopt, {});
    ASSERT_TRUE(out.has_value()) << out.error().message;
    EXPECT_EQ(*out,
              "<svg xmlns=\"http://www.w3.org/2000/svg\"><style>a&gt;b{fill:red}</style><foreignObject>"
              "<p xmlns=\"http://www.w3.org/1999/xhtml\">&gt;&lt;img src=x onerror=y()&gt;&lt;/p&gt;&lt;b&gt;</p>"
              "</foreignObject></svg>");
    // The other runs keep such nodes.
    const Result<std::string> plain = flatten_svg_text(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><?x y?><style><![CDATA[a>b{}]]></style></svg>", std::nullopt, {});
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, "<svg xmlns=\"http://www.w3.org/2000/svg\"><?x y?><style><![CDATA[a>b{}]]></style></svg>");
}

// One case per way a sanitized document could load what its source did not,
// or swallow the page that inlines it. Each output sanitizes to itself: no
// check would find anything left in it to remove.
TEST(FixedRuns, SanitizeJudgesWhatItWrites) {
    struct Case {
        const char* name;
        const char* body;
        bool remove_external;
        const char* written;
    };
    const Case cases[] = {
        {"srcset split as HTML splits it", "<image srcset=\"a'.png 2x,http://h/b.png 1x\"/>", true, "<image/>"},
        {"srcset URLs of a local set kept", "<image srcset=\"a'.png 2x,b(.png 1x\"/>", true,
         "<image srcset=\"a&apos;.png 2x,b(.png 1x\"/>"},
        {"sheet imported as a data URL", "<style>@import url(\"data:text/css,@import%20url(%68ttp://h/a.css);\");</style>",
         true, ""},
        {"white space an escape takes", "<rect fill=\"url('\\68  ttp://h/g.svg#g')\"/>", false,
         "<rect fill=\"url(&quot;h ttp://h/g.svg#g&quot;)\"/>"},
        {"control escape before a scheme", "<rect style=\"fill:url(\\1 http://h/g.svg#g)\"/>", false,
         "<rect style=\"fill:url(&quot;http://h/g.svg#g&quot;)\"/>"},
        {"escaped @import written plainly", "<style>@\\69mport '\\2f/h/a.css';</style>", false,
         "<style>@import \"//h/a.css\";</style>"},
        // Rewritten, the value keeps naming its loader, so a second run
        // does not collapse the blanks the first one kept.
        {"blanks kept next to a rewritten @import", "<rect style=\")@import &#10;@import '\\9 \"/>", false,
         "<rect style=\")@import &#xA;@import &quot;&quot;\"/>"},
        {"UTF-16 sheet imported as a data URL",
         "<style>@import url(\"data:text/css;base64,//5AAGkAbQBwAG8AcgB0ACAAIgAvAC8AaAAvAGEAIgA7AA==\");</style>", true,
         ""},
        {"value list cut after a parenthesis",
         "<image href=\"#n\"><animate attributeName=\"href\" values=\"#a(;http://h/x.png\"/></image>", true,
         "<image href=\"#n\"><animate attributeName=\"href\"/></image>"},
        {"value list cut after a backslash",
         "<image href=\"#n\"><animate attributeName=\"href\" values=\"#a\\;http://h/x.png\"/></image>", true,
         "<image href=\"#n\"><animate attributeName=\"href\"/></image>"},
        {"value list cut after a quote",
         "<a href=\"#n\"><animate attributeName=\"href\" values=\"#a&quot;;http://h/x\"/></a>", true,
         "<a href=\"#n\"><animate attributeName=\"href\"/></a>"},
        {"URL attributes kept as written",
         "<image href=\" a  b.png \"/><a href=\"#n\"><animate attributeName=\"href\" values=\" #a;  #b \"/></a>", false,
         "<image href=\" a  b.png \"/><a href=\"#n\"><animate attributeName=\"href\" values=\" #a;  #b \"/></a>"},
        {"no-break space before a scheme", "<a href=\"\xC2\xA0http://h/\"/>", false, "<a href=\"\xC2\xA0http://h/\"/>"},
        {"empty XHTML textarea", "<foreignObject><textarea xmlns=\"http://www.w3.org/1999/xhtml\"/></foreignObject>",
         false, "<foreignObject><textarea xmlns=\"http://www.w3.org/1999/xhtml\"></textarea></foreignObject>"},
        {"XHTML style read raw", "<foreignObject><style xmlns=\"http://www.w3.org/1999/xhtml\">div>p{}</style></foreignObject>",
         false, "<foreignObject><style xmlns=\"http://www.w3.org/1999/xhtml\">div>p{}</style></foreignObject>"},
    };
    constexpr std::string_view kRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (const Case& c : cases) {
        const SanitizeFlags flags{.remove_external_refs = c.remove_external};
        const Result<std::string> out = sanitize_svg_text(std::string(kRoot) + c.body + "</svg>", std::nullopt, flags);
        ASSERT_TRUE(out.has_value()) << c.name;
        const std::string expected =
            *c.written ? std::string(kRoot) + c.written + "</svg>" : "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        EXPECT_EQ(*out, expected) << c.name;
        EXPECT_EQ(sanitize_svg_text(*out, std::nullopt, flags).value_or("failed"), *out) << c.name;
    }
}

// What a sanitized document keeps is read the same by the page that inlines
// it: nothing in it becomes part of the page (base URL, breakout, merged page
// attributes, swallowing raw text), the flags take names in any letter case,
// it makes no request its source did not make, and it reads back as written.
// Each output sanitizes to itself.
TEST(FixedRuns, SanitizeKeepsThePageItsOwn) {
    struct Case {
        const char* name;
        const char* body;
        SanitizeFlags flags;
        const char* written;
    };
    constexpr SanitizeFlags kDefault{};
    constexpr SanitizeFlags kNoStyles{.remove_styles = true};
    constexpr SanitizeFlags kNoImages{.remove_raster_images = true};
    constexpr SanitizeFlags kNoOutside{.remove_external_refs = true};
    const Case cases[] = {
        // Breakout: the page leaves SVG content at these start tags.
        {"p before a base", "<p/><base href=\"https://evil.example/\"/><rect/>", kDefault, "<rect/>"},
        {"p before a textarea", "<p/><textarea/>", kDefault, "<textarea></textarea>"},
        {"p before plaintext", "<p/><plaintext/>", kDefault, "<plaintext></plaintext>"},
        {"b before a title", "<b/><title/>", kDefault, "<title></title>"},
        {"p before a style sheet link", "<p/><link rel=\"stylesheet\" href=\"https://evil.example/a.css\"/>", kDefault,
         "<link href=\"https://evil.example/a.css\" rel=\"stylesheet\"/>"},
        {"breakout names in any case, with their subtree", "<DIV><rect/></DIV><H6/><Table/><g><span>t</span></g>",
         kDefault, ""},
        {"font only with color, face or size", "<font/><font COLOR=\"red\"/><FONT size=\"1\"/><font face=\"x\"/>",
         kDefault, "<font/>"},
        {"prefixed names of other namespaces are no breakout", "<s:p xmlns:s=\"urn:s\"/>", kDefault,
         "<s:p xmlns:s=\"urn:s\"/>"},
        // A page applies the style of an unknown element: the attributes of
        // an element of another namespace are judged as any element's.
        {"attributes of an element of another namespace",
         "<rdf:RDF xmlns:rdf=\"urn:rdf\" style=\"background:url(http://evil.example/x.png)\" rdf:about=\"\" "
         "href=\"javascript:x()\" onclick=\"x()\" fill=\"url(//evil.example/p#p)\"/>",
         kNoOutside, "<rdf:RDF xmlns:rdf=\"urn:rdf\" rdf:about=\"\"/>"},
        {"style of an element of another namespace under remove_styles",
         "<foreignObject><x:e xmlns:x=\"urn:x\" style=\"display:none\" STYLE=\"color:red\"/></foreignObject>",
         kNoStyles, "<foreignObject><x:e xmlns:x=\"urn:x\"></x:e></foreignObject>"},
        {"SVG names are read without their prefix", "<s:p xmlns:s=\"http://www.w3.org/2000/svg\"/>", kDefault, ""},
        {"HTML below foreignObject stays",
         "<foreignObject><p xmlns=\"http://www.w3.org/1999/xhtml\"><b>t</b></p></foreignObject>", kDefault,
         "<foreignObject><p xmlns=\"http://www.w3.org/1999/xhtml\"><b>t</b></p></foreignObject>"},
        {"MathML content breaks out, its text points do not",
         "<foreignObject><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><p/><mtext><i "
         "xmlns=\"http://www.w3.org/1999/xhtml\">t</i></mtext></math></foreignObject>",
         kDefault,
         "<foreignObject><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mtext><i "
         "xmlns=\"http://www.w3.org/1999/xhtml\">t</i></mtext></math></foreignObject>"},
        // Raw text always ends with an end tag, also emptied.
        {"empty CDATA in a style", "<style><![CDATA[]]></style>", kDefault, "<style></style>"},
        {"empty raw-text elements (a page reads TITLE as title)", "<xmp/><noscript></noscript><title/><TITLE/>",
         kDefault, "<xmp></xmp><noscript></noscript><title></title>"},
        // Page structure read as HTML merges its attributes into the page's.
        {"html below foreignObject",
         "<foreignObject><html xmlns=\"http://www.w3.org/1999/xhtml\" hidden=\"hidden\"/></foreignObject>",
         kNoStyles, "<foreignObject/>"},
        {"head and body below foreignObject",
         "<foreignObject><HEAD xmlns=\"http://www.w3.org/1999/xhtml\"/><body xmlns=\"http://www.w3.org/1999/xhtml\""
         " hidden=\"\"><i>t</i></body></foreignObject>",
         kDefault, "<foreignObject/>"},
        {"html in SVG content is an SVG element", "<html hidden=\"hidden\"/>", kDefault, "<html hidden=\"hidden\"/>"},
        // The page's base URL: a base goes in any namespace and case.
        {"XHTML base below foreignObject",
         "<foreignObject><base xmlns=\"http://www.w3.org/1999/xhtml\" href=\"https://evil.example/\"/></foreignObject>",
         kDefault, "<foreignObject/>"},
        {"prefixed base", "<x:BASE xmlns:x=\"http://www.w3.org/1999/xhtml\" href=\"https://evil.example/\"/><rect/>",
         kDefault, "<rect/>"},
        // The flags take names in any letter case.
        {"STYLE element", "<STYLE>svg{display:none}</STYLE><rect/>", kNoStyles, "<rect/>"},
        {"XHTML STYLE element",
         "<foreignObject><STYLE xmlns=\"http://www.w3.org/1999/xhtml\">body{display:none}</STYLE></foreignObject>",
         kNoStyles, "<foreignObject/>"},
        {"STYLE attribute", "<rect STYLE=\"display:none\" Style=\"fill:red\" x=\"1\"/>", kNoStyles, "<rect x=\"1\"/>"},
        {"IMAGE element", "<IMAGE href=\"a.png\"/><rect/>", kNoImages, "<rect/>"},
        // Requests the source did not make.
        {"empty href beside xlink:href",
         "<image xmlns:xlink=\"http://www.w3.org/1999/xlink\" href=\"\" xlink:href=\"http://evil.example/x.png\"/>",
         kDefault,
         "<image xmlns:xlink=\"http://www.w3.org/1999/xlink\" href=\"\" xlink:href=\"http://evil.example/x.png\"/>"},
        {"names differing in case keep their order",
         "<rect y=\"1\" style=\"fill:red\" STYLE=\"fill:url(http://evil.example/x)\" x=\"1\"/>", kDefault,
         "<rect style=\"fill:red\" STYLE=\"fill:url(http://evil.example/x)\" x=\"1\" y=\"1\"/>"},
        {"empty group kept for a sheet that sees element order",
         "<style>.q:first-child{fill:url(http://evil.example/x)}</style><g/><rect class=\"q\"/>", kDefault,
         "<style>.q:first-child{fill:url(http://evil.example/x)}</style><g/><rect class=\"q\"/>"},
        // Tabs read back as tabs.
        {"tab ending a CSS escape: the URL is written as read", "<rect fill=\"url('\\68&#9; ttp://h/x')\"/>",
         kDefault, "<rect fill=\"url(&quot;h ttp://h/x&quot;)\"/>"},
        {"tab in a URL attribute", "<a href=\"ht&#9;tp://h/\"/>", kDefault, "<a href=\"ht&#9;tp://h/\"/>"},
        {"tab as a namespace", "<rect xmlns:k=\"&#9;\"/>", kDefault, "<rect xmlns:k=\"&#9;\"/>"},
    };
    constexpr std::string_view kRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (const Case& c : cases) {
        const Result<std::string> out = sanitize_svg_text(std::string(kRoot) + c.body + "</svg>", std::nullopt, c.flags);
        ASSERT_TRUE(out.has_value()) << c.name;
        const std::string expected =
            *c.written ? std::string(kRoot) + c.written + "</svg>" : "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        EXPECT_EQ(*out, expected) << c.name;
        EXPECT_EQ(sanitize_svg_text(*out, std::nullopt, c.flags).value_or("failed"), *out) << c.name;
    }
}

// Only what a page's HTML parser reads where and as the XML reader does is
// kept: each element in its XML namespace and place. In the bodies, {H},
// {M} and {S} stand for the XHTML, MathML and SVG namespace declarations.
TEST(FixedRuns, SanitizeKeepsWhatPagesReadAlike) {
    struct Case {
        const char* name;
        const char* body;
        const char* written;
    };
    const Case cases[] = {
        // SVG content makes every name SVG, MathML content every name MathML.
        {"math in SVG content is an SVG element", "<math><mi><p/></mi></math><html hidden=\"hidden\"/><math {M}/>",
         "<math><mi/></math><html hidden=\"hidden\"/>"},
        {"svg in MathML content is a MathML element",
         "<foreignObject><math {M}><svg {S}><desc><p {H}/></desc></svg></math></foreignObject><template/>",
         "<foreignObject><math {M}/></foreignObject><template/>"},
        // A prefixed name of another namespace is an unknown element of the
        // content it stands in, which holds what that content holds; an
        // unprefixed one, which a page would read by its local name, is
        // written under a prefix bound to its namespace (one in scope, else
        // a new one).
        {"other namespaces in SVG content",
         "<metadata><rdf:RDF xmlns:rdf=\"urn:rdf\"><rdf:Description><dc:title xmlns:dc=\"urn:dc\">t</dc:title>"
         "</rdf:Description></rdf:RDF></metadata><k xmlns=\"urn:k\"/><x:k xmlns:x=\"urn:k\"><p/><x:p/></x:k>",
         "<metadata><rdf:RDF xmlns:rdf=\"urn:rdf\"><rdf:Description><dc:title xmlns:dc=\"urn:dc\">t</dc:title>"
         "</rdf:Description></rdf:RDF></metadata><ns:k xmlns=\"urn:k\" xmlns:ns=\"urn:k\"/>"
         "<x:k xmlns:x=\"urn:k\"><x:p/></x:k>"},
        {"other namespaces in HTML content",
         "<foreignObject><x:e xmlns:x=\"urn:x\"/><div {H}><x:e xmlns:x=\"urn:x\"><p/><rect {S}/><x:style>a&lt;b"
         "</x:style></x:e><k xmlns=\"urn:k\"/></div></foreignObject>",
         "<foreignObject><x:e xmlns:x=\"urn:x\"></x:e><div {H}><x:e xmlns:x=\"urn:x\"><p></p><x:style>a&lt;b</x:style>"
         "</x:e><ns:k xmlns=\"urn:k\" xmlns:ns=\"urn:k\"></ns:k></div></foreignObject>"},
        {"other namespaces in a table",
         "<foreignObject><table {H}><x:e xmlns:x=\"urn:x\"/><tbody><x:tr xmlns:x=\"urn:x\"/><tr><td>"
         "<x:e xmlns:x=\"urn:x\"/></td></tr></tbody></table></foreignObject>",
         "<foreignObject><table {H}><tbody><tr><td><x:e xmlns:x=\"urn:x\"></x:e></td></tr></tbody></table>"
         "</foreignObject>"},
        {"other namespaces in MathML content",
         "<foreignObject><math {M}><x:e xmlns:x=\"urn:x\"><svg {S}/><mi/></x:e><mi><x:e xmlns:x=\"urn:x\"><b {H}/>"
         "<mi/></x:e></mi></math></foreignObject>",
         "<foreignObject><math {M}><x:e xmlns:x=\"urn:x\"><mi/></x:e><mi><x:e xmlns:x=\"urn:x\"><b {H}></b></x:e>"
         "</mi></math></foreignObject>"},
        // SVG, MathML and XHTML names are read without their prefix.
        {"prefixed names of the page's namespaces",
         "<s:rect xmlns:s=\"http://www.w3.org/2000/svg\"/><foreignObject>"
         "<h:div xmlns:h=\"http://www.w3.org/1999/xhtml\"><s:svg xmlns:s=\"http://www.w3.org/2000/svg\"><s:rect/>"
         "</s:svg><m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"/></h:div></foreignObject>"
         "<h:p xmlns:h=\"http://www.w3.org/1999/xhtml\"/>",
         "<rect xmlns:s=\"http://www.w3.org/2000/svg\"/><foreignObject>"
         "<div {H} xmlns:h=\"http://www.w3.org/1999/xhtml\"><svg {S} xmlns:s=\"http://www.w3.org/2000/svg\"><rect/>"
         "</svg><math {M} xmlns:m=\"http://www.w3.org/1998/Math/MathML\"/></div></foreignObject>"},
        {"SVG names below foreignObject are HTML", "<foreignObject><rect/><title/><div {H}/></foreignObject>",
         "<foreignObject><div {H}></div></foreignObject>"},
        // MathML's text integration points hold HTML, but for mglyph and
        // malignmark; annotation-xml holds HTML for two encodings.
        {"mglyph and malignmark stay MathML",
         "<foreignObject><math {M}><mi><mglyph {H}/><malignmark/><mglyph/><b {H}/><b/></mi></math></foreignObject>",
         "<foreignObject><math {M}><mi><malignmark/><mglyph/><b {H}></b></mi></math></foreignObject>"},
        {"annotation-xml with an HTML encoding",
         "<foreignObject><math {M}><annotation-xml encoding=\"TEXT/HTML\"><html {H} hidden=\"hidden\"/><div {H}/>"
         "<mi/></annotation-xml></math></foreignObject>",
         "<foreignObject><math {M}><annotation-xml encoding=\"TEXT/HTML\"><div {H}></div></annotation-xml></math>"
         "</foreignObject>"},
        {"annotation-xml without one",
         "<foreignObject><math {M}><annotation-xml encoding=\"image/svg+xml\"><div {H}/><svg {S}><rect/></svg><mi/>"
         "</annotation-xml></math></foreignObject>",
         "<foreignObject><math {M}><annotation-xml encoding=\"image/svg+xml\"><svg {S}><rect/></svg><mi/>"
         "</annotation-xml></math></foreignObject>"},
        {"annotation-xml whose encoding reads either way once written",
         "<foreignObject><math {M}><annotation-xml encoding=\" text/html\"/><annotation-xml encoding=\"\" "
         "ENCODING=\"text/html\"/></math></foreignObject>",
         "<foreignObject><math {M}/></foreignObject>"},
        // Tables hold their parts in place; what else stands there moves.
        {"svg in a table, table in the table's foreignObject",
         "<foreignObject><table {H}><svg {S}><foreignObject><table/></foreignObject></svg></table></foreignObject>"
         "<html hidden=\"hidden\"/>",
         "<foreignObject><table {H}></table></foreignObject><html hidden=\"hidden\"/>"},
        {"a table in its parts",
         "<foreignObject><table {H}><caption>c</caption><colgroup><col/></colgroup><tbody><tr><td><svg {S}/></td>"
         "</tr></tbody></table></foreignObject>",
         "<foreignObject><table {H}><caption>c</caption><colgroup><col/></colgroup><tbody><tr><td><svg {S}/></td>"
         "</tr></tbody></table></foreignObject>"},
        {"table parts out of place, and text in a table",
         "<foreignObject><table {H}>t<td/><tbody><td/><tr>u<td><tr/><p><td/></p></td></tr></tbody></table><td {H}/>"
         "</foreignObject>",
         "<foreignObject><table {H}><tbody><tr><td><p></p></td></tr></tbody></table></foreignObject>"},
        // In body: start tags that close open elements.
        {"what closes an open p",
         "<foreignObject><p {H}><div/><table/><span><hr/><b>t</b></span></p></foreignObject>",
         "<foreignObject><p {H}><span><b>t</b></span></p></foreignObject>"},
        {"what closes an open li, dd, heading, option or button",
         "<foreignObject><ul {H}><li><span><li/></span><ul><li/></ul></li></ul><dl {H}><dt><dd/></dt></dl>"
         "<h1 {H}><h2/></h1><option {H}><option/></option><button {H}><i><button/></i></button></foreignObject>",
         "<foreignObject><ul {H}><li><span></span><ul><li></li></ul></li></ul><dl {H}><dt></dt></dl>"
         "<h1 {H}></h1><option {H}></option><button {H}><i></i></button></foreignObject>"},
        {"a in a, form in a form, across foreign content",
         "<foreignObject><a {H}><svg {S}><foreignObject><a {H}/><form {H}/></foreignObject></svg></a>"
         "<form {H}><div><form/></div></form></foreignObject>",
         "<foreignObject><a {H}><svg {S}><foreignObject><form {H}></form></foreignObject></svg></a>"
         "<form {H}><div></div></form></foreignObject>"},
        {"a cell's marker and an integration point's scope",
         "<foreignObject><a {H}><table><tbody><tr><td><a/></td></tr></tbody></table></a>"
         "<p {H}><svg {S}><foreignObject><div {H}/></foreignObject></svg></p></foreignObject>",
         "<foreignObject><a {H}><table><tbody><tr><td><a></a></td></tr></tbody></table></a>"
         "<p {H}><svg {S}><foreignObject><div {H}></div></foreignObject></svg></p></foreignObject>"},
        {"ruby text after what ruby closes",
         "<foreignObject><ruby {H}><rb><rt/></rb><rtc><rp/></rtc><span><rt/></span></ruby></foreignObject>",
         "<foreignObject><ruby {H}><rb></rb><rtc><rp></rp></rtc><span><rt></rt></span></ruby></foreignObject>"},
        // Elements that act on the rest of the page go.
        {"elements that change how the page reads what follows",
         "<foreignObject><div {H}><template/><select/><plaintext/><frameset/><image/><isindex/><i/></div></foreignObject>",
         "<foreignObject><div {H}><i></i></div></foreignObject>"},
        {"void elements hold nothing", "<foreignObject><div {H}><img>t<b/></img><br/></div></foreignObject>",
         "<foreignObject><div {H}><img/><br/></div></foreignObject>"},
        // Raw text reads as the XML reader reads it.
        {"style sheet with < and & in strings, urls, names and comments",
         "<foreignObject><style {H}>a{content:\"&lt;&amp;\"}b{c:url(d&amp;e)}\\&lt;{}/*&lt;*/x{y:\"]]&gt;\"}</style>"
         "</foreignObject>",
         "<foreignObject><style {H}>a{content:\"\\3c \\26 \"}b{c:url(\"d\\26 e\")}\\3c {}/*\\3c */x{y:\"]]\\3e \"}</style>"
         "</foreignObject>"},
        {"style sheet with an & selector or <!--",
         "<foreignObject><style {H}>a{&amp; b{c:d}}</style><style {H}>&lt;!--a{}</style></foreignObject>",
         "<foreignObject/>"},
        {"other raw text with < or &",
         "<foreignObject><div {H}><xmp>a&lt;b</xmp><noscript>a&amp;b</noscript><xmp>a>b</xmp></div></foreignObject>",
         "<foreignObject><div {H}><xmp>a>b</xmp></div></foreignObject>"},
        {"raw text keeps its text alone",
         "<foreignObject><div {H}><style>a{}<b>x</b><![CDATA[c{}]]></style><title>t<i/></title></div></foreignObject>",
         "<foreignObject><div {H}><style>a{}c{}</style><title>t</title></div></foreignObject>"},
        {"style in SVG content stays XML", "<style>a{content:\"&lt;\"}</style>", "<style>a{content:\"&lt;\"}</style>"},
        // Names as the page spells them: lower case, but for the SVG names
        // its own table gives capitals.
        {"names the page spells otherwise",
         "<Rect/><rect/><foreignobject/><clippath/><clipPath><rect/></clipPath><feOffset/><meshGradient/><textpath/>"
         "<foreignObject><DIV {H}/><div {H}><math {M}><MI/><mi/></math></div></foreignObject>",
         "<rect/><clipPath><rect/></clipPath><feOffset/><foreignObject><div {H}><math {M}><mi/></math></div>"
         "</foreignObject>"},
        {"names that begin with no ASCII letter",
         "<_x><rect/></_x><\xc3\xa9/><_:x xmlns:_=\"urn:o\"><rect/></_:x><x:y xmlns:x=\"urn:p\" xmlns:_=\"urn:p\">"
         "<_:z/></x:y><foreignObject><h1 {H}><_x><h2/></_x></h1></foreignObject>",
         "<ns:x xmlns:_=\"urn:o\" xmlns:ns=\"urn:o\"><rect/></ns:x><x:y xmlns:_=\"urn:p\" xmlns:x=\"urn:p\"><x:z/></x:y>"
         "<foreignObject><h1 {H}></h1></foreignObject>"},
        // The tbody and colgroup the page inserts, written out.
        {"a row directly in a table",
         "<foreignObject><table {H}><tr><td>cell</td></tr></table></foreignObject>",
         "<foreignObject><table {H}><tbody><tr><td>cell</td></tr></tbody></table></foreignObject>"},
        {"what the inserted tbody and colgroup hold",
         "<foreignObject><table {H}><col/> <col/><style>a{}</style><tr/> <style>b{}</style><tr/> <caption/><tr/>"
         "<tbody/><tr/><col/></table></foreignObject>",
         "<foreignObject><table {H}><colgroup><col/><col/></colgroup><style>a{}</style><tbody><tr></tr>"
         "<style>b{}</style><tr></tr></tbody><caption></caption><tbody><tr></tr></tbody><tbody></tbody><tbody><tr></tr>"
         "</tbody><colgroup><col/></colgroup></table></foreignObject>"},
        // A page drops a line feed right after these start tags; with no
        // line break there both read the same.
        {"line breaks after pre, listing and textarea",
         "<foreignObject><pre {H}>&#10;\nx\n</pre><listing {H}>\r\ny</listing><textarea {H}>&#13;&#10;z</textarea>"
         "<pre {H}>\n</pre><pre {H}><b/>\nq</pre><pre {H}>  \nr</pre></foreignObject><pre>\ns</pre>",
         "<foreignObject><pre {H}>x\n</pre><listing {H}>y</listing><textarea {H}>z</textarea><pre {H}></pre>"
         "<pre {H}><b></b>\nq</pre><pre {H}>  \nr</pre></foreignObject>"},
        // Nothing but text reaches the plugins: a processing instruction in
        // a sheet kept it from being written in its one form.
        {"style sheet holding a processing instruction", "<style><?pi x?>x{fill:u\\rl(#a)}</style>",
         "<style>x{fill:url(\"#a\")}</style>"},
    };
    const auto fill = [](std::string text) {
        for (const auto& [token, declaration] : {std::pair{"{H}", "xmlns=\"http://www.w3.org/1999/xhtml\""},
                                                 std::pair{"{M}", "xmlns=\"http://www.w3.org/1998/Math/MathML\""},
                                                 std::pair{"{S}", "xmlns=\"http://www.w3.org/2000/svg\""}}) {
            for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
                text.replace(at, 3, declaration);
            }
        }
        return text;
    };
    constexpr std::string_view kRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (const Case& c : cases) {
        const Result<std::string> out =
            sanitize_svg_text(std::string(kRoot) + fill(c.body) + "</svg>", std::nullopt, {});
        ASSERT_TRUE(out.has_value()) << c.name;
        const std::string expected = *c.written ? std::string(kRoot) + fill(c.written) + "</svg>"
                                                : "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        EXPECT_EQ(*out, expected) << c.name;
        EXPECT_EQ(sanitize_svg_text(*out, std::nullopt, {}).value_or("failed"), *out) << c.name;
    }
}

// A page nests no element deeper than 513 levels: output deeper than 500
// levels (its root at level 1), counted once the tbody a page inserts is
// written out and what goes is gone, is refused.
TEST(FixedRuns, SanitizeRefusesWhatPagesNestElsewhere) {
    const auto nested = [](std::size_t levels, std::string_view bottom) {
        std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
        for (std::size_t level = 2; level < levels; ++level) text += "<g>";
        text += bottom;
        for (std::size_t level = 2; level < levels; ++level) text += "</g>";
        return text + "</svg>";
    };
    const std::string_view kTooDeep =
        "Elements are nested deeper than 500 levels, deeper than a page that inlines the drawing reads them in place";
    struct Case {
        const char* name;
        std::size_t levels;
        const char* bottom;
        bool refused;
    };
    const Case cases[] = {
        {"as deep as the bound", 500, "<rect/>", false},
        {"one level deeper", 501, "<rect/>", true},
        {"deeper once the page's tbody is written out", 497,
         "<foreignObject><table xmlns=\"http://www.w3.org/1999/xhtml\"><tr><td>x</td></tr></table></foreignObject>",
         true},
        {"as deep as the bound with the page's tbody", 496,
         "<foreignObject><table xmlns=\"http://www.w3.org/1999/xhtml\"><tr><td>x</td></tr></table></foreignObject>",
         false},
        {"deeper in what goes", 500, "<Rect><rect/></Rect>", false},
    };
    for (const Case& c : cases) {
        const Result<std::string> out = sanitize_svg_text(nested(c.levels, c.bottom), std::nullopt, {});
        ASSERT_EQ(out.has_value(), !c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(out.error().message, kTooDeep) << c.name;
        }
    }
}

// A URL reader drops a tab and keeps a space: the tab in a URL-valued
// attribute is kept, not collapsed into a space.
TEST(FixedRuns, SanitizeKeepsTabsInUrls) {
    const Result<std::string> out = sanitize_svg_text(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"ht&#9;tp://h/a.png\"/></svg>", std::nullopt, {});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->find("ht tp"), std::string::npos) << *out;
    EXPECT_TRUE(out->find("ht\ttp://h/a.png") != std::string::npos || out->find("ht&#9;tp://h/a.png") != std::string::npos)
        << *out;
}

// A data URL in a sheet ends where its string ends: a harmless sheet larger
// than the most a data URL may hold is kept whole, and sanitizes to itself.
TEST(FixedRuns, SanitizeKeepsALargeSheetWithASmallDataUrl) {
    std::string sheet = "rect{stroke:url(\"data:image/svg+xml,%3Csvg/%3E\")}";
    while (sheet.size() < (std::size_t{3} << 19)) sheet += ".q{fill:red}";
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><style>" + sheet + "</style></svg>";
    const SanitizeFlags flags{.remove_external_refs = true};
    const Result<std::string> out = sanitize_svg_text(svg, std::nullopt, flags);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, svg);
}

}  // namespace
}  // namespace krelo::optimizer
