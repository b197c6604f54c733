/*
 * Reads a command's option words front to back over an owned copy, handing out each word once.
 */
#include "cli/arg_cursor.h"

namespace krelo::cli {

ArgCursor arg_cursor_new(std::span<const std::string> words) {
    return ArgCursor{std::vector<std::string>(words.begin(), words.end()), 0};
}

std::optional<std::string> arg_cursor_take(ArgCursor& cursor) {
    if (cursor.next >= cursor.words.size()) return std::nullopt;
    // Post-increment hands back the current word, then moves past it, so no word is taken twice.
    return cursor.words[cursor.next++];
}

Result<std::string> arg_cursor_value(ArgCursor& cursor, std::string_view long_name) {
    if (auto word = arg_cursor_take(cursor)) return std::move(*word);
    return fail(std::string(long_name) + " requires a value");
}

}  // namespace krelo::cli
