// The info and validate commands: the document reports of an SVG argument.

#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "cli/report_commands.h"
#include "json/json_writer.h"
#include "json/option_table.h"
#include "svg/svg_info.h"
#include "svg/svg_validate.h"

namespace krelo::cli {
namespace {

// The options both report commands read. Invariant: `strict` and `json` stay
// false for info, whose table does not have them.
struct ReportOptions {
    std::optional<std::string> input;
    std::optional<std::string> output;
    bool compact = false;
    bool strict = false;
    bool json = false;
};

json::OptionTable<ReportOptions> info_options() {
    return json::OptionTable<ReportOptions>()
        .option("--input", &ReportOptions::input)
        .alias("-i")
        .option("--output", &ReportOptions::output)
        .alias("-o")
        .option("--compact", &ReportOptions::compact);
}

const json::OptionTable<ReportOptions>& info_option_table() {
    static const auto table = info_options();
    return table;
}

// info's options and the two flags of validate.
const json::OptionTable<ReportOptions>& validate_option_table() {
    static const auto table =
        info_options().option("--strict", &ReportOptions::strict).option("--json", &ReportOptions::json);
    return table;
}

// Reads the words; fails with the first refused word, then with "--input is
// required" when none came.
Result<ReportOptions> read_report_options(std::span<const std::string> words,
                                          const json::OptionTable<ReportOptions>& table) {
    ReportOptions options;
    if (auto read = read_command_options(words, table, options); !read) return forward(read.error());
    if (!options.input) return fail("--input is required");
    return options;
}

// The report as pretty JSON (two-space indent), or compact when asked.
std::string write_json(const json::Value& report, bool compact) {
    return compact ? json::write_compact(report) : json::write_pretty(report);
}

}  // namespace

std::string validation_report_text(const json::Value& report, bool valid) {
    std::string text = valid ? "valid" : "invalid";
    const json::Value* issues = report.find("issues");
    if (issues == nullptr || !issues->is_array()) return text;
    for (const json::Value& issue : issues->as_array()) {
        const json::Value* level = issue.find("level");
        const json::Value* reason = issue.find("reason");
        text += '\n';
        text += (level && level->is_string()) ? level->as_string() : std::string("issue");
        text += ": ";
        if (reason && reason->is_string()) text += reason->as_string();
    }
    return text;
}

Result<CommandOutput> run_info_command(std::span<const std::string> words) {
    auto options = read_report_options(words, info_option_table());
    if (!options) return forward(options.error());
    if (auto named = check_svg_argument(*options->input); !named) return forward(named.error());
    const json::Value report = svg::get_svg_info(*options->input);
    if (const json::Value* error = report.find("error"); error && error->is_string()) {
        return fail(error->as_string());
    }
    auto text = write_cli_output(write_json(report, options->compact), options->output);
    if (!text) return forward(text.error());
    return CommandOutput{std::move(*text)};
}

Result<CommandOutput> run_validate_command(std::span<const std::string> words) {
    auto options = read_report_options(words, validate_option_table());
    if (!options) return forward(options.error());
    // An argument that names no file is a document that cannot be read: an
    // invalid report, not a failure.
    const auto named = check_svg_argument(*options->input);
    const json::Value report = named ? svg::validate_svg(*options->input, options->strict)
                                     : svg::validation_failure_report(named.error().message);
    const json::Value* valid_member = report.find("valid");
    const bool valid = valid_member && valid_member->is_bool() && valid_member->as_bool();
    std::string text = options->json ? write_json(report, options->compact) : validation_report_text(report, valid);
    // The report goes to the file even when it finds the document invalid,
    // so the exit code still follows the verdict.
    auto out = write_cli_output(std::move(text), options->output);
    if (!out) return forward(out.error());
    return CommandOutput{std::move(*out), valid};
}

}  // namespace krelo::cli
