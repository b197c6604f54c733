#pragma once
// Reading JSON text: the entry points. Include this header to read JSON.
//
//   parse_json(text)                   -> Result<Value>   dynamic value
//   read_json<T>(text)                 -> Result<T>       typed, codec by type
//   read_json<T>(text, codec)          -> Result<T>       typed, explicit codec
//   read_record(text, schema)          -> Result<T>       a described record
//   read_options_json(text, schema)    -> Result<T>       blank text -> T{}
//
// Every entry reads the whole text as exactly one JSON value with only JSON
// white space (space, tab, line feed, carriage return) around it; anything
// else after the value fails with "trailing characters". Empty text fails with
// "EOF while parsing a value". A failure carries one message, the first fault
// in text order followed by " at line {L} column {C}" (see json_cursor.h), as
// a plain-message Error; callers wrap it in their own text, for example
// "Invalid trace options JSON: {}". No partly read value is ever returned.
//
// Typed reading (json_codecs.h, json_record.h) gives the messages
//   "invalid type: {found}, expected {wanted}"
//   "invalid value: integer `{n}`, expected {wanted}"   (integer out of range)
//   "duplicate field `{key}`", "missing field `{key}`",
//   "invalid length {n}, expected {wanted}", "number out of range",
// with found-texts "null", "boolean `true`", "integer `-1`",
// "floating point `1.5`", "string \"text\"" (Rust-style escapes), "sequence"
// and "map", and wanted-texts "a boolean", "a string", "a sequence", "u8",
// "u64", "usize", "f64", "an array of length N", "struct {Name}".
//
// The depth rule of json_cursor.h applies everywhere: nesting deeper than 127
// arrays/objects fails with "recursion limit exceeded".

#include <optional>
#include <string_view>

#include "base/result.h"
#include "base/unicode.h"
#include "json/json_codecs.h"
#include "json/json_cursor.h"
#include "json/json_record.h"
#include "json/json_value.h"

namespace krelo::json {

// The whole text as a dynamic value.
Result<Value> parse_json(std::string_view text);

// The whole text read by `codec` into a value-initialised T.
template <class T, class C = DefaultCodec<T>>
Result<T> read_json(std::string_view text, const C& codec = C{}) {
    Cursor in(text);
    T value{};
    if (auto r = codec.read(in, value); !r) return forward(r.error());
    if (auto r = in.finish(); !r) return forward(r.error());
    return value;
}

// The whole text as one record of `schema`.
template <class T>
Result<T> read_record(std::string_view text, const RecordSchema<T>& schema) {
    return read_json<T>(text, record_codec(schema));
}

// Option text: absent or blank text (empty, or only characters with the
// Unicode White_Space property) gives the value-initialised record, whose
// member initialisers hold the defaults; any other text is read whole and
// untrimmed by read_record.
template <class T>
Result<T> read_options_json(std::optional<std::string_view> text, const RecordSchema<T>& schema) {
    if (!text || is_blank_option_text(*text)) return T{};
    return read_record(*text, schema);
}

}  // namespace krelo::json
