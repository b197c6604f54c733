#pragma once
// Splitting path data and number lists into tokens, and reading numbers and
// arc flags from the token stream.
//
// The same tokenizer serves path data, transform lists, viewBox values, point
// lists and colour lists: separators are tab, line feed, form feed, carriage
// return, space and comma; every ASCII letter is a token of its own; a number
// is an optional sign, digits, an optional point with digits and an optional
// exponent. Every other character is dropped (it ends a number in progress).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/decimal.h"  // read_decimal reads the number tokens
#include "base/result.h"

namespace krelo::pathdata {

// The tokens of `text`, in order. Every token is a non-empty slice of `text`
// (no copies), so the text must outlive the returned list. Never fails; an
// empty list is possible.
std::vector<std::string_view> tokenize_path_text(std::string_view text);

// True for the separators of path data and number lists: tab, line feed,
// form feed, carriage return, space and comma (not vertical tab).
inline bool is_list_separator(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == ',';
}

// True when the token is exactly one ASCII letter (a command letter).
inline bool is_command_letter(std::string_view token) {
    if (token.size() != 1) return false;
    const char c = token[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The readers' view of a token list: the tokens and the index of the next one.
// Invariant: index <= tokens.size(). `read_arc_flag` may shrink the token at
// the index to its remainder (packed arc flags), which is just a narrower
// slice of the same text.
struct PathTokenCursor {
    std::vector<std::string_view> tokens;
    std::size_t index = 0;

    bool at_end() const { return index >= tokens.size(); }
    // The next token; only valid when !at_end().
    std::string_view peek() const { return tokens[index]; }
    // True when a next token exists and is a command letter.
    bool next_is_command() const { return !at_end() && is_command_letter(tokens[index]); }
    // Consumes the next token; only valid when !at_end().
    void advance() { ++index; }
    // Drops the first character of the next token (which must be longer than
    // one character), keeping the cursor on it.
    void shrink_front() { tokens[index].remove_prefix(1); }
};

// The same view of the tokens of a text, found one at a time instead of
// being listed first: no memory beyond the text for any length of input.
// While finding a number token the stream also reads its value when that is
// cheap and exact (the usual case), so the readers need not scan it again.
// Invariant: `current_` is the next token (a slice of the text, possibly
// shrunk by shrink_front) unless at_end(); the rest of the text starts right
// after it and ends at `end_`; when `exact_` is set, `value_` is what
// read_decimal gives for `current_`.
class PathTokenStream {
  public:
    explicit PathTokenStream(std::string_view text);

    bool at_end() const { return current_.empty(); }
    std::string_view peek() const { return current_; }
    bool next_is_command() const { return is_command_letter(current_); }
    // The token after the next one, or an empty view when there is none.
    std::string_view peek_second() const;
    void advance() { find_token(current_.data() + current_.size()); }
    void shrink_front() {
        current_.remove_prefix(1);
        exact_ = false;
    }
    // When the next token is a number whose value the stream already read,
    // stores that value, consumes the token and returns true; otherwise
    // changes nothing and returns false (read_number then reads the token,
    // or reports why it is no number).
    bool take_exact_number(double& value) {
        if (!exact_) return false;
        value = value_;
        advance();
        return true;
    }

  private:
    // Makes the first token at or after `from` the next one.
    void find_token(const char* from);

    const char* end_;
    std::string_view current_;
    bool exact_ = false;
    double value_ = 0.0;
};

// Reads one number named `name` (the parameter's name in messages) and
// consumes its token. Errors: "Unexpected end of path data" (no token left,
// nothing consumed), "{name} requires a number" (a command letter, consumed),
// "Invalid numeric token: {token}" (a token that does not read, consumed).
Result<double> read_number(PathTokenCursor& cursor, std::string_view name);

// Reads an arc flag named `name`. A token "0" or "1" is consumed; a longer
// token starting with 0 or 1 yields that flag and is shrunk to its remainder
// without moving the cursor (so "011" reads as 0, 1, 1). Errors: "Arc command
// requires {name}" (no token, or a command letter; nothing consumed) and "Arc
// command {name} must be 0 or 1".
Result<std::uint32_t> read_arc_flag(PathTokenCursor& cursor, std::string_view name);

// The same readers over a token stream.
Result<double> read_number(PathTokenStream& stream, std::string_view name);
Result<std::uint32_t> read_arc_flag(PathTokenStream& stream, std::string_view name);

}  // namespace krelo::pathdata
