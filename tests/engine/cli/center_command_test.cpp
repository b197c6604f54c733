// The center command: option words and their rules, the choice of source
// (path, first drawn path or d attribute, whole file, every path), the output forms and
// the output file.
#include <gtest/gtest.h>

#include <string>

#include "cli_test_support.h"

namespace krelo::cli::testing_support {
namespace {

constexpr std::string_view kBar = "M0 0 L100 0 L100 10 L0 10 Z";
constexpr std::string_view kD = "M94.75 4.75 L5.25 4.75";
const std::string kElement =
    "<path style=\"fill: none; stroke-linecap: round; stroke-width: 10px; stroke-linejoin: round;\" d=\"M94.75 "
    "4.75 L5.25 4.75\"/>";
// A second outline, 50 units long: its centerline differs from the bar's.
constexpr std::string_view kShortBar = "M0 0 L50 0 L50 10 L0 10 Z";
constexpr std::string_view kShortD = "M44.75 4.75 L5.25 4.75";

class CenterCommand : public ScratchDir {};

TEST_F(CenterCommand, OptionsAndOutputForms) {
    const std::string bar(kBar);
    const std::string huge = "M0 0 L1.797e308 0 L1.797e308 1e307 L0 1e307 Z";
    const RunCase cases[] = {
        {{"center", "--path", bar}, 0, kElement, ""},
        {{"c", "--path", bar, "--emit", "d"}, 0, kD, ""},
        {{"center", "--path", bar, "--emit", "svg"}, 0,
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 101 11\">" + kElement + "</svg>", ""},
        {{"center", "--path", bar, "--emit", "d", "--decimals", "0", "--polyline", "--simplify", "60",
          "--linecap", "x"},
         0, "M95 5 L5 5", ""},
        {{"center", "--path", bar, "--emit", "path", "--stroke-width", "3", "--linejoin", "miter", "--linecap",
          "butt"},
         0,
         "<path style=\"fill: none; stroke-linecap: butt; stroke-width: 3px; stroke-linejoin: miter;\" d=\"M94.75 "
         "4.75 L5.25 4.75\"/>",
         ""},
        {{"center", "--emit", "d", "--max-size", "+50", "--path", bar}, 0, "M93 5 L5 5", ""},
        // The path text is taken as it is; --svg-paths has no effect on it.
        {{"center", "--path", " " + bar + " ", "--svg-paths", "all", "--emit", "d"}, 0, kD, ""},
        {{"center", "--path", bar, "--mode", "all", "--min-length", "0", "--bridge-gap", "1", "--curve-samples",
          "4", "--scale", "2", "--fill-rule", "evenodd", "--keep-failed", "--emit", "d"},
         0, "M5.25 4.75 L94.75 4.75", ""},
        // Reading failures, then the source rule, then the engine's checks.
        {{"center"}, 1, "", "Provide exactly one of --path or --input"},
        {{"center", "--path", bar, "--input", "x.svg"}, 1, "", "Provide exactly one of --path or --input"},
        {{"center", "--path", bar, "--max-size", "-5"}, 1, "", "--max-size must be an integer"},
        {{"center", "--path", bar, "--max-size", "2.5"}, 1, "", "--max-size must be an integer"},
        {{"center", "--path", bar, "--max-size", ""}, 1, "", "--max-size must be an integer"},
        {{"center", "--path", bar, "--curve-samples", "x"}, 1, "", "--curve-samples must be an integer"},
        {{"center", "--path", bar, "--decimals", "65536"}, 1, "", "--decimals must be at most 65535"},
        {{"center", "--path", bar, "--decimals", "-1"}, 1, "", "--decimals must be an integer"},
        {{"center", "--path", bar, "--scale", "two"}, 1, "", "--scale must be a number"},
        {{"center", "--path", bar, "--simplify", ""}, 1, "", "--simplify must be a number"},
        {{"center", "--path", bar, "--min-length", "1,5"}, 1, "", "--min-length must be a number"},
        {{"center", "--path", bar, "--bridge-gap", "x"}, 1, "", "--bridge-gap must be a number"},
        {{"center", "--path", bar, "--polyline", "5"}, 1, "", "unknown option 5"},
        {{"center", "--path", bar, "--scale"}, 1, "", "--scale requires a value"},
        {{"center", "--path", bar, "--scale", "nan"}, 1, "", "--scale must be greater than zero"},
        {{"center", "--path", bar, "--scale", "inf"}, 1, "", "--scale must be greater than zero"},
        {{"center", "--path", bar, "--mode", "Longest"}, 1, "", "--mode must be longest or all"},
        {{"center", "--path", "", "--fill-rule", "nonzero"}, 1, "", "Only evenodd fill rule is supported"},
        {{"center", "--path", "M0 0 L5 5"}, 1, "", "Rasterization produced an empty mask"},
        {{"center", "--path", bar, "--stroke-width", "auto "}, 1, "", "--stroke-width must be a number or 'auto'"},
        // Outlines nearly as wide as the largest number: their centerline is
        // finite, the SVG form's viewBox (two cells wider) is not.
        {{"center", "--path", huge, "--emit", "svg"}, 1, "", "Outlines too large for an SVG viewBox; use --emit path or --emit d"},
    };
    for (const RunCase& c : cases) expect_run(c);
    const CliResult path_form = run_cli({"center", "--path", huge});
    EXPECT_EQ(path_form.exit_code, 0);
    EXPECT_EQ(path_form.stdout_text.find("inf"), std::string::npos);
}

TEST_F(CenterCommand, FileSources) {
    const std::string svg = path("two.svg");
    write_file(svg, "<svg viewBox=\"0 0 9 9\"><path stroke=\"red\" d=\"" + std::string(kShortBar) +
                        "\"/><path id=\"b\" d=\"" + std::string(kBar) + "\"/></svg>");
    const std::string shapes = path("shapes.svg");
    write_file(shapes, "<svg viewBox=\"0 0 9 9\"><g><rect width=\"100\" height=\"10\"/><path/></g></svg>");
    const std::string raw = path("raw.txt");
    write_file(raw, "\n  " + std::string(kBar) + " \u3000\n");
    const std::string style = "fill: none; stroke-linecap: round; stroke-width: 10px; stroke-linejoin: round;";
    const std::string both =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\">\n"
        "  <path style=\"fill: none; stroke: red; stroke-linecap: round; stroke-width: 10px; stroke-linejoin: "
        "round;\" d=\"" + std::string(kShortD) + "\"/>\n"
        "  <path style=\"fill: none; stroke: currentColor; stroke-linecap: round; stroke-width: 10px; "
        "stroke-linejoin: round;\" d=\"" + std::string(kD) + "\"/>\n</svg>";
    const RunCase cases[] = {
        // The first path drawn, whatever --svg-paths says short of "all".
        {{"center", "-i", svg, "--emit", "d"}, 0, kShortD, ""},
        {{"center", "--input", svg, "--emit", "d", "--svg-paths", "All"}, 0, kShortD, ""},
        {{"center", "-i", svg, "--svg-paths", "all"}, 0, both, ""},
        // Without d attributes the whole text, trimmed, is the path data;
        // a document without one holds no path to read.
        {{"center", "-i", raw, "--emit", "d"}, 0, kD, ""},
        {{"center", "-i", shapes}, 1, "", "No path elements found in SVG input"},
        {{"center", "-i", path("missing.svg")}, 1, "", "No such file or directory"},
        {{"center", "-i", svg, "--svg-paths", "all", "--mode", "x"}, 1, "", "--mode must be longest or all"},
    };
    for (const RunCase& c : cases) expect_run(c);
}

TEST_F(CenterCommand, FirstPathIsTheFirstDrawn) {
    // The first d attribute is in defs: the first path drawn is the use's
    // copy, 100 units to the right; a document that draws no path has none.
    const std::string used = path("used.svg");
    write_file(used, "<svg viewBox=\"0 0 300 20\"><defs><path id=\"p\" d=\"" + std::string(kBar) +
                         "\"/></defs><use href=\"#p\" x=\"100\"/></svg>");
    const std::string hidden = path("hidden.svg");
    write_file(hidden, "<svg><clipPath id=\"c\"><path d=\"" + std::string(kBar) + "\"/></clipPath></svg>");
    const RunCase cases[] = {
        {{"center", "-i", used, "--emit", "d"}, 0, "M194.75 4.75 L105.25 4.75", ""},
        {{"center", "-i", hidden, "--emit", "d"}, 1, "", "No path elements found in SVG input"},
        {{"center", "-i", hidden, "--svg-paths", "all"}, 1, "", "No path elements found in SVG input"},
    };
    for (const RunCase& c : cases) expect_run(c);
}

TEST_F(CenterCommand, OutputFile) {
    const std::string out = path("out.svg");
    expect_run({{"center", "--path", std::string(kBar), "-o", out, "--emit", "d"}, 0, "", ""});
    EXPECT_EQ(read_file(out), std::string(kD) + "\n");
    // A failure writes nothing.
    const std::string none = path("none.svg");
    expect_run({{"center", "--path", "M0 0", "-o", none}, 1, "", "Rasterization produced an empty mask"});
    EXPECT_EQ(entries(), std::vector<std::string>{"out.svg"});
}

}  // namespace
}  // namespace krelo::cli::testing_support
