// The drawn-element walk: which elements a renderer draws, the copies that
// uses draw and where, and the limits on references.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pathdata/number_format.h"
#include "svg/drawn_elements.h"
#include "svg/element_utils.h"
#include "svg/svg_document.h"

namespace krelo::svg {
namespace {

// The walk's visits of elements with an id, as "id" for a drawn document
// visit, "(id)" for one that is not drawn and "id@e,f" (the translation of
// its matrix) for a copy; and the warnings.
struct Walked {
    std::vector<std::string> visits;
    std::vector<std::string> warnings;
};

Walked walk(const std::string& body) {
    auto root = parse_svg_document(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:other=\"urn:other\" viewBox=\"0 0 200 100\">" +
        body + "</svg>");
    EXPECT_TRUE(root.has_value());
    Walked out;
    if (!root) return out;
    walk_drawn_elements(
        *root, pathdata::AffineMatrix{},
        [&](const DrawnVisit& visit) {
            const auto id = get_attr_local(*visit.element, "id");
            if (!id) return DrawnStep::Continue;
            std::string text(*id);
            if (visit.instance) {
                text += '@';
                pathdata::append_plain_float(text, visit.matrix.e);
                text += ',';
                pathdata::append_plain_float(text, visit.matrix.f);
                if (visit.matrix.a != 1.0) {
                    text += 'x';
                    pathdata::append_plain_float(text, visit.matrix.a);
                }
            } else if (!visit.drawn) {
                std::string hidden(1, '(');
                hidden += text;
                hidden += ')';
                text = std::move(hidden);
            }
            out.visits.push_back(text);
            return DrawnStep::Continue;
        },
        out.warnings);
    return out;
}

using Visits = std::vector<std::string>;

TEST(DrawnElements, ContainersThatAreNeverDrawnWhereTheyStand) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        {R"~(<defs id="d"><path id="p"/></defs><path id="q"/>)~", {"(d)", "(p)", "q"}},
        {R"~(<clipPath id="c"><rect id="r"/></clipPath>)~", {"(c)", "(r)"}},
        {R"~(<mask id="m"><rect id="r"/></mask>)~", {"(m)", "(r)"}},
        {R"~(<symbol id="s"><rect id="r"/></symbol>)~", {"(s)", "(r)"}},
        {R"~(<pattern id="p"><rect id="r"/></pattern>)~", {"(p)", "(r)"}},
        {R"~(<marker id="m"><path id="r"/></marker>)~", {"(m)", "(r)"}},
        {R"~(<linearGradient id="g"/><radialGradient id="h"/><filter id="f"/>)~", {"(g)", "(h)", "(f)"}},
        {R"~(<title id="t"/><desc id="d"/><metadata id="m"/>)~", {"(t)", "(d)", "(m)"}},
        {R"~(<g id="g" display="none"><rect id="r"/></g><rect id="s"/>)~", {"(g)", "(r)", "s"}},
        {R"~(<g id="g" style="fill:red; display: none !important"><rect id="r" display="inline"/></g>)~",
         {"(g)", "(r)"}},
        {R"~(<rect id="r" display="inline" style="display:none"/>)~", {"(r)"}},
        {R"~(<g id="g" display="inline"><rect id="r" display="NONE"/></g>)~", {"g", "(r)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(c.body).visits, c.visits) << c.body;
}

TEST(DrawnElements, OnlyElementsThatRenderTheirChildrenHaveDrawnChildren) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        {R"~(<g id="g"><a id="a"><svg id="s"><rect id="r"/></svg></a></g>)~", {"g", "a", "s", "r"}},
        // Inkscape's flowed text is no SVG a renderer draws.
        {R"~(<flowRoot id="f"><flowRegion id="g"><rect id="r"/></flowRegion></flowRoot>)~", {"f", "(g)", "(r)"}},
        {R"~(<unknown id="u"><rect id="r"/></unknown><rect id="s"/>)~", {"u", "(r)", "s"}},
        {R"~(<text id="t"><rect id="r"/></text>)~", {"t", "(r)"}},
        {R"~(<rect id="o"><rect id="r"/></rect><path id="p"><g id="g"/></path>)~", {"o", "(r)", "p", "(g)"}},
        {R"~(<foreignObject id="f"><svg id="s"><rect id="r"/></svg></foreignObject>)~", {"f", "(s)", "(r)"}},
        // A use draws its target, not its own children.
        {R"~(<use id="u"><rect id="r"/></use>)~", {"u", "(r)"}},
        // Names of another namespace are not SVG's, whatever their local name.
        {R"~(<other:g id="g"><rect id="r"/></other:g><other:rect id="o"/>)~", {"(g)", "(r)", "(o)"}},
        {R"~(<g xmlns="urn:other" id="g"><rect id="r"/></g>)~", {"(g)", "(r)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(c.body).visits, c.visits) << c.body;
}

TEST(DrawnElements, SwitchDrawsTheFirstChildWhoseConditionsHold) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        {R"~(<switch id="s"><rect id="a"/><rect id="b"/></switch>)~", {"s", "a", "(b)"}},
        // Conditions as a renderer for an English reader evaluates them.
        {R"~(<switch><rect id="a" systemLanguage="fr"/><rect id="b"/></switch>)~", {"(a)", "b"}},
        {R"~(<switch><rect id="a" systemLanguage="de, en-GB"/><rect id="b"/></switch>)~", {"a", "(b)"}},
        {R"~(<switch><rect id="a" systemLanguage="EN"/><rect id="b"/></switch>)~", {"a", "(b)"}},
        {R"~(<switch><rect id="a" systemLanguage="eng"/><rect id="b"/></switch>)~", {"(a)", "b"}},
        {R"~(<switch><rect id="a" systemLanguage=""/><rect id="b"/></switch>)~", {"(a)", "b"}},
        {R"~(<switch><rect id="a" requiredExtensions="urn:x"/><rect id="b"/></switch>)~", {"(a)", "b"}},
        {R"~(<switch><rect id="a" requiredExtensions=""/><rect id="b"/></switch>)~", {"(a)", "b"}},
        {R"~(<switch><rect id="a" requiredFeatures="urn:x"/><rect id="b"/></switch>)~", {"a", "(b)"}},
        // Any element can be the one chosen, also one that draws nothing.
        {R"~(<switch><title id="t"/><rect id="b"/></switch>)~", {"(t)", "(b)"}},
        {R"~(<switch><rect id="a" display="none"/><rect id="b"/></switch>)~", {"(a)", "(b)"}},
        // With none holding, nothing: renderers draw no fallback.
        {R"~(<switch><rect id="a" systemLanguage="fr"/><rect id="b" systemLanguage="de"/></switch>)~", {"(a)", "(b)"}},
        // The chosen child's own content is drawn as anywhere.
        {R"~(<switch><g id="g" systemLanguage="en"><rect id="a"/></g><rect id="b"/></switch>)~", {"g", "a", "(b)"}},
        // Only SVG children take part in the choice.
        {R"~(<switch><other:rect id="o"/><rect id="b"/></switch>)~", {"(o)", "b"}},
        {R"~(<switch><p xmlns="http://www.w3.org/1999/xhtml" id="p"/><rect id="b"/></switch>)~", {"(p)", "b"}},
        {R"~(<switch><foo xmlns="" id="f"/><rect id="b"/></switch>)~", {"(f)", "b"}},
        {R"~(<switch><foo id="f"/><rect id="b"/></switch>)~", {"f", "(b)"}},
        // A use is chosen by its own conditions; its target's decide what it draws.
        {R"~(<defs><rect id="r" systemLanguage="fr"/></defs><switch><use id="u" href="#r"/><rect id="b"/></switch>)~",
         {"(r)", "u", "(b)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(c.body).visits, c.visits) << c.body;
}

TEST(DrawnElements, ElementsWhoseConditionsFailAreNotDrawn) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        {R"~(<rect id="a" systemLanguage="fr"/><rect id="b" systemLanguage="en-US"/>)~", {"(a)", "b"}},
        {R"~(<g id="g" requiredExtensions="http://x"><rect id="a"/></g>)~", {"(g)", "(a)"}},
        {R"~(<a id="l" systemLanguage=""><rect id="a"/></a>)~", {"(l)", "(a)"}},
        {R"~(<svg id="s" requiredExtensions=""><rect id="a"/></svg>)~", {"(s)", "(a)"}},
        {R"~(<g id="g" requiredExtensions="http://www.w3.org/1999/xhtml"><rect id="a"/></g>)~", {"g", "a"}},
        {R"~(<rect id="a" requiredFeatures="http://x"/>)~", {"a"}},
        // A use's copy: the use's conditions, then its target's; never the
        // conditions of the target's ancestors.
        {R"~(<defs><rect id="r"/></defs><use href="#r" systemLanguage="fr"/>)~", {"(r)"}},
        {R"~(<defs><rect id="r" systemLanguage="fr"/></defs><use href="#r"/>)~", {"(r)"}},
        {R"~(<g id="g" systemLanguage="fr"><rect id="r"/></g><use href="#r" x="1"/>)~", {"(g)", "(r)", "r@1,0"}},
        {R"~(<symbol id="s" systemLanguage="fr"><rect id="r"/></symbol><use href="#s"/>)~", {"(s)", "(r)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(c.body).visits, c.visits) << c.body;

    // The root's own conditions are not judged: renderers show the
    // document. A nested svg's are.
    const struct {
        const char* document;
        std::vector<bool> drawn;
    } roots[] = {
        {R"~(<svg xmlns="http://www.w3.org/2000/svg" systemLanguage="de"><rect/></svg>)~", {true, true}},
        {R"~(<svg xmlns="http://www.w3.org/2000/svg" requiredExtensions=""><rect/></svg>)~", {true, true}},
        {R"~(<svg xmlns="http://www.w3.org/2000/svg" systemLanguage="de"><svg systemLanguage="de"><rect/></svg></svg>)~",
         {true, false, false}},
    };
    for (const auto& c : roots) {
        auto root = parse_svg_document(c.document);
        ASSERT_TRUE(root.has_value());
        std::vector<std::string> warnings;
        std::vector<bool> drawn;
        walk_drawn_elements(
            *root, pathdata::AffineMatrix{},
            [&](const DrawnVisit& visit) {
                drawn.push_back(visit.drawn);
                return DrawnStep::Continue;
            },
            warnings);
        EXPECT_EQ(drawn, c.drawn) << c.document;
    }
}

// The drawn visits of elements with an id, as "id@e,f" (the translation of
// its matrix) and "xa" (its x scale) when that is not 1; and the warnings.
Walked placed(const std::string& body) {
    auto root = parse_svg_document(R"~(<svg xmlns="http://www.w3.org/2000/svg" x="7" y="7" width="200" height="100">)~" +
                                   body + "</svg>");
    EXPECT_TRUE(root.has_value());
    Walked out;
    if (!root) return out;
    walk_drawn_elements(
        *root, pathdata::AffineMatrix{},
        [&](const DrawnVisit& visit) {
            const auto id = get_attr_local(*visit.element, "id");
            if (!id || !visit.drawn) return DrawnStep::Continue;
            std::string text(*id);
            text += '@';
            pathdata::append_plain_float(text, visit.matrix.e);
            text += ',';
            pathdata::append_plain_float(text, visit.matrix.f);
            if (visit.matrix.a != 1.0) {
                text += 'x';
                pathdata::append_plain_float(text, visit.matrix.a);
            }
            out.visits.push_back(text);
            return DrawnStep::Continue;
        },
        out.warnings);
    return out;
}

TEST(DrawnElements, NestedSvgPlacesItsContentThroughItsViewport) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        // The root's own x and y place nothing; a nested svg's move its content.
        {R"~(<svg id="s" x="50" y="20"><rect id="r"/></svg>)~", {"s@0,0", "r@50,20"}},
        // viewBox 0 0 10 10 into 20 × 20: scale 2.
        {R"~(<svg x="50" y="50" width="20" height="20" viewBox="0 0 10 10"><rect id="r"/></svg>)~", {"r@50,50x2"}},
        // xMidYMid meet into 40 × 20: scale 2, centred 10 right.
        {R"~(<svg width="40" height="20" viewBox="5 0 10 10"><rect id="r"/></svg>)~", {"r@0,0x2"}},
        {R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="none"><rect id="r"/></svg>)~",
         {"r@0,0x4"}},
        // Percentages of the viewport around; sides absent are 100%.
        {R"~(<svg x="50%" y="10%" viewBox="0 0 100 100"><rect id="r"/></svg>)~", {"r@150,10"}},
        {R"~(<g transform="translate(1 1)"><svg x="2"><svg x="3"><rect id="r"/></svg></svg></g>)~", {"r@6,1"}},
        // A viewport without area shows nothing.
        {R"~(<svg width="0"><rect id="r"/></svg><svg height="0" viewBox="0 0 1 1"><rect id="q"/></svg>)~", {}},
        // A use of an svg: its x and y after the use's, the use's size first.
        {R"~(<defs><svg id="s" x="1" viewBox="0 0 10 10" width="10" height="10"><rect id="r"/></svg></defs>)~"
         R"~(<use href="#s" x="100" width="30" height="30"/>)~",
         {"s@100,0", "r@101,0x3"}},
        {R"~(<defs><svg id="s" viewBox="0 0 10 10" width="20" height="20"><rect id="r"/></svg></defs>)~"
         R"~(<use href="#s" y="5"/>)~",
         {"s@0,5", "r@0,5x2"}},
    };
    for (const auto& c : cases) {
        const Walked walked = placed(c.body);
        EXPECT_EQ(walked.visits, c.visits) << c.body;
        EXPECT_TRUE(walked.warnings.empty()) << c.body;
    }
    const Walked walked =
        placed(R"~(<svg x="2rem"><rect id="r"/></svg><rect id="q"/><defs><svg x="3rem"/></defs>)~");
    EXPECT_EQ(walked.visits, (Visits{"q@0,0"}));
    EXPECT_EQ(walked.warnings, (std::vector<std::string>{R"~(Could not resolve length on <svg>: x="2rem")~"}));
}

// Viewports as renderers open them: a negative side or a zero viewBox side
// draws nothing; a viewBox that does not parse (or has a negative side) is
// ignored; "auto" and what is no length are 100%; a preserveAspectRatio
// that does not parse is the default.
TEST(DrawnElements, EmptyAndInvalidViewports) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        {R"~(<svg width="20" height="-10"><rect id="r"/></svg><svg width="-1"><rect id="q"/></svg>)~", {}},
        {R"~(<svg width="20" height="20" viewBox="0 0 0 10"><rect id="r"/></svg>)~", {}},
        {R"~(<svg x="5" width="20" height="20" viewBox="0 0 10 -10"><rect id="r"/></svg>)~", {"r@5,0"}},
        {R"~(<svg x="5" width="20" height="20" viewBox="0 0 10px 10"><rect id="r"/></svg>)~", {"r@5,0"}},
        {R"~(<svg x="5" width="20" height="20" viewBox="0,0,10,10,"><rect id="r"/></svg>)~", {"r@5,0"}},
        {R"~(<svg x="5" width="20" height="20" viewBox=" 0, 0 10 , 10 "><rect id="r"/></svg>)~", {"r@5,0x2"}},
        // auto, and a side that is no length, are 100% (200 × 100): meet scale 1, centred.
        {R"~(<svg width="auto" height="auto" viewBox="0 0 100 100"><rect id="r"/></svg>)~", {"r@50,0"}},
        {R"~(<svg width="bogus" height="100" viewBox="0 0 100 100"><rect id="r"/></svg>)~", {"r@50,0"}},
        // Not "xMinYMin", but the default: centred.
        {R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="xMinYMin foo"><rect id="r"/></svg>)~",
         {"r@10,0x2"}},
        {R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="defer xMinYMin"><rect id="r"/></svg>)~",
         {"r@10,0x2"}},
        {R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="xminymin"><rect id="r"/></svg>)~",
         {"r@10,0x2"}},
        {R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio=" xMinYMin  meet "><rect id="r"/></svg>)~",
         {"r@0,0x2"}},
        // A nested svg's geometry is its attributes; its style does not move it.
        {R"~(<svg x="5" width="20" height="20" viewBox="0 0 10 10" style="x:50px;width:40px"><rect id="r"/></svg>)~",
         {"r@5,0x2"}},
        // Symbols and svgs a use draws.
        {R"~(<symbol id="s"><rect id="r"/></symbol><use href="#s" width="-10"/>)~", {}},
        {R"~(<symbol id="s" width="-5" viewBox="0 0 10 10"><rect id="r"/></symbol><use href="#s"/>)~", {}},
        {R"~(<symbol id="s" viewBox="0 0 0 10"><rect id="r"/></symbol><use href="#s" width="10" height="10"/>)~", {}},
        {R"~(<defs><svg id="s" viewBox="0 0 10 10"><rect id="r"/></svg></defs><use href="#s" width="-10"/>)~",
         {"s@0,0"}},
        {R"~(<symbol id="s" viewBox="0 0 10 10" width="20" height="20"><rect id="r"/></symbol>)~"
         R"~(<use href="#s" width="auto" height="bogus"/>)~",
         {"s@0,0x2", "r@0,0x2"}},
        // A use's x and y are geometry properties: its style may set them.
        {R"~(<rect id="p" display="none"/><defs><rect id="q"/></defs><use href="#q" x="1" style="x:30px;y:2px"/>)~",
         {"q@30,2"}},
    };
    for (const auto& c : cases) {
        const Walked walked = placed(c.body);
        EXPECT_EQ(walked.visits, c.visits) << c.body;
        EXPECT_TRUE(walked.warnings.empty()) << c.body;
    }
    const Walked walked = placed(R"~(<svg width="calc(50px)"><rect id="r"/></svg><symbol id="s"><rect/></symbol>)~"
                                 R"~(<use href="#s" height="2rem"/><rect id="q"/>)~");
    EXPECT_EQ(walked.visits, (Visits{"q@0,0"}));
    EXPECT_EQ(walked.warnings, (std::vector<std::string>{R"~(Could not resolve length on <svg>: width="calc(50px)")~",
                                                         R"~(Could not resolve length on <symbol>: height="2rem")~"}));
}

// What an element declares places it: CSS transforms in style, about their
// origin; what does not resolve is warned and left out with its subtree.
TEST(DrawnElements, TransformsAndDisplayAsDeclared) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        {R"~(<rect id="r" transform="translate(5 5)" style="transform:translate(10px, 20px)"/>)~", {"r@10,20"}},
        {R"~(<rect id="r" transform="translate(5 5)" style="transform:translate(10, 20)"/>)~", {"r@5,5"}},
        {R"~(<rect id="r" transform="translate(5 5)" style="transform:none"/>)~", {"r@0,0"}},
        {R"~(<rect id="r" transform="scale(2)" transform-origin="10 10"/>)~", {"r@-10,-10x2"}},
        {R"~(<rect id="r" transform="scale(2)" style="transform-origin:50% 50%"/>)~", {"r@-100,-50x2"}},
        {R"~(<g style="translate:1px 2px"><rect id="r" style="scale:3"/></g>)~", {"r@1,2x3"}},
        {R"~(<g style="font-size:10px"><rect id="r" style="transform:translate(1em)"/></g>)~", {"r@10,0"}},
        {R"~(<g style="display:contents"><rect id="r"/></g><rect id="q" style="display:contents"/>)~", {"r@0,0"}},
        {R"~(<svg x="5" style="display:contents"><rect id="r"/></svg>)~", {"r@0,0"}},
        // CSS-wide keywords: the initial value, the user agent's, or the
        // attribute below the style.
        {R"~(<rect id="r" transform="translate(5 5)" style="transform:initial"/>)~", {"r@0,0"}},
        {R"~(<rect id="r" transform="translate(5 5)" style="transform:revert-layer"/>)~", {"r@5,5"}},
        {R"~(<rect id="r" transform="scale(2)" transform-origin="10 10" style="transform-origin:unset"/>)~",
         {"r@-100,-50x2"}},
        {R"~(<rect id="r" transform="scale(2)" transform-origin="10 10" style="transform-origin:revert"/>)~",
         {"r@0,0x2"}},
        {R"~(<rect id="r" style="scale:3;scale:unset"/>)~", {"r@0,0"}},
    };
    for (const auto& c : cases) {
        const Walked walked = placed(c.body);
        EXPECT_EQ(walked.visits, c.visits) << c.body;
        EXPECT_TRUE(walked.warnings.empty()) << c.body;
    }
    // What does not resolve, "inherit" of a value the walk does not hand
    // down among it, is warned and left out with what lies below.
    const Walked walked = placed(R"~(<g id="g" style="transform:translate(calc(1px))"><rect id="r"/></g>)~"
                                 R"~(<rect id="s" style="rotate:30deg;transform-box:fill-box"/><rect id="q"/>)~"
                                 R"~(<g style="translate:inherit"><rect id="t"/></g>)~"
                                 R"~(<rect id="u" style="x:inherit"/><use href="#u" style="x:inherit"/>)~");
    EXPECT_EQ(walked.visits, (Visits{"q@0,0", "u@0,0"}));
    EXPECT_EQ(walked.warnings,
              (std::vector<std::string>{R"~(Could not resolve length on <g>: transform="translate(calc(1px))")~",
                                        R"~(Could not resolve length on <rect>: transform-box="fill-box")~",
                                        R"~(Could not resolve length on <g>: translate="inherit")~",
                                        R"~(Could not resolve length on <use>: x="inherit")~"}));
}

TEST(DrawnElements, UsesDrawTheirTargetsWhereTheyStand) {
    const struct {
        const char* body;
        Visits visits;
    } cases[] = {
        // The copy comes right after the use, before what follows it.
        {R"~(<defs><path id="p"/></defs><use id="u" href="#p" x="100"/><rect id="after"/>)~",
         {"(p)", "u", "p@100,0", "after"}},
        {R"~(<defs><path id="p"/></defs><use xlink:href="#p" x="10" y="20"/>)~", {"(p)", "p@10,20"}},
        // transform · translate(x, y)
        {R"~(<defs><path id="p"/></defs><use href="#p" x="10" transform="scale(2)"/>)~", {"(p)", "p@20,0x2"}},
        {R"~(<defs><path id="p"/></defs><g transform="translate(5 5)"><use href="#p" x="1"/></g>)~",
         {"(p)", "p@6,5"}},
        // Units and percentages of the viewport.
        {R"~(<defs><path id="p"/></defs><use href="#p" x="1in" y="50%"/>)~", {"(p)", "p@96,50"}},
        // A group's copy: its drawn content only.
        {R"~(<defs><g id="g"><rect id="a"/><rect id="b" display="none"/></g></defs><use href="#g" x="1"/>)~",
         {"(g)", "(a)", "(b)", "g@1,0", "a@1,0"}},
        // A symbol's content as a viewport; without a viewBox it is only moved.
        {R"~(<symbol id="s"><rect id="r"/></symbol><use href="#s" x="3" y="4"/>)~",
         {"(s)", "(r)", "s@3,4", "r@3,4"}},
        // With a viewBox: 0 0 10 10 into 50 × 20, xMidYMid meet: scale 2, moved 15 right.
        {R"~(<symbol id="s" viewBox="0 0 10 10"><rect id="r"/></symbol><use href="#s" x="100" width="50" height="20"/>)~",
         {"(s)", "(r)", "s@115,0x2", "r@115,0x2"}},
        {R"~(<symbol id="s" viewBox="0 0 10 10" preserveAspectRatio="xMinYMin slice"><rect id="r"/></symbol>)~"
         R"~(<use href="#s" width="50" height="20"/>)~",
         {"(s)", "(r)", "s@0,0x5", "r@0,0x5"}},
        // A symbol's own x and y move its viewport, after the use's; a
        // percentage is of the viewport the use stands in, em of the
        // symbol's own font size.
        {R"~(<symbol id="s" x="50" y="60"><rect id="r"/></symbol><use href="#s" x="5" y="7"/>)~",
         {"(s)", "(r)", "s@55,67", "r@55,67"}},
        {R"~(<symbol id="s" x="10%" y="1em" font-size="20"><rect id="r"/></symbol><use href="#s"/>)~",
         {"(s)", "(r)", "s@20,20", "r@20,20"}},
        {R"~(<symbol id="s" x="50" y="60" viewBox="0 0 10 10"><rect id="r"/></symbol>)~"
         R"~(<use href="#s" width="40" height="40"/>)~",
         {"(s)", "(r)", "s@50,60x4", "r@50,60x4"}},
        // Nested uses add up.
        {R"~(<defs><path id="p"/><use id="u" href="#p" x="10"/></defs><use href="#u" x="100"/>)~",
         {"(p)", "(u)", "u@100,0", "p@110,0"}},
        // A use that is not drawn draws nothing.
        {R"~(<defs><path id="p"/></defs><use href="#p" display="none"/><g display="none"><use href="#p"/></g>)~",
         {"(p)"}},
        // Missing targets, foreign prefixes and other references draw nothing.
        {R"~(<use href="#missing"/><use href="other.svg#p"/><path id="p"/><use other:href="#p"/>)~", {"p"}},
        // A use inside its own target, and uses that refer to each other.
        {R"~(<g id="g"><rect id="r"/><use href="#g" x="5"/></g>)~", {"g", "r"}},
        {R"~(<defs><use id="a" href="#b"/><use id="b" href="#a"/></defs><use href="#a" x="1"/>)~",
         {"(a)", "(b)", "a@1,0", "b@1,0"}},
    };
    for (const auto& c : cases) {
        const Walked walked = walk(c.body);
        EXPECT_EQ(walked.visits, c.visits) << c.body;
        EXPECT_TRUE(walked.warnings.empty()) << c.body;
    }
}

TEST(DrawnElements, WarningsForWhatIsLeftOut) {
    Walked walked = walk(R"~(<defs><path id="p"/></defs><use href="#p" x="3vw"/><path id="q" transform="bad"/>)~");
    EXPECT_EQ(walked.visits, (Visits{"(p)", "q"}));
    EXPECT_EQ(walked.warnings, (std::vector<std::string>{R"~(Could not resolve length on <use>: x="3vw")~",
                                                         "Could not parse transform on <path>: "
                                                         "Unsupported transform: bad"}));
    walked = walk(R"~(<symbol id="s" x="2rem"><rect id="r"/></symbol><use href="#s"/>)~");
    EXPECT_EQ(walked.visits, (Visits{"(s)", "(r)"}));
    EXPECT_EQ(walked.warnings, (std::vector<std::string>{R"~(Could not resolve length on <symbol>: x="2rem")~"}));

    // A chain of uses deeper than the bound stops at it.
    std::string chain = R"~(<defs><path id="u0"/>)~";
    for (std::size_t i = 1; i <= kMaxUseNesting + 5; ++i) {
        chain += "<use id=\"u" + std::to_string(i) + "\" href=\"#u" + std::to_string(i - 1) + "\"/>";
    }
    chain += "</defs><use href=\"#u" + std::to_string(kMaxUseNesting + 5) + "\"/>";
    walked = walk(chain);
    EXPECT_EQ(walked.warnings, (std::vector<std::string>{"Left out <use> content nested deeper than 32 references"}));

    // Uses that multiply (ten of ten of ...) stop at the budget of copies.
    std::string bomb = R"~(<defs><rect id="l0"/>)~";
    for (int level = 1; level <= 6; ++level) {
        bomb += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) bomb += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
        bomb += "</g>";
    }
    bomb += "</defs><use href=\"#l6\"/>";
    walked = walk(bomb);
    EXPECT_EQ(walked.warnings,
              (std::vector<std::string>{"Left out <use> content beyond 100000 drawn elements or 4 MiB of their "
                                        "attributes"}));

    // So do copies of large path data.
    const std::string large = "<defs><path id=\"p\" d=\"M0 0" + std::string(1 << 20, ' ') + "H1\"/></defs>";
    std::string copies;
    for (int i = 0; i < 6; ++i) copies += "<use href=\"#p\" x=\"" + std::to_string(i) + "\"/>";
    walked = walk(large + copies);
    EXPECT_EQ(walked.visits, (Visits{"(p)", "p@0,0", "p@1,0", "p@2,0"}));
    EXPECT_EQ(walked.warnings.size(), 1u);
}

}  // namespace
}  // namespace krelo::svg
