// The optimizer on the command line: the plugins listing, the opt command,
// the --krelo-* options and the optimizer step of the path command.
#include "cli/optimizer_options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/run_cli.h"
#include "json/json_writer.h"
#include "optimizer/plugin_table.h"
#include "cli_test_support.h"

namespace krelo::cli {
namespace {

using testing_support::expect_run;
using testing_support::read_file;
using testing_support::RunCase;
using testing_support::write_file;

// Expected outputs carry this attribute on the root even though the inputs have none. With
// removeXMLNS enabled it is gone again.
constexpr std::string_view kSvgNs = "xmlns=\"http://www.w3.org/2000/svg\"";

// Builds the expected plugins listing: one "name<TAB>plugin" line per built-in name, in table
// order. pop_back drops the final line feed, so N names are joined by N-1 line feeds.
std::string listing() {
    std::string text;
    for (const std::string& name : optimizer::builtin_plugin_names()) text += name + "\tplugin\n";
    text.pop_back();
    return text;
}

TEST(PluginsCommand, ListsEveryPluginWhateverTheWords) {
    const std::string text = listing();
    EXPECT_TRUE(text.starts_with("removeDoctype\tplugin\nremoveXMLProcInst\tplugin\n"));
    EXPECT_TRUE(text.ends_with("\nreusePaths\tplugin"));
    // 56 line feeds mean 57 listed plugins, from removeDoctype first to reusePaths last.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 56);
    expect_run({{"plugins"}, 0, text, ""});
    expect_run({{"l"}, 0, text, ""});
    // Extra words, even ones shaped like options, are ignored and still print the listing, while
    // --help below prints the usage instead.
    expect_run({{"plugins", "whatever", "--x"}, 0, text, ""});
    const CliResult help = run_cli(std::vector<std::string>{"plugins", "--help"});
    EXPECT_TRUE(help.stdout_text.starts_with("Usage:\n  krelo plugins\n"));
}

TEST(ParsePluginSpecArg, NameAndJsonObject) {
    struct Case {
        std::string_view value;
        std::string name;
        std::string params_or_error;
    };
    // The name ends at the first colon, and the rest is trimmed and parsed as a JSON object. So a
    // colon inside the JSON survives ("x:y"), an empty name passes this stage, and an empty,
    // non-JSON, trailing or non-object value ([1], null) is an error. The name column is unused
    // for error rows.
    const Case cases[] = {
        {"removeAttrs", "removeAttrs", "{}"},
        {"removeAttrs:{\"attrs\":\"fill\"}", "removeAttrs", "{\"attrs\":\"fill\"}"},
        {"removeAttrs: {\"a\":\"x:y\"} ", "removeAttrs", "{\"a\":\"x:y\"}"},
        {":{}", "", "{}"},
        {"a:", "", "Invalid JSON params for plugin a: EOF while parsing a value at line 1 column 0"},
        {"a:b:c", "", "Invalid JSON params for plugin a: expected value at line 1 column 1"},
        {"a:{} x", "", "Invalid JSON params for plugin a: trailing characters at line 1 column 4"},
        {"a:[1]", "", "Plugin params for a must be a JSON object"},
        {"a:null", "", "Plugin params for a must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        // On failure only error() is read, and its message is compared with the third column.
        auto entry = parse_plugin_spec_arg(c.value);
        if (entry) {
            EXPECT_EQ(entry->name, c.name);
            EXPECT_EQ(json::write_compact(entry->params), c.params_or_error);
        } else {
            EXPECT_EQ(entry.error().message, c.params_or_error);
        }
    }
}

// The base SetUp runs first, since the input is written through path() into the scratch directory.
// The file has a declaration, a comment and whitespace for the optimizer to act on.
class OptCommand : public testing_support::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        input_ = path("in.svg");
        write_file(input_, "<?xml version=\"1.0\"?>\n<!-- c -->\n<svg>\n  <g/>\n</svg>\n");
    }
    std::string input_;
};

TEST_F(OptCommand, OptionsAndTheirMessages) {
    // Even with no preset, the printed document has lost the input's declaration, comment and
    // whitespace and gained the namespace.
    const std::string none_out = "<svg " + std::string(kSvgNs) + "><g/></svg>";
    const std::vector<std::string> none = {"opt", "-i", input_, "--krelo-preset", "none"};
    // Every case built this way starts from the no-preset command, so only the added options
    // change the output.
    auto with = [&none](std::initializer_list<std::string> more) {
        std::vector<std::string> words = none;
        words.insert(words.end(), more);
        return words;
    };
    // Bounds pinned here: precision 0..65535 and indent up to 64, with "+4" accepted as an
    // integer. --krelo, --krelo-order and --krelo-config are accepted by opt without changing its
    // output.
    const RunCase cases[] = {
        {none, 0, none_out, ""},
        {{"o", "--input", input_, "--krelo-preset", "none"}, 0, none_out, ""},
        {with({"--krelo-plugin", "removeXMLNS"}), 0, "<svg><g/></svg>", ""},
        {with({"--krelo-plugin", "addAttributesToSVGElement:{\"a\":1}", "--krelo-plugin", "removeViewBox"}), 0,
         "<svg " + std::string(kSvgNs) + " a=\"1\"><g/></svg>", ""},
        {with({"--krelo-pretty", "--krelo-indent", "+4"}), 0, "<svg " + std::string(kSvgNs) + ">\n    <g />\n</svg>",
         ""},
        {with({"--krelo-final-newline", "--krelo-eol", "cr", "--krelo-multipass"}), 0, none_out + "\n", ""},
        {with({"--krelo-datauri", "unenc", "--krelo-config", "x.js", "--krelo", "--krelo-order", "x"}), 0,
         "data:image/svg+xml," + none_out, ""},
        {with({"--krelo-disable", "removeComments", "--krelo-precision", "65535"}), 0, none_out, ""},
        {with({"--krelo-plugin", "Nope"}), 1, "", "Unknown KRELO plugin: Nope"},
        {with({"--krelo-plugin", "a:[1]"}), 1, "", "Plugin params for a must be a JSON object"},
        {with({"--krelo-precision", "-1"}), 1, "", "--krelo-precision must be an integer"},
        {with({"--krelo-precision", "65536"}), 1, "", "--krelo-precision must be at most 65535"},
        {with({"--krelo-indent", "4.0"}), 1, "", "--krelo-indent must be an integer"},
        {with({"--krelo-indent", "65"}), 1, "", "--krelo-indent must be at most 64"},
        {with({"--krelo-config"}), 1, "", "--krelo-config requires a value"},
        {with({"--krelo-preset", "fast"}), 1, "", "--krelo-preset must be default or none"},
        {with({"--krelo-datauri", "hex"}), 1, "", "--krelo-datauri must be base64, enc, or unenc"},
        {with({"--path", "M0 0"}), 1, "", "unknown option --path"},
        {{"opt"}, 1, "", "--input is required"},
        {{"opt", "-i"}, 1, "", "--input requires a value"},
        {{"opt", "--krelo-list-plugins"}, 0, listing(), ""},
        {{"opt", "--krelo-list-plugins", "--bogus"}, 1, "", "unknown option --bogus"},
        {{"opt", "--krelo-list-plugins", "-o", path("list.txt")}, 0, listing(), ""},
    };
    for (const RunCase& c : cases) expect_run(c);
    // The last case passes -o, yet the listing goes to stdout and no file appears, so only the
    // fixture's input remains.
    EXPECT_EQ(entries(), std::vector<std::string>{"in.svg"});  // the listing wrote no file
}

TEST_F(OptCommand, OutputFileAndTheDefaultPreset) {
    // With -o, stdout is empty and the file receives the document followed by a line feed.
    expect_run({{"opt", "-i", input_, "--krelo-preset", "none", "-o", path("out.svg")}, 0, "", ""});
    EXPECT_EQ(read_file(path("out.svg")), "<svg " + std::string(kSvgNs) + "><g/></svg>\n");
    // --krelo and --krelo-order change nothing for opt.
    const CliResult plain = run_cli(std::vector<std::string>{"opt", "-i", input_});
    const CliResult ordered = run_cli(std::vector<std::string>{"opt", "-i", input_, "--krelo", "--krelo-order", "before"});
    EXPECT_EQ(plain.exit_code, ordered.exit_code);
    EXPECT_EQ(plain.stdout_text, ordered.stdout_text);
    EXPECT_EQ(plain.stderr_text, ordered.stderr_text);
    // Only a nonzero exit and some message are required; the wording for an unreadable input is
    // not pinned.
    const CliResult missing = run_cli(std::vector<std::string>{"opt", "-i", path("missing.svg")});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_FALSE(missing.stderr_text.empty());
}

TEST_F(OptCommand, PathCommandRunsTheOptimizerBeforeOrAfter) {
    const std::string svg = path("p.svg");
    write_file(svg, "<svg>\n<!-- c -->\n<path d=\"M0 0 L10 10\"/></svg>");
    const std::string raw = path("raw.txt");
    write_file(raw, "  M0 0 L10 10\n");
    const std::vector<std::string> krelo_none = {"--krelo", "--krelo-preset", "none"};
    // Appends --krelo with the empty preset unless `krelo` is false, so these outputs show only
    // the path edits and the optimizer's own serialisation.
    auto run = [&krelo_none](std::initializer_list<std::string> words, bool krelo = true) {
        std::vector<std::string> all = words;
        if (krelo) all.insert(all.end(), krelo_none.begin(), krelo_none.end());
        return all;
    };
    // The comment survives because no preset runs, while the whitespace text between root and
    // comment is dropped and the namespace is added.
    const std::string svg_out = "<svg " + std::string(kSvgNs) + "><!-- c --><path d=\"M2 0 L12 10\"/></svg>";
    const RunCase cases[] = {
        // Raw path data goes through a one-path document and comes back.
        {run({"path", "--path", "M0 0 L10 10", "--op", "translate:2,0"}), 0, "M2 0 L12 10", ""},
        {run({"path", "-i", raw, "--krelo-order", "before"}), 0, "M0 0 L10 10", ""},
        {run({"path", "--path", "M0 0", "--krelo-datauri", "base64"}), 1, "",
         "--krelo-datauri cannot be used when optimizing raw path d data"},
        {run({"path", "--path", "M0 0", "--krelo-plugin", "Nope"}), 1, "", "Unknown KRELO plugin: Nope"},
        // Without --krelo, or with another order, the options are read and checked but nothing runs.
        {run({"path", "--path", "M0 0", "--krelo-datauri", "base64"}, false), 0, "M0 0", ""},
        {run({"path", "--path", "M0 0", "--krelo-order", "middle", "--krelo-datauri", "hex"}), 0, "M0 0", ""},
        {run({"path", "--path", "M0 0", "--krelo-indent", "65"}, false), 1, "", "--krelo-indent must be at most 64"},
        // SVG input: the whole document is optimized after the edits...
        {run({"path", "-i", svg, "--op", "translate:2,0"}), 0, svg_out, ""},
        {run({"path", "-i", svg, "--op", "translate:2,0", "--krelo-datauri", "unenc"}), 0,
         "data:image/svg+xml," + svg_out, ""},
        // ... or before them: a base64 data URI holds no d attribute to edit.
        {run({"path", "-i", svg, "--op", "translate:2,0", "--krelo-order", "before", "--krelo-datauri", "base64"}), 1,
         "", "No path d attributes found in SVG input"},
        {run({"path", "-i", svg, "--op", "translate:2,0", "--krelo-order", "before", "--krelo-datauri", "unenc"}), 0,
         "data:image/svg+xml," + svg_out, ""},
        // The listing is decided first, before the input checks.
        {{"path", "--path", "x", "--input", "y", "--krelo-list-plugins"}, 0, listing(), ""},
    };
    // Raw data is wrapped in a one-path document and unwrapped again, which is why a data URI is
    // rejected for it. With order "before", a base64 document leaves no d attribute for the edits,
    // while an unencoded one still does.
    for (const RunCase& c : cases) expect_run(c);
}

}  // namespace
}  // namespace krelo::cli
