#pragma once
// The one reader of command options: a command's words read through its
// option table (json/option_table.h).
//
// The rules every command shares:
//   - each word is compared byte for byte with the table's words; there are
//     no positional words, and "--input=a.svg" is no option;
//   - a word that selects no option ends the reading with "unknown option {}";
//   - a flag takes no value; any other option takes the next word, whatever it
//     is (also one that begins with "-"), and its absence ends the reading with
//     "{long name} requires a value", also when an alias was given;
//   - the value goes through the option's rule; a refused value ends the
//     reading with the rule's message: "{long name} must be an integer" (the
//     unsigned and byte rules, and the writer count rule, which also refuses
//     counts above the writers' bound with "{long name} must be at most 65535"),
//     "{long name} must be a number" (the real rule), or a custom reader's own;
//   - giving an option again: a flag changes nothing, a repeated text adds one
//     entry, any other value replaces the earlier one.
// The first failure ends the reading; later words are not looked at. What
// the command checks after all words are read ("--input is required") is the
// command's own business.

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "cli/arg_cursor.h"
#include "json/option_table.h"

namespace krelo::cli {

// The value that `rule` reads for the option `long_name`, taking the next
// word from the cursor when the rule takes one.
Result<json::OptionValue> read_option_value(ArgCursor& cursor, json::OptionRule rule, std::string_view long_name);

// Reads every word into `out`, which holds the defaults (see the rules above).
template <class T>
Result<void> read_command_options(std::span<const std::string> words, const json::OptionTable<T>& table, T& out) {
    ArgCursor cursor = arg_cursor_new(words);
    while (auto word = arg_cursor_take(cursor)) {
        const json::OptionEntry<T>* entry = table.find(*word);
        if (entry == nullptr) return fail("unknown option " + *word);
        auto value = read_option_value(cursor, entry->rule, entry->long_name);
        if (!value) return forward(value.error());
        if (auto stored = entry->store(out, std::move(*value)); !stored) return stored;
    }
    return {};
}

}  // namespace krelo::cli
