// The opt command (optimize one SVG file) and the plugins command (list the
// optimizer's plugins).

#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/command_table.h"
#include "cli/option_reader.h"
#include "cli/optimizer_options.h"
#include "optimizer/optimizer_driver.h"

namespace krelo::cli {
namespace {

struct OptCommandOptions {
    std::optional<std::string> input;
    std::optional<std::string> output;
    OptimizerCliOptions optimizer;
};

const json::OptionTable<OptCommandOptions>& opt_option_table() {
    static const auto table = json::OptionTable<OptCommandOptions>()
                                  .option("--input", &OptCommandOptions::input)
                                  .alias("-i")
                                  .option("--output", &OptCommandOptions::output)
                                  .alias("-o")
                                  .include(&OptCommandOptions::optimizer, optimizer_option_table());
    return table;
}

}  // namespace

// Every word is read first; then the listing (which needs no input and
// ignores --output), or the optimized file.
Result<CommandOutput> run_opt_command(std::span<const std::string> words) {
    OptCommandOptions options;
    if (auto read = read_command_options(words, opt_option_table(), options); !read) return forward(read.error());
    if (options.optimizer.list_plugins) return CommandOutput{format_plugin_listing()};
    if (!options.input) return fail("--input is required");
    auto text = read_text_file(*options.input);
    if (!text) return forward(text.error());
    auto optimized = optimizer::optimize_svg_text(*text, optimizer_cli_to_options(options.optimizer));
    if (!optimized) return forward(optimized.error());
    auto out = write_cli_output(std::move(*optimized), options.output);
    if (!out) return forward(out.error());
    return CommandOutput{std::move(*out)};
}

// The listing, whatever the words.
Result<CommandOutput> run_plugins_command(std::span<const std::string>) {
    return CommandOutput{format_plugin_listing()};
}

}  // namespace krelo::cli
