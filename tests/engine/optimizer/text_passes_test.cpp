// The text passes: cuts before parsing (doctype, XML declaration, comments)
// and the namespace declarations removed after writing.
#include "optimizer/text_passes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "optimizer/plugin_table.h"
#include "optimizer_test_support.h"
#include "svg/svg_document.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;

// One named case for a text pass: the text given to it and the text it should leave.
struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The text after an in-place pass.
std::string applied(TextPass pass, std::string text) {
    // The pass edits its argument in place; `text` is taken by value, so the case's own input is
    // left as it was for the trace.
    pass(text);
    return text;
}

// Each case runs under its own trace, so a failure names the case that broke and the others still
// run.
void expect_cases(TextPass pass, std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applied(pass, c.input), c.expected);
    }
}

// A doctype is cut in any letter case, wherever it stands outside a comment or CDATA section. An
// unclosed one stays with all after it, and an internal subset that declares entities or attribute
// lists stays because the reader needs it.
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
        {"not inside a comment or a CDATA section", "<svg><!-- <!doctype x> --><![CDATA[<!doctype y>]]></svg>",
         "<svg><!-- <!doctype x> --><![CDATA[<!doctype y>]]></svg>"},
    });
}

// Only an instruction whose target is exactly "xml", in any case, is cut. The target ends at white
// space or at "?>", so "<?xml?>" counts and "<?xml-stylesheet ...?>" does not.
TEST(RemoveXmlDeclaration, Cuts) {
    expect_cases(remove_xml_declaration_text, {
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg/>", "\n<svg/>"},
        {"capitals", "<?XML version=\"1.0\"?><svg/>", "<svg/>"},
        {"style sheet and other xml-named instructions stay", "<?xml-stylesheet href=\"a.css\"?><svg><?XmlX a?></svg>",
         "<?xml-stylesheet href=\"a.css\"?><svg><?XmlX a?></svg>"},
        {"target ended by the end marker", "<?xml?><?XmL\tv?>x", "x"},
        {"not inside a CDATA section or another instruction", "<svg><![CDATA[<?xml a?>]]><?pi <?xml b?></svg>",
         "<svg><![CDATA[<?xml a?>]]><?pi <?xml b?></svg>"},
        {"other instructions stay", "<?pi a?><svg/>", "<?pi a?><svg/>"},
        {"no end", "<?xml version=\"1.0\" <svg/>", "<?xml version=\"1.0\" <svg/>"},
    });
}

// After each cut, the pieces on either side may join into a new opener. The joined opener is read
// like any other: it is cut if it has an end, and it stays with all after it if not.
TEST(RemoveComments, Cuts) {
    expect_cases(remove_comments_text, {
        {"comments everywhere", "<!--a--><svg><!-- b --><g/></svg><!--c-->", "<svg><g/></svg>"},
        {"empty comment", "<!---->x", "x"},
        {"the end must begin after the opener", "<!-->x-->y", "y"},
        {"no end: it and everything after stay", "<!--a--><!--b<!--c", "<!--b<!--c"},
        {"a joined opener without an end after it stays", "<!-<!--x-->-->y", "<!--->y"},
        {"raw text: also inside attribute values", "<svg a=\"<!--x-->\"/>", "<svg a=\"\"/>"},
        {"not inside a CDATA section: style sheet text",
         "<style><![CDATA[ <!-- .a{fill:red} --> ]]></style><!--c-->", "<style><![CDATA[ <!-- .a{fill:red} --> ]]></style>"},
        {"an unclosed CDATA section: it and everything after stay", "<!--a--><![CDATA[<!--b-->",
         "<![CDATA[<!--b-->"},
        {"a cut that joins a CDATA opener passes over that section", "<![CDA<!--x-->TA[<!--y-->]]><!--z-->",
         "<![CDATA[<!--y-->]]>"},
        {"not inside a processing instruction", "<?pi <!--x-->?><!--y-->", "<?pi <!--x-->?>"},
    });
}

// The rule the passes follow, written the slow way: read the text from the
// start, construct by construct, cut the first construct of the pass's kind,
// and start again after every cut.
enum class Kind { Comment, Declaration, Doctype };

// Gives the position just past the first `marker` at or after `from`, or npos. For "a-->b",
// searched from 0 for "-->", the marker is found at 1 and the result is 4.
std::size_t end_of(const std::string& text, std::string_view marker, std::size_t from) {
    const std::size_t at = text.find(marker, from);
    return at == std::string::npos ? at : at + marker.size();
}

// The reference rule, slow on purpose. Each cut starts a full scan again from position 0, so an
// opener formed by joining the text around a cut is found as the fast passes must find it.
std::string cut_by_restarting(std::string text, Kind kind) {
    while (true) {
        std::size_t at = 0;
        bool cut = false;
        // Every '<' starts a construct or is passed over by one byte. Constructs of other kinds
        // are skipped whole, so a comment opener inside a CDATA section or an instruction is never
        // read.
        while ((at = text.find('<', at)) != std::string::npos) {
            const std::string rest = text.substr(at);
            std::size_t end = std::string::npos;
            bool mine = false;
            if (rest.starts_with("<!--")) {
                // The end is searched from just past "<!--", so in "<!-->x-->y" the "-->" at 6
                // closes the comment (end 9) and only "y" is left.
                end = end_of(text, "-->", at + 4);
                mine = kind == Kind::Comment;
            } else if (rest.starts_with("<![CDATA[")) {
                end = end_of(text, "]]>", at + 9);
            } else if (rest.starts_with("<?")) {
                end = end_of(text, "?>", at + 2);
                std::size_t target_end = 2;
                // The target runs to the first space or "?>". For "<?xml-x a?>" it is "xml-x",
                // which is not a declaration and is skipped.
                while (target_end < rest.size() && rest[target_end] != ' ' && !rest.substr(target_end).starts_with("?>")) {
                    ++target_end;
                }
                mine = kind == Kind::Declaration && ascii_lower(rest.substr(2, target_end - 2)) == "xml";
            } else if (ascii_lower(rest.substr(0, 9)) == "<!doctype") {
                end = end_of(text, ">", at + 9);  // texts with doctypes hold no "[": no internal subset
                mine = kind == Kind::Doctype;
            } else {
                ++at;
                continue;
            }
            // An opener with no end stops the scan. It and everything after stay, together with
            // the cuts already made.
            if (end == std::string::npos) return text;
            // Only the first construct of the pass's kind is cut, and then the scan restarts from
            // the beginning.
            if (mine) {
                text.erase(at, end - at);
                cut = true;
                break;
            }
            // A construct of another kind is stepped over to its end.
            at = end;
        }
        // A full scan with no cut means the text is final.
        if (!cut) return text;
    }
}

TEST(TextPasses, SameResultAsSearchingAgainFromTheStart) {
    // Pieces that join into openers and ends when cuts bring them together:
    // CDATA sections in one set, document type declarations (whose internal
    // subsets the slow rule leaves out) in the other.
    const std::vector<std::string_view> common = {"<", "!", "-", "--", ">", "x", " ", "?", "<?", "<!--", "-->",
                                                  "?>", "xml", "XmL"};
    // CDATA pieces and doctype pieces never share a text, because the slow rule reads no internal
    // subset and has no way to hold a doctype inside one.
    std::vector<std::string_view> with_sections = common;
    with_sections.insert(with_sections.end(), {"<![CDATA[", "<![CDA", "TA[", "]]>", "]"});
    std::vector<std::string_view> with_doctypes = common;
    with_doctypes.insert(with_doctypes.end(), {"<!doc", "type", "<!DOCTYPE"});
    // The seed is fixed, so any mismatch comes back on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const auto& pieces = round % 2 == 0 ? with_sections : with_doctypes;
        std::string text;
        // Each text joins 0 to 15 pieces. Even rounds draw from the CDATA set and odd rounds from
        // the doctype set.
        const std::size_t size = random() % 16;
        for (std::size_t i = 0; i < size; ++i) text += pieces[random() % pieces.size()];
        // The first mismatch stops the test and prints the text that caused it.
        ASSERT_EQ(applied(remove_comments_text, text), cut_by_restarting(text, Kind::Comment)) << text;
        ASSERT_EQ(applied(remove_xml_declaration_text, text), cut_by_restarting(text, Kind::Declaration)) << text;
        ASSERT_EQ(applied(remove_doctype_text, text), cut_by_restarting(text, Kind::Doctype)) << text;
    }
}

TEST(TextPasses, ManyConstructsInOneText) {
    // Each of these is one scan: they finish at once where cutting and
    // searching again from the start would take minutes.
    std::string comments;
    for (int i = 0; i < 10000; ++i) comments += "<g/><!-- note -->";
    // Each repeat keeps only "<g/>", 4 bytes. With "<svg>" at 5 bytes and "</svg>" at 6, that
    // gives 5 + 40000 + 6.
    EXPECT_EQ(applied(remove_comments_text, "<svg>" + comments + "</svg>").size(), 5 + 10000 * 4 + 6);
    std::string instructions;
    for (int i = 0; i < 100000; ++i) instructions += "<?xml a?><?xml-x a?>";
    // "<?xml a?>" (9 bytes) is cut, while "<?xml-x a?>" (11 bytes) and the closing "<svg/>" (6
    // bytes) stay.
    EXPECT_EQ(applied(remove_xml_declaration_text, instructions + "<svg/>").size(), 100000 * 11 + 6);
    std::string sections;
    for (int i = 0; i < 100000; ++i) sections += "<![CDATA[<!--]]><!---->";
    // "<![CDATA[<!--]]>" is 16 bytes and stays, because its "<!--" lies inside the section. Only
    // the 7-byte "<!---->" after it goes.
    EXPECT_EQ(applied(remove_comments_text, sections).size(), 100000 * 16);
    std::string unclosed(200000, 'x');
    // An unclosed comment keeps all 200004 bytes.
    EXPECT_EQ(applied(remove_comments_text, "<!--" + unclosed).size(), 200004u);
}

// The namespace attribute the writer gives an svg root, as the expected outputs show.
constexpr std::string_view kSvgNs = "xmlns=\"http://www.w3.org/2000/svg\"";

TEST(RemoveDoctype, ADocumentWithEntitiesParsesUnderTheDoctypePass) {
    // The entity names the namespace: cutting the declaration at the first
    // ">" left "]>" and an undefined entity, and the document failed to parse.
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [\n"
        "  <!ENTITY ns_svg \"http://www.w3.org/2000/svg\">\n  <!ENTITY fill \"#ff0000\">\n]>\n"
        "<svg xmlns=\"&ns_svg;\"><rect fill=\"&fill;\"/></svg>";
    // With the subset kept for the reader, both entities are expanded in the output and the root
    // ends up with the plain namespace.
    EXPECT_EQ(optimize_ok(svg, none_with({plugin("removeDoctype"), plugin("removeXMLProcInst")})),
              "<svg " + std::string(kSvgNs) + "><rect fill=\"#ff0000\"/></svg>");
}

TEST(RemoveXmlDeclaration, CssStyleSheetInstructionsBeforeTheRootAreKept) {
    const std::string sheet = "<?xml-stylesheet type=\"text/css\" href=\"a.css\"?>";
    // The byte order mark, the declaration and the comment go under the default preset. Both CSS
    // sheet instructions stay, in their order, before the root.
    const std::string svg = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n" + sheet +
                            "\n<!-- c --><?xml-stylesheet type='text/css' href='b.css'?><svg><g/></svg>";
    const std::string both = sheet + "<?xml-stylesheet type='text/css' href='b.css'?>";
    OptimizeOptionsCore defaults;
    EXPECT_EQ(optimize_ok(svg, defaults), both + "<svg " + std::string(kSvgNs) + "/>");
    OptimizeOptionsCore pretty = none_with({});
    pretty.pretty = true;
    // Pretty output puts the instructions on their own line before the root.
    EXPECT_EQ(optimize_ok(sheet + "<svg/>", pretty), sheet + "\n<svg " + std::string(kSvgNs) + " />");
    // Even with no passes, an instruction that is not CSS, has no href, or follows the root is not
    // written.
    const std::pair<const char*, std::string> dropped[] = {
        {"not CSS", "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?><svg/>"},
        {"no href", "<?xml-stylesheet type=\"text/css\"?><svg/>"},
        {"after the root", "<svg/><?xml-stylesheet type=\"text/css\" href=\"a.css\"?>"},
    };
    for (const auto& [name, text] : dropped) {
        SCOPED_TRACE(name);
        EXPECT_EQ(optimize_ok(text, none_with({})).find("<?xml-stylesheet"), std::string::npos);
    }
    // Runs that remove style elements or unsafe links drop them.
    EXPECT_EQ(optimize_ok(sheet + "<svg/>", none_with({plugin("removeUnsafeLinks")})),
              "<svg " + std::string(kSvgNs) + "/>");
    // Removing style elements drops style sheet instructions as well.
    EXPECT_EQ(optimize_ok(sheet + "<svg/>", none_with({plugin("removeStyleElement")})),
              "<svg " + std::string(kSvgNs) + "/>");
}

// The pass works on written text and edits only start tags. It keeps a prefixed declaration while
// an element or attribute name still uses its prefix, and leaves text it cannot read as markup
// untouched.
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
    // Prefix "x" is still used by "x:g" and "x:a", so its declaration stays, while the unused "y"
    // and the default declaration go.
    const std::string out = optimize_ok(svg, none_with({plugin("removeXMLNS")}));
    EXPECT_EQ(out, "<svg xmlns:x=\"urn:x\" class=\"a xmlns\"><x:g x:a=\"1\">t  u</x:g></svg>");
    // The output must still parse as a document after its declarations are removed.
    EXPECT_TRUE(svg::parse_svg_document(out).has_value());
    OptimizeOptionsCore pretty = none_with({plugin("removeXMLNS")});
    pretty.pretty = true;
    // Pretty output keeps its line breaks and indentation once the declaration is gone.
    EXPECT_EQ(optimize_ok("<svg><g/></svg>", pretty), "<svg>\n  <g />\n</svg>");
}

}  // namespace
}  // namespace krelo::optimizer
