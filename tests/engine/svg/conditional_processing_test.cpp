// Conditional processing: conditions as a browser for a reader of English
// judges them, and which children of a switch it chooses among.

#include <gtest/gtest.h>

#include <string>

#include "svg/conditional_processing.h"
#include "svg/svg_document.h"

namespace krelo::svg {
namespace {

// Parses a whole document; a parse failure fails the test but still hands back a bare svg element,
// so the caller gets a value rather than an empty optional.
XmlElement parse(const std::string& text) {
    auto root = parse_svg_document(text);
    EXPECT_TRUE(root.has_value()) << text;
    return root ? std::move(*root) : XmlElement("svg");
}

// Each attribute text goes into the start tag of the root, whose default namespace is SVG's and
// whose prefix o names another namespace; the expected holds value is what conditions_hold gives
// for that root alone.
TEST(ConditionsHold, AsABrowserForAReaderOfEnglish) {
    const struct {
        const char* attributes;
        bool holds;
    } cases[] = {
        {"", true},
        // Comma-separated language tags, trimmed of ASCII white space only.
        {R"~(systemLanguage="en")~", true},
        {R"~(systemLanguage="EN-us")~", true},
        {R"~(systemLanguage="en-")~", true},
        {R"~(systemLanguage="fr, en-GB")~", true},
        {R"~(systemLanguage="fr,,en")~", true},
        {R"~(systemLanguage=" en&#9;")~", true},
        {R"~(systemLanguage="fr")~", false},
        {R"~(systemLanguage="fr en")~", false},
        {R"~(systemLanguage="english")~", false},
        {R"~(systemLanguage="en_US")~", false},
        {R"~(systemLanguage="&#160;en")~", false},
        {R"~(systemLanguage="")~", false},
        {R"~(systemLanguage=" , ")~", false},
        // White-space-separated extensions, each one a browser supports.
        {R"~(requiredExtensions="http://www.w3.org/1999/xhtml")~", true},
        {R"~(requiredExtensions=" http://www.w3.org/1999/xhtml&#10;http://www.w3.org/1998/Math/MathML ")~", true},
        {R"~(requiredExtensions="http://www.w3.org/1999/xhtml,http://www.w3.org/1998/Math/MathML")~", false},
        {R"~(requiredExtensions="http://www.w3.org/1999/xhtml http://x")~", false},
        {R"~(requiredExtensions="http://www.w3.org/1999/XHTML")~", false},
        {R"~(requiredExtensions="http://www.w3.org/2000/svg")~", false},
        {R"~(requiredExtensions="")~", false},
        {R"~(requiredExtensions=" ")~", false},
        // requiredFeatures plays no part; attributes of other namespaces neither.
        {R"~(requiredFeatures="http://x")~", true},
        {R"~(requiredFeatures="")~", true},
        {R"~(o:systemLanguage="fr" o:requiredExtensions="")~", true},
        {R"~(systemLanguage="en" requiredExtensions="http://x")~", false},
    };
    for (const auto& c : cases) {
        // The blank after the namespace declarations keeps the tag well formed when a case adds no
        // attributes.
        const XmlElement root = parse(std::string(R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:o="urn:o" )~") +
                                      c.attributes + "/>");
        EXPECT_EQ(conditions_hold(root), c.holds) << c.attributes;
    }
}

TEST(SwitchCases, OnlySvgChildrenOfAnSvgSwitch) {
    // The switch holds six children; the g and the o:switch that follow are not switches in the
    // SVG namespace, so none of their children can be cases.
    const XmlElement root = parse(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:o="urn:o" xmlns:s="http://www.w3.org/2000/svg">)~"
        R"~(<switch><rect/><o:rect/><foo/><foo xmlns=""/><s:rect/><p xmlns="http://www.w3.org/1999/xhtml"/></switch>)~"
        R"~(<g><rect/></g><o:switch><rect/></o:switch></svg>)~");
    const XmlElement& choice = std::get<XmlElement>(root.children[0]);
    std::string cases;
    // One letter per child, in document order, y where is_switch_case accepts it.
    for (const XmlNode& child : choice.children) cases += is_switch_case(choice, std::get<XmlElement>(child), root) ? 'y' : 'n';
    // rect, the unprefixed foo and s:rect sit in the SVG namespace and are accepted whatever their
    // name; o:rect, the foo that resets the default namespace to none, and the XHTML p are not.
    EXPECT_EQ(cases, "ynynyn");
    const XmlElement& group = std::get<XmlElement>(root.children[1]);
    EXPECT_FALSE(is_switch_case(group, std::get<XmlElement>(group.children[0]), root));
    const XmlElement& other = std::get<XmlElement>(root.children[2]);
    EXPECT_FALSE(is_switch_case(other, std::get<XmlElement>(other.children[0]), root));

    // In a document that declares no namespace, elements without one are SVG's.
    const XmlElement plain = parse("<svg><switch><rect/></switch></svg>");
    const XmlElement& plain_choice = std::get<XmlElement>(plain.children[0]);
    EXPECT_TRUE(is_switch_case(plain_choice, std::get<XmlElement>(plain_choice.children[0]), plain));

    // The first case whose conditions hold.
    const XmlElement chosen = parse(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:o="urn:o"><switch>)~"
        R"~(<o:rect/><rect systemLanguage="fr"/><rect id="x"/><rect/></switch><switch><rect systemLanguage="fr"/></switch></svg>)~");
    // The o:rect is skipped as no case and the French rect fails its condition, so the rect with
    // an id wins over the plain rect after it: the first match ends the search.
    const XmlElement* first = chosen_switch_case(std::get<XmlElement>(chosen.children[0]), chosen);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->attributes.contains("id"));
    // A switch whose only case fails yields no choice at all, shown by a null pointer.
    EXPECT_EQ(chosen_switch_case(std::get<XmlElement>(chosen.children[1]), chosen), nullptr);
}

}  // namespace
}  // namespace krelo::svg
