/*
 * Maps a command word to its table row by a linear scan over a fixed array, matching either the
 * full name or the short alias. The array is a function-local static, so a returned pointer stays
 * valid for the rest of the program.
 */
#include "cli/command_table.h"

#include "cli/help_texts.h"

namespace krelo::cli {

const CommandEntry* find_command(std::string_view word) {
    // The built commands. A command joins this table together with its handler.
    static const CommandEntry kCommands[] = {
        {"path", "p", help::kPath, {}, run_path_command},
        {"opt", "o", help::kOpt, {}, run_opt_command},
        {"trace", "t", help::kTrace, {}, run_trace_command},
        {"trace2", "t2", help::kTrace2, {}, run_trace2_command},
        {"center", "c", help::kCenter, {}, run_center_command},
        {"info", "i", help::kInfo, {}, run_info_command},
        {"validate", "v", help::kValidate, help::kValidateAlias, run_validate_command},
        {"measure", "m", help::kMeasure, {}, run_measure_command},
        {"sanitize", "s", help::kSanitize, {}, run_sanitize_command},
        {"viewbox", "b", help::kViewbox, {}, run_viewbox_command},
        {"convert", "x", help::kConvert, {}, run_convert_command},
        {"plugins", "l", help::kPlugins, {}, run_plugins_command},
    };
    for (const CommandEntry& entry : kCommands) {
        // An empty word matches no row, since every name and alias listed here is non-empty.
        if (word == entry.name || word == entry.alias) return &entry;
    }
    return nullptr;
}

}  // namespace krelo::cli
