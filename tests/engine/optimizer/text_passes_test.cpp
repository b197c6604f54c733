// The text passes: cuts before parsing (doctype, XML declaration, comments)
// and the namespace declarations removed after writing.
#include "optimizer/text_passes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "optimizer/plugin_table.h"
#include "optimizer_test_support.h"
#include "svg/svg_document.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;

struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The text after an in-place pass.
std::string applied(TextPass pass, std::string text) {
    pass(text);
    return text;
}

void expect_cases(TextPass pass, std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applied(pass, c.input), c.expected);
    }
}

TEST(RemoveDoctype, Cuts) {
    expect_cases(remove_doctype_text, {
        {"public identifier, capitals", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\"><svg/>", "<svg/>"},
        {"lower case, text around kept", "a<!doctype svg>b", "ab"},
        {"every declaration", "<!doctype a><!DocType b><svg/>", "<svg/>"},
        {"no end: it and everything after stay", "x<!doctype svg [ <!doctype b>", "x<!doctype svg [ <!doctype b>"},
        {"a cut that joins a new declaration cuts that too", "<!DOC<!doctype a>TYPE b><svg/>", "<svg/>"},
        {"an internal subset is skipped whole",
         "<!DOCTYPE svg [<!ELEMENT svg ANY><!-- ] > --><?pi ]>?><!NOTATION n SYSTEM \"a>]\">]><svg/>", "<svg/>"},
        {"an empty subset", "<!DOCTYPE svg []><svg/>", "<svg/>"},
        {"a subset declaring entities stays for the reader",
         "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg/>", "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg/>"},
        {"a subset declaring attribute lists stays for the reader",
         "<!DOCTYPE svg [<!ATTLIST svg a CDATA \"1\">]><svg/>", "<!DOCTYPE svg [<!ATTLIST svg a CDATA \"1\">]><svg/>"},
        {"an unclosed subset: nothing is cut", "<!DOCTYPE svg [<!ELEMENT svg ANY><svg/>",
         "<!DOCTYPE svg [<!ELEMENT svg ANY><svg/>"},
        {"raw text: also inside a comment", "<svg><!-- <!doctype x> --></svg>", "<svg><!--  --></svg>"},
    });
}

TEST(RemoveXmlDeclaration, Cuts) {
    expect_cases(remove_xml_declaration_text, {
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg/>", "\n<svg/>"},
        {"capitals", "<?XML version=\"1.0\"?><svg/>", "<svg/>"},
        {"style sheet instructions too", "<?xml-stylesheet href=\"a.css\"?><svg><?XmlX a?></svg>", "<svg></svg>"},
        {"other instructions stay", "<?pi a?><svg/>", "<?pi a?><svg/>"},
        {"no end", "<?xml version=\"1.0\" <svg/>", "<?xml version=\"1.0\" <svg/>"},
        {"the end may follow right after the start's first character", "<?xml?>x", "x"},
    });
}

TEST(RemoveComments, Cuts) {
    expect_cases(remove_comments_text, {
        {"comments everywhere", "<!--a--><svg><!-- b --><g/></svg><!--c-->", "<svg><g/></svg>"},
        {"empty comment", "<!---->x", "x"},
        {"the end must begin after the opener", "<!-->x-->y", "y"},
        {"no end: it and everything after stay", "<!--a--><!--b<!--c", "<!--b<!--c"},
        {"a joined opener without an end after it stays", "<!-<!--x-->-->y", "<!--->y"},
        {"raw text: also inside attribute values", "<svg a=\"<!--x-->\"/>", "<svg a=\"\"/>"},
    });
}

// The rule the passes follow, written the slow way: search from the start
// after every cut.
std::string cut_by_restarting(std::string text, std::string_view marker, std::string_view end, std::size_t end_from,
                              bool ignore_case) {
    while (true) {
        std::size_t start = ignore_case ? find_ignore_ascii_case(text, marker) : text.find(marker);
        if (start == std::string::npos) return text;
        std::size_t stop = text.find(end, start + end_from);
        if (stop == std::string::npos) return text;
        text.erase(start, stop + end.size() - start);
    }
}

TEST(TextPasses, SameResultAsSearchingAgainFromTheStart) {
    std::mt19937 random(7);
    auto random_text = [&random](std::string_view alphabet) {
        std::string text;
        const std::size_t size = random() % 40;
        for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string comments = random_text("<!->x");
        ASSERT_EQ(applied(remove_comments_text, comments), cut_by_restarting(comments, "<!--", "-->", 4, false))
            << comments;
        const std::string declarations = random_text("<?xXmM>l");
        ASSERT_EQ(applied(remove_xml_declaration_text, declarations),
                  cut_by_restarting(declarations, "<?xml", "?>", 1, true))
            << declarations;
        const std::string doctypes = random_text("<!dDoctype>");  // no "[": no internal subset
        ASSERT_EQ(applied(remove_doctype_text, doctypes), cut_by_restarting(doctypes, "<!doctype", ">", 1, true))
            << doctypes;
    }
}

TEST(TextPasses, ManyConstructsInOneText) {
    // Each of these is one scan: they finish at once where cutting and
    // searching again from the start would take minutes.
    std::string comments;
    for (int i = 0; i < 10000; ++i) comments += "<g/><!-- note -->";
    EXPECT_EQ(applied(remove_comments_text, "<svg>" + comments + "</svg>").size(), 5 + 10000 * 4 + 6);
    std::string instructions;
    for (int i = 0; i < 100000; ++i) instructions += "<?xml-x a?>";
    EXPECT_EQ(applied(remove_xml_declaration_text, instructions + "<svg/>"), "<svg/>");
    std::string unclosed(200000, 'x');
    EXPECT_EQ(applied(remove_comments_text, "<!--" + unclosed).size(), 200004u);
}

constexpr std::string_view kSvgNs = "xmlns=\"http://www.w3.org/2000/svg\"";

TEST(RemoveDoctype, ADocumentWithEntitiesParsesUnderTheDoctypePass) {
    // The entity names the namespace: cutting the declaration at the first
    // ">" left "]>" and an undefined entity, and the document failed to parse.
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [\n"
        "  <!ENTITY ns_svg \"http://www.w3.org/2000/svg\">\n  <!ENTITY fill \"#ff0000\">\n]>\n"
        "<svg xmlns=\"&ns_svg;\"><rect fill=\"&fill;\"/></svg>";
    EXPECT_EQ(optimize_ok(svg, none_with({plugin("removeDoctype"), plugin("removeXMLProcInst")})),
              "<svg " + std::string(kSvgNs) + "><rect fill=\"#ff0000\"/></svg>");
}

TEST(RemoveXmlns, DropsDeclarationsFromStartTagsOnly) {
    expect_cases(remove_xmlns_post_pass, {
        {"default declaration at the end of the root's start tag",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg>", "<svg><g/></svg>"},
        {"declaration before other attributes", "<svg xmlns=\"u\" width=\"1\"/>", "<svg width=\"1\"/>"},
        {"pretty output keeps its lines", "<svg xmlns=\"u\">\n  <g />\n</svg>", "<svg>\n  <g />\n</svg>"},
        {"text, attribute values, comments, CDATA and PIs keep every byte",
         "<svg class=\"x xmlns\" xmlns=\"u\">a  b xmlns=\"q\"<!-- xmlns=\"c\" --><![CDATA[<x xmlns=\"d\">]]>"
         "<?pi xmlns=\"e\"?></svg>",
         "<svg class=\"x xmlns\">a  b xmlns=\"q\"<!-- xmlns=\"c\" --><![CDATA[<x xmlns=\"d\">]]><?pi xmlns=\"e\"?></svg>"},
        {"prefixes still used by element names keep their declarations",
         "<svg xmlns=\"u\" xmlns:s=\"v\" xmlns:t=\"w\"><s:g/></svg>", "<svg xmlns:s=\"v\"><s:g/></svg>"},
        {"prefixes still used by attribute names keep their declarations",
         "<svg xmlns:xlink=\"x\" xmlns:a=\"y\"><use xlink:href=\"#a\"/></svg>",
         "<svg xmlns:xlink=\"x\"><use xlink:href=\"#a\"/></svg>"},
        {"declarations on inner elements", "<svg><g xmlns=\"u\"><h xmlns=\"\"/></g></svg>", "<svg><g><h/></g></svg>"},
        {"text that is not written markup stays as it is", "<svg xmlns=\"u\" broken>", "<svg xmlns=\"u\" broken>"},
    });
}

TEST(RemoveXmlns, TheRunsOutputParses) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:x=\"urn:x\" xmlns:y=\"urn:y\" class=\"a xmlns\">"
        "<x:g x:a=\"1\">t  u</x:g></svg>";
    const std::string out = optimize_ok(svg, none_with({plugin("removeXMLNS")}));
    EXPECT_EQ(out, "<svg xmlns:x=\"urn:x\" class=\"a xmlns\"><x:g x:a=\"1\">t  u</x:g></svg>");
    EXPECT_TRUE(svg::parse_svg_document(out).has_value());
    OptimizeOptionsCore pretty = none_with({plugin("removeXMLNS")});
    pretty.pretty = true;
    EXPECT_EQ(optimize_ok("<svg><g/></svg>", pretty), "<svg>\n  <g />\n</svg>");
}

}  // namespace
}  // namespace krelo::optimizer
