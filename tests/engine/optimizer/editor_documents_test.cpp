// Documents as editors write them: prefixed attributes (xml:space,
// xlink:href, Inkscape's and Sodipodi's data) keep their names through the
// reader and writer, the default preset removes the editor data and keeps
// what renders, and link attributes are found under any prefix.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "optimizer/fixed_runs.h"
#include "optimizer_test_support.h"
#include "svg/svg_document.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

// The XLink namespace declaration as one attribute. Tests splice it into roots so that xlink:
// prefixes in their bodies resolve, and they search outputs for it to check that the binding
// survives.
constexpr std::string_view kXlinkNs = "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// An Inkscape drawing, compact, as the writer writes it: every kind of
// prefixed attribute, editor elements, metadata and a text whose spaces
// only xml:space keeps.
const std::string kInkscapeDrawing =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:cc=\"http://creativecommons.org/ns#\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
    "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" "
    "xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"100\" height=\"100\" viewBox=\"0 0 100 100\" version=\"1.1\" id=\"svg8\" "
    "inkscape:version=\"0.92.4 (5da689c313, 2019-01-14)\" sodipodi:docname=\"troll.svg\" "
    "sodipodi:docbase=\"/home/user/drawings\" inkscape:export-filename=\"/home/user/troll.png\" "
    "inkscape:export-xdpi=\"286.4\" xml:space=\"preserve\">"
    "<defs id=\"defs2\"><linearGradient inkscape:collect=\"always\" id=\"g1\">"
    "<stop offset=\"0\" style=\"stop-color:#ff0000;stop-opacity:1\"/></linearGradient>"
    "<linearGradient inkscape:collect=\"always\" xlink:href=\"#g1\" id=\"g2\" x1=\"0\" x2=\"100\" "
    "gradientUnits=\"userSpaceOnUse\"/>"
    "<inkscape:perspective sodipodi:type=\"inkscape:persp3d\" inkscape:vp_z=\"1 : 0.5 : 1\" id=\"p1\"/></defs>"
    "<sodipodi:namedview id=\"base\" pagecolor=\"#ffffff\" inkscape:zoom=\"2\" inkscape:cx=\"50\" "
    "inkscape:current-layer=\"layer1\" showgrid=\"false\"><inkscape:grid type=\"xygrid\" id=\"grid1\"/>"
    "</sodipodi:namedview>"
    "<metadata id=\"metadata5\"><rdf:RDF><cc:Work rdf:about=\"\"><dc:format>image/svg+xml</dc:format>"
    "</cc:Work></rdf:RDF></metadata>"
    "<g inkscape:label=\"Layer 1\" inkscape:groupmode=\"layer\" id=\"layer1\">"
    "<path sodipodi:type=\"arc\" sodipodi:cx=\"50\" sodipodi:cy=\"50\" sodipodi:rx=\"20\" sodipodi:ry=\"20\" "
    "d=\"M 70,50 A 20,20 0 0 1 50,70 20,20 0 0 1 30,50 20,20 0 0 1 50,30 20,20 0 0 1 70,50 Z\" "
    "style=\"fill:url(#g2);stroke:none\" id=\"path1\" inkscape:connector-curvature=\"0\" "
    "sodipodi:nodetypes=\"cc\"/>"
    "<text x=\"10\" y=\"90\" xml:space=\"preserve\" style=\"font-size:8px\" id=\"text1\">"
    "<tspan sodipodi:role=\"line\" x=\"10\" y=\"90\" id=\"tspan1\">a   b</tspan></text>"
    "<use xlink:href=\"#path1\" x=\"5\" y=\"0\" width=\"100%\" height=\"100%\" id=\"use1\" "
    "xlink:title=\"copy\"/>"
    "<a href=\"#text1\" xlink:href=\"#path1\" id=\"a1\"><rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/></a>"
    "</g></svg>";

// Substring search, used where a test checks only for words and not the whole output. An empty
// part always matches, because find of an empty view returns 0.
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// This is a round trip. With nothing to optimize, the output must match the input byte for byte,
// including every prefixed attribute, namespace declaration, attribute order and the runs of
// spaces inside text.
TEST(EditorDocuments, PresetNoneWritesEveryAttributeBack) {
    // An empty plugin list is passed, so the expected output is the input itself.
    const std::string out = optimize_ok(kInkscapeDrawing, none_with({}));
    EXPECT_EQ(out, kInkscapeDrawing);
    // The same with a reader that builds the tree and a writer that writes
    // it, without the optimizer around them.
    Result<svg::XmlElement> root = svg::parse_svg_document(kInkscapeDrawing);
    // The assertion stops the test before *root is dereferenced when parsing failed.
    ASSERT_TRUE(root.has_value());
    // value_or("") turns a failed write into an unequal comparison instead of an exception.
    EXPECT_EQ(svg::write_svg_document(*root, false, 2).value_or(""), kInkscapeDrawing);
}

// Only presence and absence of words are checked, so the test holds whatever else the default
// passes rewrite.
TEST(EditorDocuments, DefaultPresetDropsEditorDataAndKeepsWhatRenders) {
    OptimizeOptionsCore options;
    // The options are default-constructed, which is the default preset.
    const std::string out = optimize_ok(kInkscapeDrawing, options);
    // "/home/user" checks that path values held in editor attributes leave together with those
    // attributes.
    for (std::string_view word : {"inkscape", "sodipodi", "namedview", "docbase", "/home/user"}) {
        EXPECT_FALSE(contains(out, word)) << word << " in " << out;
    }
    // The first element is wrapped in std::string_view so that the braced list deduces a single
    // element type, which lets kXlinkNs join the literals. The three spaces of "a   b" stay only
    // if xml:space survives. The XLink binding must stay while an xlink:href remains.
    for (std::string_view kept : {std::string_view("xml:space=\"preserve\""), std::string_view("a   b"),
                                  std::string_view("xlink:href=\"#"), kXlinkNs}) {
        EXPECT_TRUE(contains(out, kept)) << kept << " missing in " << out;
    }
    // Both links of the element that has both stay, each with its value.
    EXPECT_TRUE(contains(out, "href=\"#text1\"")) << out;
    // Parsing the output again checks that removing attributes left a readable document, for
    // example with no prefix left unbound.
    Result<svg::XmlElement> again = svg::parse_svg_document(out);
    EXPECT_TRUE(again.has_value()) << out;
}

// Editor data is recognised by the namespace a prefix is bound to. The first and third cases use
// unusual prefixes, and the third also shows that only the binding of the removed namespace goes.
TEST(EditorDocuments, EditorNamespacesByUriOrPrefix) {
    run_cases(plugin("removeEditorsNSData"),
              {
                  {"the second Sodipodi namespace, under another prefix",
                   "<g xmlns:s=\"http://inkscape.sourceforge.net/DTD/sodipodi-0.dtd\" s:docname=\"a.svg\">"
                   "<s:namedview/><g s:role=\"line\"/></g>",
                   "<g><g/></g>"},
                  {"Sketch's namespace",
                   "<g xmlns:sketch=\"http://www.bohemiancoding.com/sketch/ns\"><g sketch:type=\"MSPage\"/></g>",
                   "<g><g/></g>"},
                  {"a namespace still in use keeps its binding",
                   "<g xmlns:i=\"http://www.inkscape.org/namespaces/inkscape\" "
                   "xmlns:x=\"urn:other\" i:label=\"a\"><x:a x:b=\"1\"/></g>",
                   "<g xmlns:x=\"urn:other\"><x:a x:b=\"1\"/></g>"},
                  {"xml:space, xml:lang and XLink attributes are no editor data",
                   "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\" xml:space=\"preserve\" xml:lang=\"en\">"
                   "<use xlink:href=\"#a\" xlink:title=\"t\"/></g>",
                   "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\" xml:space=\"preserve\" xml:lang=\"en\">"
                   "<use xlink:href=\"#a\" xlink:title=\"t\"/></g>"},
                  {"a local name holding an editor word, outside those namespaces",
                   "<g xmlns:x=\"urn:x\" x:inkscape-note=\"1\" sketchy=\"2\" fill=\"red\"/>",
                   "<g xmlns:x=\"urn:x\" fill=\"red\"/>"},
              });
}

// Passes that read SVG attributes read the plain one, which is what a
// renderer reads, and leave an editor's attribute of the same local name
// as it is.
TEST(EditorDocuments, EditorAttributesDoNotShadowSvgOnes) {
    // These are built as std::string so that + with literals works. The .c_str() pointers below
    // come from temporaries that live until the end of the full run_cases expression, which is
    // long enough for the call.
    const std::string sodipodi = "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\"";
    const std::string inkscape = "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"";
    // The rect is converted from its plain width 10 and height 10 into M0 0H10V10H0Z, ignoring
    // sodipodi:width 50. The editor attribute itself is carried onto the path unchanged.
    run_cases(plugin("convertShapeToPath"),
              {{"the plain geometry is converted",
                ("<g " + sodipodi + "><rect sodipodi:width=\"50\" width=\"10\" height=\"10\"/></g>").c_str(),
                ("<g " + sodipodi + "><path sodipodi:width=\"50\" d=\"M0 0H10V10H0Z\"/></g>").c_str()}});
    // The plain version="1.1" is removed while inkscape:version, with the same local name and
    // value, stays.
    run_cases(plugin("removeUnknownsAndDefaults"),
              {{"the editor's version is not SVG's",
                ("<g " + inkscape + " version=\"1.1\" inkscape:version=\"1.1\"/>").c_str(),
                ("<g " + inkscape + " inkscape:version=\"1.1\"/>").c_str()}});
}

// The second case lists both attribute orders so that the plain href wins whichever comes first.
TEST(EditorDocuments, RemoveXlink) {
    // The view is copied into a std::string so that "<g " + xlink concatenates.
    const std::string xlink(kXlinkNs);
    run_cases(plugin("removeXlink"),
              {
                  {"xlink:href becomes href, xlink:title goes, so does the binding",
                   ("<g " + xlink + "><use xlink:href=\"#a\" xlink:title=\"t\"/></g>").c_str(),
                   "<g><use href=\"#a\"/></g>"},
                  {"with both, the plain href wins",
                   ("<g " + xlink + "><use href=\"#p\" xlink:href=\"#q\"/><use xlink:href=\"#q\" href=\"#p\"/></g>")
                       .c_str(),
                   "<g><use href=\"#p\"/><use href=\"#p\"/></g>"},
                  {"any prefix bound to XLink",
                   "<g><use xmlns:x=\"http://www.w3.org/1999/xlink\" x:href=\"#a\"/></g>",
                   "<g><use href=\"#a\"/></g>"},
                  {"other namespaces stay", "<g xmlns:y=\"urn:y\"><use y:href=\"#a\"/></g>",
                   "<g xmlns:y=\"urn:y\"><use y:href=\"#a\"/></g>"},
              });
}

// Every spelling of a link is tested, and every link of an element that
// has two.
TEST(EditorDocuments, SanitizerFindsPrefixedLinks) {
    // The fields point at string literals, which have static storage, so the array can hold raw
    // pointers.
    struct Case {
        const char* name;
        const char* body;
        const char* expected;
    };
    // The cases show that a link is removed whatever its prefix is bound to. " JavaScript:" shows
    // the check ignores a leading blank and letter case. When an element has two links, each one
    // is judged on its own, and xml:base counts as a link too.
    const Case cases[] = {
        {"xlink:href", "<a xlink:href=\"javascript:alert(1)\"><text>x</text></a>", "<a><text>x</text></a>"},
        {"another prefix bound to XLink",
         "<a xmlns:x=\"http://www.w3.org/1999/xlink\" x:href=\" JavaScript:alert(1)\"><text>x</text></a>",
         "<a xmlns:x=\"http://www.w3.org/1999/xlink\"><text>x</text></a>"},
        {"a prefix bound to anything", "<a xmlns:z=\"urn:z\" z:href=\"javascript:alert(1)\"><text>x</text></a>",
         "<a xmlns:z=\"urn:z\"><text>x</text></a>"},
        {"both, the plain one unsafe", "<a href=\"javascript:alert(1)\" xlink:href=\"#k\"><text>x</text></a>",
         "<a xlink:href=\"#k\"><text>x</text></a>"},
        {"both, the XLink one unsafe", "<a href=\"#k\" xlink:href=\"javascript:alert(1)\"><text>x</text></a>",
         "<a href=\"#k\"><text>x</text></a>"},
        {"both unsafe", "<a href=\"javascript:a()\" xlink:href=\"vbscript:b\"><text>x</text></a>",
         "<a><text>x</text></a>"},
        {"xml:base", "<g xml:base=\"javascript:alert(1)//\"><use xlink:href=\"#k\"/></g>",
         "<g><use xlink:href=\"#k\"/></g>"},
    };
    // The head declares both the default and the XLink namespace, so xlink: in the bodies
    // resolves. Expected outputs reuse the same head, so the root must pass through unchanged.
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(kXlinkNs) + ">";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The body is wrapped in the shared head and closing tag before sanitizing.
        Result<std::string> out = sanitize_svg_text(head + c.body + "</svg>", std::nullopt, {});
        // The assertion guards the dereference on the next line.
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, head + c.expected + "</svg>");
        // The same expectation runs through the optimizer with only removeUnsafeLinks enabled, so
        // the sanitizer and that pass must agree on every case.
        EXPECT_EQ(optimize_ok(head + c.body + "</svg>", none_with({plugin("removeUnsafeLinks")})),
                  head + c.expected + "</svg>");
    }
}

}  // namespace
}  // namespace krelo::optimizer
