// The style and id passes, one plugin at a time with preset "none". Inputs
// use a root "g", which gets no namespace attribute, so outputs show only
// what the plugin did.
#include "optimizer/style_and_id_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

TEST(InlineStyles, RulesReachTheElementsTheySelect) {
    run_cases(plugin("inlineStyles"), {
        {"a class of a list", "<g><style>.a{fill:red}</style><rect class=\"a b\"/></g>",
         "<g><style>.a{fill:red}</style><rect class=\"a b\" style=\"fill:red\"/></g>"},
        {"own declarations win", "<g><style>.a{fill:red}</style><rect class=\"a\" style=\"fill:blue;stroke:black\"/></g>",
         "<g><style>.a{fill:red}</style><rect class=\"a\" style=\"fill:blue;stroke:black\"/></g>"},
        {"selector list", "<g><style>rect, circle{fill:red}</style><rect/><circle/><g/></g>",
         "<g><style>rect, circle{fill:red}</style><rect style=\"fill:red\"/><circle style=\"fill:red\"/><g/></g>"},
        {"at-rule without rules", "<g><style>@font-face{font-family:A}</style><rect/></g>",
         "<g><style>@font-face{font-family:A}</style><rect/></g>"},
        {"comment before a rule", "<g><style>/* x */.a{fill:red}</style><rect class=\"a\"/></g>",
         "<g><style>/* x */.a{fill:red}</style><rect class=\"a\" style=\"fill:red\"/></g>"},
        {"a body without a colon", "<g><style>.a{fill}</style><rect class=\"a\"/></g>",
         "<g><style>.a{fill}</style><rect class=\"a\"/></g>"},
        {"non-ASCII value", "<g><style>.a{font-family:Émile}</style><text class=\"a\"/></g>",
         "<g><style>.a{font-family:Émile}</style><text class=\"a\" style=\"font-family:Émile\"/></g>"},
        {"no sheet: styles only minified", "<g><rect style=\" fill : red ; \"/></g>",
         "<g><rect style=\"fill:red\"/></g>"},
        {"a sheet for print is left alone", "<g><style media=\"print\">.a{fill:red}</style><rect class=\"a\"/></g>",
         "<g><style media=\"print\">.a{fill:red}</style><rect class=\"a\"/></g>"},
        {"a sheet of another language is left alone",
         "<g><style type=\"text/x-other\">.a{fill:red}</style><rect class=\"a\"/></g>",
         "<g><style type=\"text/x-other\">.a{fill:red}</style><rect class=\"a\"/></g>"},
        // A page reads <STYLE> as a sheet, an XML reader does not: written
        // into the rect, its rule would apply in both.
        {"a sheet named in another case: nothing is inlined",
         "<g><style>.a{fill:red}</style><STYLE>.a{stroke:blue}</STYLE><rect class=\"a\"/></g>",
         "<g><style>.a{fill:red}</style><STYLE>.a{stroke:blue}</STYLE><rect class=\"a\"/></g>"},
    });
}

TEST(InlineStyles, SimpleSelectorsMatchByNameClassAndId) {
    // Each selector alone against <rect id="x" class="a"/>.
    const std::pair<const char*, bool> selectors[] = {
        {"rect.a", true}, {"rect#x", true}, {"#x", true},       {".a", true},        {"rect", true},
        {"*", true},      {"g.a", false},   {"circle", false},  {"#y", false},       {"*.a", true},
    };
    for (auto [selector, matches] : selectors) {
        SCOPED_TRACE(selector);
        const std::string sheet = std::string("<style>") + selector + "{fill:red}</style>";
        const std::string out = optimize_ok("<g>" + sheet + "<rect id=\"x\" class=\"a\"/></g>", none_with({plugin("inlineStyles")}));
        EXPECT_EQ(out.find("style=\"fill:red\"") != std::string::npos, matches) << out;
    }
}

TEST(InlineStyles, RulesItCannotMatchKeepTheirProperties) {
    // A combinator, pseudo-class, attribute test or sibling rule may select
    // the element with a higher specificity: the property stays with the
    // sheet, also from the simple rules, so the renderer decides as before.
    for (const char* selector : {"g rect", "g>rect", "rect:hover", "[fill]", "g+rect", "g~rect"}) {
        SCOPED_TRACE(selector);
        const std::string svg = std::string("<g><style>") + selector + "{fill:blue} rect{fill:red;stroke:red}</style><rect/></g>";
        const std::string out = optimize_ok(svg, none_with({plugin("inlineStyles")}));
        EXPECT_NE(out.find("<rect style=\"stroke:red\"/>"), std::string::npos) << out;
    }
}

// The renderer goes by specificity first, and by order only among equals:
// so does inlining.
TEST(InlineStyles, SpecificityDecidesBeforeOrder) {
    run_cases(plugin("inlineStyles"), {
        {"id before type", "<g><style>#x{fill:red} rect{fill:blue}</style><rect id=\"x\"/></g>",
         "<g><style>#x{fill:red} rect{fill:blue}</style><rect id=\"x\" style=\"fill:red\"/></g>"},
        {"equal specificity: the later rule", "<g><style>.a{fill:red} .b{fill:blue}</style><rect class=\"b a\"/></g>",
         "<g><style>.a{fill:red} .b{fill:blue}</style><rect class=\"b a\" style=\"fill:blue\"/></g>"},
        {"a shorthand of a more specific rule resets the longhand",
         "<g><style>.a{font:12px serif} text{font-size:20px}</style><text class=\"a\"/></g>",
         "<g><style>.a{font:12px serif} text{font-size:20px}</style><text class=\"a\" style=\"font:12px serif\"/></g>"},
    });
}

// An important rule beats the element's own normal declaration.
TEST(InlineStyles, ImportantRuleBeatsTheElementsOwnStyle) {
    run_cases(plugin("inlineStyles"), {
        {"important rule", "<g><style>.a{fill:red !important}</style><rect class=\"a\" style=\"fill:blue\"/></g>",
         "<g><style>.a{fill:red !important}</style><rect class=\"a\" style=\"fill:red !important\"/></g>"},
        {"important on both: the element's own",
         "<g><style>.a{fill:red !important}</style><rect class=\"a\" style=\"fill:blue!important\"/></g>",
         "<g><style>.a{fill:red !important}</style><rect class=\"a\" style=\"fill:blue!important\"/></g>"},
        {"an important rule beats a more specific normal one",
         "<g><style>rect{fill:red!important} #x{fill:blue}</style><rect id=\"x\"/></g>",
         "<g><style>rect{fill:red!important} #x{fill:blue}</style><rect id=\"x\" style=\"fill:red!important\"/></g>"},
    });
}

// With removeStyleElement, rules that were not inlined stay in a style
// element.
TEST(InlineStyles, RemovingStyleElementsKeepsWhatWasNotInlined) {
    run_cases(plugin("inlineStyles", R"({"removeStyleElement":true})"), {
        {"all inlined: the element goes", "<g><style>.a{fill:red}</style><rect class=\"a\"/></g>",
         "<g><rect class=\"a\" style=\"fill:red\"/></g>"},
        {"a media query stays", "<g><style>.a{fill:red} @media print{.a{fill:blue}}</style><rect class=\"a\"/></g>",
         "<g><style>.a{fill:red}@media print{.a{fill:blue}}</style><rect class=\"a\"/></g>"},
        {"a pseudo-class stays, the simple rule goes", "<g><style>.a{stroke:red} a:hover{fill:blue}</style><rect class=\"a\"/></g>",
         "<g><style>a:hover{fill:blue}</style><rect class=\"a\" style=\"stroke:red\"/></g>"},
        // ... and test any attribute, `style` too: the sheet stays as it is.
        {"an imported sheet may declare anything: nothing is inlined",
         "<g><style>@import url(x.css); .a{stroke:red}</style><rect class=\"a\"/></g>",
         "<g><style>@import url(x.css); .a{stroke:red}</style><rect class=\"a\"/></g>"},
        {"a rule after a media block is read as a rule", "<g><style>@media print{.a{fill:red}} .b{stroke:blue}</style><rect class=\"a b\"/></g>",
         "<g><style>@media print{.a{fill:red}}</style><rect class=\"a b\" style=\"stroke:blue\"/></g>"},
        {"a brace inside a string", "<g><style>.a{font-family:\"x}y\";stroke:red}</style><text class=\"a\"/></g>",
         "<g><text class=\"a\" style=\"font-family:&quot;x}y&quot;;stroke:red\"/></g>"},
        {"a font face stays", "<g><style>@font-face{font-family:A;src:url(a.woff)}</style><text/></g>",
         "<g><style>@font-face{font-family:A;src:url(a.woff)}</style><text/></g>"},
        {"a selector list stays whole when a part is not matched",
         "<g><style>.a, g .b{stroke:red}</style><rect class=\"a\"/></g>",
         "<g><style>.a,g .b{stroke:red}</style><rect class=\"a\"/></g>"},
        {"a CDATA sheet stays CDATA", "<g><style><![CDATA[.a{stroke:red} a:hover{fill:blue}]]></style><rect class=\"a\"/></g>",
         "<g><style><![CDATA[a:hover{fill:blue}]]></style><rect class=\"a\" style=\"stroke:red\"/></g>"},
    });
}

TEST(MinifyStyles, StyleAttributesInOneForm) {
    for (const char* name : {"minifyStyles", "mergeStyles"}) {
        run_cases(plugin(name), {
            {"trimmed and sorted", "<g style=\" stroke : blue ; ; fill:red \"/>", "<g style=\"fill:red;stroke:blue\"/>"},
            {"empty: removed", "<g style=\"\"/>", "<g/>"},
            {"no declaration: removed", "<g style=\"garbage\"/>", "<g/>"},
            {"a later name replaces", "<g style=\"fill:red;fill:blue\"/>", "<g style=\"fill:blue\"/>"},
            {"an important one stays", "<g style=\"fill:red!important;fill:blue\"/>", "<g style=\"fill:red!important\"/>"},
            {"a later shorthand resets", "<g style=\"font-size:2px;font:3px serif\"/>", "<g style=\"font:3px serif\"/>"},
            {"a later longhand stays after its shorthand", "<g style=\"font:3px serif;font-size:2px\"/>",
             "<g style=\"font:3px serif;font-size:2px\"/>"},
            {"comments go", "<g style=\"/* a */fill:red\"/>", "<g style=\"fill:red\"/>"},
            {"children too", "<g><g><rect style=\"b:1;a:2\"/></g></g>", "<g><g><rect style=\"a:2;b:1\"/></g></g>"},
        });
    }
}

// "fill:red;FILL:blue" keeps its order: sorted into "FILL:blue;fill:red",
// browsers (reading "FILL" as "fill") would draw red instead of blue.
TEST(MinifyStyles, CapitalisedNamesKeepTheirOrder) {
    run_cases(plugin("minifyStyles"), {
        {"a capitalised duplicate", "<g style=\"fill:red; FILL:blue\"/>", "<g style=\"fill:red; FILL:blue\"/>"},
        {"a capitalised shorthand", "<g style=\"font-size:2px;Font:3px serif\"/>", "<g style=\"font-size:2px;Font:3px serif\"/>"},
        {"custom properties are case-sensitive", "<g style=\"--B:1; --a:2\"/>", "<g style=\"--B:1;--a:2\"/>"},
    });
    run_cases(plugin("inlineStyles"), {
        {"in a rule", "<g><style>.a{FILL:red} rect{stroke:blue}</style><rect class=\"a\"/></g>",
         "<g><style>.a{FILL:red} rect{stroke:blue}</style><rect class=\"a\"/></g>"},
        {"in an element's own style", "<g><style>.a{fill:red}</style><rect class=\"a\" style=\"FILL:blue\"/></g>",
         "<g><style>.a{fill:red}</style><rect class=\"a\" style=\"FILL:blue\"/></g>"},
    });
}

// A ";" inside a data URI or a quoted font name does not cut the declaration.
TEST(MinifyStyles, SemicolonsInsideUrlsAndStringsStay) {
    run_cases(plugin("minifyStyles"), {
        {"data URI", "<g style=\"fill:url(data:image/png;base64,AA==);stroke:red\"/>",
         "<g style=\"fill:url(data:image/png;base64,AA==);stroke:red\"/>"},
        {"quoted font name", "<g style=\"font-family:'a;b';fill:red\"/>", "<g style=\"fill:red;font-family:&apos;a;b&apos;\"/>"},
    });
}

// Fault: a style left open at its end ("url(#a", an unclosed string) was
// sorted before the others and swallowed them; and comments were dropped
// inside an unquoted url(...), where a browser reads none.
TEST(MinifyStyles, ReadsAndWritesAsABrowserReads) {
    run_cases(plugin("minifyStyles"), {
        {"an open url() is closed", "<g style=\"stroke:blue;fill:url(#a\"/>", "<g style=\"fill:url(#a);stroke:blue\"/>"},
        {"an open url() swallows what follows", "<g style=\"fill:url(#a;stroke:blue\"/>",
         "<g style=\"fill:url(#a;stroke:blue)\"/>"},
        {"an open string", "<g style=\"stroke:blue;font-family:'Ari\"/>",
         "<g style=\"font-family:&apos;Ari&apos;;stroke:blue\"/>"},
        {"an open string ending in a backslash", "<g style=\"stroke:blue;font-family:'Ari\\\"/>",
         "<g style=\"font-family:&apos;Ari&apos;;stroke:blue\"/>"},
        {"open blocks, innermost first", "<g style=\"stroke:blue;filter:a(b[c\"/>",
         "<g style=\"filter:a(b[c]);stroke:blue\"/>"},
        {"a final lone backslash cannot be closed: written last", "<g style=\"stroke:blue;a:b\\\"/>",
         "<g style=\"stroke:blue;a:b\\\"/>"},
        {"no comment inside an unquoted url()", "<g style=\"fill:url(/*x*/#a)\"/>", "<g style=\"fill:url(/*x*/#a)\"/>"},
        {"comments between tokens go", "<g style=\"fill:/*x*/url(#a)/*y*/;stroke:url('/*')\"/>",
         "<g style=\"fill:url(#a);stroke:url(&apos;/*&apos;)\"/>"},
        {"a comment that keeps two tokens apart stays", "<g style=\"a:b/**/c\"/>", "<g style=\"a:b/**/c\"/>"},
        {"a string cut by a line break ends the declaration, which a browser drops",
         "<g style=\"font-family:'a&#10;;fill:red\"/>", "<g style=\"fill:red\"/>"},
    });    // The default preset keeps the stroke.
    run_cases(OptimizeOptionsCore{}, {
        {"default preset", "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><linearGradient id=\"a\"/></defs>"
                           "<path style=\"stroke:blue;fill:url(#a\" d=\"M0 0h10v10z\"/></svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><linearGradient id=\"a\"/></defs>"
         "<path d=\"M0 0H10V10Z\" style=\"fill:url(#a);stroke:blue\"/></svg>"},
    });
}

// Fault: a reference written with CSS escapes ("url(#\6c ong)" refers to
// "long") was not read as one: cleanupIds removed the id it names and
// prefixIds renamed the id but not the reference.
TEST(CleanupIds, ReferencesAreReadWithTheirEscapesDecoded) {
    run_cases(plugin("cleanupIds"), {
        {"attribute", "<g><a id=\"long\"/><g fill=\"url(#\\6c ong)\"/></g>",
         "<g><a id=\"long\"/><g fill=\"url(#\\6c ong)\"/></g>"},
        {"quoted, in a sheet", "<g><a id=\"a\"/><style>.x{fill:url(\"#\\61\")}</style></g>",
         "<g><a id=\"a\"/><style>.x{fill:url(\"#\\61\")}</style></g>"},
        {"escaped function name", "<g><a id=\"a\"/><g fill=\"\\75rl(#a)\"/></g>", "<g><a id=\"a\"/><g fill=\"\\75rl(#a)\"/></g>"},
        {"a comment inside an unquoted url() is part of its URL", "<g><a id=\"a\"/><g fill=\"url(/**/#a)\"/></g>",
         "<g><a/><g fill=\"url(/**/#a)\"/></g>"},
    });
    run_cases(plugin("prefixIds", R"({"prefix":"p_"})"), {
        {"attribute", "<g><a id=\"long\"/><g fill=\"url(#\\6c ong)\"/></g>",
         "<g><a id=\"p_long\"/><g fill=\"url(#p_\\6c ong)\"/></g>"},
        {"quoted, in a sheet", "<g><a id=\"a\"/><style>.x{fill:url('#\\61')}</style></g>",
         "<g><a id=\"p_a\"/><style>.x{fill:url('#p_\\61')}</style></g>"},
        {"an escaped hash", "<g><a id=\"a\"/><g fill=\"url(\\23 a)\"/></g>", "<g><a id=\"p_a\"/><g fill=\"url(\\23 p_a)\"/></g>"},
    });
}

// Fault: a prefix such as "a:b" gave ids ("a:ba") that XML readers refuse
// as xml:id and that no selector can name.
TEST(PrefixIds, APrefixThatCannotBeginAnIdIsRefused) {
    const std::string message =
        "prefixIds: the prefix cannot begin an id: it must be an XML name without \":\" (a letter or \"_\" first, "
        "then letters, digits, \"-\", \".\" or \"_\")";
    for (const char* prefix : {"a:b", "2x", "-a", ".a", "a b", "a(", "a#"}) {
        SCOPED_TRACE(prefix);
        const std::string params = std::string(R"({"prefix":")") + prefix + "\"}";
        EXPECT_EQ(testing::optimize_error("<svg><a id=\"a\"/></svg>", none_with({plugin("prefixIds", params)})), message);
    }
    run_cases(plugin("prefixIds", R"({"prefix":"\u00e9t\u00e9-1._"})"), {
        {"a name of any script", "<g><a id=\"a\"/></g>", "<g><a id=\"\u00e9t\u00e9-1._a\"/></g>"},
    });
}

TEST(CleanupIds, UnreferencedIdsGo) {
    for (const char* name : {"cleanupIds", "cleanupIDs"}) {
        run_cases(plugin(name), {
            {"href", "<g><a id=\"a\"/><use href=\"#a\"/></g>", "<g><a id=\"a\"/><use href=\"#a\"/></g>"},
            {"url() in an attribute", "<g><a id=\"a\"/><g fill=\"url(#a)\"/></g>", "<g><a id=\"a\"/><g fill=\"url(#a)\"/></g>"},
            {"url() in a style attribute", "<g><a id=\"a\"/><g style=\"fill:url('#a')\"/></g>",
             "<g><a id=\"a\"/><g style=\"fill:url(&apos;#a&apos;)\"/></g>"},
            {"selector of a sheet", "<g><a id=\"a\"/><style>#a{fill:red}</style></g>",
             "<g><a id=\"a\"/><style>#a{fill:red}</style></g>"},
            {"escaped selector", "<g><a id=\"a:b\"/><style>#a\\:b{fill:red}</style></g>",
             "<g><a id=\"a:b\"/><style>#a\\:b{fill:red}</style></g>"},
            {"url() in a sheet", "<g><a id=\"a\"/><style>.x{fill:url(#a)}</style></g>",
             "<g><a id=\"a\"/><style>.x{fill:url(#a)}</style></g>"},
            {"nothing refers to it", "<g><a id=\"a\"/><a id=\"b\"/><use href=\"#b\"/></g>",
             "<g><a/><a id=\"b\"/><use href=\"#b\"/></g>"},
            {"a colour is no reference", "<g><a id=\"ab\" fill=\"#abc\"/></g>", "<g><a fill=\"#abc\"/></g>"},
            {"an external fragment is no reference", "<g><a id=\"a\"/><use href=\"other.svg#a\"/></g>",
             "<g><a/><use href=\"other.svg#a\"/></g>"},
            {"the root too", "<g id=\"r\"><a/></g>", "<g><a/></g>"},
        });
    }
}

// Ids are compared as parsed, not in their escaped serialization, so ids
// holding "&", "<", '"' or "'" stay while referenced.
TEST(CleanupIds, IdsThatNeedEscapingAreComparedAsParsed) {
    run_cases(plugin("cleanupIds"), {
        {"ampersand", "<g><a id=\"a&amp;b\"/><use href=\"#a&amp;b\"/></g>", "<g><a id=\"a&amp;b\"/><use href=\"#a&amp;b\"/></g>"},
        {"less-than", "<g><a id=\"a&lt;b\"/><g fill=\"url(#a&lt;b)\"/></g>",
         "<g><a id=\"a&lt;b\"/><g fill=\"url(#a&lt;b)\"/></g>"},
        {"quote", "<g><a id=\"a&quot;b\"/><use href=\"#a&quot;b\"/></g>",
         "<g><a id=\"a&quot;b\"/><use href=\"#a&quot;b\"/></g>"},
        {"apostrophe", "<g><a id=\"a'b\"/><use href=\"#a'b\"/></g>", "<g><a id=\"a&apos;b\"/><use href=\"#a&apos;b\"/></g>"},
    });
}

// Ids named only by an animation's timing ("a.click") stay, so that the
// animation keeps working.
TEST(CleanupIds, AnimationTimingKeepsTheIdsItNames) {
    run_cases(plugin("cleanupIds"), {
        {"event, syncbase, escaped point; offsets and clocks name nothing",
         "<g><a id=\"a\"/><a id=\"b\"/><a id=\"c.d\"/><a id=\"2\"/><a id=\"w\"/>"
         "<set begin=\"a.click; 2.5s\" end=\" b.end+1s;c\\.d.begin;wallclock(w.x)\"/></g>",
         "<g><a id=\"a\"/><a id=\"b\"/><a id=\"c.d\"/><a/><a/>"
         "<set begin=\"a.click; 2.5s\" end=\" b.end+1s;c\\.d.begin;wallclock(w.x)\"/></g>"},
        {"an id alone is no timing", "<g><a id=\"a\"/><set begin=\"a\"/></g>", "<g><a/><set begin=\"a\"/></g>"},
    });
}

TEST(PrefixIds, IdsAndWholeReferencesGetThePrefix) {
    run_cases(plugin("prefixIds"), {
        {"href, url() and the id", "<g><a id=\"a\"/><use href=\"#a\"/><g fill=\"url(#a)\"/></g>",
         "<g><a id=\"prefixa\"/><use href=\"#prefixa\"/><g fill=\"url(#prefixa)\"/></g>"},
        {"no ids: nothing changes", "<g><use href=\"#a\"/></g>", "<g><use href=\"#a\"/></g>"},
        {"a reference to no id stays", "<g><a id=\"a\"/><use href=\"#b\"/></g>", "<g><a id=\"prefixa\"/><use href=\"#b\"/></g>"},
    });
    run_cases(plugin("prefixIds", R"({"prefix":"p_"})"), {
        {"given prefix", "<g><a id=\"a\"/><use href=\"#a\"/></g>", "<g><a id=\"p_a\"/><use href=\"#p_a\"/></g>"},
        {"an id that is another id with the prefix", "<g><a id=\"a\"/><a id=\"p_a\"/><use href=\"#a\"/><use href=\"#p_a\"/></g>",
         "<g><a id=\"p_a\"/><a id=\"p_p_a\"/><use href=\"#p_a\"/><use href=\"#p_p_a\"/></g>"},
    });
    // A prefix with a character that cannot stand in a CSS name is escaped
    // in the selectors it is put into, so that the rules still select.
    run_cases(plugin("prefixIds", R"({"prefix":"x.2"})"), {
        {"a prefix escaped in selectors only",
         "<g><a id=\"a\"/><use href=\"#a\"/><style>#a{fill:red} .b{fill:url(#a)}</style></g>",
         "<g><a id=\"x.2a\"/><use href=\"#x.2a\"/><style>#x\\.2a{fill:red} .b{fill:url(#x.2a)}</style></g>"},
    });
    run_cases(plugin("prefixIds", R"({"prefix":""})"), {
        {"empty prefix", "<g><a id=\"a\"/><use href=\"#a\"/></g>", "<g><a id=\"a\"/><use href=\"#a\"/></g>"},
    });
    run_cases(PluginSpecCore{"prefixIds", nullptr}, {
        {"params null", "<g><a id=\"a\"/></g>", "<g><a id=\"prefixa\"/></g>"},
    });
}

// Only whole references change: colours and external URLs stay, and style
// sheets follow the new ids.
TEST(PrefixIds, OnlyWholeReferencesChange) {
    run_cases(plugin("prefixIds"), {
        {"colour", "<g><a id=\"a\" fill=\"#abc\"/></g>", "<g><a id=\"prefixa\" fill=\"#abc\"/></g>"},
        {"external URL", "<g><a id=\"a\"/><use href=\"file.svg#a\"/><g fill=\"url(file.svg#a)\"/></g>",
         "<g><a id=\"prefixa\"/><use href=\"file.svg#a\"/><g fill=\"url(file.svg#a)\"/></g>"},
        {"longer id in url()", "<g><a id=\"a\"/><g fill=\"url(#ab)\"/></g>", "<g><a id=\"prefixa\"/><g fill=\"url(#ab)\"/></g>"},
        {"sheet: selector and url(), not a colour",
         "<g><a id=\"a\"/><style>#a{fill:#abc} .b{fill:url(#a)} .a{stroke:#a}</style></g>",
         "<g><a id=\"prefixa\"/><style>#prefixa{fill:#abc} .b{fill:url(#prefixa)} .a{stroke:#a}</style></g>"},
        {"animation timing", "<g><a id=\"a\"/><set begin=\"a.click;2.5s\" end=\"x.end; a.end-1s\"/></g>",
         "<g><a id=\"prefixa\"/><set begin=\"prefixa.click;2.5s\" end=\"x.end; prefixa.end-1s\"/></g>"},
        {"xlink:href and quoted url()", "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><a id=\"a\"/><use xlink:href=\"#a\"/><g fill=\"url('#a')\"/></g>",
         "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><a id=\"prefixa\"/><use xlink:href=\"#prefixa\"/><g fill=\"url(&apos;#prefixa&apos;)\"/></g>"},
        {"an xml:id is no SVG id", "<g><a xml:id=\"a\"/><use href=\"#a\"/></g>",
         "<g><a xml:id=\"a\"/><use href=\"#a\"/></g>"},
        {"selector inside a media query", "<g><a id=\"a\"/><style>@media screen{#a{fill:red}}</style></g>",
         "<g><a id=\"prefixa\"/><style>@media screen{#prefixa{fill:red}}</style></g>"},
    });
}

// A reference split between a text and a CDATA child of a style element is
// read as one: cleanupIds keeps the gradient's id (and the fill with it) and
// prefixIds changes the reference. Each child keeps its own text: the prefix
// goes where the id starts.
TEST(StyleSheets, AReferenceMaySpanTextAndCdataChildren) {
    run_cases(plugin("cleanupIds"), {
        {"url() split before the id", "<g><a id=\"g\"/><style>.x{fill:url(#<![CDATA[g)}]]></style></g>",
         "<g><a id=\"g\"/><style>.x{fill:url(#<![CDATA[g)}]]></style></g>"},
        {"url() split inside the id", "<g><a id=\"g1\"/><style>.x{fill:url(#g<![CDATA[1)}]]></style></g>",
         "<g><a id=\"g1\"/><style>.x{fill:url(#g<![CDATA[1)}]]></style></g>"},
        {"a selector split inside the id", "<g><a id=\"ab\"/><style>#a<![CDATA[b{fill:red}]]></style></g>",
         "<g><a id=\"ab\"/><style>#a<![CDATA[b{fill:red}]]></style></g>"},
    });
    run_cases(plugin("prefixIds", R"({"prefix":"p_"})"), {
        {"url() split before the id", "<g><a id=\"g\"/><style>.x{fill:url(#<![CDATA[g)}]]></style></g>",
         "<g><a id=\"p_g\"/><style>.x{fill:url(#<![CDATA[p_g)}]]></style></g>"},
        {"url() split inside the id", "<g><a id=\"g1\"/><style>.x{fill:url(#g<![CDATA[1)}]]></style></g>",
         "<g><a id=\"p_g1\"/><style>.x{fill:url(#p_g<![CDATA[1)}]]></style></g>"},
        {"ids in both children", "<g><a id=\"a\"/><a id=\"b\"/><style>#a{fill:url(#b)}<![CDATA[#b{x:url(#a)}]]></style></g>",
         "<g><a id=\"p_a\"/><a id=\"p_b\"/><style>#p_a{fill:url(#p_b)}<![CDATA[#p_b{x:url(#p_a)}]]></style></g>"},
    });
}

// Reading every level of nested at-rules anew would take hours for a sheet of
// 200,000 nested "@media" blocks. Readers stop at a depth and judge what
// lies deeper conservatively: it may name any id, and test any attribute
// ("[id]"), so every id stays.
TEST(StyleSheets, BlocksNestedTooDeepAreJudgedConservatively) {
    std::string open;
    std::string close;
    for (int i = 0; i < 40; ++i) {
        open += "@media screen{";
        close += "}";
    }
    const std::string sheet = "<style>" + open + "#a{fill:red}" + close + ".b{stroke:red}</style>";
    const std::string in = "<g>" + sheet + "<rect id=\"a\" class=\"b\"/><rect id=\"c\"/></g>";
    EXPECT_EQ(optimize_ok(in, none_with({plugin("cleanupIds")})), in);
    EXPECT_EQ(optimize_ok(in, none_with({plugin("inlineStyles")})), in);
}

}  // namespace
}  // namespace krelo::optimizer
