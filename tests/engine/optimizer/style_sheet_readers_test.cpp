// What the passes read in style sheets, as CSS reads it: rules nested in
// rules, escaped and capitalised names, selectors that see element order,
// and presentation attributes only where SVG reads them. Inputs use a root
// "g", which gets no namespace attribute, so outputs show only what the
// plugin did.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

// The element names of a written document, in order ("<g><rect/></g>" gives
// g, rect).
std::vector<std::string> element_names(std::string_view svg) {
    std::vector<std::string> names;
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < svg.size() && svg[end] != ' ' && svg[end] != '/' && svg[end] != '>') ++end;
        const std::string_view name = svg.substr(at + 1, end - at - 1);
        if (!name.empty() && name[0] != '/' && name[0] != '!' && name[0] != '?') names.emplace_back(name);
    }
    return names;
}

// One pass that would remove, unwrap, reorder or rename an element of `body`.
struct OrderRow {
    const char* plugin;
    const char* params;
    const char* body;
};

constexpr OrderRow kOrderRows[] = {
    {"removeMetadata", "", "<metadata/><rect class=\"q\"/>"},
    {"removeTitle", "", "<title>t</title><rect class=\"q\"/>"},
    {"removeDesc", "", "<desc>d</desc><rect class=\"q\"/>"},
    {"removeEditorsNSData", "", "<figmaData/><rect class=\"q\"/>"},
    {"removeUselessDefs", "", "<defs/><rect class=\"q\"/>"},
    {"removeHiddenElems", "", "<path d=\"M0 0h9\" display=\"none\"/><rect class=\"q\"/>"},
    {"removeEmptyText", "", "<text/><rect class=\"q\"/>"},
    {"removeEmptyContainers", "", "<g/><rect class=\"q\"/>"},
    {"collapseGroups", "", "<g><rect class=\"q\"/></g><rect class=\"q\"/>"},
    {"mergePaths", "", "<path d=\"M0 0h1\"/><path d=\"M5 5h1\"/><rect class=\"q\"/>"},
    {"sortDefsChildren", "", "<defs><rect id=\"b\" class=\"q\"/><circle id=\"a\"/></defs>"},
    {"convertShapeToPath", "", "<rect class=\"q\" width=\"1\" height=\"1\"/><rect width=\"2\" height=\"2\"/>"},
    {"convertTransform", "", "<g transform=\"scale(2)\"><rect class=\"q\" width=\"1\" height=\"1\"/></g>"},
    {"inlineStyles", R"({"removeStyleElement":true})", "<style>.q{stroke:red}</style><rect class=\"q\"/>"},
};

// While a sheet holds a selector that sees element order (here, nested in
// another rule, so read as CSS nesting reads it), no pass removes, unwraps,
// reorders or renames an element; a pseudo-class that does not see order
// (":hover") lets every one of them work.
TEST(ElementOrder, NoPassMovesElementsWhileASheetSeesTheirOrder) {
    for (const OrderRow& row : kOrderRows) {
        SCOPED_TRACE(row.plugin);
        const auto options = none_with({plugin(row.plugin, row.params)});
        const std::string seeing = std::string("<g><style>.r{.q:first-child{fill:red}}</style>") + row.body + "</g>";
        EXPECT_EQ(element_names(optimize_ok(seeing, options)), element_names(seeing));
        const std::string blind = std::string("<g><style>.r{.q:hover{fill:red}}</style>") + row.body + "</g>";
        EXPECT_NE(element_names(optimize_ok(blind, options)), element_names(blind));
    }
}

// The guard reads selectors as CSS does: in any nesting, letter case or
// escape, and in every sheet of the document; the default preset keeps
// every element of such documents where it stands.
TEST(ElementOrder, TheDefaultPresetKeepsElementsWhereOrderSelectorsSeeThem) {
    const char* sheets[] = {
        "svg{g+rect{fill:red}}",
        "g{&amp;+rect{fill:red}}",
        "g~rect{fill:red}",
        "@media screen{rect:NTH-CHILD(3){fill:red}}",
        "rect:l\\61st-child{fill:red}",
        "g:empty{fill:red}",
        "svg:has(&gt; title){fill:red}",
        "svg{g{rect:only-of-type{fill:red}}}",
    };
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><title>t</title><style>") +
                                sheet + "</style><g/><defs/><rect width=\"5\" height=\"5\"/></svg>";
        EXPECT_EQ(element_names(optimize_ok(svg, OptimizeOptionsCore{})), element_names(svg));
    }
}

// One pass that would rewrite, rename, add or remove the attribute
// `attribute` of an element of `body`, or convert or remove an element that
// carries it.
struct AttributeRow {
    const char* plugin;
    const char* params;
    const char* attribute;
    const char* body;
};

constexpr AttributeRow kAttributeRows[] = {
    {"cleanupAttrs", "", "class", "<rect class=\" a\"/>"},
    {"convertColors", "", "fill", "<rect fill=\"#ff0000\"/>"},
    {"convertColors", "", "style", "<rect style=\"fill:#ff0000\"/>"},
    {"mergeStyles", "", "style", "<rect style=\"fill: green\"/>"},
    {"minifyStyles", "", "style", "<rect style=\"\"/>"},
    {"inlineStyles", R"({"removeStyleElement":true})", "style", "<style>.q{fill:red}</style><rect class=\"q\"/>"},
    {"convertStyleToAttrs", "", "fill", "<rect style=\"fill:red\"/>"},
    {"convertStyleToAttrs", "", "style", "<rect style=\"fill:red\"/>"},
    {"cleanupIds", "", "id", "<rect id=\"ab\"/>"},
    {"prefixIds", "", "id", "<rect id=\"ab\"/>"},
    {"prefixIds", "", "href", "<rect id=\"ab\"/><use href=\"#ab\"/>"},
    {"cleanupNumericValues", "", "width", "<rect width=\"40.000\"/>"},
    {"convertShapeToPath", "", "x", "<rect x=\"0\" width=\"10\" height=\"10\"/>"},
    {"convertShapeToPath", "", "d", "<rect width=\"10\" height=\"10\"/>"},
    {"convertPathData", "", "d", "<path d=\"M 0 0 L 40 0 L 40 40 L 0 40 Z\"/>"},
    {"convertTransform", "", "transform", "<g transform=\"translate(0)\"><path d=\"M0 0H1\"/></g>"},
    {"convertTransform", "", "class", "<g transform=\"scale(2)\"><path class=\"p\" d=\"M0 0H1\"/></g>"},
    {"removeUnknownsAndDefaults", "", "version", "<g version=\"1.1\"/>"},
    {"removeNonInheritableGroupAttrs", "", "x", "<g x=\"1\"/>"},
    {"removeUselessStrokeAndFill", "", "stroke-width", "<rect stroke=\"none\" stroke-width=\"2\"/>"},
    {"cleanupEnableBackground", "", "enable-background", "<g enable-background=\"new\"/>"},
    {"removeEmptyAttrs", "", "class", "<rect class=\"\"/>"},
    {"removeEditorsNSData", "", "data-x", "<rect data-x=\"1\"/>"},
    {"removeEditorsNSData", "", "lang", "<sodipodi:namedview xmlns:sodipodi=\"urn:s\" lang=\"en\"/>"},
    {"removeXlink", "", "href", "<use xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"#a\"/>"},
    {"removeXlink", "", "title", "<a xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:title=\"t\"/>"},
    {"removeHiddenElems", "", "lang", "<rect display=\"none\" lang=\"en\"/>"},
    {"removeEmptyText", "", "lang", "<text lang=\"en\"/>"},
    {"removeEmptyContainers", "", "lang", "<g lang=\"en\"/>"},
    {"removeUselessDefs", "", "lang", "<defs><rect lang=\"en\"/></defs>"},
    {"removeMetadata", "", "lang", "<metadata><rect lang=\"en\"/></metadata>"},
    {"removeTitle", "", "lang", "<title lang=\"en\">t</title>"},
    {"removeDesc", "", "lang", "<desc lang=\"en\">d</desc>"},
    {"mergePaths", "", "lang", "<path d=\"M0 0h1\" lang=\"en\"/><path d=\"M5 5h1\" lang=\"en\"/>"},
};

// The forms a selector may test an attribute in: any case, escaped, with a
// namespace, inside pseudo-classes, in nested rules and at-rules. The rules
// set `color`, which none of the bodies reads.
std::string selector_testing(std::string_view attribute, std::size_t form) {
    const std::string name(attribute);
    std::string upper;
    for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::string escaped = "\\";
    escaped += "0123456789abcdef"[static_cast<unsigned char>(name[0]) / 16];
    escaped += "0123456789abcdef"[static_cast<unsigned char>(name[0]) % 16];
    escaped += " " + name.substr(1);
    switch (form % 6) {
        case 0: return "[" + name + "]{color:red}";
        case 1: return "rect:not([" + upper + "]){color:red}";
        case 2: return "svg{:is(g,[*|" + name + "^=a]){color:red}}";
        case 3: return "@media screen{:where([" + escaped + "]){color:red}}";
        case 4: return "g:hover:has([" + name + "]){color:red}";
        default: return "g{&amp;[" + name + "=x]{color:red}}";
    }
}

// While a sheet's selector tests an attribute, no pass rewrites, renames,
// adds or removes it, nor converts or removes an element that carries it;
// a sheet that tests another attribute lets every one of them work.
TEST(AttributeSelectors, NoPassTouchesAnAttributeASelectorTests) {
    std::size_t form = 0;
    for (const AttributeRow& row : kAttributeRows) {
        SCOPED_TRACE(std::string(row.plugin) + " / " + row.attribute);
        const auto options = none_with({plugin(row.plugin, row.params)});
        const std::string sheet = selector_testing(row.attribute, form++);
        SCOPED_TRACE(sheet);
        const std::string testing = "<g><style>" + sheet + "</style>" + row.body + "</g>";
        EXPECT_EQ(optimize_ok(testing, options), testing);
        const std::string other = "<g><style>[zz]{color:red}</style>" + std::string(row.body) + "</g>";
        EXPECT_NE(optimize_ok(other, options), other);
    }
}

// An imported sheet, or one a link loads, may test any attribute.
TEST(AttributeSelectors, SheetsOutOfSightMayTestEveryAttribute) {
    const auto options = none_with({plugin("cleanupAttrs")});
    for (const char* loader : {"<style>@import url(a.css);</style>",
                               "<link xmlns=\"http://www.w3.org/1999/xhtml\" rel=\"stylesheet\" href=\"a.css\"/>"}) {
        SCOPED_TRACE(loader);
        const std::string svg = std::string("<g>") + loader + "<rect class=\" a\"/></g>";
        EXPECT_EQ(optimize_ok(svg, options), svg);
    }
}

// A rule nested in another is a rule, never a declaration of the rule
// around it: inlineStyles leaves such a rule to the sheet, whole, with
// every property it or its nested rules declare.
TEST(InlineStyles, NestedRulesStayInTheSheet) {
    run_cases(plugin("inlineStyles", R"({"removeStyleElement":true})"), {
        {"a nested rule is no declaration", "<g><style>g{g+rect{fill:red}}</style><g/><rect/></g>",
         "<g><style>g{g+rect{fill:red}}</style><g/><rect/></g>"},
        {"the rule around it stays whole", "<g><style>g{stroke:blue; &amp;&gt;rect{fill:red}}</style><rect/></g>",
         "<g><style>g{stroke:blue; &amp;&gt;rect{fill:red}}</style><rect/></g>"},
        {"a simple rule does not inline what a nested rule declares",
         "<g><style>rect{fill:blue;stroke:red} g{rect{fill:red}}</style><rect/></g>",
         "<g><style>rect{fill:blue;stroke:red}g{rect{fill:red}}</style><rect style=\"stroke:red\"/></g>"},
        {"a pseudo-class rule nested the same", "<g><style>.a{fill:blue} g{.a:hover{fill:red}}</style><rect class=\"a\"/></g>",
         "<g><style>.a{fill:blue}g{.a:hover{fill:red}}</style><rect class=\"a\"/></g>"},
    });
}

// Ids named by nested selectors are in use, and get the prefix.
TEST(CleanupIds, NestedSelectorsKeepTheirIds) {
    run_cases(plugin("cleanupIds"), {
        {"nested", "<g><style>g{#a{fill:red} &amp;#b{fill:red}}</style><g id=\"b\"><rect id=\"a\"/><rect id=\"c\"/></g></g>",
         "<g><style>g{#a{fill:red} &amp;#b{fill:red}}</style><g id=\"b\"><rect id=\"a\"/><rect/></g></g>"},
    });
    run_cases(plugin("prefixIds", R"({"prefix":"p"})"), {
        {"nested", "<g><style>g{fill:#abc; #a{fill:red}}</style><rect id=\"a\"/></g>",
         "<g><style>g{fill:#abc; #pa{fill:red}}</style><rect id=\"pa\"/></g>"},
    });
}

// convertStyleToAttrs asks the sheet reader which properties some rule may
// set: names in any case, escapes decoded, nested rules, at-rules,
// shorthands and `all` included; and nothing more, so a sheet that merely
// mentions a name moves nothing less.
TEST(AttributePasses, ConvertStyleToAttrsReadsTheSheetsAsCssDoes) {
    const std::string own = "<rect style=\"fill:red;font-size:9px;stroke:blue\"/>";
    const struct {
        const char* sheet;
        const char* rect;
    } rows[] = {
        {"rect{FILL:blue}", "<rect style=\"fill:red\" font-size=\"9px\" stroke=\"blue\"/>"},
        {"rect{f\\69ll:blue}", "<rect style=\"fill:red\" font-size=\"9px\" stroke=\"blue\"/>"},
        {"g{rect{fill:blue}}", "<rect style=\"fill:red\" font-size=\"9px\" stroke=\"blue\"/>"},
        {"@media screen{@supports (fill:red){rect{fill:blue}}}", "<rect style=\"fill:red\" font-size=\"9px\" stroke=\"blue\"/>"},
        {"text{font:12px serif}", "<rect style=\"font-size:9px\" fill=\"red\" stroke=\"blue\"/>"},
        {"rect{all:initial}", "<rect style=\"fill:red;font-size:9px;stroke:blue\"/>"},
        {"@import url(a.css);", "<rect style=\"fill:red;font-size:9px;stroke:blue\"/>"},
        {"rect{fill-opacity:.5} .fill{stroke-width:2} /* fill */", "<rect fill=\"red\" font-size=\"9px\" stroke=\"blue\"/>"},
    };
    const auto options = none_with({plugin("convertStyleToAttrs")});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sheet);
        const std::string style = std::string("<style>") + row.sheet + "</style>";
        EXPECT_EQ(optimize_ok("<g>" + style + own + "</g>", options), "<g>" + style + row.rect + "</g>");
    }
}

// Only SVG elements read presentation attributes: the style of an XHTML
// element (or one of any other namespace) stays a style, where an element
// of no namespace counts as SVG's.
TEST(AttributePasses, ConvertStyleToAttrsLeavesOtherNamespacesAlone) {
    run_cases(plugin("convertStyleToAttrs"), {
        {"XHTML in a foreignObject",
         "<g><foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\" style=\"display:none\"/></foreignObject></g>",
         "<g><foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\" style=\"display:none\"/></foreignObject></g>"},
        {"another namespace", "<g xmlns:x=\"urn:x\"><x:rect style=\"fill:red\"/></g>",
         "<g xmlns:x=\"urn:x\"><x:rect style=\"fill:red\"/></g>"},
        {"SVG inside XHTML", "<g><foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\"><svg xmlns=\"http://www.w3.org/2000/svg\"><rect style=\"fill:red\"/></svg></div></foreignObject></g>",
         "<g><foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\"><svg xmlns=\"http://www.w3.org/2000/svg\"><rect fill=\"red\"/></svg></div></foreignObject></g>"},
        {"no namespace", "<g><rect style=\"fill:red\"/></g>", "<g><rect fill=\"red\"/></g>"},
    });
}

// Hidden elements: a sheet that may show them, whatever the letter case of
// the property it names, keeps them; an XHTML element's display attribute
// hides nothing.
TEST(ElementRemoval, HiddenElementsAsCssAndNamespacesRead) {
    run_cases(plugin("removeHiddenElems"), {
        {"a sheet in capitals may show it", "<g><style>rect{DISPLAY:inline}</style><rect display=\"none\"/></g>",
         "<g><style>rect{DISPLAY:inline}</style><rect display=\"none\"/></g>"},
        {"a nested rule may show it", "<g><style>g{rect{visibility:visible}}</style><rect visibility=\"hidden\"/></g>",
         "<g><style>g{rect{visibility:visible}}</style><rect visibility=\"hidden\"/></g>"},
        {"all may show it", "<g><style>rect{all:unset}</style><rect display=\"none\"/></g>",
         "<g><style>rect{all:unset}</style><rect display=\"none\"/></g>"},
        {"a sheet that only mentions the word", "<g><style>.display{fill:red}</style><rect display=\"none\"/></g>",
         "<g><style>.display{fill:red}</style></g>"},
        {"XHTML reads no display attribute",
         "<g><foreignObject><a xmlns=\"http://www.w3.org/1999/xhtml\" display=\"none\">x</a></foreignObject></g>",
         "<g><foreignObject><a xmlns=\"http://www.w3.org/1999/xhtml\" display=\"none\">x</a></foreignObject></g>"},
    });
}

// A stroke that a nested rule sets keeps a transform from being baked into
// the path (its width would not scale).
TEST(ConvertTransform, StrokesSetByNestedRulesStayScaled) {
    const std::string svg =
        "<g><style>g{path{stroke:red}}</style><g transform=\"scale(3)\"><path d=\"M0 0L10 10\"/></g></g>";
    EXPECT_EQ(optimize_ok(svg, none_with({plugin("convertTransform")})), svg);
}

}  // namespace
}  // namespace krelo::optimizer
