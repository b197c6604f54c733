#pragma once
// The commands the dispatcher knows: name, alias, help text and handler.
//
// A command is listed here once its handler exists; a word naming a command
// that is not listed behaves exactly like an unknown word.
//
// Adding a command: its help text in help_texts, its handler declared below
// and its row in find_command. The handler reads its words in one call,
// `read_command_options(words, table, options)` (cli/option_reader.h), where
// `options` is a struct whose member initialisers are the defaults and
// `table` its json::OptionTable (json/option_table.h: one entry per option
// with its long name, aliases, value rule and member; see path_command.cpp
// and report_commands.cpp). Then come the command's own checks ("--input is
// required"), its work, and write_cli_output.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace krelo::cli {

// What a command hands back on success. Invariant: `valid` is false only for
// a validation report that found the document invalid (exit code 1 with the
// report still on standard output).
struct CommandOutput {
    std::string text;  // for standard output; empty when written to a file
    bool valid = true;
};

// A handler takes the words after the command word and returns its output or
// an error message (printed bare, or as "ValueError: {}" for that kind).
using CommandHandler = Result<CommandOutput> (*)(std::span<const std::string> words);

// Invariant: names and aliases are unique across the table.
struct CommandEntry {
    std::string_view name;
    std::string_view alias;
    std::string_view help;        // shown for the name and the alias alike
    std::string_view alias_help;  // when not empty, shown for the alias instead
    CommandHandler handler;
};

// The command whose name or alias equals `word` byte for byte; nullptr when
// none does.
const CommandEntry* find_command(std::string_view word);

// The standard-error text of a failed command: a plain message as it is, a
// failure typed as a Python ValueError as "ValueError: {message}".
std::string command_error_text(const Error& error);

// The handlers, one per built command.
Result<CommandOutput> run_path_command(std::span<const std::string> words);
Result<CommandOutput> run_opt_command(std::span<const std::string> words);
Result<CommandOutput> run_plugins_command(std::span<const std::string> words);
Result<CommandOutput> run_trace_command(std::span<const std::string> words);
Result<CommandOutput> run_trace2_command(std::span<const std::string> words);
Result<CommandOutput> run_center_command(std::span<const std::string> words);
Result<CommandOutput> run_info_command(std::span<const std::string> words);
Result<CommandOutput> run_validate_command(std::span<const std::string> words);
Result<CommandOutput> run_measure_command(std::span<const std::string> words);
Result<CommandOutput> run_sanitize_command(std::span<const std::string> words);
Result<CommandOutput> run_viewbox_command(std::span<const std::string> words);
Result<CommandOutput> run_convert_command(std::span<const std::string> words);

}  // namespace krelo::cli
