// Attributes in another namespace. A prefixed attribute is in its prefix's
// namespace, never SVG's (SVG's own attributes have no namespace); the one
// exception is XLink's href, which SVG 2 reads as `href`. So a pass reads,
// rewrites or removes `u:x`, `u:style` or an "xlink" prefix bound elsewhere
// as nothing of SVG's: each plugin on its own leaves them as they are.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "optimizer/fixed_runs.h"
#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::optimize_ok;
using testing::plugin;

constexpr std::string_view kForeign = "xmlns:u=\"urn:x\"";
constexpr std::string_view kXlink = "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// One plugin run on its own over a body inside <g xmlns:u="urn:x">.
struct PluginCase {
    const char* plugin;
    const char* body;
    const char* expected;  // the body the run writes
};

TEST(ForeignAttributes, EachPassLeavesThemAlone) {
    const PluginCase cases[] = {
        // The rect draws at 0, square: u:x and u:rx are no geometry of it.
        {"convertShapeToPath", "<rect width=\"5\" height=\"5\" u:x=\"7\" u:rx=\"1\"/>",
         "<path u:x=\"7\" u:rx=\"1\" d=\"M0 0H5V5H0Z\"/>"},
        {"convertTransform", "<path u:transform=\"translate(10 0)\" d=\"M0 0h1\"/>",
         "<path u:transform=\"translate(10 0)\" d=\"M0 0h1\"/>"},
        {"removeHiddenElems", "<path u:display=\"none\" d=\"M0 0h9v9z\"/>",
         "<path u:display=\"none\" d=\"M0 0h9v9z\"/>"},
        {"convertStyleToAttrs", "<path u:style=\"fill:red\" d=\"M0 0h1\"/>",
         "<path u:style=\"fill:red\" d=\"M0 0h1\"/>"},
        {"cleanupIds", "<path u:id=\"a\"/><path id=\"b\" u:href=\"#b\" u:fill=\"url(#b)\"/>",
         "<path u:id=\"a\"/><path u:href=\"#b\" u:fill=\"url(#b)\"/>"},
        {"prefixIds", "<path id=\"a\" u:id=\"a\" u:href=\"#a\" u:fill=\"url(#a)\"/>",
         "<path id=\"prefixa\" u:id=\"a\" u:href=\"#a\" u:fill=\"url(#a)\"/>"},
        {"cleanupNumericValues", "<path u:x=\"1.123456789\" x=\"1.123456789\"/>",
         "<path u:x=\"1.123456789\" x=\"1.1235\"/>"},
        {"convertColors", "<path u:fill=\"#FF0000\" fill=\"#FF0000\"/>", "<path u:fill=\"#FF0000\" fill=\"#f00\"/>"},
        {"removeEmptyAttrs", "<path u:fill=\"\" fill=\"\"/>", "<path u:fill=\"\"/>"},
        {"minifyStyles", "<path u:style=\"fill : red\" style=\"fill : red\"/>",
         "<path u:style=\"fill : red\" style=\"fill:red\"/>"},
        {"cleanupAttrs", "<path u:a=\" a  b \" b=\" a  b \"/>", "<path u:a=\" a  b \" b=\"a b\"/>"},
        {"removeNonInheritableGroupAttrs", "<g u:x=\"1\" x=\"1\"/>", "<g u:x=\"1\"/>"},
        {"removeUselessStrokeAndFill", "<path stroke=\"none\" u:stroke-width=\"2\" stroke-width=\"2\"/>",
         "<path stroke=\"none\" u:stroke-width=\"2\"/>"},
        {"cleanupEnableBackground", "<g u:enable-background=\"new\" enable-background=\"new\"/>",
         "<g u:enable-background=\"new\"/>"},
        {"removeUnknownsAndDefaults", "<g u:version=\"1.1\"/>", "<g u:version=\"1.1\"/>"},
    };
    const std::string head = "<g " + std::string(kForeign) + ">";
    for (const PluginCase& c : cases) {
        SCOPED_TRACE(c.plugin);
        EXPECT_EQ(optimize_ok(head + c.body + "</g>", testing::none_with({plugin(c.plugin)})),
                  head + c.expected + "</g>");
    }
}

TEST(ForeignAttributes, DefaultPresetDrawsTheRectAsWritten) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(kForeign) +
                            "><rect width=\"5\" height=\"5\" u:x=\"7\" u:rx=\"1\"/></svg>";
    EXPECT_EQ(optimize_ok(svg, OptimizeOptionsCore{}),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(kForeign) +
                  "><path d=\"M0 0H5V5H0Z\" u:rx=\"1\" u:x=\"7\"/></svg>");
}

// An href in the XLink namespace is read as `href`, whatever its prefix;
// the prefix "xlink" bound to another namespace is that namespace's.
TEST(ForeignAttributes, XlinkHrefByItsNamespace) {
    const std::string other_xlink = "xmlns:xlink=\"urn:x\"";
    const std::string any_prefix = "xmlns:l=\"http://www.w3.org/1999/xlink\"";
    struct Case {
        const char* name;
        std::string bindings;
        const char* href;  // the key of the link
        bool read;         // read as href: the id stays, prefixIds follows it
    } cases[] = {
        {"xlink:href", std::string(kXlink), "xlink:href", true},
        {"another prefix bound to XLink", any_prefix, "l:href", true},
        {"xlink bound to another namespace", other_xlink, "xlink:href", false},
    };
    auto run = [](std::string_view name, const std::string& svg) {
        return optimize_ok(svg, testing::none_with({plugin(name)}));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string head = "<g " + c.bindings + ">";
        const std::string link = std::string(c.href) + "=\"#a\"";
        const std::string linked = head + "<path id=\"a\"/><use " + link + "/></g>";
        EXPECT_EQ(run("cleanupIds", linked),
                  head + (c.read ? "<path id=\"a\"/>" : "<path/>") + "<use " + link + "/></g>");
        const std::string prefixed = std::string(c.href) + (c.read ? "=\"#prefixa\"" : "=\"#a\"");
        EXPECT_EQ(run("prefixIds", linked), head + "<path id=\"prefixa\"/><use " + prefixed + "/></g>");
        const std::string converted = c.read ? "<g><use href=\"#a\"/></g>" : head + "<use " + link + "/></g>";
        EXPECT_EQ(run("removeXlink", head + "<use " + link + "/></g>"), converted);
    }
}

// The sanitizer still judges every attribute, whatever its namespace.
TEST(ForeignAttributes, SanitizerJudgesEveryNamespace) {
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(kForeign) + ">";
    Result<std::string> out = sanitize_svg_text(
        head + "<a u:onclick=\"alert(1)\" u:href=\"javascript:alert(1)\"><text>x</text></a></svg>", std::nullopt, {});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, head + "<a><text>x</text></a></svg>");
}

}  // namespace
}  // namespace krelo::optimizer
