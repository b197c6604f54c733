// The help and version texts of the command line.

// Every byte is printed as it stands, and no text ends with a line feed;
// help_texts_test.cpp holds each expected text and shows a line diff when
// one differs. The optimizer's option lines of the path and opt helps come
// from its option table, so that every option it reads is shown.

#include "cli/help_texts.h"

#include <string>

#include "cli/optimizer_options.h"

namespace krelo::cli::help {

// Must match the first line of kMain, which repeats the version by hand; change both together.
const std::string_view kVersion = "krelo 0.4.0";

// Because the text closes with `)help"` right after the last word, it has no trailing line feed;
// the backticks inside are printed literally. The command list and its one- or two-letter aliases
// mirror the names the header lists for each help text.
const std::string_view kMain = R"help(krelo 0.4.0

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

Use `krelo <command> --help` for command-specific options.)help";

namespace {

// A help text with the optimizer's option lines, made from its option table
// (optimizer_option_help), between `head` and `tail`.
std::string with_optimizer_options(std::string_view head, bool for_path, std::string_view tail) {
    // head ends with a line feed, because its raw string closes after one. optimizer_option_help
    // returns lines with no final line feed, so the one added below ends the last option line.
    // tail begins with its own line feed, which gives exactly one blank line before "Examples:".
    std::string text(head);
    text += optimizer_option_help(for_path);
    text += '\n';
    text += tail;
    return text;
}

// The function-local static is built on the first call and lives until exit. The string_view kPath
// can therefore point into it without dangling, and optimizer_option_table is built on demand
// rather than depending on the order in which files are initialised.
const std::string& path_text() {
    // for_path is true, so the path-only options --krelo and --krelo-order appear among the KRELO
    // options.
    static const std::string text = with_optimizer_options(R"help(Usage:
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
)help", true, R"help(
Examples:
  krelo path --path "M10 10h5v5z" --op optimize:safe --minify
  krelo p -i icon.svg -o edited.svg --select 0,2 --op translate:2,-1)help");
    return text;
}

const std::string& opt_text() {
    // for_path is false: --krelo and --krelo-order are left out, since the opt command always
    // optimizes and has no path edits to order them against.
    static const std::string text = with_optimizer_options(R"help(Usage:
  krelo opt --input <SVG_FILE> [--output <FILE>] [KRELO options]
  krelo o ...

Optimize an SVG document using built-in KRELO-style passes.

Input/output:
  -i, --input <FILE>         Read SVG markup from a file.
  -o, --output <FILE>        Write output to a file instead of stdout.

KRELO options:
)help", false, R"help(
Examples:
  krelo opt -i icon.svg -o icon.min.svg --krelo-precision 3
  krelo o -i icon.svg --krelo-disable cleanupIds)help");
    return text;
}

}  // namespace

// Dynamic initialisation at startup. Before it runs, both views are empty, so code that reads them
// during another file's static initialisation may see empty text.
const std::string_view kPath = path_text();
const std::string_view kOpt = opt_text();

// No options are listed, which matches run_plugins_command ignoring every word it is given.
const std::string_view kPlugins = R"help(Usage:
  krelo plugins
  krelo l

List built-in optimizer plugins and presets.

Example:
  krelo plugins)help";

// The options with no description show only their name and value, the same way the generated
// optimizer lines do for options without a description.
const std::string_view kTrace = R"help(Usage:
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
  krelo trace -i icon.png -o traced.svg --mode palette --max-colors 8 --min-area 8)help";

const std::string_view kTrace2 = R"help(Usage:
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
  krelo trace2 -i icon.png -o traced.svg --curve-mode spline --filter-speckle 4)help";

// --emit, --mode and the input options have descriptions; the tuning values that follow are listed
// bare.
const std::string_view kCenter = R"help(Usage:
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
  krelo center -i outline.svg -o stroke.svg --svg-paths all --mode all --bridge-gap 12)help";

const std::string_view kInfo = R"help(Usage:
  krelo info --input <SVG_FILE> [--output <FILE>] [--compact]
  krelo i ...

Print structured SVG metadata as JSON.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write JSON to a file instead of stdout.
  --compact                  Emit compact JSON.

Example:
  krelo info -i icon.svg --compact)help";

// Only the long name is shown in the usage here; the short name v prints kValidateAlias instead of
// this text.
const std::string_view kValidate = R"help(Usage:
  krelo validate --input <SVG_FILE> [--output <FILE>] [options]

Validate SVG XML and static SVG structure.

Options:
  -i, --input <FILE>         SVG input file.
  -o, --output <FILE>        Write report to a file instead of stdout.
  --strict                   Treat warnings as invalid.
  --json                     Emit JSON instead of text.
  --compact                  Emit compact JSON when used with --json.

Example:
  krelo validate -i icon.svg --strict --json)help";

// The only help text that refers the reader to another command's help rather than listing options.
const std::string_view kValidateAlias = R"help(Usage:
  krelo v --input <SVG_FILE> [--output <FILE>] [options]

Alias for `krelo validate`. Use `krelo validate --help` for full options.)help";

// The "Default: 0.01" for --error is text only: the command takes its actual default from
// measure::kDefaultLengthError, so the two must be kept in step by hand. --at needs raw path data
// or an SVG with exactly one measurable path.
const std::string_view kMeasure = R"help(Usage:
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
  krelo measure --path "M0 0H10V10" --at 12 --decimals 3)help";

const std::string_view kSanitize = R"help(Usage:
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
  krelo sanitize -i unsafe.svg -o safe.svg --remove-external-refs)help";

// The --set value is shown quoted because its four numbers must reach the command as one word.
const std::string_view kViewbox = R"help(Usage:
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
  krelo viewbox -i icon.svg --fit-content --padding 1 --remove-dimensions)help";

// Of the texts with an Options section, this one alone describes what happens when no option flag
// is given.
const std::string_view kConvert = R"help(Usage:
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
  krelo convert -i drawing.svg -o plain.svg --all --precision 3)help";

}  // namespace krelo::cli::help
