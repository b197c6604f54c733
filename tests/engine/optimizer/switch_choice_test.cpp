// A switch draws the first of its SVG children whose conditions hold: no
// pass may make it choose another, by removing a child, replacing it by its
// children or changing its conditions.

#include <gtest/gtest.h>

#include "optimizer/optimizer_driver.h"
#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

// Passes that remove what an element is (a description, a script) remove
// it from a switch too, but leave an empty defs with its conditions in its
// place while a later child could otherwise be chosen.
TEST(SwitchChoice, RemovedChildrenLeaveAStandIn) {
    run_cases(plugin("removeDesc"),
              {
                  {"before another child", "<g><switch><desc>x</desc><rect/></switch></g>",
                   "<g><switch><defs/><rect/></switch></g>"},
                  {"the last child goes", "<g><switch><rect/><desc/></switch></g>", "<g><switch><rect/></switch></g>"},
                  {"the stand-in keeps the conditions only; other namespaces take no part",
                   "<g xmlns:o=\"urn:o\"><switch><desc id=\"d\" systemLanguage=\"fr\" requiredExtensions=\"\" "
                   "o:systemLanguage=\"y\">x</desc><o:desc/><rect/></switch></g>",
                   "<g xmlns:o=\"urn:o\"><switch><defs systemLanguage=\"fr\" requiredExtensions=\"\"/><rect/></switch></g>"},
                  {"inside a child, as anywhere", "<g><switch><g><desc/><rect/></g><rect/></switch></g>",
                   "<g><switch><g><rect/></g><rect/></switch></g>"},
              });
    run_cases(plugin("removeScripts"), {{"a script", "<g><switch><script>x</script><rect/></switch></g>",
                                         "<g><switch><defs/><rect/></switch></g>"}});
    run_cases(plugin("removeElementsByAttr", R"({"fill":"red"})"),
              {{"matched children", "<g><switch><rect fill=\"red\" systemLanguage=\"en\"/><rect fill=\"red\"/><rect/></switch></g>",
                "<g><switch><defs systemLanguage=\"en\"/><defs/><rect/></switch></g>"}});
    run_cases(plugin("inlineStyles", R"({"removeStyleElement":true})"),
              {{"a sheet left empty", "<g><switch><style>rect{fill:red}</style><rect/></switch></g>",
                "<g><switch><defs/><rect style=\"fill:red\"/></switch></g>"}});
}

// Passes that remove what draws nothing keep a child of a switch: chosen,
// it draws nothing, where without it another child would be drawn.
TEST(SwitchChoice, ChildrenThatDrawNothingStay) {
    const char* kept[] = {
        "<g><switch><rect display=\"none\"/><rect/></switch></g>",
        "<g><switch><g/><rect/></switch></g>",
        "<g><switch><defs/><rect/></switch></g>",
        "<g><switch><g><rect/><circle/></g><rect/></switch></g>",
        "<g><switch><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></switch></g>",
    };
    for (const char* svg : kept) {
        for (const char* name : {"removeHiddenElems", "removeEmptyContainers", "removeUselessDefs", "collapseGroups",
                                 "mergePaths"}) {
            EXPECT_EQ(optimize_ok(svg, testing::none_with({plugin(name)})), svg) << name;
        }
    }
}

TEST(SwitchChoice, ConditionsOfChildrenStayAsWritten) {
    run_cases(plugin("removeEmptyAttrs"),
              {{"empty conditions", "<g><switch><rect requiredExtensions=\"\" systemLanguage=\"\" x=\"\"/><rect/></switch></g>",
                "<g><switch><rect requiredExtensions=\"\" systemLanguage=\"\"/><rect/></switch></g>"}});
    // A no-break space is no ASCII white space: the language does not hold.
    run_cases(plugin("cleanupAttrs"),
              {{"white space", "<g><switch><rect systemLanguage=\"\xC2\xA0" "en\" x=\" 1 \"/><rect/></switch></g>",
                "<g><switch><rect systemLanguage=\"\xC2\xA0" "en\" x=\"1\"/><rect/></switch></g>"}});
    run_cases(plugin("removeAttrs", R"({"attrs":["systemLanguage","x"]})"),
              {{"removal by name", "<g systemLanguage=\"en\"><switch><rect systemLanguage=\"en\" x=\"1\"/><rect/></switch></g>",
                "<g><switch><rect systemLanguage=\"en\"/><rect/></switch></g>"}});
}

// The default preset on the children a switch may choose first: each still
// keeps the fallback after it from being drawn.
TEST(SwitchChoice, DefaultPresetKeepsTheChoice) {
    const struct {
        const char* first;
        const char* kept;
    } cases[] = {
        {"<defs/>", "<defs/>"},
        {"<desc>d</desc>", "<defs/>"},
        {"<metadata/>", "<defs/>"},
        {"<g/>", "<g/>"},
        {"<rect width=\"9\" height=\"9\" display=\"none\"/>", "<path d=\"M0 0H9V9H0Z\" display=\"none\"/>"},
        {"<rect width=\"9\" height=\"9\" requiredExtensions=\"\"/>", "<path d=\"M0 0H9V9H0Z\" requiredExtensions=\"\"/>"},
    };
    for (const auto& c : cases) {
        const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><switch>") + c.first +
                                "<rect width=\"4\" height=\"8\"/></switch></svg>";
        EXPECT_EQ(optimize_ok(svg, OptimizeOptionsCore{}),
                  std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><switch>") + c.kept +
                      "<path d=\"M0 0H4V8H0Z\"/></switch></svg>")
            << c.first;
    }
}

}  // namespace
}  // namespace krelo::optimizer
