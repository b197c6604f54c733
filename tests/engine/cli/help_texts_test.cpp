/*
 * Checks each help string of the command line against a fixed expected text, byte for byte. It
 * also checks the shape of every text: no trailing line feed, no carriage return or tab, and a
 * leading "Usage:" line on all but the main text. Three small helpers support the tests: one
 * splits a text into lines, one builds a longest-common-subsequence line diff so a mismatch prints
 * readably, and one tells whether a line stands whole in a text. Further tests check that the main
 * text lists each command row, that the path and opt helps carry a line for every optimizer
 * option-table entry, and the version string.
 */
#include "cli/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/optimizer_options.h"

namespace krelo::cli {
namespace {

// The lines of `text` (split at line feeds; a text without one is one line).
std::vector<std::string_view> lines_of(std::string_view text) {
    // The views point into `text`, so the result stays valid only as long as the caller's text
    // does.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        // When no line feed remains, find gives npos, and `end - start` wraps to a huge count that
        // substr clamps to the rest of the text. Example: "a\nb" yields "a", then at start 2 npos
        // yields "b". An empty text gives one empty line, and a trailing line feed gives a final
        // empty line.
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

// A line diff of two texts: common lines with two spaces in front, lines only
// in `expected` with "- ", lines only in `actual` with "+ " (a longest common
// subsequence of lines; help texts are short).
std::string line_diff(std::string_view expected, std::string_view actual) {
    const auto a = lines_of(expected);
    const auto b = lines_of(actual);
    // common[i][j] is the length of the longest common subsequence of a[i..] and b[j..]. The extra
    // zero row and column stand for the empty suffixes, so common[i + 1][j + 1] is always in
    // range.
    std::vector<std::vector<std::size_t>> common(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    // The table is filled from the back so that each cell's right, lower and diagonal neighbours
    // are already known. `i-- > 0` counts down to zero without wrapping the unsigned index.
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string out;
    std::size_t i = 0, j = 0;
    // Walks both lists forward. Equal lines print as common; otherwise the side whose skip keeps
    // the longer common subsequence is dropped, and once one list is used up the rest of the other
    // prints alone.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            out += "  " + std::string(a[i++]) + "\n";
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            out += "- " + std::string(a[i++]) + "\n";
        } else {
            out += "+ " + std::string(b[j++]) + "\n";
        }
    }
    return out;
}

// True when `line` stands in `text` as a whole line.
bool has_whole_line(std::string_view text, std::string_view line) {
    // Every occurrence is tried, stepping one past the last so overlapping matches are not missed.
    // A match counts only when bounded on the left by the start or a line feed, and on the right
    // by the end or a line feed. Example: "ab" in "xab\nab" fails at 1 (after 'x') and passes at
    // 4.
    for (std::size_t at = text.find(line); at != std::string_view::npos; at = text.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n')) return true;
    }
    return false;
}

// Each text as the command line must print it, byte for byte; a difference
// is shown as a line diff (expected "-", printed "+").
TEST(HelpTexts, EveryTextIsExactlyTheExpectedText) {
    // `name` only feeds SCOPED_TRACE, so a failure names the constant whose text differs.
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"kMain", help::kMain, R"help(krelo 0.4.0

Usage:
  krelo <command> [options]
  krelo -h | --help
  krelo -v | --version

Commands:
  path, p          Edit raw path data or SVG path attributes.
  opt, o           Optimize SVG documents.
  trace, t         Trace PNG images into filled SVG paths.
  trace2, t2       Trace PNG images with VTracer-compatible options.
  center, c        Reconstruct approximate centerline strokes.
  info, i          Inspect SVG metadata as JSON.
  validate, v      Validate SVG XML and structure.
  measure, m       Measure path and SVG geometry.
  sanitize, s      Remove unsafe SVG content.
  viewbox, b       Edit viewBox, width, and height metadata.
  convert, x       Convert shapes, transforms, styles, and editor markup.
  plugins, l       List optimizer plugins.

Use `krelo <command> --help` for command-specific options.)help"},
        {"kPath", help::kPath, R"help(Usage:
  krelo path --path <D> [--op <OP> ...] [options]
  krelo path --input <SVG_OR_D_FILE> [--output <FILE>] [--select <SELECTOR>] [--op <OP> ...] [options]
  krelo p ...

Edit raw SVG path data or path d attributes inside an SVG document.

Input/output:
  --path <D>                 Raw SVG path data.
  -i, --input <FILE>         Read SVG markup or raw path data from a file.
  -o, --output <FILE>        Write output to a file instead of stdout.
  --select <all|N|N,N>       Select SVG path d attributes when reading SVG input. Default: all.

Path options:
  --op <OP>                  Apply an operation. Repeat to apply in order.
  --decimals <N>             Decimal precision for generated path data. Default: 4.
  --minify                   Remove optional path spacing where possible.

KRELO options:
  --krelo                     Run the SVG/path optimizer.
  --krelo-order <before|after>
  --krelo-preset <default|none>
  --krelo-plugin <NAME[:JSON]>
  --krelo-disable <NAME>
  --krelo-precision <N>
  --krelo-multipass
  --krelo-pretty
  --krelo-indent <N>
  --krelo-eol <lf|crlf>
  --krelo-final-newline
  --krelo-datauri <base64|enc|unenc>
  --krelo-list-plugins
  --krelo-config <FILE>       Accepted for CLI compatibility; JavaScript configs are not executed.

Examples:
  krelo path --path "M10 10h5v5z" --op optimize:safe --minify
  krelo p -i icon.svg -o edited.svg --select 0,2 --op translate:2,-1)help"},
        {"kOpt", help::kOpt, R"help(Usage:
  krelo opt --input <SVG_FILE> [--output <FILE>] [KRELO options]
  krelo o ...

Optimize an SVG document using built-in KRELO-style passes.

Input/output:
  -i, --input <FILE>         Read SVG markup from a file.
  -o, --output <FILE>        Write output to a file instead of stdout.

KRELO options:
  --krelo-preset <default|none>
  --krelo-plugin <NAME[:JSON]>
  --krelo-disable <NAME>
  --krelo-precision <N>
  --krelo-multipass
  --krelo-pretty
  --krelo-indent <N>
  --krelo-eol <lf|crlf>
  --krelo-final-newline
  --krelo-datauri <base64|enc|unenc>
  --krelo-list-plugins
  --krelo-config <FILE>       Accepted for CLI compatibility; JavaScript configs are not executed.

Examples:
  krelo opt -i icon.svg -o icon.min.svg --krelo-precision 3
  krelo o -i icon.svg --krelo-disable cleanupIds)help"},
        {"kPlugins", help::kPlugins, R"help(Usage:
  krelo plugins
  krelo l

List built-in optimizer plugins and presets.

Example:
  krelo plugins)help"},
        {"kTrace", help::kTrace, R"help(Usage:
  krelo trace --input <PNG_FILE> [--output <FILE>] [options]
  krelo t ...

Trace a non-interlaced 8-bit PNG into filled SVG paths.

Options:
  -i, --input <FILE>         PNG input file.
  -o, --output <FILE>        Write SVG or JSON to a file instead of stdout.
  --components-json          Emit per-component JSON instead of SVG.
  --mode <palette|alpha|exact>
  --curve-mode <pixel|exact>
  --alpha-threshold <N>
  --white-threshold <N>
  --drop-white
  --quantize <N>
  --max-colors <N>
  --min-area <N>
  --scale <N>
  --decimals <N>
  --title <TEXT>
  --palette <#RRGGBB,...>

Example:
  krelo trace -i icon.png -o traced.svg --mode palette --max-colors 8 --min-area 8)help"},
        {"kTrace2", help::kTrace2, R"help(Usage:
  krelo trace2 --input <PNG_FILE> [--output <FILE>] [options]
  krelo t2 ...

Trace a PNG with VTracer-compatible option names, backed by krelo's native tracer.

Options:
  -i, --input <FILE>         PNG input file.
  -o, --output <FILE>        Write SVG to a file instead of stdout.
  --color-mode <color|binary>
  --hierarchical <stacked|cutout>
  --clustering <stacked|cutout>
  --color-precision <1..8>
  --gradient-step <N>
  --filter-speckle <N>
  --curve-mode <pixel|polygon|spline>
  --corner-threshold <N>
  --segment-length <N>
  --max-iterations <N>
  --splice-threshold <N>
  --path-precision <N>

Example:
  krelo trace2 -i icon.png -o traced.svg --curve-mode spline --filter-speckle 4)help"},
        {"kCenter", help::kCenter, R"help(Usage:
  krelo center --path <D> [--output <FILE>] [options]
  krelo center --input <SVG_OR_D_FILE> [--output <FILE>] [options]
  krelo c ...

Reconstruct approximate stroked centerlines from filled path outlines.

Input/output:
  --path <D>                 Raw SVG path data.
  -i, --input <FILE>         SVG or raw path input file.
  -o, --output <FILE>        Write output to a file instead of stdout.

Options:
  --emit <path|svg|d>        Output wrapper. Default: path.
  --mode <longest|all>       Keep the longest chain or all chains.
  --scale <N>
  --max-size <N>
  --curve-samples <N>
  --simplify <N>
  --min-length <N>
  --stroke-width <auto|N>
  --linecap <VALUE>
  --linejoin <VALUE>
  --decimals <N>
  --polyline
  --fill-rule <evenodd|nonzero>
  --svg-paths <first|all>
  --keep-failed
  --bridge-gap <N>

Example:
  krelo center -i outline.svg -o stroke.svg --svg-paths all --mode all --bridge-gap 12)help"},
        {"kInfo", help::kInfo, R"help(Usage:
  krelo info --input <SVG_FILE> [--output <FILE>] [--compact]
  krelo i ...

Print structured SVG metadata as JSON.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write JSON to a file instead of stdout.
  --compact                  Emit compact JSON.

Example:
  krelo info -i icon.svg --compact)help"},
        {"kValidate", help::kValidate, R"help(Usage:
  krelo validate --input <SVG_FILE> [--output <FILE>] [options]

Validate SVG XML and static SVG structure.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write report to a file instead of stdout.
  --strict                   Treat warnings as invalid.
  --json                     Emit JSON instead of text.
  --compact                  Emit compact JSON when used with --json.

Example:
  krelo validate -i icon.svg --strict --json)help"},
        {"kValidateAlias", help::kValidateAlias, R"help(Usage:
  krelo v --input <SVG_FILE> [--output <FILE>] [options]

Alias for `krelo validate`. Use `krelo validate --help` for full options.)help"},
        {"kMeasure", help::kMeasure, R"help(Usage:
  krelo measure --path <D> [options]
  krelo measure --input <SVG_OR_D_FILE> [options]
  krelo m ...

Measure path or SVG geometry and emit JSON metrics.

Options:
  --path <D>                 Raw SVG path data.
  -i, --input <FILE>         SVG or raw path input file.
  -o, --output <FILE>        Write JSON to a file instead of stdout.
  --at <DISTANCE>            Include point-at-length data.
  --decimals <N>             Round numeric output.
  --error <N>                Curve length error tolerance. Default: 0.01.
  --compact                  Emit compact JSON.

Example:
  krelo measure --path "M0 0H10V10" --at 12 --decimals 3)help"},
        {"kSanitize", help::kSanitize, R"help(Usage:
  krelo sanitize --input <SVG_FILE> [--output <FILE>] [options]
  krelo s ...

Remove active or unsafe SVG content while keeping static geometry.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write SVG to a file instead of stdout.
  --precision <N>
  --remove-external-refs
  --disallow-data-images
  --remove-styles
  --remove-raster-images

Example:
  krelo sanitize -i unsafe.svg -o safe.svg --remove-external-refs)help"},
        {"kViewbox", help::kViewbox, R"help(Usage:
  krelo viewbox --input <SVG_FILE> [--output <FILE>] [options]
  krelo b ...

Edit root SVG viewBox, width, and height metadata.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write SVG to a file instead of stdout.
  --set "<MIN_X MIN_Y WIDTH HEIGHT>"
  --fit-content
  --padding <N>
  --width <VALUE>
  --height <VALUE>
  --remove-dimensions
  --precision <N>

Example:
  krelo viewbox -i icon.svg --fit-content --padding 1 --remove-dimensions)help"},
        {"kConvert", help::kConvert, R"help(Usage:
  krelo convert --input <SVG_FILE> [--output <FILE>] [options]
  krelo x ...

Convert and normalize SVG structure. With no conversion flag, shapes are converted to paths.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write SVG to a file instead of stdout.
  --precision <N>
  --to-plain
  --shapes-to-paths
  --flatten-transforms
  --flatten-groups
  --inline-styles
  --sanitize
  --all

Example:
  krelo convert -i drawing.svg -o plain.svg --all --precision 3)help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing with == inside EXPECT_TRUE makes a failure print just the line diff, not both
        // long strings in full.
        EXPECT_TRUE(c.text == c.expected) << line_diff(c.expected, c.text);
        // ASSERT ends the whole test here, since back() on an empty view would be undefined.
        ASSERT_FALSE(c.text.empty());
        // These shape rules are checked apart from the exact text, so they still catch a wrong
        // expected string that was copied from a wrong output.
        EXPECT_NE(c.text.back(), '\n');
        EXPECT_EQ(c.text.find('\r'), std::string_view::npos);
        EXPECT_EQ(c.text.find('\t'), std::string_view::npos);
        // The main text is the one that opens with the version line instead of "Usage:". The
        // comparison is by content, not by which constant is used.
        if (c.text != help::kMain) {
            EXPECT_TRUE(c.text.starts_with("Usage:\n"));
        }
    }
}

// Covers both branches of the diff walk and the fall-through once the expected lines run out: the
// extra "d" prints as "+ d".
TEST(HelpTexts, LineDiffMarksWhatDiffers) {
    EXPECT_EQ(line_diff("a\nb\nc", "a\nB\nc\nd"), "  a\n- b\n+ B\n  c\n+ d\n");
    // Identical texts give only common lines, each with two spaces in front and a line feed after.
    EXPECT_EQ(line_diff("same", "same"), "  same\n");
}

// Each command row must be a whole line of the main text. A row that only prefixes a longer line,
// or sits inside one, fails.
TEST(HelpTexts, MainTextListsAllTwelveCommands) {
    // Pins the header separately, since the rows below are found anywhere in the text.
    EXPECT_TRUE(help::kMain.starts_with("krelo 0.4.0\n\nUsage:\n  krelo <command> [options]\n"));
    for (std::string_view line : {
        "  path, p          Edit raw path data or SVG path attributes.",
        "  opt, o           Optimize SVG documents.",
        "  trace, t         Trace PNG images into filled SVG paths.",
        "  trace2, t2       Trace PNG images with VTracer-compatible options.",
        "  center, c        Reconstruct approximate centerline strokes.",
        "  info, i          Inspect SVG metadata as JSON.",
        "  validate, v      Validate SVG XML and structure.",
        "  measure, m       Measure path and SVG geometry.",
        "  sanitize, s      Remove unsafe SVG content.",
        "  viewbox, b       Edit viewBox, width, and height metadata.",
        "  convert, x       Convert shapes, transforms, styles, and editor markup.",
        "  plugins, l       List optimizer plugins.",
         }) {
        // The missing row is streamed into the message, so a failure names it.
        EXPECT_TRUE(has_whole_line(help::kMain, line)) << line;
    }
}

// Every option the optimizer's table reads has a line of its own in the
// path help, and in the opt help unless only the path command uses it.
TEST(HelpTexts, OptimizerHelpsShowEveryOptionOfTheTable) {
    // A line names the option when, after the two-space indent, it is the name alone or the name
    // followed by a space. Example: "--krelo" matches "  --krelo                     Run the
    // SVG/path optimizer." but not "  --krelo-order <before|after>".
    const auto starts_a_line = [](std::string_view text, const std::string& name) {
        for (std::string_view line : lines_of(text)) {
            if (line == "  " + name || line.starts_with("  " + name + " ")) return true;
        }
        return false;
    };
    // The option names come from the same table the optimizer parses with, so a new option fails
    // this test until the help lists it.
    const auto& entries = optimizer_option_table().entries();
    // Without this check an empty table would make the loop pass without checking anything.
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        EXPECT_TRUE(starts_a_line(help::kPath, entry.long_name)) << entry.long_name;
        // Only these two entries are expected to be missing from the opt help. Comparing with
        // !path_only checks absence for them and presence for every other entry.
        const bool path_only = entry.long_name == "--krelo" || entry.long_name == "--krelo-order";
        EXPECT_EQ(starts_a_line(help::kOpt, entry.long_name), !path_only) << entry.long_name;
    }
}

// The same version string opens the main text, as the test above requires.
TEST(HelpTexts, VersionText) { EXPECT_EQ(help::kVersion, "krelo 0.4.0"); }

}  // namespace
}  // namespace krelo::cli
