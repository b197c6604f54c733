// The driver: multipass stop rules, the indent bound and the output form
// (data URI, line ending, final newline).
#include "optimizer/optimizer_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "optimizer/output_form.h"
#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_error;
using testing::optimize_ok;
using testing::plugin;

// Counts the passes in the root's "n" attribute.
void count_pass(PassContext& context) {
    // find gives a pointer to the value or null, so a root without n is left alone. Each pass adds
    // one byte, so counting on its own lengthens the output every time.
    auto* n = context.root.attributes.find("n");
    if (n != nullptr) *n += "i";
}
// Drops the first element child, but only once the root's "n" attribute
// has counted a pass: the first pass of a run does nothing here.
void drop_after_first_pass(PassContext& context) {
    auto* n = context.root.attributes.find("n");
    // An empty n means no pass has counted yet. With count listed after this plugin, n is still
    // empty here during pass one.
    if (n != nullptr && !n->empty()) testing::drop_first_element_child(context);
}
// Breaks the document once "<a/>" is gone and "<b/>" is still there.
void break_without_a(std::string& text) {
    // Runs on the text before parsing. Once a pass has removed <a/>, the four bytes of <b/> turn
    // into a lone "<", so the parse that follows fails.
    if (text.find("<a/>") == std::string::npos) {
        if (auto at = text.find("<b/>"); at != std::string::npos) text.replace(at, 4, "<");
    }
}

// These are the plugin names the cases below resolve through optimize_svg_text_with. The three
// tree passes work on the parsed document; breakWithoutA edits the raw text.
constexpr PluginRow kTable[] = {
    extra_row("count", tree(count_pass)),
    extra_row("drop", tree(testing::drop_first_element_child)),
    extra_row("dropAfterFirst", tree(drop_after_first_pass)),
    extra_row("breakWithoutA", before_parse(break_without_a)),
};

// Returns the output or the error message, so a case can expect either as one string.
std::string passes(std::string_view svg, std::initializer_list<PluginSpecCore> plugins, bool multipass) {
    OptimizeOptionsCore options = none_with(plugins);
    options.multipass = multipass;
    Result<std::string> out = optimize_svg_text_with(svg, options, kTable);
    return out ? *out : out.error().message;
}

TEST(OptimizerDriver, MultipassStopRules) {
    struct Case {
        const char* name;
        const char* svg;
        std::initializer_list<PluginSpecCore> plugins;
        bool multipass;
        const char* expected;
    };
    // In the third case, pass one drops nothing and counts "i", which lengthens the text but is
    // kept as the first pass. Passes two and three each drop an x (4 bytes) and add one i, so they
    // shorten. Pass four has no x left, grows, and is dropped, leaving "iii". In the fourth case
    // the double space disappears on reprinting, so pass one shortens. In the fifth, ten passes
    // drop ten of the twelve x.
    const Case cases[] = {
        {"one pass without multipass, also when it lengthens the text", "<g n=\"\"/>", {plugin("count")}, false,
         "<g n=\"i\"/>"},
        {"multipass: a first pass that lengthens is kept, a later one is dropped", "<g n=\"\"/>",
         {plugin("count")}, true, "<g n=\"i\"/>"},
        {"multipass: a first pass that lengthens does not end the loop", "<g n=\"\"><x/><x/></g>",
         {plugin("dropAfterFirst"), plugin("count")}, true, "<g n=\"iii\"/>"},
        {"multipass: passes go on while they shorten, the first that does not is dropped",
         "<g  n=\"\"><x/><x/></g>", {plugin("count"), plugin("drop")}, true, "<g n=\"ii\"/>"},
        {"multipass: at most ten passes", "<g><x/><x/><x/><x/><x/><x/><x/><x/><x/><x/><x/><x/></g>",
         {plugin("drop")}, true, "<g><x/><x/></g>"},
        {"multipass: a failing later pass fails the whole call", "<g><a/> <b/></g>",
         {plugin("breakWithoutA"), plugin("drop")}, true, "Could not parse SVG: Malformed XML. 1:5 not well-formed (invalid token)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(passes(c.svg, c.plugins, c.multipass), c.expected);
    }
}

// Indent 64 is accepted and written as 64 spaces. 65 is refused with the same message even when
// pretty is off, so the bound is checked whether or not anything is indented.
TEST(OptimizerDriver, IndentAbove64IsRefused) {
    OptimizeOptionsCore options = none_with({});
    options.pretty = true;
    options.indent = 64;
    EXPECT_EQ(optimize_ok("<g><h/></g>", options), "<g>\n" + std::string(64, ' ') + "<h />\n</g>");
    options.indent = 65;
    EXPECT_EQ(optimize_error("<g/>", options), "indent must be at most 64");
    options.pretty = false;
    EXPECT_EQ(optimize_error("<g/>", options), "indent must be at most 64");
}

TEST(OutputForm, DataUris) {
    // Base64 writes three input bytes as four characters, so "abc" needs no padding, "ab" gets one
    // "=", and empty text gives the bare prefix. enc percent-encodes characters such as <, ",
    // space, #, % and each byte of a non-ASCII character (two for é). Marks such as ', &, =, !, $
    // and @ are left as written. unenc only prefixes the text.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"base64", "<g/>", "data:image/svg+xml;base64,PGcvPg=="},
        {"base64", "ab", "data:image/svg+xml;base64,YWI="},
        {"base64", "abc", "data:image/svg+xml;base64,YWJj"},
        {"base64", "", "data:image/svg+xml;base64,"},
        {"enc", "<g a=\"'&=\"> #%\xC3\xA9\t\n[\\]^`{|}\x7F!$()*+,-./:;?@_~",
         "data:image/svg+xml,%3Cg%20a=%22'&=%22%3E%20%23%25%C3%A9%09%0A%5B%5C%5D%5E%60%7B%7C%7D%7F!$()*+,-./:;?@_~"},
        {"unenc", "<g a=\"1\"/>", "data:image/svg+xml,<g a=\"1\"/>"},
    };
    for (auto [form, text, expected] : cases) {
        SCOPED_TRACE(form);
        EXPECT_EQ(to_data_uri(text, form).value_or("failed"), expected);
    }
    // Form names match exactly: "Base64", the empty name and "hex" are all refused with one
    // message.
    for (const char* form : {"Base64", "", "hex"}) {
        EXPECT_EQ(to_data_uri("x", form).error().message, "--krelo-datauri must be base64, enc, or unenc");
    }
    // Puts each of the 128 ASCII codes in once. Every escape writes exactly one '%', so the count
    // equals the number of ASCII codes that are escaped.
    std::string ascii(128, 0);
    for (int i = 0; i < 128; ++i) ascii[i] = static_cast<char>(i);
    const std::string encoded = percent_encode_data_uri(ascii);
    EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '%'), 47);  // the escape set's ASCII members
}

TEST(OutputForm, LineEndingsAndFinalNewline) {
    // crlf puts "\r" before every "\n", even one already preceded by "\r", which gives "\r\r\n",
    // and leaves a lone "\r" alone. lf turns "\r\n" into "\n" and also keeps a lone "\r". "CRLF"
    // and "cr" change nothing. A final newline is added only when missing, as plain "\n" even
    // under crlf. The empty text becomes "\n".
    const std::tuple<const char*, std::optional<std::string>, bool, const char*> cases[] = {
        {"a\nb\r\nc\rd", "crlf", false, "a\r\nb\r\r\nc\rd"},
        {"a\nb\r\nc\rd\r\n", "lf", false, "a\nb\nc\rd\n"},
        {"a\nb", "CRLF", false, "a\nb"},
        {"a\nb", "cr", false, "a\nb"},
        {"a\nb", std::nullopt, false, "a\nb"},
        {"a", "crlf", true, "a\n"},
        {"a\n", "crlf", true, "a\r\n"},
        {"a\n", std::nullopt, true, "a\n"},
        {"", std::nullopt, true, "\n"},
        {"a", std::nullopt, false, "a"},
    };
    // The line ending goes first and the final newline second, so an added newline is never
    // converted.
    for (const auto& [text, eol, final_newline, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " " + eol.value_or("none"));
        EXPECT_EQ(apply_final_newline(apply_line_ending(text, eol), final_newline), expected);
    }
}

// Under unenc the printer's "\n" inside the URI become "\r\n". Under enc they are already %0A when
// the line ending runs, so nothing converts. The last "\n" lies outside the URI in both cases. So
// the order is: printing, then the data URI, then the line ending, then the final newline.
TEST(OptimizerDriver, OutputStepsInOrder) {
    OptimizeOptionsCore options = none_with({});
    options.pretty = true;
    options.datauri = "unenc";
    options.eol = "crlf";
    options.final_newline = true;
    EXPECT_EQ(optimize_ok("<g><h/></g>", options), "data:image/svg+xml,<g>\r\n  <h />\r\n</g>\n");
    options.datauri = "enc";
    EXPECT_EQ(optimize_ok("<g><h/></g>", options), "data:image/svg+xml,%3Cg%3E%0A%20%20%3Ch%20/%3E%0A%3C/g%3E\n");
    // The form is examined only after the passes.
    options.datauri = "x";
    // With the invalid form "x", the parse error of "<" is reported first. Only well-formed input
    // reaches the form check.
    EXPECT_EQ(optimize_error("<", options), "Could not parse SVG: Malformed XML. 1:1 unclosed token");
    EXPECT_EQ(optimize_error("<g/>", options), "--krelo-datauri must be base64, enc, or unenc");
}

}  // namespace
}  // namespace krelo::optimizer
