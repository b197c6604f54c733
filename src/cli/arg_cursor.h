#pragma once
// The reading position over one command's option words.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace krelo::cli {

// Invariant: next <= words.size(); words before `next` have been read.
struct ArgCursor {
    std::vector<std::string> words;  // the words after the command word, owned
    std::size_t next = 0;            // index of the next word not yet read
};

// A cursor over a copy of `words`, positioned at the first.
ArgCursor arg_cursor_new(std::span<const std::string> words);

// The next word (a copy), advancing the cursor; nullopt when none is left.
std::optional<std::string> arg_cursor_take(ArgCursor& cursor);

// The value of an option whose own word was just taken: the next word,
// whatever it is (also one that begins with "-"), advancing the cursor.
// Fails with "{long_name} requires a value" when no word is left.
Result<std::string> arg_cursor_value(ArgCursor& cursor, std::string_view long_name);

}  // namespace krelo::cli
