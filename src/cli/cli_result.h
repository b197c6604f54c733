#pragma once
// The outcome of one command-line run.

#include <cstdint>
#include <string>

namespace krelo::cli {

// What one run of the command line hands back to its caller. Nothing is ever
// printed to the process's own streams: the caller decides where the texts go.
// Invariant: exit_code is 0 (success, a help text, the version text), 1 (the
// command failed, or validate found the document invalid) or 2 (the first
// word names no command); stderr_text is empty whenever exit_code is 0, and
// stdout_text is empty whenever the command failed (validate's report aside).
struct CliResult {
    std::int32_t exit_code = 0;
    std::string stdout_text;  // output, help or version text; no line feed added
    std::string stderr_text;  // the failure message; no line feed added
};

}  // namespace krelo::cli
