// The path command: edits raw path data, or the `d` attributes of an SVG
// text in place, by a list of path operations.

#include "cli/path_command.h"

#include <optional>

#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "cli/option_values.h"
#include "json/option_table.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "base/white_space.h"

namespace krelo::cli {
namespace {

// The command's options as read from its words.
// Invariant: edit.decimals <= pathdata::kMaxWriterCount.
struct PathCommandOptions {
    std::optional<std::string> path;
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::string select = "all";
    PathEditSettings edit;
};

const json::OptionTable<PathEditSettings>& edit_option_table() {
    static const auto table = json::OptionTable<PathEditSettings>()
                                  .option("--op", &PathEditSettings::operations)
                                  .option<json::OptionRule::WriterCount>("--decimals", &PathEditSettings::decimals)
                                  .option("--minify", &PathEditSettings::minify);
    return table;
}

const json::OptionTable<PathCommandOptions>& path_option_table() {
    static const auto table = json::OptionTable<PathCommandOptions>()
                                  .option("--path", &PathCommandOptions::path)
                                  .option("--input", &PathCommandOptions::input)
                                  .alias("-i")
                                  .option("--output", &PathCommandOptions::output)
                                  .alias("-o")
                                  .option("--select", &PathCommandOptions::select)
                                  .include(&PathCommandOptions::edit, edit_option_table());
    return table;
}

// The blanks the attribute scan skips around "=".
bool is_scan_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// A byte that, standing before a "d", makes it part of a longer name (id=).
bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The indexes of the hits that the selector picks, as a mask over the n hits.
Result<std::vector<bool>> read_selection(std::string_view selector, std::size_t count) {
    if (selector == "all") return std::vector<bool>(count, true);
    std::vector<bool> selected(count, false);
    for (const std::string_view piece : split_trimmed_pieces(selector, ',')) {
        auto index = read_unsigned_text(piece);
        if (!index) return fail("select index must be a non-negative integer: " + std::string(piece));
        if (*index >= count) {
            return fail("select index " + std::to_string(*index) + " is out of range; file has " +
                        std::to_string(count) + " path d attributes");
        }
        selected[*index] = true;
    }
    return selected;
}

// The output step: an edited text goes to standard output or the output file.
Result<CommandOutput> finish(Result<std::string> edited, const std::optional<std::string>& output) {
    if (!edited) return forward(edited.error());
    auto text = write_cli_output(std::move(*edited), output);
    if (!text) return forward(text.error());
    return CommandOutput{std::move(*text)};
}

}  // namespace

std::vector<PathDAttribute> find_path_d_attributes(std::string_view text) {
    std::vector<PathDAttribute> hits;
    const std::size_t size = text.size();
    std::size_t p = 0;
    while (p + 2 < size) {
        if (text[p] != 'd' || (p > 0 && is_ascii_alnum(text[p - 1]))) {
            ++p;
            continue;
        }
        std::size_t q = p + 1;
        while (q < size && is_scan_blank(text[q])) ++q;
        if (q + 1 >= size || text[q] != '=') {
            ++p;
            continue;
        }
        ++q;
        while (q < size && is_scan_blank(text[q])) ++q;
        if (q >= size || (text[q] != '"' && text[q] != '\'')) {
            ++p;
            continue;
        }
        const char quote = text[q];
        const std::size_t close = text.find(quote, q + 1);
        if (close == std::string_view::npos) {
            ++p;
            continue;
        }
        hits.push_back(PathDAttribute{p, close + 1, quote, std::string(text.substr(q + 1, close - q - 1))});
        p = close + 1;
    }
    return hits;
}

Result<std::string> edit_raw_path_data(std::string_view path_data, const PathEditSettings& settings) {
    auto path = pathdata::parse_path_data(trim_white_space(path_data));
    if (!path) return forward(path.error());
    for (const std::string& operation : settings.operations) {
        if (auto done = pathdata::apply_operation(*path, operation); !done) return forward(done.error());
    }
    return pathdata::write_path_data(*path, settings.decimals, settings.minify);
}

Result<std::string> edit_svg_path_attributes(std::string_view svg_text, std::string_view selector,
                                             const PathEditSettings& settings) {
    const std::vector<PathDAttribute> hits = find_path_d_attributes(svg_text);
    const bool editing = !settings.operations.empty();
    if (hits.empty() && editing) return fail("No path d attributes found in SVG input");
    auto selected = read_selection(selector, hits.size());
    if (!selected) return forward(selected.error());
    if (!editing) return std::string(svg_text);

    std::string out;
    out.reserve(svg_text.size());
    std::size_t copied_to = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const PathDAttribute& hit = hits[i];
        if (!(*selected)[i]) continue;
        auto edited = edit_raw_path_data(hit.value, settings);
        if (!edited) return forward(edited.error());
        out.append(svg_text.substr(copied_to, hit.start - copied_to));
        out += "d=";
        out += hit.quote;
        out += *edited;
        out += hit.quote;
        copied_to = hit.end;
    }
    out.append(svg_text.substr(copied_to));
    return out;
}

Result<CommandOutput> run_path_command(std::span<const std::string> words) {
    PathCommandOptions options;
    if (auto read = read_command_options(words, path_option_table(), options); !read) return forward(read.error());
    if (options.path && options.input) return fail("Use either --path or --input, not both");
    if (!options.path && !options.input) return fail("Provide --path or --input");

    if (options.path) return finish(edit_raw_path_data(*options.path, options.edit), options.output);
    auto text = read_text_file(*options.input);
    if (!text) return forward(text.error());
    if (looks_like_svg_markup(*text)) {
        return finish(edit_svg_path_attributes(*text, options.select, options.edit), options.output);
    }
    return finish(edit_raw_path_data(*text, options.edit), options.output);
}

}  // namespace krelo::cli
