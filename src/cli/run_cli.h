#pragma once
// The command-line entry: one list of words in, one CliResult out.

#include <string>
#include <vector>

#include "cli/cli_result.h"

namespace krelo::cli {

// Runs the command line over `args`, the argument words exactly as the caller
// gave them, with no program name in front: the first word is the command
// word, or a help or version word. Never fails and never throws for any
// input: every failure is inside the result. Touches only the files that the
// chosen command reads and the file named by its `--output`.
CliResult run_cli(const std::vector<std::string>& args);

}  // namespace krelo::cli
