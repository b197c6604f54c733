#pragma once
// A forward-only cursor over one JSON text: the building block of every
// JSON reader of the system (dynamic values, typed records, field codecs).
//
// The cursor reads standard JSON straight from the borrowed text, without a
// token list or a tree in between, and reports the first fault in text order
// as one message of the form "{fault} at line {L} column {C}": lines count
// from 1, the column counts the bytes from the start of that line up to the
// place where the fault was noticed. Two kinds of place exist:
//   - "here": after the bytes consumed so far (used for faults found in
//     something already read, such as a value of the wrong type);
//   - "at the peeked byte": the byte looked at but not consumed counts too
//     (used for unexpected bytes; at the end of the text this is the end).
//
// Depth rule: arrays and objects may nest at most 127 deep, counted over the
// whole text (skipped values and dynamic values included); opening a 128th
// level fails with "recursion limit exceeded" at the opening bracket. No
// operation recurses deeper than that, so hostile nesting cannot exhaust the
// C stack.
//
// JSON white space is space, tab, line feed and carriage return only.
// Every reading operation skips white space before the value it reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/json_value.h"

namespace krelo::json {

// Invariant: index_ <= text_.size(); depth_ counts the arrays and objects
// opened and not yet closed, never above kMaxDepth; first_[depth_] tells
// whether the innermost open array or object has not yet given an element.
class Cursor {
  public:
    // Arrays and objects opened at once, at most.
    static constexpr int kMaxDepth = 127;

    explicit Cursor(std::string_view text) : text_(text) {}

    // ---- looking ahead -------------------------------------------------

    // Skips JSON white space; returns the next byte (0 to 255) without
    // consuming it, or -1 at the end of the text.
    int peek();
    // Consumes one byte. Precondition: not at the end.
    void advance() { ++index_; }
    std::size_t index() const { return index_; }

    // ---- errors --------------------------------------------------------

    // `fault` placed after the bytes consumed so far.
    Error error_here(std::string_view fault) const;
    // `fault` placed so that the byte at the cursor counts (capped at the end).
    Error error_at_peek(std::string_view fault) const;

    // The refusal of the next value for a reader that wants `wanted`
    // (such as "a string", "u8" or "struct ImageCore"):
    // "invalid type: {found}, expected {wanted}". Strings, numbers and the
    // literals are read whole first and the message is placed after them;
    // an array or object is not entered and the message is placed before its
    // bracket; a byte that starts no value gives "expected value". A syntax
    // fault inside the offending value (a bad escape, a number too large)
    // is returned instead.
    Error invalid_type_at_next(std::string_view wanted);

    // ---- scalar values -------------------------------------------------
    // Each reads exactly one value of its JSON type; any other value is
    // refused through invalid_type_at_next(wanted); the end of the text gives
    // "EOF while parsing a value".

    Result<bool> read_bool(std::string_view wanted);
    // Decodes escapes (\uXXXX pairs included) into UTF-8.
    Result<void> read_string(std::string& out, std::string_view wanted);
    // A JSON integer from 0 to `max`. A negative integer or one above `max`
    // gives "invalid value: integer `{}`, expected {wanted}" after the number;
    // a number with a fraction or exponent, or beyond the 64-bit range, is a
    // float and gives the invalid-type message.
    Result<std::uint64_t> read_unsigned(std::uint64_t max, std::string_view wanted);
    // A JSON integer from `min` to `max`, refused as read_unsigned does.
    Result<std::int64_t> read_signed(std::int64_t min, std::int64_t max, std::string_view wanted);
    // Any JSON number; integers are converted. A number too large for a
    // 64-bit float gives "number out of range".
    Result<double> read_f64(std::string_view wanted);
    // When the next value is null, consumes it and returns true; otherwise
    // consumes nothing (beyond white space) and returns false.
    Result<bool> read_null_if_next();

    // ---- whole values --------------------------------------------------

    // Any JSON value as a dynamic value. Integers stay integers (negative
    // ones as int64, others as uint64 when they exceed int64; "-0" and
    // integers beyond the 64-bit range read as floats); a key given twice in
    // one object keeps its last value.
    Result<Value> read_value();
    // Reads past one JSON value, checking that it is well formed and obeys
    // the depth rule, without building it (the values of unknown keys).
    // Checks are those of a skipping reader: number magnitudes and the
    // pairing of \u surrogate escapes are not examined, a comma right before
    // a closing bracket gives "expected value" (arrays) or "key must be a
    // string" (objects), and a number cut short by the end of the text gives
    // "invalid number".
    Result<void> skip_value();

    // ---- arrays and objects --------------------------------------------

    enum class Opened { Array, Object };
    // The kinds open() accepts; a kind left out is refused.
    struct Accepted {
        bool array = false;
        bool object = false;
    };

    // Opens the array or object that comes next (the bracket is consumed and
    // the depth rule applied). A value of another kind, or a kind that
    // `accepted` leaves out, is refused through invalid_type_at_next(wanted).
    Result<Opened> open(std::string_view wanted, Accepted accepted);

    // Inside an opened array: true when an element follows (its separating
    // comma consumed), false when the closing bracket is next (not consumed).
    // Faults: "expected `,` or `]`", "trailing comma",
    // "EOF while parsing a list", "EOF while parsing a value".
    Result<bool> next_element();
    // Closes an opened array once its reader has read what it wanted: the
    // closing bracket must be next. A further element gives "trailing
    // characters" ("trailing comma" when only a comma stands before the
    // bracket).
    Result<void> close_array();

    // Inside an opened object: reads the next key into `key` and returns
    // true, or returns false when the closing brace is next (not consumed).
    // The colon is not consumed. Faults: "expected `,` or `}`",
    // "key must be a string", "trailing comma", "EOF while parsing an object".
    Result<bool> next_key(std::string& key);
    // Consumes the colon after a key ("expected `:`" otherwise).
    Result<void> read_colon();
    // Closes an opened object; the closing brace must be next.
    Result<void> close_object();

    // ---- record-level faults -------------------------------------------
    // These faults concern a whole record rather than one value; they are
    // placed where reading of the record stopped.

    // "duplicate field `{name}`", placed after the repeated key and the white
    // space that follows it. Call right after next_key returned the key.
    Error duplicate_field(std::string_view name);
    // "missing field `{name}`", placed here. Call after close_object.
    Error missing_field(std::string_view name) const;
    // "invalid length {count}, expected {wanted}", placed here. Call after
    // close_array.
    Error invalid_length(std::size_t count, std::string_view wanted) const;

    // ---- end of text ---------------------------------------------------

    // Succeeds when only white space remains; "trailing characters" otherwise.
    Result<void> finish();

  private:
    struct Number;
    Result<Number> read_number(bool keep_value);
    Result<void> read_literal(std::string_view rest);
    Result<void> read_string_body(std::string* out);
    Result<void> read_escape(std::string* out);
    Result<unsigned> read_hex4();
    Result<void> enter();
    void leave() { --depth_; }
    Result<void> skip_array();
    Result<void> skip_object();
    Result<void> read_array_value(Value& out);
    Result<void> read_object_value(Value& out);
    Error invalid_number_value(const Number& number, std::string_view wanted) const;
    Error position_error(std::string_view fault, std::size_t at) const;

    std::string_view text_;
    std::size_t index_ = 0;
    int depth_ = 0;
    std::array<bool, kMaxDepth + 1> first_{};
};

}  // namespace krelo::json
