// The sanitize, convert and viewbox commands: their frame (options, input,
// check order, output), the runs the convert flags choose, the viewbox steps
// and the rule that ValueError-kind failures print with their type's name.

#include <gtest/gtest.h>

#include "cli/convert_plan.h"
#include "cli/help_texts.h"
#include "cli/run_cli.h"
#include "cli_test_support.h"
#include "optimizer/fixed_runs.h"

namespace krelo::cli {
namespace {

using testing_support::expect_run;
using testing_support::read_file;
using testing_support::RunCase;
using testing_support::write_file;

// plan_convert turns the flag set into convert's plan: whether sanitize and inline-styles runs
// happen first, which single conversion run comes last, and the flags handed to that run.
TEST(ConvertPlan, RunsForTheFlags) {
    using enum ConversionRun;
    struct Case {
        const char* label;
        ConvertFlags flags;
        bool sanitize, inline_styles;
        ConversionRun run;
        bool plain, shapes, transforms, groups;
    };
    // From the rows: no flag, or shapes alone, gives ConvertShapes, and to-plain alone gives
    // Plain. Any flatten flag, or sanitize or inline-styles alone, gives Flatten; sanitize with
    // to-plain keeps Plain, and inline-styles with shapes keeps ConvertShapes. to-plain with
    // shapes gives Flatten with both set, and all sets every field whatever else is given.
    const std::vector<Case> cases = {
        {"none", {}, false, false, ConvertShapes, false, true, false, false},
        {"to-plain", {.to_plain = true}, false, false, Plain, true, false, false, false},
        {"shapes-to-paths", {.shapes_to_paths = true}, false, false, ConvertShapes, false, true, false, false},
        {"flatten-transforms", {.flatten_transforms = true}, false, false, Flatten, false, false, true, false},
        {"flatten-groups", {.flatten_groups = true}, false, false, Flatten, false, false, false, true},
        {"inline-styles", {.inline_styles = true}, false, true, Flatten, false, false, false, false},
        {"sanitize", {.sanitize = true}, true, false, Flatten, false, false, false, false},
        {"all", {.all = true}, true, true, Flatten, true, true, true, true},
        {"to-plain shapes", {.to_plain = true, .shapes_to_paths = true}, false, false, Flatten, true, true, false,
         false},
        {"sanitize to-plain", {.to_plain = true, .sanitize = true}, true, false, Plain, true, false, false, false},
        {"inline shapes", {.shapes_to_paths = true, .inline_styles = true}, false, true, ConvertShapes, false, true,
         false, false},
        {"all to-plain", {.to_plain = true, .all = true}, true, true, Flatten, true, true, true, true},
    };
    for (const Case& c : cases) {
        const ConvertPlan plan = plan_convert(c.flags);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(plan.sanitize, c.sanitize);
        EXPECT_EQ(plan.inline_styles, c.inline_styles);
        EXPECT_EQ(plan.conversion, c.run);
        EXPECT_EQ(plan.plain, c.plain);
        EXPECT_EQ(plan.shapes, c.shapes);
        EXPECT_EQ(plan.flatten_transforms, c.transforms);
        EXPECT_EQ(plan.flatten_groups, c.groups);
    }
}

class DocumentCommands : public testing_support::ScratchDir {};

// A rect wholly inside a 100 by 50 canvas, so fitting gives the rect's own box, 10 20 30 40.
constexpr const char* kRect = R"(<svg width="100" height="50"><rect x="10" y="20" width="30" height="40"/></svg>)";

TEST_F(DocumentCommands, FrameChecksInOrder) {
    // Each command and its one-letter alias go through the same shared checks.
    for (const char* command : {"sanitize", "s", "convert", "x", "viewbox", "b"}) {
        SCOPED_TRACE(command);
        expect_run(RunCase({command}, 1, "", "--input is required"));
        // a.svg is never written, yet the bad precision is reported, so option values are checked
        // before the file is read.
        expect_run(RunCase({command, "--precision", "x", "-i", path("a.svg")}, 1, "", "--precision must be an integer"));
        // 65535 is the largest precision accepted; 65536 is reported ahead of the missing --input.
        expect_run(RunCase({command, "--precision", "65536"}, 1, "", "--precision must be at most 65535"));
        expect_run(RunCase({command, "-i", path("a.svg"), "--bogus"}, 1, "", "unknown option --bogus"));
        expect_run(RunCase({command, "-o"}, 1, "", "--output requires a value"));
        // The file is read before any check of the command's own.
        const CliResult missing = run_cli({command, "-i", path("missing.svg")});
        EXPECT_EQ(missing.exit_code, 1);
        EXPECT_NE(missing.stderr_text, "");
        EXPECT_EQ(missing.stderr_text.find("Provide"), std::string::npos);
    }
}

// A document that does not parse makes every run fail in its first step, so
// the printed error shows which run came first and whether its failure is
// ValueError-kind.
TEST_F(DocumentCommands, FirstRunAndErrorForm) {
    // The unclosed g element makes the parse fail in whichever run parses first.
    write_file(path("broken.svg"), "<svg><g></svg>");
    const std::string input = path("broken.svg");
    // The flag says whether the first run's error comes with the ValueError: prefix; the trailing
    // notes name that first run.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"sanitize"}, false},
        {{"convert"}, true},                          // convert shapes
        {{"convert", "--to-plain"}, false},           // plain
        {{"convert", "--flatten-groups"}, true},      // flatten
        {{"convert", "--sanitize"}, false},           // sanitize first
        {{"convert", "--all"}, false},                // sanitize first
        {{"convert", "--inline-styles"}, true},       // inline styles first
        {{"convert", "--inline-styles", "--to-plain"}, true},
        {{"viewbox", "--set", "0 0 1 1"}, false},     // set_svg_viewbox
        {{"viewbox", "--fit-content"}, true},         // fit: the report's error
        {{"viewbox", "--width", "5"}, true},          // resize
    };
    // Taken by value, so pushing -i and the path leaves the table unchanged.
    for (auto [words, value_error] : cases) {
        words.push_back("-i");
        words.push_back(input);
        const CliResult result = run_cli(words);
        SCOPED_TRACE(words[0] + " " + words[1]);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.stdout_text, "");
        const std::string lead = value_error ? "ValueError: " : "";
        // Either parse message form passes; only the prefix is pinned for each case.
        const bool parse_message = result.stderr_text.starts_with(lead + "Could not parse SVG: ") ||
                                   result.stderr_text.starts_with(lead + "XML parse error: ");
        EXPECT_TRUE(parse_message) << result.stderr_text;
    }
}

// What each convert run makes of one document, end to end.
TEST_F(DocumentCommands, ConvertRunsEndToEnd) {
    // The document has a comment, metadata, a stylesheet, a translated nested group, a classed
    // rect and a circle with an event handler, so each run visibly changes a different part.
    write_file(path("d.svg"),
               R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><!-- c --><metadata>m</metadata>)x"
               R"x(<style>.a{fill:red}</style><g><g transform="translate(10,0)"><rect class="a" width="5" )x"
               R"x(height="5"/></g></g><circle cx="5" cy="5" r="2" onclick="x()"/></svg>)x");
    const std::string in = path("d.svg");
    const std::string head = R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20">)x";
    const std::string marks = "<!-- c --><metadata>m</metadata>";
    const std::string sheet = "<style>.a{fill:red}</style>";
    const std::string group = R"x(<g transform="translate(10,0)">)x";
    const std::string rect = R"x(<rect class="a" height="5" width="5"/>)x";
    // Elements that stay are printed with their attributes ordered by name, as cx, cy, onclick, r
    // shows.
    const std::string circle = R"x(<circle cx="5" cy="5" onclick="x()" r="2"/>)x";
    // The circle at cx 5 with r 2 becomes two half-circle arcs between x 3 and x 7 at y 5, then
    // closed.
    const std::string circle_path = R"x(<path d="M3 5A2 2 0 1 0 7 5A2 2 0 1 0 3 5Z")x";
    // The 5 by 5 rect moved by translate(10,0) spans x 10 to 15 and y 0 to 5, and the group's
    // transform is gone.
    const std::string moved_rect = R"x(<path d="M10 0h5V5H10Z" class="a")x";
    // By default only shapes become paths. to-plain drops the comment and metadata but keeps the
    // stylesheet. --all also drops those marks and the onclick, inlines fill red, and removes both
    // groups, leaving two bare paths.
    const std::vector<RunCase> cases = {
        {{"convert", "-i", in}, 0,
         head + marks + sheet + "<g>" + group + R"x(<path d="M0 0H5V5H0Z" class="a"/></g></g>)x" + circle_path +
             R"x( onclick="x()"/></svg>)x",
         ""},
        {{"x", "-i", in, "--to-plain"}, 0, head + sheet + "<g>" + group + rect + "</g></g>" + circle + "</svg>", ""},
        {{"convert", "-i", in, "--flatten-transforms"}, 0,
         head + marks + sheet + "<g><g>" + moved_rect + "/></g></g>" + circle + "</svg>", ""},
        {{"convert", "-i", in, "--flatten-groups"}, 0, head + marks + sheet + group + rect + "</g>" + circle + "</svg>",
         ""},
        {{"convert", "-i", in, "--inline-styles"}, 0,
         head + marks + "<g>" + group + R"x(<rect class="a" fill="red" height="5" width="5"/></g></g>)x" + circle +
             "</svg>",
         ""},
        {{"convert", "-i", in, "--all"}, 0, head + moved_rect + R"x( fill="red"/>)x" + circle_path + "/></svg>", ""},
    };
    for (const RunCase& c : cases) expect_run(c);
}

// Each flag set gives exactly the chain of fixed runs its plan names, each
// run on the text of the one before, with the precision handed on.
TEST_F(DocumentCommands, ConvertChainsTheFixedRuns) {
    using optimizer::Precision;
    // A script, a comment, a stylesheet, a fractional translate, nested groups and an event
    // handler, so each fixed run has something of its own to change.
    const std::string svg =
        R"~(<svg xmlns="http://www.w3.org/2000/svg"><!-- note --><style>.a{fill:red}</style>)~"
        R"~(<script>alert(1)</script><g transform="translate(1.23456 2)"><g><rect class="a" x="1" y="1" )~"
        R"~(width="3" height="4"/><circle cx="5" cy="5" r="2" onclick="x()"/></g></g><metadata/></svg>)~";
    write_file(path("in.svg"), svg);
    // The text each run gives, as the engine gives it.
    auto text = [](const Result<std::string>& r) { return r ? *r : "error: " + r.error().message; };
    auto sanitize = [&](const std::string& t, Precision p) {
        return text(optimizer::sanitize_svg_text(t, p, optimizer::SanitizeFlags{}));
    };
    auto inline_styles = [&](const std::string& t, Precision p) {
        return text(optimizer::inline_styles_svg_text(t, p, true));
    };
    auto plain = [&](const std::string& t, Precision p) { return text(optimizer::run_plain_svg_preset(t, p)); };
    auto shapes = [&](const std::string& t, Precision p) { return text(optimizer::run_convert_shapes_preset(t, p)); };
    auto flatten = [&](const std::string& t, Precision p, optimizer::FlattenFlags flags) {
        return text(optimizer::flatten_svg_text(t, p, flags));
    };
    // The default Precision, which matches what convert passes on when --precision is absent.
    const Precision none;
    // Each row builds its expected text by calling the engine runs directly in the plan's order:
    // the first runs innermost, the conversion outermost, and the same precision passed to every
    // one.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, shapes(svg, none)},
        {{"--shapes-to-paths", "--precision", "1"}, shapes(svg, 1)},
        {{"--to-plain"}, plain(svg, none)},
        {{"--flatten-transforms"}, flatten(svg, none, {.flatten_transforms = true})},
        {{"--flatten-groups"}, flatten(svg, none, {.flatten_groups = true})},
        {{"--to-plain", "--shapes-to-paths"}, flatten(svg, none, {.shapes_to_paths = true, .plain = true})},
        {{"--inline-styles"}, flatten(inline_styles(svg, none), none, {})},
        {{"--sanitize"}, flatten(sanitize(svg, none), none, {})},
        {{"--sanitize", "--to-plain"}, plain(sanitize(svg, none), none)},
        {{"--all", "--precision", "2"}, flatten(inline_styles(sanitize(svg, 2), 2), 2,
                  {.flatten_transforms = true, .flatten_groups = true, .shapes_to_paths = true, .plain = true})},
    };
    for (const auto& [flags, expected] : cases) {
        // Makes sure every expected value is real output and not a failed run.
        ASSERT_FALSE(expected.starts_with("error: ")) << expected;
        std::vector<std::string> words = {"convert", "-i", path("in.svg")};
        words.insert(words.end(), flags.begin(), flags.end());
        const CliResult result = run_cli(words);
        SCOPED_TRACE(flags.empty() ? "no flag" : flags[0]);
        EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
        EXPECT_EQ(result.stdout_text, expected);
    }
    // The runs differ on this document, so the cases above tell them apart.
    EXPECT_NE(shapes(svg, none), plain(svg, none));
    EXPECT_NE(flatten(svg, none, {.flatten_transforms = true}), flatten(svg, none, {.flatten_groups = true}));
    EXPECT_NE(flatten(sanitize(svg, none), none, {}), shapes(sanitize(svg, none), none));
}

// The error rows pin the rules: --remove-dimensions needs a viewBox step, --padding alone is no
// step, and a viewBox needs exactly four numbers. With --width alone, the value is written to six
// decimals regardless of --precision 1, and the viewBox 0 0 100 50 is the old width and height.
TEST_F(DocumentCommands, ViewboxSteps) {
    write_file(path("a.svg"), kRect);
    const std::string in = path("a.svg");
    // Padding 5 around the box 10 20 30 40 moves each side out by 5, giving 5 15 40 50.
    const std::vector<RunCase> cases = {
        {{"viewbox", "-i", in, "--fit-content", "--padding", "5"}, 0,
         R"(<svg width="100" height="50" viewBox="5 15 40 50"><rect x="10" y="20" width="30" height="40"/></svg>)", ""},
        // Fitting wins over --set.
        {{"b", "-i", in, "--set", "0 0 1 1", "--fit-content"}, 0,
         R"(<svg width="100" height="50" viewBox="10 20 30 40"><rect x="10" y="20" width="30" height="40"/></svg>)", ""},
        {{"viewbox", "-i", in, "--set", "0 0 1.23456 1", "--precision", "2", "--remove-dimensions"}, 0,
         R"(<svg viewBox="0 0 1.23 1"><rect x="10" y="20" width="30" height="40"/></svg>)", ""},
        // The size step alone derives a viewBox from the old size; --precision
        // does not reach it.
        {{"viewbox", "-i", in, "--width", "200.123456789", "--precision", "1"}, 0,
         R"(<svg width="200.123457" height="50" viewBox="0 0 100 50"><rect x="10" y="20" width="30" height="40"/></svg>)",
         ""},
        {{"viewbox", "-i", in, "--set", "0 0 1 1", "--height", "7"}, 0,
         R"(<svg width="100" height="7" viewBox="0 0 1 1"><rect x="10" y="20" width="30" height="40"/></svg>)", ""},
        {{"viewbox", "-i", in, "--remove-dimensions"}, 1, "", "--remove-dimensions requires --set or --fit-content"},
        {{"viewbox", "-i", in, "--remove-dimensions", "--width", "3"}, 1, "",
         "--remove-dimensions requires --set or --fit-content"},
        {{"viewbox", "-i", in, "--padding", "1"}, 1, "", "Provide --set, --fit-content, --width, or --height"},
        {{"viewbox", "-i", in}, 1, "", "Provide --set, --fit-content, --width, or --height"},
        {{"viewbox", "-i", in, "--padding", "x"}, 1, "", "--padding must be a number"},
        {{"viewbox", "-i", in, "--set", "1 2 3"}, 1, "", "viewBox requires four numbers: min-x min-y width height"},
        {{"viewbox", "-i", in, "--fit-content", "--padding", "inf"}, 1, "",
         "ValueError: Cannot fit viewBox: padding must be finite"},
    };
    for (const RunCase& c : cases) expect_run(c);
    // Fitting keeps what is painted: strokes, and a box rounded outward.
    write_file(path("stroked.svg"),
               R"(<svg><rect x="10.4" y="20.4" width="30.4" height="40.4" stroke="red" stroke-width="0.2"/></svg>)");
    // A stroke width of 0.2 adds 0.1 on each side, so the painted box runs from 10.3, 20.3 to
    // 40.9, 60.9. At precision 0 the box is rounded outward to 10, 20 and 41, 61, giving a width
    // of 31 and a height of 41.
    expect_run(RunCase({"viewbox", "-i", path("stroked.svg"), "--fit-content", "--precision", "0"}, 0,
                       R"(<svg viewBox="10 20 31 41"><rect x="10.4" y="20.4" width="30.4" height="40.4" stroke="red" stroke-width="0.2"/></svg>)",
                       ""));
    // At one decimal the painted box is exact: a width of 40.9 minus 10.3, which is 30.6, and a
    // height of 60.9 minus 20.3, which is 40.6.
    expect_run(RunCase({"viewbox", "-i", path("stroked.svg"), "--fit-content", "--precision", "1"}, 0,
                       R"(<svg viewBox="10.3 20.3 30.6 40.6"><rect x="10.4" y="20.4" width="30.4" height="40.4" stroke="red" stroke-width="0.2"/></svg>)",
                       ""));
    write_file(path("empty.svg"), "<svg/>");
    // A bare svg element has nothing to measure, and fitting reports this as a ValueError-kind
    // failure.
    expect_run(RunCase({"viewbox", "-i", path("empty.svg"), "--fit-content"}, 1, "",
                       "ValueError: Cannot fit viewBox: SVG has no measurable geometry"));
}

TEST_F(DocumentCommands, OutputFileOnlyAfterEveryStep) {
    write_file(path("a.svg"), kRect);
    // With -o, the result goes to the file with one line feed added, and stdout stays empty.
    CliResult result = run_cli({"viewbox", "-i", path("a.svg"), "--set", "0 0 1 1", "-o", path("out.svg")});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.stdout_text, "");
    EXPECT_EQ(read_file(path("out.svg")),
              std::string(R"(<svg width="100" height="50" viewBox="0 0 1 1"><rect x="10" y="20" width="30" height="40"/></svg>)") +
                  "\n");
    // The viewBox step succeeds, the size step fails: nothing is written.
    write_file(path("g.svg"), "<g/>");
    CliResult failed = run_cli({"viewbox", "-i", path("g.svg"), "--width", "3", "-o", path("none.svg")});
    EXPECT_EQ(failed.stderr_text, "ValueError: Root element is not <svg>");
    // none.svg is absent, so a failing step leaves no output file at all.
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.svg", "g.svg", "out.svg"}));
}

TEST_F(DocumentCommands, HelpTexts) {
    expect_run(RunCase({"sanitize", "--help"}, 0, std::string(help::kSanitize), ""));
    expect_run(RunCase({"s", "help"}, 0, std::string(help::kSanitize), ""));
    expect_run(RunCase({"x", "-h"}, 0, std::string(help::kConvert), ""));
    // A help word is honoured even where --set expects its value, and the one-letter aliases share
    // their command's help text.
    expect_run(RunCase({"b", "--set", "--help"}, 0, std::string(help::kViewbox), ""));
}

}  // namespace
}  // namespace krelo::cli
