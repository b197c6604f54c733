// One optimizer pass: the run list, dispatch by name, parameters, precision,
// repetition, the root namespace rule and the order of errors. Most cases run
// on a small table of recording plugins, so they do not depend on which
// plugin bodies exist.
#include "optimizer/pass_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "optimizer_test_support.h"
#include "svg/element_utils.h"

namespace krelo::optimizer {
namespace {

using testing::plugin;

// Appends `mark` to the root's "log" attribute.
void log(PassContext& context, std::string_view mark) {
    // The attribute is read by local name and written back whole, so each call appends to what
    // earlier passes left, and an absent attribute reads as an empty string. For example, pass a
    // then pass b leave log="ab", which the cases use to see which passes ran and in what order.
    std::string value(svg::get_attr_local(context.root, "log").value_or(""));
    svg::set_attr(context.root, "log", value + std::string(mark));
}

// Each of these passes appends one letter and touches nothing else, so the final log lists the run
// order directly, with repeats. The "every occurrence runs" case gets "cac" from c, a, c.
void pass_a(PassContext& context) { log(context, "a"); }
void pass_b(PassContext& context) { log(context, "b"); }
void pass_c(PassContext& context) { log(context, "c"); }
// Logs "T" only when the flag reads true. The params case expects "TFF" for three entries: an
// object with removeExternal true, then null, then an array. So only an object holding the key
// sets the flag, and the other shapes fall back to false without failing.
void pass_flag(PassContext& context) { log(context, context.flag(kRemoveExternal) ? "T" : "F"); }
// Reads a listed parameter, then one its row does not list.
void pass_reads_two(PassContext& context) {
    // The first read is of a parameter that both rows list. The second is listed only by the
    // "listed" row. Under "unlisted" the second read fails the whole run. Under "listed" with
    // {"prefix":"p"} it logs "Fp": F because removeExternal is absent, then the prefix text.
    log(context, context.flag(kRemoveExternal) ? "T" : "F");
    log(context, context.text(kIdPrefix));
}
// This check belongs to a row that lists no parameters. The case passes an empty prefix, which
// would make this return "empty prefix", yet the expected message is the unlisted-read one. So the
// read itself is refused before the check's own answer is used.
std::optional<std::string> check_reads_prefix(const PassContext& context) {
    return context.text(kIdPrefix).empty() ? std::optional<std::string>("empty prefix") : std::nullopt;
}
// Logs "precision/float_precision", with "-" when the float option is absent. No option gives
// "4/-", so the runner's precision falls back to 4 in that case. Option 0 gives "0/0", so an
// explicit value is copied to both fields.
void pass_precision(PassContext& context) {
    log(context, std::to_string(context.precision) + "/" +
                     (context.float_precision ? std::to_string(*context.float_precision) : std::string("-")));
}
// A faulty repeated pass: claims a change every time.
void pass_always_changed(PassContext& context) {
    log(context, "r");
    // Setting changed on every run would loop forever without a bound in the runner. On
    // "<g><a/></g>" the case expects "rrr", which is three runs for two elements: the elements + 1
    // bound.
    context.changed = true;
}
// Removing every root attribute shows that the SVG namespace binding is not stored among them. The
// writer still emits xmlns on an svg root after this pass.
void pass_clear_root_attributes(PassContext& context) { context.root.attributes.clear(); }
// This is a text pass on the raw input. Removing every 'X' turns "<g X>XX</g>" into "<g ></g>"
// before parsing, so the stray X that would not parse as an attribute never reaches the parser.
void cut_x(std::string& text) { std::erase(text, 'X'); }
// This runs on the text the writer produced. The case lists "post" twice but expects a single
// "<!--post-->", so text passes run once per name.
void append_mark(std::string& text) { text += "<!--post-->"; }

// preset_row rows make up the "default" preset in table order, which is why that preset logs "ab"
// and also runs cutX. extra_row rows run only when the caller lists them. The pointers after a
// tree pass are the parameters that row lets its pass read. notBuilt has no body and must fail by
// name.
constexpr PluginRow kTable[] = {
    preset_row("cutX", before_parse(cut_x)),
    preset_row("a", tree(pass_a)),
    preset_row("b", tree(pass_b)),
    extra_row("c", tree(pass_c)),
    extra_row("flag", tree(pass_flag, &kRemoveExternal)),
    extra_row("unlisted", tree(pass_reads_two, &kRemoveExternal)),
    extra_row("listed", tree(pass_reads_two, &kRemoveExternal, &kIdPrefix)),
    extra_row("unlistedInCheck", checked(tree(pass_a), check_reads_prefix)),
    extra_row("precision", tree(pass_precision)),
    extra_row("dropFirst", repeated(testing::drop_first_element_child)),
    extra_row("faulty", repeated(pass_always_changed)),
    extra_row("clearRoot", tree(pass_clear_root_attributes)),
    extra_row("nothing", no_effect()),
    extra_row("post", after_write(append_mark)),
    extra_row("notBuilt", tree(not_built)),
};

// Every RunCase goes through this table, so the expected logs and messages depend only on the rows
// above.
Result<std::string> run(std::string_view svg, const OptimizeOptionsCore& options) {
    return run_optimizer_pass_with(svg, options, kTable);
}

// Success and failure share the expected field. The loop compares the written text when the result
// holds a value and the error message otherwise, so an unexpected success or failure shows up as a
// text mismatch.
struct RunCase {
    const char* name;
    OptimizeOptionsCore options;
    const char* svg;
    const char* expected;  // the written text, or the error message
};

// Only the preset, the disabled names and the caller entries are set; every other option keeps its
// default.
OptimizeOptionsCore options(std::string preset, std::vector<std::string> disabled,
                            std::initializer_list<PluginSpecCore> plugins) {
    OptimizeOptionsCore o;
    o.preset = std::move(preset);
    o.disabled = std::move(disabled);
    o.plugins = plugins;
    return o;
}

// Runs the precision plugin alone under preset none, so its log shows how the runner turns
// float_precision into the context fields.
OptimizeOptionsCore with_precision(std::optional<std::uint64_t> precision) {
    OptimizeOptionsCore o = options("none", {}, {plugin("precision")});
    o.float_precision = precision;
    return o;
}

// The last cases fix the order of errors. The preset is refused even for "<", which would not
// parse. A parse failure on "<g>" wins over the unknown name zz. Among entries, the first failure
// in run-list order is reported.
TEST(PassRunner, RunListDispatchAndErrors) {
    const RunCase cases[] = {
        {"default preset: its rows in table order", options("default", {}, {}), "<g/>", "<g log=\"ab\"/>"},
        {"preset none runs nothing and still parses and writes", options("none", {}, {}), "<g  >X</g>",
         "<g>X</g>"},
        {"disabled names leave the preset", options("default", {"a", "cutX"}, {}), "<g>X</g>", "<g log=\"b\">X</g>"},
        {"disabled names of further plugins or unknown names do nothing", options("default", {"c", "zz"}, {}),
         "<g/>", "<g log=\"ab\"/>"},
        {"caller entries follow the preset and are never filtered",
         options("default", {"b"}, {plugin("c"), plugin("b")}), "<g/>", "<g log=\"acb\"/>"},
        {"every occurrence runs", options("none", {}, {plugin("c"), plugin("a"), plugin("c")}), "<g/>",
         "<g log=\"cac\"/>"},
        {"text passes run once, before parsing, wherever and however often listed",
         options("none", {}, {plugin("a"), plugin("cutX"), plugin("cutX")}), "<g X>XX</g>", "<g log=\"a\"/>"},
        {"post-passes run once, after writing", options("none", {}, {plugin("post"), plugin("post")}), "<g/>",
         "<g/><!--post-->"},
        {"preset-default is accepted and adds nothing", options("none", {}, {plugin("preset-default")}), "<g/>",
         "<g/>"},
        {"no-effect plugins are accepted", options("none", {}, {plugin("nothing")}), "<g/>", "<g/>"},
        {"params are read per entry", options("none", {}, {plugin("flag", R"({"removeExternal":true})"),
                                                          plugin("flag", "null"), plugin("flag", R"([true])")}),
         "<g/>", "<g log=\"TFF\"/>"},
        {"a pass that reads a parameter its row does not list fails (test builds check every read)",
         options("none", {}, {plugin("a"), plugin("unlisted", R"({"removeExternal":true,"prefix":"p"})")}), "<g/>",
         "plugin unlisted reads parameter prefix that its row does not list"},
        {"the same pass on a row that lists both", options("none", {}, {plugin("listed", R"({"prefix":"p"})")}),
         "<g/>", "<g log=\"Fp\"/>"},
        {"a params check is held to the row's list too",
         options("none", {}, {plugin("unlistedInCheck", R"({"prefix":""})")}), "<g/>",
         "plugin unlistedInCheck reads parameter prefix that its row does not list"},
        {"precision absent: 4", with_precision(std::nullopt), "<g/>", "<g log=\"4/-\"/>"},
        {"precision 0", with_precision(0), "<g/>", "<g log=\"0/0\"/>"},
        {"precision 65535", with_precision(65535), "<g/>", "<g log=\"65535/65535\"/>"},
        {"precision above the writer's bound", with_precision(65536), "<g/>",
         "--krelo-precision must be at most 65535"},
        {"repeated passes run until nothing changes", options("none", {}, {plugin("dropFirst")}),
         "<g><a/>t<b/><c/></g>", "<g>t</g>"},
        {"a repeated pass that always claims a change stops after elements + 1 runs",
         options("none", {}, {plugin("faulty")}), "<g><a/></g>", "<g log=\"rrr\"><a/></g>"},
        {"unknown names fail", options("none", {}, {plugin("a"), plugin("A")}), "<g/>", "Unknown KRELO plugin: A"},
        {"the empty name is unknown", options("none", {}, {plugin("")}), "<g/>", "Unknown KRELO plugin: "},
        {"a row without a body fails, never a silent no-op", options("none", {}, {plugin("notBuilt")}), "<g/>",
         "plugin notBuilt is not available in this build"},
        {"the first failing entry in run-list order", options("none", {}, {plugin("notBuilt"), plugin("zz")}),
         "<g/>", "plugin notBuilt is not available in this build"},
        {"the preset is checked first", options("Default", {}, {plugin("zz")}), "<", "--krelo-preset must be default or none"},
        {"a preset with blanks is refused", options(" none", {}, {}), "<g/>", "--krelo-preset must be default or none"},
        {"a parse failure comes before unknown names", options("none", {}, {plugin("zz")}), "<g>",
         "Could not parse SVG: Malformed XML. 1:4 no element found"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::string> out = run(c.svg, c.options);
        // Folding both outcomes into one string keeps each row a single comparison, and
        // SCOPED_TRACE names the failing row.
        EXPECT_EQ(out ? *out : out.error().message, c.expected);
    }
}

// With pretty on and indent 3, each child goes on its own line, indented three spaces per level,
// and a childless element is written as "<h />" with a space before the slash.
TEST(PassRunner, PrettyAndIndentReachTheWriter) {
    OptimizeOptionsCore o = options("none", {}, {});
    o.pretty = true;
    o.indent = 3;
    EXPECT_EQ(run("<g><h/></g>", o).value_or("failed"), "<g>\n   <h />\n</g>");
}

// This is the default SVG namespace declaration that the root rule writes.
constexpr std::string_view kSvgNs = "xmlns=\"http://www.w3.org/2000/svg\"";

// The expected rule is that a root whose local name is svg gets this default written, with or
// without a prefix. The exception is when it declares another default namespace, which then stands
// alone. Roots with other names, such as g or svgx, are left as read.
TEST(PassRunner, RootNamespaceRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "<svg " + std::string(kSvgNs) + "/>"},
        {"<svg/>", "<svg " + std::string(kSvgNs) + "/>"},
        {"<svg width=\"1\"/>", "<svg " + std::string(kSvgNs) + "/>"},
        // A root in the SVG namespace under a prefix only gets the default too.
        {"<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"/>",
         "<s:svg " + std::string(kSvgNs) + " xmlns:s=\"http://www.w3.org/2000/svg\"/>"},
        // Another default namespace stays, alone.
        {"<svg xmlns=\"urn:other\"/>", "<svg xmlns=\"urn:other\"/>"},
        {"<g/>", "<g/>"},
        {"<s:svgx xmlns:s=\"urn:s\"/>", "<s:svgx xmlns:s=\"urn:s\"/>"},
        // Elements below inherit it; none is written with xmlns="".
        {"<svg xmlns:x=\"urn:x\"><g xmlns:y=\"urn:y\"><path/></g><x:a/></svg>",
         "<svg " + std::string(kSvgNs) + " xmlns:x=\"urn:x\"><g xmlns:y=\"urn:y\"><path/></g><x:a/></svg>"},
        // An element below with a default of its own keeps it, and so does
        // its child that undeclares it.
        {"<svg><g xmlns=\"urn:o\"><h xmlns=\"\"/></g></svg>",
         "<svg " + std::string(kSvgNs) + "><g xmlns=\"urn:o\"><h xmlns=\"\"/></g></svg>"},
    };
    // Each document runs under clearRoot, so any xmlns in the output comes from the root rule and
    // not from a kept attribute.
    for (const auto& [svg, expected] : cases) {
        SCOPED_TRACE(svg);
        // clearRoot removes every attribute of the root: the binding is no attribute.
        Result<std::string> out = run(svg, options("none", {}, {plugin("clearRoot")}));
        // On failure, value_or receives the error message, so a failed run is reported by its text
        // instead of an empty string.
        EXPECT_EQ(out.value_or(out ? "" : out.error().message), expected);
    }
    // The binding is written first, before every attribute.
    EXPECT_EQ(run("<svg width=\"1\"/>", options("none", {}, {plugin("a")})).value_or("failed"),
              "<svg " + std::string(kSvgNs) + " width=\"1\" log=\"a\"/>");
}

// Pins the size of the built-in table, a few names and their positions, and the preset count. It
// also checks each row's shape: a text pass exactly when the row runs before parsing or after
// writing, and no tree pass or repeat on non-tree rows.
TEST(PassRunner, BuiltinTableNamesAndPreset) {
    const std::vector<std::string> names = builtin_plugin_names();
    ASSERT_EQ(names.size(), 57u);
    EXPECT_EQ(names.front(), "removeDoctype");
    EXPECT_EQ(names[33], "removeDesc");
    EXPECT_EQ(names[34], "addAttributesToSVGElement");
    EXPECT_EQ(names.back(), "reusePaths");
    std::size_t preset = 0;
    for (const PluginRow& row : builtin_plugin_table()) {
        SCOPED_TRACE(row.name);
        preset += row.in_default_preset ? 1 : 0;
        const PluginAction& a = row.action;
        const bool text = a.kind == PluginKind::BeforeParse || a.kind == PluginKind::AfterWrite;
        EXPECT_EQ(text, a.text_pass != nullptr);
        if (a.kind != PluginKind::Tree) {
            EXPECT_TRUE(a.tree_pass == nullptr && !a.repeat);
        }
        // A pass reads the same parameters whichever name ran it, so rows
        // that share one list the same ones.
        for (const PluginRow& other : builtin_plugin_table()) {
            // The loop compares every row with every row, the row itself included, so each pair
            // that shares a tree pass is checked from both sides.
            if (a.tree_pass != nullptr && other.action.tree_pass == a.tree_pass) {
                EXPECT_EQ(other.action.params, a.params) << other.name;
            }
        }
    }
    // This is the number of rows flagged in_default_preset.
    EXPECT_EQ(preset, 34u);
    // Names differ only in case: both are built in.
    EXPECT_NE(find_plugin(builtin_plugin_table(), "cleanupIds"), nullptr);
    EXPECT_NE(find_plugin(builtin_plugin_table(), "cleanupIDs"), nullptr);
    // The earlier case accepts "preset-default" in a run list, yet the table holds no row of that
    // name, so the runner handles it apart from table lookup.
    EXPECT_EQ(find_plugin(builtin_plugin_table(), "preset-default"), nullptr);
}

// Every built-in plugin, run on a document with a little of everything,
// reads only the parameters its row lists: this binary runs plugins under
// the check, and an unlisted read fails the run.
TEST(PassRunner, EveryBuiltinPluginReadsOnlyListedParameters) {
    // The document mixes many element kinds, attributes, a style sheet, a script, references and
    // transforms. Most plugins find something to act on here and so reach their parameter reads.
    constexpr std::string_view kDocument =
        R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10" viewBox="0 0 10 10">)svg"
        R"svg(<title>t</title><desc>d</desc><metadata/><style>.a{fill:red}</style>)svg"
        R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient>)svg"
        R"svg(<path id="p" d="M0 0h1"/></defs><g transform="translate(1 1)" fill="red">)svg"
        R"svg(<rect class="a" width="2" height="2" style="stroke:blue;stroke-width:2"/>)svg"
        R"svg(<circle cx="1" cy="1" r="1"/><ellipse cx="1" cy="1" rx="1" ry="2"/><line x2="1"/>)svg"
        R"svg(<polygon points="0 0 1 1 1 0"/><path d="M0 0L1 1Q2 2 3 3z" fill="url(#g)"/>)svg"
        R"svg(<use xlink:href="#p" onclick="x()"/><text>a<tspan>b</tspan></text></g>)svg"
        R"svg(<image href="data:image/png;base64,AA"/><script>x()</script></svg>)svg";
    for (const std::string& name : builtin_plugin_names()) {
        SCOPED_TRACE(name);
        // The result is dropped. optimize_ok itself records a failure, and the trace names the
        // plugin whose read was refused.
        testing::optimize_ok(kDocument, testing::none_with({plugin(name)}));
    }
}

TEST(PassRunner, PluginsThatChangeNothingAreAccepted) {
    for (const char* name : {"removeOffCanvasPaths", "reusePaths", "convertOneStopGradients", "removeDeprecatedAttrs",
                             "moveElemsAttrsToGroup", "moveGroupAttrsToElems", "removeUnusedNS"}) {
        SCOPED_TRACE(name);
        // The child's attributes stay as they were. The only difference from the input is the
        // namespace binding the root rule adds to the svg root.
        EXPECT_EQ(testing::optimize_ok("<svg><g a=\"1\"/></svg>", testing::none_with({plugin(name)})),
                  "<svg " + std::string(kSvgNs) + "><g a=\"1\"/></svg>");
    }
}

}  // namespace
}  // namespace krelo::optimizer
