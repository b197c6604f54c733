// The path command: edits raw path data, or the `d` attributes of an SVG
// text in place, by a list of path operations.

#include "cli/path_command.h"

#include <optional>

#include "cli/arg_cursor.h"
#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_values.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"

namespace krelo {
namespace {

// The command's options as read from its words.
// Invariant: decimals <= kMaxWriterCount.
struct PathCommandOptions {
    std::optional<std::string> path;
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::string select = "all";
    PathEditSettings edit;
};

// Decodes the UTF-8 character at `at` (which must be valid), returning the
// code point and setting `length`; a stray byte reads as itself.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[at]);
    length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (length == 1 || at + length > text.size()) {
        length = 1;
        return c;
    }
    char32_t cp = c & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return cp;
}

bool is_unicode_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// The text without the characters of Unicode White_Space at both ends.
std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length;
        if (!is_unicode_white_space(decode_at(text, begin, length))) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t length;
        if (!is_unicode_white_space(decode_at(text, start, length)) || start + length != end) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool is_scan_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

Result<PathCommandOptions> read_path_options(std::span<const std::string> words) {
    PathCommandOptions options;
    ArgCursor cursor = arg_cursor_new(words);
    while (auto word = arg_cursor_take(cursor)) {
        if (*word == "--minify") {
            options.edit.minify = true;
            continue;
        }
        std::optional<std::string>* text_slot = nullptr;
        std::string_view long_name;
        if (*word == "--path") {
            text_slot = &options.path, long_name = "--path";
        } else if (*word == "-i" || *word == "--input") {
            text_slot = &options.input, long_name = "--input";
        } else if (*word == "-o" || *word == "--output") {
            text_slot = &options.output, long_name = "--output";
        } else if (*word == "--select" || *word == "--op" || *word == "--decimals") {
            long_name = *word;
        } else {
            return fail("unknown option " + *word);
        }
        auto value = arg_cursor_value(cursor, long_name);
        if (!value) return forward(value.error());
        if (text_slot != nullptr) {
            *text_slot = std::move(*value);
        } else if (long_name == "--select") {
            options.select = std::move(*value);
        } else if (long_name == "--op") {
            options.edit.operations.push_back(std::move(*value));
        } else {
            auto decimals = parse_count_option(*value, long_name);
            if (!decimals) return forward(decimals.error());
            options.edit.decimals = *decimals;
        }
    }
    return options;
}

// The indexes of the hits that the selector picks, as a mask over the n hits.
Result<std::vector<bool>> read_selection(std::string_view selector, std::size_t count) {
    if (selector == "all") return std::vector<bool>(count, true);
    std::vector<bool> selected(count, false);
    std::size_t begin = 0;
    while (begin <= selector.size()) {
        std::size_t comma = selector.find(',', begin);
        if (comma == std::string_view::npos) comma = selector.size();
        const std::string_view piece = trim_white_space(selector.substr(begin, comma - begin));
        begin = comma + 1;
        if (piece.empty()) continue;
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
    auto path = parse_path_data(trim_white_space(path_data));
    if (!path) return forward(path.error());
    for (const std::string& operation : settings.operations) {
        if (auto done = apply_operation(*path, operation); !done) return forward(done.error());
    }
    return write_path_data(*path, settings.decimals, settings.minify);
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
    auto options = read_path_options(words);
    if (!options) return forward(options.error());
    if (options->path && options->input) return fail("Use either --path or --input, not both");
    if (!options->path && !options->input) return fail("Provide --path or --input");

    if (options->path) return finish(edit_raw_path_data(*options->path, options->edit), options->output);
    auto text = read_text_file(*options->input);
    if (!text) return forward(text.error());
    if (looks_like_svg_markup(*text)) {
        return finish(edit_svg_path_attributes(*text, options->select, options->edit), options->output);
    }
    return finish(edit_raw_path_data(*text, options->edit), options->output);
}

}  // namespace krelo
