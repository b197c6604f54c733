// The dispatcher: help and version words first, then the command word.

#include "cli/run_cli.h"

#include <algorithm>
#include <span>

#include "cli/command_table.h"
#include "cli/help_texts.h"

namespace krelo::cli {
namespace {

bool is_help_word(std::string_view word) { return word == "-h" || word == "help" || word == "--help"; }

bool is_version_word(std::string_view word) {
    return word == "-v" || word == "-V" || word == "version" || word == "--version";
}

CliResult success(std::string_view text) { return CliResult{0, std::string(text), std::string()}; }

CliResult invalid_choice(std::string_view word) {
    return CliResult{2, std::string(), "invalid choice: '" + std::string(word) + "'"};
}

}  // namespace

std::string command_error_text(const Error& error) {
    if (error.kind == ErrorKind::ValueError) return "ValueError: " + error.message;
    return error.message;
}

CliResult run_cli(const std::vector<std::string>& args) {
    if (args.empty() || is_help_word(args.front())) return success(help::kMain);
    const std::string& first = args.front();
    if (is_version_word(first)) return success(help::kVersion);

    const CommandEntry* command = find_command(first);
    if (command == nullptr) return invalid_choice(first);

    // A help word anywhere after the command word, in whatever role it would
    // have had, answers with the command's help and runs nothing.
    std::span<const std::string> rest(args.begin() + 1, args.end());
    if (std::any_of(rest.begin(), rest.end(), [](const std::string& w) { return is_help_word(w); })) {
        const bool by_alias = first == command->alias;
        return success(by_alias && !command->alias_help.empty() ? command->alias_help : command->help);
    }

    auto outcome = command->handler(rest);
    if (!outcome) return CliResult{1, std::string(), command_error_text(outcome.error())};
    return CliResult{outcome->valid ? 0 : 1, std::move(outcome->text), std::string()};
}

}  // namespace krelo::cli
