// The root passes, one plugin at a time with preset "none".
#include "optimizer/root_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "optimizer_test_support.h"
#include "optimizer/plugin_helpers.h"
#include "svg/element_utils.h"
#include "svg/svg_document.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;

// One row runs a single entry alone under preset none and compares the written text.
struct RootCase {
    const char* name;
    PluginSpecCore entry;
    const char* svg;       // without namespace, so the output shows only what the plugin did
    const char* expected;  // the root's start tag and content as written, after "<svg xmlns=...": see below
};

// Inner elements carry the same attributes as the root, which shows these passes change the root
// alone. The addClasses rows fix how params are read: an array gives space-joined names with
// non-strings skipped, one string is one name, and a present key of the wrong type stops the
// search.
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
    // The expected text is compared exactly, so spacing inside class values and the order of
    // attributes are both checked.
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optimize_ok(c.svg, none_with({c.entry})), c.expected);
    }
}

// A name or text that the written document could not read back fails the whole run. The message
// starts with the plugin's name.
TEST(RootPasses, TextsThatWouldNotReadBackAreRefused) {
    // Every addAttributes message starts with this prefix.
    const std::string decl = "addAttributesToSVGElement: ";
    const std::pair<PluginSpecCore, std::string> refused[] = {
        {plugin("addAttributesToSVGElement", R"({"x y":"1"})"), decl + "\"x y\" is not an attribute name"},
        {plugin("addAttributesToSVGElement", R"({"":"1"})"), decl + "\"\" is not an attribute name"},
        {plugin("addAttributesToSVGElement", R"({"1a":"1"})"), decl + "\"1a\" is not an attribute name"},
        {plugin("addAttributesToSVGElement", R"({"a=\"1\" b":"1"})"), decl + "\"a=\"1\" b\" is not an attribute name"},
        {plugin("addAttributesToSVGElement", R"({"a:b:c":"1"})"), decl + "\"a:b:c\" is not an attribute name"},
        {plugin("addAttributesToSVGElement", R"({"a\u0001":"1"})"), decl + "\"a\x01\" is not an attribute name"},
        {plugin("addAttributesToSVGElement", R"({"xmlns":"urn:x"})"),
         decl + "\"xmlns\" is a namespace declaration, not an attribute"},
        {plugin("addAttributesToSVGElement", R"({"xmlns:q":"urn:x"})"),
         decl + "\"xmlns:q\" is a namespace declaration, not an attribute"},
        {plugin("addAttributesToSVGElement", R"({"a:b":"1"})"), decl + "the prefix of \"a:b\" is not declared"},
        {plugin("addAttributesToSVGElement", R"({"b":"x\u0001","a":"ok"})"),
         decl + "the value of \"b\" holds a character that XML cannot hold"},
        {plugin("addAttributesToSVGElement", R"({"b":["\uffff"]})"),
         decl + "the value of \"b\" holds a character that XML cannot hold"},
        {plugin("addClassesToSVGElement", R"({"classNames":["a","\u001f"]})"),
         "addClassesToSVGElement: a class name holds a character that XML cannot hold"},
        {plugin("prefixIds", R"({"prefix":"p\u0000"})"), "prefixIds: the prefix holds a character that XML cannot hold"},
    };
    // The document declares prefix p, so "a:b" is refused only because a has no binding.
    for (const auto& [entry, message] : refused) {
        SCOPED_TRACE(message);
        EXPECT_EQ(testing::optimize_error("<svg xmlns:p=\"urn:p\"/>", none_with({entry})), message);
    }
    // Names the reader accepts where they stand, and texts XML holds.
    const std::string out = optimize_ok(
        "<g xmlns:p=\"urn:p\"/>",
        none_with({plugin("addAttributesToSVGElement",
                          R"({"p:k":"1","xml:lang":"en","data-\u00e9":"\"<&\u0085","_a.b-c":"2"})")}));
    // After the namespace declaration, the added attributes come out sorted by key: "_a.b-c",
    // "data-é", "p:k", "xml:lang". In values, the quote, "<" and "&" become references, and U+0085
    // is written as is.
    EXPECT_EQ(out, "<g xmlns:p=\"urn:p\" _a.b-c=\"2\" data-\u00e9=\"&quot;&lt;&amp;\u0085\" p:k=\"1\" xml:lang=\"en\"/>");
    // Parsing the output again shows the accepted names and escaped values read back.
    EXPECT_TRUE(svg::parse_svg_document(out).has_value());
}

// p and q both map to urn:p, so "q:k" names the same attribute as "p:k" and is removed. "r:k" is
// in another namespace, and unprefixed "k" and "q:j" differ too, so those three stay in their
// original order.
TEST(RootPasses, AnAttributeUnderAnotherPrefixOfTheSameNamespaceIsReplaced) {
    svg::XmlElement root("svg");
    root.namespaces = std::make_shared<const svg::NamespaceBindings>(
        svg::NamespaceBindings{{"p", "urn:p"}, {"q", "urn:p"}, {"r", "urn:r"}});
    for (const char* key : {"q:k", "r:k", "k", "q:j"}) svg::set_attr(root, key, "0");
    remove_same_attribute_under_other_prefix(root, "p:k");
    std::string keys;
    for (const svg::StringMapEntry& attribute : root.attributes) keys += attribute.name + " ";
    EXPECT_EQ(keys, "r:k k q:j ");
}

// A rect root becomes a path drawn from its box. With x=1, y=2, width=3, height=4 the path is M1
// 2, H4 (1+3), V6 (2+4), H1, Z, and fill stays before d. Missing x and y read as 0, and a prefixed
// rect keeps its prefix. A zero width, or a root that is no shape, leaves the element unchanged.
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
        // ASSERT_TRUE ends the case on a parse failure, so the conversion never runs on an empty
        // result.
        ASSERT_TRUE(root);
        convert_root_shape_to_path(*root, std::nullopt, AttributeGuard{});
        EXPECT_EQ(svg::write_svg_document(*root, false, 0).value_or("failed"), expected);
    }
}

}  // namespace
}  // namespace krelo::optimizer
