// The root passes, one plugin at a time with preset "none".
#include "optimizer/root_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "optimizer_test_support.h"
#include "svg/svg_document.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;

struct RootCase {
    const char* name;
    PluginSpecCore entry;
    const char* svg;       // without namespace, so the output shows only what the plugin did
    const char* expected;  // the root's start tag and content as written, after "<svg xmlns=...": see below
};

TEST(RootPasses, OnePluginAtATime) {
    const RootCase cases[] = {
        {"removeViewBox: the root only", plugin("removeViewBox"),
         "<g viewBox=\"0 0 1 1\" a=\"1\"><g viewBox=\"0 0 2 2\"/></g>", "<g a=\"1\"><g viewBox=\"0 0 2 2\"/></g>"},
        {"removeViewBox: nothing to remove", plugin("removeViewBox"), "<g/>", "<g/>"},
        {"removeDimensions: width and height of the root", plugin("removeDimensions"),
         "<g width=\"1\" x=\"0\" height=\"2\"><g width=\"3\"/></g>", "<g x=\"0\"><g width=\"3\"/></g>"},
        {"addClasses: appended to the class", plugin("addClassesToSVGElement", R"({"classNames":["a","b"]})"),
         "<g class=\"x\"/>", "<g class=\"x a b\"/>"},
        {"addClasses: a new class", plugin("addClassesToSVGElement", R"({"classNames":["a","b"]})"), "<g/>",
         "<g class=\"a b\"/>"},
        {"addClasses: one string is one name, space included",
         plugin("addClassesToSVGElement", R"({"classes":"a b"})"), "<g/>", "<g class=\"a b\"/>"},
        {"addClasses: non-string elements skipped", plugin("addClassesToSVGElement", R"({"class":[1,"c",null]})"),
         "<g/>", "<g class=\"c\"/>"},
        {"addClasses: an empty array changes nothing", plugin("addClassesToSVGElement", R"({"class":[]})"), "<g/>",
         "<g/>"},
        {"addClasses: a number changes nothing", plugin("addClassesToSVGElement", R"({"class":3})"), "<g/>", "<g/>"},
        {"addClasses: the first present key decides",
         plugin("addClassesToSVGElement", R"({"classNames":1,"classes":"a"})"), "<g/>", "<g/>"},
        {"addClasses: an empty name keeps an existing class", plugin("addClassesToSVGElement", R"({"classNames":[""]})"),
         "<g class=\"x\"/>", "<g class=\"x\"/>"},
        {"addClasses: an empty name gives an empty class", plugin("addClassesToSVGElement", R"({"classNames":[""]})"),
         "<g/>", "<g class=\"\"/>"},
        {"addClasses: a class already there is repeated", plugin("addClassesToSVGElement", R"({"classNames":"x"})"),
         "<g class=\"x\"/>", "<g class=\"x x\"/>"},
        {"addClasses: params null", PluginSpecCore{"addClassesToSVGElement", nullptr}, "<g/>", "<g/>"},
        {"addAttributes: members in key order, values as text",
         plugin("addAttributesToSVGElement", R"({"width":10,"data-x":"y","flag":true,"f":1.5,"n":null,"o":{"k":[1]}})"),
         "<g width=\"5\"/>", "<g width=\"10\" data-x=\"y\" f=\"1.5\" flag=\"true\" n=\"null\" o=\"{&quot;k&quot;:[1]}\"/>"},
        {"addAttributes: an empty object", plugin("addAttributesToSVGElement", "{}"), "<g/>", "<g/>"},
        {"addAttributes: params null", PluginSpecCore{"addAttributesToSVGElement", nullptr}, "<g/>", "<g/>"},
        {"addAttributes: an array", plugin("addAttributesToSVGElement", R"([{"a":"b"}])"), "<g/>", "<g/>"},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optimize_ok(c.svg, none_with({c.entry})), c.expected);
    }
}

TEST(RootPasses, RootShapeBecomesAPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"red\"/>", "<path fill=\"red\" d=\"M1 2H4V6H1Z\"/>"},
        {"<s:rect xmlns:s=\"urn:s\" width=\"3\" height=\"4\"/>", "<s:path xmlns:s=\"urn:s\" d=\"M0 0H3V4H0Z\"/>"},
        {"<rect width=\"0\" height=\"4\"/>", "<rect width=\"0\" height=\"4\"/>"},
        {"<svg width=\"3\" height=\"4\"/>", "<svg width=\"3\" height=\"4\"/>"},
    };
    for (auto [svg, expected] : cases) {
        SCOPED_TRACE(svg);
        Result<svg::XmlElement> root = svg::parse_svg_document(svg);
        ASSERT_TRUE(root);
        convert_root_shape_to_path(*root, std::nullopt);
        EXPECT_EQ(svg::write_svg_document(*root, false, 0).value_or("failed"), expected);
    }
}

}  // namespace
}  // namespace krelo::optimizer
