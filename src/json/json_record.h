#pragma once
// Record schemas: a record type described once (its name and its fields in
// declaration order, each with its JSON key, its codec and whether it is
// required) and read from either JSON form:
//
//   object form  {"key": value, ...}  keys in any order; a key that names no
//                field is skipped with its value (which must still be well
//                formed); a field named twice fails with "duplicate field `k`"
//                before its second value is read; after the closing brace the
//                first required field not given, in declaration order, fails
//                with "missing field `k`".
//   array form   [v0, v1, ...]  values in declaration order; when the array
//                ends early, the fields left take their defaults, and the
//                first required one among them fails with "invalid length
//                {elements found}, expected struct {Name} with {n} elements";
//                an element beyond the last field fails with
//                "trailing characters".
// Any other JSON value fails with "invalid type: {found}, expected struct
// {Name}". Fields not given keep the value they had in the record that
// reading starts from (a value-initialised T, so default member
// initialisers define the defaults).
//
// Example:
//   struct PluginSpecCore { std::string name; json::Value params; };
//   const json::RecordSchema<PluginSpecCore>& json_schema(json::Tag<PluginSpecCore>) {
//       static const auto schema = json::RecordSchema<PluginSpecCore>("PluginSpecCore")
//           .required("name", &PluginSpecCore::name)
//           .field("params", &PluginSpecCore::params);
//       return schema;
//   }
// Declared in the record's own namespace, such a `json_schema` function makes
// the record usable wherever a codec is picked by type (DefaultCodec), for
// example as the elements of a std::vector<PluginSpecCore> field. Without it,
// pass record_codec(schema) explicitly.

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json_codecs.h"

namespace krelo::json {

// Invariant: fields_ holds the fields in declaration order with distinct keys.
template <class T>
class RecordSchema {
  public:
    // `name` is the record's type name as messages show it ("ImageCore").
    explicit RecordSchema(std::string name) : name_(std::move(name)) {}

    // An optional field: when not given it keeps its starting value.
    template <class M, class C = DefaultCodec<M>>
    RecordSchema& field(std::string key, M T::*member, C codec = C{}) {
        return add(std::move(key), member, std::move(codec), false);
    }
    // A required field: when not given, reading fails (see above).
    template <class M, class C = DefaultCodec<M>>
    RecordSchema& required(std::string key, M T::*member, C codec = C{}) {
        return add(std::move(key), member, std::move(codec), true);
    }

    const std::string& name() const { return name_; }
    std::string wanted() const { return "struct " + name_; }

    // Reads one record (either form) into `out`, which holds the starting
    // values. Fails on the first fault in text order.
    Result<void> read(Cursor& in, T& out) const {
        auto opened = in.open(wanted(), {.array = true, .object = true});
        if (!opened) return forward(opened.error());
        return *opened == Cursor::Opened::Object ? read_object(in, out) : read_array(in, out);
    }

  private:
    struct Field {
        std::string key;
        bool required;
        std::function<Result<void>(Cursor&, T&)> read;
    };

    template <class M, class C>
    RecordSchema& add(std::string key, M T::*member, C codec, bool required) {
        static_assert(std::same_as<typename C::value_type, M>, "codec must read the member's type");
        fields_.push_back(Field{std::move(key), required,
                                [member, codec](Cursor& in, T& record) { return codec.read(in, record.*member); }});
        return *this;
    }

    Result<void> read_object(Cursor& in, T& out) const {
        std::vector<bool> seen(fields_.size(), false);
        std::string key;
        for (;;) {
            auto more = in.next_key(key);
            if (!more) return forward(more.error());
            if (!*more) break;
            std::size_t i = find(key);
            if (i < fields_.size() && seen[i]) return forward(in.duplicate_field(fields_[i].key));
            if (auto colon = in.read_colon(); !colon) return colon;
            if (i == fields_.size()) {
                if (auto skipped = in.skip_value(); !skipped) return skipped;
                continue;
            }
            seen[i] = true;
            if (auto r = fields_[i].read(in, out); !r) return r;
        }
        if (auto closed = in.close_object(); !closed) return closed;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].required && !seen[i]) return forward(in.missing_field(fields_[i].key));
        }
        return {};
    }

    Result<void> read_array(Cursor& in, T& out) const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            auto more = in.next_element();
            if (!more) return forward(more.error());
            if (!*more) return finish_short_array(in, i);
            if (auto r = fields_[i].read(in, out); !r) return r;
        }
        return in.close_array();
    }

    // The array closed after `count` elements: later fields keep their
    // starting values unless one of them is required.
    Result<void> finish_short_array(Cursor& in, std::size_t count) const {
        if (auto closed = in.close_array(); !closed) return closed;
        for (std::size_t i = count; i < fields_.size(); ++i) {
            if (fields_[i].required) return forward(in.invalid_length(i, length_wanted()));
        }
        return {};
    }

    std::string length_wanted() const {
        std::size_t n = fields_.size();
        return wanted() + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
    }

    std::size_t find(std::string_view key) const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].key == key) return i;
        }
        return fields_.size();
    }

    std::string name_;
    std::vector<Field> fields_;
};

// A codec reading a record through a schema that outlives the codec.
template <class T>
struct RecordCodec {
    using value_type = T;
    const RecordSchema<T>* schema = nullptr;

    Result<void> read(Cursor& in, T& out) const { return schema->read(in, out); }
    std::string wanted() const { return schema->wanted(); }
};

template <class T>
RecordCodec<T> record_codec(const RecordSchema<T>& schema) { return RecordCodec<T>{&schema}; }

// A record type with a `json_schema(Tag<T>)` function found by
// argument-dependent lookup.
template <class T>
concept DescribedRecord = requires {
    { json_schema(Tag<T>{}) } -> std::convertible_to<const RecordSchema<T>&>;
};

// Codec picked by type for described records. Default-constructible so it
// can stand in DefaultCodec; finds the schema when reading.
template <DescribedRecord T>
struct DescribedRecordCodec {
    using value_type = T;
    Result<void> read(Cursor& in, T& out) const { return json_schema(Tag<T>{}).read(in, out); }
    std::string wanted() const { return json_schema(Tag<T>{}).wanted(); }
};

template <DescribedRecord T>
struct DefaultCodecOf<T> { using type = DescribedRecordCodec<T>; };

}  // namespace krelo::json
