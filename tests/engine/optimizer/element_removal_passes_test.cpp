// The element-removing passes, one plugin at a time with preset "none".
// Documents have a root "g" without namespace, so the output shows only what
// the plugin did.
#include "optimizer/element_removal_passes.h"

#include <gtest/gtest.h>

#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

// Each run_cases call pairs one plugin with case triples: a case name, an input document and the
// output the plugin must give. The plugins here remove elements by their name alone.
TEST(ElementRemoval, ByName) {
    // Matching is by local name and letter case. s:title goes whatever its prefix, and Title
    // stays. A title root stays while its title child goes. The unused xmlns:s binding is left on
    // the root.
    run_cases(plugin("removeTitle"),
              {
                  {"at any depth", "<g><symbol><g><title>t</title><rect/></g></symbol></g>",
                   "<g><symbol><g><rect/></g></symbol></g>"},
                  {"with a prefix", "<g xmlns:s=\"urn:s\"><s:title/></g>", "<g xmlns:s=\"urn:s\"/>"},
                  {"other letter case stays", "<g><Title/></g>", "<g><Title/></g>"},
                  {"never the root", "<title><title/></title>", "<title/>"},
              });
    run_cases(plugin("removeDesc"), {{"desc", "<g><desc>d</desc><rect/></g>", "<g><rect/></g>"}});
    // A metadata element goes with its whole subtree, so its x child leaves too and the root ends
    // empty.
    run_cases(plugin("removeMetadata"), {{"metadata", "<g><metadata><x/></metadata></g>", "<g/>"}});
    // A page that inlines the document reads STYLE and IMAGE as style and image.
    run_cases(plugin("removeStyleElement"), {{"style", "<g><style>a{}</style><g><style/></g></g>", "<g><g/></g>"},
                                             {"any letter case", "<g><STYLE>a{}</STYLE><Style/></g>", "<g/>"}});
    // Removal looks at the element, not at what its href names. The a.png image and the local #s
    // image both go, and the sibling rect stays.
    run_cases(plugin("removeRasterImages"),
              {{"image, whatever it refers to", "<g><image href=\"a.png\"/><image href=\"#s\"/><rect/></g>",
                "<g><rect/></g>"},
               {"any letter case", "<g><IMAGE href=\"a.png\"/></g>", "<g/>"}});
}

// The HTML forms of a style element and of an image: what loads a style
// sheet or a picture as an HTML page reads it (rel and as as HTML reads
// them: rel split at ASCII white space, both in any case; names in any case).
TEST(ElementRemoval, HtmlFormsOfStylesAndPictures) {
    // Of these eight links, three load a sheet: rel stylesheet, Alternate&#9;StyleSheet split at
    // the tab, and as=STYLE. Two load a picture: as=image and the shortcut icon. Three load
    // neither: the font, as=" style" whose leading space keeps it from matching, and a rel ending
    // in a no-break space, which is no ASCII white space and so no separator.
    constexpr const char* kLinks =
        "<g><link rel=\"stylesheet\" href=\"a.css\"/><link REL=\"Alternate&#9;StyleSheet\" href=\"a.css\"/>"
        "<link rel=\"preload\" as=\"STYLE\" href=\"a.css\"/><link rel=\"preload\" as=\"image\" imagesrcset=\"a.png\"/>"
        "<link rel=\"shortcut icon\" href=\"i.png\"/><link rel=\"preload\" as=\"font\" href=\"f.woff\"/>"
        "<link rel=\"preload\" as=\" style\" href=\"a.css\"/><link rel=\"stylesheet\u00A0\" href=\"a.css\"/></g>";
    // removeStyleElement drops the three sheet links and keeps the other five in their order.
    run_cases(plugin("removeStyleElement"),
              {
                  {"links that load a sheet", kLinks,
                   "<g><link rel=\"preload\" as=\"image\" imagesrcset=\"a.png\"/><link rel=\"shortcut icon\" href=\"i.png\"/>"
                   "<link rel=\"preload\" as=\"font\" href=\"f.woff\"/><link rel=\"preload\" as=\" style\" href=\"a.css\"/>"
                   "<link rel=\"stylesheet\u00A0\" href=\"a.css\"/></g>"},
              });
    // removeRasterImages drops the image preload and the shortcut icon, keeping six links. In the
    // other cases, picture elements go whole and feImage leaves its filter empty. An input stays
    // unless its type is image in any case. The POSTER and background attributes go in any letter
    // case, while their elements and the video's src stay.
    run_cases(plugin("removeRasterImages"),
              {
                  {"links that load a picture", kLinks,
                   "<g><link rel=\"stylesheet\" href=\"a.css\"/><link REL=\"Alternate&#9;StyleSheet\" href=\"a.css\"/>"
                   "<link rel=\"preload\" as=\"STYLE\" href=\"a.css\"/><link rel=\"preload\" as=\"font\" href=\"f.woff\"/>"
                   "<link rel=\"preload\" as=\" style\" href=\"a.css\"/><link rel=\"stylesheet\u00A0\" href=\"a.css\"/></g>"},
                  {"pictures of HTML and SVG",
                   "<g><img src=\"a.png\"/><IMG srcset=\"a.png\"/><picture><source srcset=\"a.png\"/></picture>"
                   "<input type=\"IMAGE\" src=\"a.png\"/><input type=\"text\"/><filter><feImage href=\"#r\"/></filter>"
                   "<rect/></g>",
                   "<g><input type=\"text\"/><filter/><rect/></g>"},
                  {"pictures given to other elements",
                   "<g><video POSTER=\"p.png\" src=\"v.webm\"/><table background=\"b.png\"><td Background=\"b.png\"/></table></g>",
                   "<g><video src=\"v.webm\"/><table><td/></table></g>"},
              });
}

TEST(ElementRemoval, Scripts) {
    // The same cases run through both plugin names, so the two must agree on every output.
    for (const char* name : {"removeScripts", "removeScriptElement"}) {
        // In the foreignObject case, script, the iframe with srcdoc, object, embed and the refresh
        // meta all go. The p and its text stay, and the SVG Tiny handler goes like a script.
        run_cases(plugin(name),
                  {
                      {"script", "<g><script>alert(1)</script><rect/></g>", "<g><rect/></g>"},
                      {"any letter case", "<g><SCRIPT/><Script/></g>", "<g/>"},
                      {"in an HTML body of a foreignObject",
                       "<g><foreignObject><body xmlns=\"http://www.w3.org/1999/xhtml\"><script/><p>x</p>"
                       "<iframe srcdoc=\"&lt;script&gt;\"/><object data=\"x\"/><embed src=\"x\"/>"
                       "<meta http-equiv=\"refresh\"/></body></foreignObject></g>",
                       "<g><foreignObject><body xmlns=\"http://www.w3.org/1999/xhtml\"><p>x</p></body>"
                       "</foreignObject></g>"},
                      {"an SVG Tiny handler", "<g><handler>alert(1)</handler></g>", "<g/>"},
                  });
    }
}

TEST(ElementRemoval, HiddenElements) {
    // In display:none;display:bogus the second declaration does not parse and is dropped, so none
    // wins and the rect goes. none!important in a presentation attribute stays, because the marker
    // makes it no display value there. A group with display none goes with its subtree even when a
    // child sets display inline.
    run_cases(plugin("removeHiddenElems"),
              {
                  {"display attribute", "<g><rect display=\"none\"/><rect/></g>", "<g><rect/></g>"},
                  {"declarations are trimmed", "<g><rect style=\"display : none \"/></g>", "<g/>"},
                  {"attribute values too, as CSS reads them", "<g><rect display=\" none\"/></g>", "<g/>"},
                  {"names in any case", "<g><rect style=\"DISPLAY:none\"/></g>", "<g/>"},
                  {"a value that does not parse never decides", "<g><rect style=\"display:none;display:bogus\"/></g>",
                   "<g/>"},
                  {"importance marker", "<g><rect display=\"none!important\"/></g>",
                   "<g><rect display=\"none!important\"/></g>"},
                  {"the whole subtree", "<g><g display=\"none\"><rect display=\"inline\"/></g></g>", "<g/>"},
                  {"visibility", "<g><rect visibility=\"hidden\"/><rect style=\"visibility:hidden\"/></g>", "<g/>"},
                  {"collapse is no hidden", "<g><rect visibility=\"collapse\"/></g>",
                   "<g><rect visibility=\"collapse\"/></g>"},
                  {"the root stays", "<g display=\"none\"/>", "<g display=\"none\"/>"},
              });
}

// Elements whose hidden state does not apply, or that something still needs,
// stay.
TEST(ElementRemoval, HiddenElementsThatStillWork) {
    // Most expected outputs equal their inputs. The second hidden group goes because no child
    // makes itself visible again. The circle goes because its declaration none outranks its inline
    // attribute. Of the two tspans, only the one with display none goes; the hidden one keeps its
    // advance.
    run_cases(plugin("removeHiddenElems"),
              {
                  {"display does not apply to paint servers, clips, masks, markers, symbols, filters",
                   "<g><linearGradient display=\"none\"/><pattern display=\"none\"/><clipPath display=\"none\"/>"
                   "<mask style=\"display:none\"/><marker display=\"none\"/><symbol display=\"none\"/>"
                   "<filter display=\"none\"/></g>",
                   "<g><linearGradient display=\"none\"/><pattern display=\"none\"/><clipPath display=\"none\"/>"
                   "<mask style=\"display:none\"/><marker display=\"none\"/><symbol display=\"none\"/>"
                   "<filter display=\"none\"/></g>"},
                  {"referenced by href", "<g><path id=\"p\" display=\"none\"/><textPath href=\"#p\"/></g>",
                   "<g><path id=\"p\" display=\"none\"/><textPath href=\"#p\"/></g>"},
                  {"holding a referenced gradient",
                   "<g><g display=\"none\"><linearGradient id=\"a\"/></g><rect fill=\"url(#a)\"/></g>",
                   "<g><g display=\"none\"><linearGradient id=\"a\"/></g><rect fill=\"url(#a)\"/></g>"},
                  {"a descendant shows itself again",
                   "<g><g visibility=\"hidden\"><rect visibility=\"visible\"/></g><g visibility=\"hidden\"><rect/></g></g>",
                   "<g><g visibility=\"hidden\"><rect visibility=\"visible\"/></g></g>"},
                  {"the style declaration overrides the attribute",
                   "<g><rect display=\"none\" style=\"display:inline\"/><circle display=\"inline\" style=\"display:none\"/></g>",
                   "<g><rect display=\"none\" style=\"display:inline\"/></g>"},
                  {"invisible text keeps its advance",
                   "<g><text>a<tspan visibility=\"hidden\">b</tspan>c<tspan display=\"none\">d</tspan></text></g>",
                   "<g><text>a<tspan visibility=\"hidden\">b</tspan>c</text></g>"},
                  {"an animation may show it", "<g><g display=\"none\"><set attributeName=\"display\" to=\"inline\"/></g></g>",
                   "<g><g display=\"none\"><set attributeName=\"display\" to=\"inline\"/></g></g>"},
                  {"a style sheet or script inside still applies",
                   "<g><g display=\"none\"><style>rect{fill:red}</style></g><g visibility=\"hidden\"><script/></g></g>",
                   "<g><g display=\"none\"><style>rect{fill:red}</style></g><g visibility=\"hidden\"><script/></g></g>"},
                  {"a style sheet may show it", "<g><style>.a{display:inline}</style><rect class=\"a\" display=\"none\"/></g>",
                   "<g><style>.a{display:inline}</style><rect class=\"a\" display=\"none\"/></g>"},
              });
}

TEST(ElementRemoval, EmptyText) {
    // Blank means only XML white space or comments: both texts in the first case go, and a
    // childless tspan goes too. In the second case the text emptied by the tspan's removal is not
    // judged again in the same run, so <text/> stays.
    run_cases(plugin("removeEmptyText"),
              {
                  {"blank or only a comment", "<g><text>  </text><text><!--c--></text><tspan/></g>", "<g/>"},
                  {"an empty tspan goes, the text it leaves stays until the next run",
                   "<g><text><tspan></tspan></text></g>", "<g><text/></g>"},
                  {"text with letters stays", "<g><text>a</text></g>", "<g><text>a</text></g>"},
                  // A space in a tspan separates the words around it.
                  {"a tspan of white space stays", "<g><text>a<tspan> </tspan>b</text></g>",
                   "<g><text>a<tspan> </tspan>b</text></g>"},
                  // Only XML's white space is blank: these are characters a renderer draws.
                  {"no-break, em and ideographic spaces stay",
                   "<g><text>\xC2\xA0</text><text>a<tspan>\xE2\x80\x83</tspan>b</text><text>\xE3\x80\x80</text></g>",
                   "<g><text>\xC2\xA0</text><text>a<tspan>\xE2\x80\x83</tspan>b</text><text>\xE3\x80\x80</text></g>"},
              });
}

// The params map attribute names to values, and an element goes only when it matches every entry.
TEST(ElementRemoval, ElementsByAttr) {
    run_cases(plugin("removeElementsByAttr", R"({"fill":"red"})"),
              {{"a string", "<g><rect fill=\"red\"/><rect fill=\"blue\"/></g>", "<g><rect fill=\"blue\"/></g>"}});
    // Numbers compare by their JSON text, not by value. The integer 2 removes width="2" but keeps
    // "2.0", and the next call with 2.0 does the reverse.
    run_cases(plugin("removeElementsByAttr", R"({"width":2})"),
              {{"an integer matches 2, not 2.0", "<g><rect width=\"2\"/><rect width=\"2.0\"/></g>",
                "<g><rect width=\"2.0\"/></g>"}});
    run_cases(plugin("removeElementsByAttr", R"({"width":2.0})"),
              {{"a float matches 2.0", "<g><rect width=\"2\"/><rect width=\"2.0\"/></g>", "<g><rect width=\"2\"/></g>"}});
    run_cases(plugin("removeElementsByAttr", R"({"fill":"red","id":"a"})"),
              {{"every entry must match", "<g><rect fill=\"red\"/><rect fill=\"red\" id=\"a\"/></g>",
                "<g><rect fill=\"red\"/></g>"}});
    // true, null, the array and the object compare by their compact JSON text. [1,"x"] matches the
    // first rect; the second writes [1, "x"] with a space, so it stays. Its single-quoted values
    // come out in double quotes with &quot;.
    run_cases(plugin("removeElementsByAttr", R"({"a":true,"b":null,"c":[1,"x"],"d":{"k":-0.0}})"),
              {{"other values by their compact JSON text",
                "<g><rect a=\"true\" b=\"null\" c='[1,\"x\"]' d='{\"k\":-0.0}'/>"
                "<rect a=\"true\" b=\"null\" c='[1, \"x\"]' d='{\"k\":-0.0}'/></g>",
                "<g><rect a=\"true\" b=\"null\" c=\"[1, &quot;x&quot;]\" d=\"{&quot;k&quot;:-0.0}\"/></g>"}});
    // With no entries, nothing can fail to match, so every element below the root goes. The root,
    // its text and its comment stay, and the comment is written back as <!-- c -->.
    run_cases(plugin("removeElementsByAttr", "{}"),
              {{"an empty object removes every element below the root", "<g a=\"1\"><rect/>t<!--c--><g/></g>",
                "<g a=\"1\">t<!-- c --></g>"}});
    // Params given as null, unlike an empty object, remove nothing.
    run_cases(PluginSpecCore{"removeElementsByAttr", nullptr},
              {{"params null does nothing", "<g><rect/></g>", "<g><rect/></g>"}});
}

TEST(ElementRemoval, UnsafeStyleSheets) {
    // The javascript scheme matches in any letter case. Only the sheet holding it goes; the
    // fill:red sheet beside it stays.
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"script in any letter case", "<g><style>a{b:url(JavaScript:x)}</style><style>a{fill:red}</style></g>",
                   "<g><style>a{fill:red}</style></g>"},
              });
    // The sheet is read from the style's own text only. Skipping the child x and its text y joins
    // 'java' and 'script:x' into javascript:x, so the style goes.
    run_cases(plugin("removeUnsafeLinks"),
              {
                  {"a style element in any letter case", "<g><STYLE>a{b:url(javascript:x)}</STYLE></g>", "<g/>"},
                  {"the sheet a browser reads skips text in child elements",
                   "<g><style>@import 'java<x>y</x>script:x';</style></g>", "<g/>"},
              });
    // With removeExternal set, an @import of an https URL makes its style element go, leaving the
    // root empty.
    run_cases(plugin("removeUnsafeLinks", R"({"removeExternal":true})"),
              {{"external imports", "<g><style>@import url(https://x/a.css);</style></g>", "<g/>"}});
}

TEST(ElementRemoval, EditorData) {
    // An element goes when its local name or prefix holds an editor word, or its namespace is an
    // editor's. The sodipodi binding goes once unused. A prefix bound to the SVG or XLink
    // namespace is no tie, even when named inkscape or sketch. Attributes starting data- or
    // holding an editor word go, but Data-y differs in case and stays. An attribute that a sheet's
    // selector names stays, including through *| in any namespace.
    run_cases(plugin("removeEditorsNSData"),
              {
                  {"a name holding an editor word", "<g><figmaFrame/><inkscapeX/><rect/></g>", "<g><rect/></g>"},
                  {"a prefix holding an editor word, and its unused binding",
                   "<g xmlns:sodipodi=\"urn:s\"><sodipodi:namedview/></g>", "<g/>"},
                  {"an editor namespace under any prefix",
                   "<g xmlns:n=\"http://www.inkscape.org/namespaces/inkscape\"><n:grid/><rect n:label=\"a\"/></g>",
                   "<g><rect/></g>"},
                  {"an editor's default namespace",
                   "<g><namedview xmlns=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\"/></g>", "<g/>"},
                  {"an editor word naming a namespace a renderer reads is no tie",
                   "<g xmlns:inkscape=\"http://www.w3.org/2000/svg\" xmlns:sketch=\"http://www.w3.org/1999/xlink\">"
                   "<inkscape:rect sketch:href=\"#a\"/></g>",
                   "<g xmlns:inkscape=\"http://www.w3.org/2000/svg\" xmlns:sketch=\"http://www.w3.org/1999/xlink\">"
                   "<inkscape:rect sketch:href=\"#a\"/></g>"},
                  {"and the editor attributes", "<g data-x=\"1\" data-=\"2\" Data-y=\"3\" sketchy=\"4\"/>",
                   "<g Data-y=\"3\"/>"},
                  {"unless a style sheet selects by them",
                   "<g><style>[data-on]{fill:red} [ *|inkscape-x = a]{}</style><rect data-on=\"1\" data-off=\"2\" inkscape-x=\"a\"/></g>",
                   "<g><style>[data-on]{fill:red} [ *|inkscape-x = a]{}</style><rect data-on=\"1\" inkscape-x=\"a\"/></g>"},
              });
}

TEST(ElementRemoval, EmptyContainers) {
    // Comments or CDATA alone still leave a container empty, while text keeps it. Emptying works
    // inward-out in one run: the g around defs goes, and so do clipPath, mask and pattern nested
    // together. switch and a are not containers here and stay.
    run_cases(plugin("removeEmptyContainers"),
              {
                  {"a comment or CDATA counts for nothing", "<g><g><!--c--></g><g><![CDATA[x]]></g></g>", "<g/>"},
                  {"text keeps it", "<g><g>a</g></g>", "<g><g>a</g></g>"},
                  {"nested empty containers, all kinds",
                   "<g><g><defs/></g><clipPath><mask><pattern/></mask></clipPath><symbol/><marker/><rect/></g>",
                   "<g><rect/></g>"},
                  {"other elements are no containers", "<g><switch/><a/></g>", "<g><switch/><a/></g>"},
                  {"the root stays", "<g/>", "<g/>"},
              });
}

// An empty mask hides everything and an empty clip path clips everything
// away; a missing one does neither. Referenced containers stay.
TEST(ElementRemoval, EmptyContainersThatAreReferenced) {
    // References follow href chains: the rect's fill keeps q, and q's href keeps p. An id that
    // nothing points at gives no reason to keep the mask.
    run_cases(plugin("removeEmptyContainers"),
              {
                  {"by url()",
                   "<g><mask id=\"m\"/><clipPath id=\"c\"/><rect mask=\"url(#m)\" style=\"clip-path:url(#c)\"/></g>",
                   "<g><mask id=\"m\"/><clipPath id=\"c\"/><rect mask=\"url(#m)\" style=\"clip-path:url(#c)\"/></g>"},
                  {"by href", "<g><pattern id=\"p\"/><pattern id=\"q\" href=\"#p\"/><rect fill=\"url(#q)\"/></g>",
                   "<g><pattern id=\"p\"/><pattern id=\"q\" href=\"#p\"/><rect fill=\"url(#q)\"/></g>"},
                  {"an unreferenced id does not keep it", "<g><mask id=\"m\"/></g>", "<g/>"},
              });
}

// A sheet whose selectors see element order would select other elements
// once an empty container is gone.
TEST(ElementRemoval, EmptyContainersUnderOrderSelectors) {
    // A :first-child rule or a + combinator keeps the empty g or defs, since its removal would
    // change what .q or rect match. A plain class rule leaves the g free to go.
    run_cases(plugin("removeEmptyContainers"),
              {
                  {"first-child", "<g><style>.q:first-child{fill:red}</style><g/><rect class=\"q\"/></g>",
                   "<g><style>.q:first-child{fill:red}</style><g/><rect class=\"q\"/></g>"},
                  {"sibling combinator", "<g><style>g+rect{fill:red}</style><defs/><rect/></g>",
                   "<g><style>g+rect{fill:red}</style><defs/><rect/></g>"},
                  {"other selectors let them go", "<g><style>.q{fill:red}</style><g/><rect class=\"q\"/></g>",
                   "<g><style>.q{fill:red}</style><rect class=\"q\"/></g>"},
              });
}

// A filter draws over its region (a flood, an image) even for an empty group.
TEST(ElementRemoval, EmptyGroupsWithAFilter) {
    run_cases(plugin("removeEmptyContainers"),
              {
                  {"by attribute or declaration", "<g><g filter=\"url(#f)\"/><g style=\"filter:url(#f)\"/><g/></g>",
                   "<g><g filter=\"url(#f)\"/><g style=\"filter:url(#f)\"/></g>"},
                  {"a style sheet may set one", "<g><style>g{filter:url(#f)}</style><g/></g>",
                   "<g><style>g{filter:url(#f)}</style><g/></g>"},
                  {"other containers still go", "<g><mask filter=\"url(#f)\"/></g>", "<g/>"},
                  // The comment is no part of the property name: the group
                  // keeps its filter and so stays.
                  {"a comment before the declaration", "<g><g style=\"/**/filter:url(#f)\"/></g>",
                   "<g><g style=\"/**/filter:url(#f)\"/></g>"},
                  {"a comment in a string is no comment", "<g><g style=\"x:'/*';filter:url(#f);y:'*/'\"/></g>",
                   "<g><g style=\"x:&apos;/*&apos;;filter:url(#f);y:&apos;*/&apos;\"/></g>"},
              });
}

TEST(ElementRemoval, UselessDefs) {
    // A defs child without an id goes, and a defs left with nothing goes in the same run. In the
    // nested case, the inner rect has no id and goes. The inner defs it leaves empty then goes,
    // leaving the empty g with id a.
    run_cases(plugin("removeUselessDefs"),
              {
                  {"children without id go", "<g><defs><linearGradient/><clipPath id=\"c\"/></defs></g>",
                   "<g><defs><clipPath id=\"c\"/></defs></g>"},
                  {"a defs left empty goes in the same run", "<g><defs><linearGradient/></defs></g>", "<g/>"},
                  {"a defs of text or comments goes", "<g><defs>t<!--c--></defs></g>", "<g/>"},
                  {"nested in kept children", "<g><defs><g id=\"a\"><defs><rect/></defs></g></defs></g>",
                   "<g><defs><g id=\"a\"/></defs></g>"},
                  {"the root stays", "<defs><rect/></defs>", "<defs><rect/></defs>"},
              });
}

// Style sheets and scripts in defs apply without an id; children that hold
// ids below them can still be referenced.
TEST(ElementRemoval, UselessDefsKeepWhatStillWorks) {
    // The second g holds only a path without an id, so it goes whole. The first stays for the id
    // of its path.
    run_cases(plugin("removeUselessDefs"),
              {
                  {"style and script", "<g><defs><style>a{}</style><script/></defs></g>",
                   "<g><defs><style>a{}</style><script/></defs></g>"},
                  {"an id below", "<g><defs><g><path id=\"p\"/></g><g><path/></g></defs></g>",
                   "<g><defs><g><path id=\"p\"/></g></defs></g>"},
              });
}

TEST(ElementRemoval, CollapseGroups) {
    // A group with no attributes is replaced by its children, text included. An empty class
    // attribute still counts and keeps its group. xmlns:a is no attribute, so that group collapses
    // and the declaration moves onto a:x, which still needs it.
    run_cases(plugin("collapseGroups"),
              {
                  {"children of every kind take its place", "<g><g><path/>t<path/></g><rect/></g>",
                   "<g><path/>t<path/><rect/></g>"},
                  {"any attribute keeps it", "<g><g class=\"\"><path/></g></g>", "<g><g class=\"\"><path/></g></g>"},
                  {"a chain in one run", "<g><g><g><g><rect/></g></g></g></g>", "<g><rect/></g>"},
                  {"namespace declarations are no attributes", "<g><g xmlns:a=\"urn:a\"><a:x/></g></g>",
                   "<g><a:x xmlns:a=\"urn:a\"/></g>"},
                  {"the root stays", "<g><rect/></g>", "<g><rect/></g>"},
              });
}

// A switch renders its first fitting child, so a group there is one choice,
// not a list of them; a clip path ignores groups, so their shapes must not
// start to clip.
TEST(ElementRemoval, CollapseGroupsKeepsUnitsOfTheirParent) {
    // Both outputs equal their inputs: the inner g stays in a switch and in a clipPath alike.
    run_cases(plugin("collapseGroups"),
              {
                  {"in a switch", "<g><switch><g><rect/><circle/></g></switch></g>",
                   "<g><switch><g><rect/><circle/></g></switch></g>"},
                  {"in a clip path", "<g><clipPath><g><rect/></g></clipPath></g>",
                   "<g><clipPath><g><rect/></g></clipPath></g>"},
              });
}

// Rules that select groups or count nesting would select other elements
// once the groups are gone; rules that cannot see them leave groups free.
TEST(ElementRemoval, CollapseGroupsUnderStyleSheets) {
    // Each document must come back unchanged. Descendant rules, the universal selector, a child
    // combinator (written &gt; in XML text), first-child and an adjacent sibling would all match
    // differently once the inner g is gone.
    const char* kept[] = {
        "<g><style>g g rect{fill:red}</style><g><g><rect/></g></g></g>",
        "<g><style>* {opacity:.5}</style><g><rect/></g></g>",
        "<g><style>svg &gt; rect{fill:red}</style><g><rect/></g></g>",
        "<g><style>rect:first-child{fill:red}</style><g><rect/></g><rect/></g>",
        "<g><style>rect + rect{fill:red}</style><g><rect/></g><rect/></g>",
    };
    // The full optimize run, with preset none and only collapseGroups, must return each input byte
    // for byte.
    for (const char* svg : kept) EXPECT_EQ(optimize_ok(svg, none_with({plugin("collapseGroups")})), svg);
    // .a rect needs an ancestor with class a. No group has one, so the rule matches the same
    // before and after, and the group collapses.
    run_cases(plugin("collapseGroups"), {{"class rules", "<g><style>.a rect{fill:red}</style><g><rect/></g></g>",
                                          "<g><style>.a rect{fill:red}</style><rect/></g>"}});
}

}  // namespace
}  // namespace krelo::optimizer
