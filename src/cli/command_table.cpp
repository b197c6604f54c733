#include "cli/command_table.h"

#include "cli/help_texts.h"

namespace krelo::cli {

const CommandEntry* find_command(std::string_view word) {
    // The built commands. A command joins this table together with its handler.
    static const CommandEntry kCommands[] = {
        {"path", "p", help::kPath, {}, run_path_command},
        {"opt", "o", help::kOpt, {}, run_opt_command},
        {"info", "i", help::kInfo, {}, run_info_command},
        {"validate", "v", help::kValidate, help::kValidateAlias, run_validate_command},
        {"plugins", "l", help::kPlugins, {}, run_plugins_command},
    };
    for (const CommandEntry& entry : kCommands) {
        if (word == entry.name || word == entry.alias) return &entry;
    }
    return nullptr;
}

}  // namespace krelo::cli
