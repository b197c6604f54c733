#pragma once
// Field codecs: small value objects that read one JSON value into one C++
// value through a Cursor. A record schema (json_record.h) holds one codec per
// field; codecs nest (a list of optional strings is list_of(optional_of(...))).
//
// Every codec C offers
//   using value_type = T;
//   Result<void> read(Cursor&, T& out) const;   // reads one value into out
//   std::string wanted() const;                 // the "expected ..." text
// and leaves `out` in an unspecified state when reading fails (readers hand
// back no partial result, so nobody looks at it).
//
// DefaultCodec<T> picks the codec for a C++ type:
//   bool -> "a boolean", std::string -> "a string",
//   std::uint8_t/uint16_t/uint32_t/uint64_t -> "u8"/"u16"/"u32"/"u64",
//   std::int32_t/int64_t -> "i32"/"i64", double -> "f64",
//   json::Value -> any value, std::optional<X> -> null or X,
//   std::vector<X> -> "a sequence" of X, std::array<X, N> -> "an array of
//   length N" of X, and a record type R whose schema is found by
//   argument-dependent lookup of `json_schema(json::Tag<R>)` (json_record.h).
// Use an explicit codec where the wanted-text differs from the default, such
// as usize_codec for a machine-word count: optional_of(usize_codec).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_cursor.h"

namespace krelo::json {

// A type tag for argument-dependent lookup of record schemas.
template <class T>
struct Tag {};

// ---- scalars ---------------------------------------------------------------

struct BoolCodec {
    using value_type = bool;
    Result<void> read(Cursor& in, bool& out) const {
        auto v = in.read_bool("a boolean");
        if (!v) return forward(v.error());
        out = *v;
        return {};
    }
    std::string wanted() const { return "a boolean"; }
};

struct StringCodec {
    using value_type = std::string;
    Result<void> read(Cursor& in, std::string& out) const { return in.read_string(out, "a string"); }
    std::string wanted() const { return "a string"; }
};

// An unsigned integer type; `name` is its short name in messages.
template <class U>
struct UnsignedCodec {
    using value_type = U;
    std::string_view name = default_name();

    Result<void> read(Cursor& in, U& out) const {
        auto v = in.read_unsigned(std::numeric_limits<U>::max(), name);
        if (!v) return forward(v.error());
        out = static_cast<U>(*v);
        return {};
    }
    std::string wanted() const { return std::string(name); }

    static constexpr std::string_view default_name() {
        if constexpr (sizeof(U) == 1) return "u8";
        else if constexpr (sizeof(U) == 2) return "u16";
        else if constexpr (sizeof(U) == 4) return "u32";
        else return "u64";
    }
};

// A signed integer type; `name` is its short name in messages.
template <class I>
struct SignedCodec {
    using value_type = I;
    std::string_view name = default_name();

    Result<void> read(Cursor& in, I& out) const {
        auto v = in.read_signed(std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), name);
        if (!v) return forward(v.error());
        out = static_cast<I>(*v);
        return {};
    }
    std::string wanted() const { return std::string(name); }

    static constexpr std::string_view default_name() {
        if constexpr (sizeof(I) == 1) return "i8";
        else if constexpr (sizeof(I) == 2) return "i16";
        else if constexpr (sizeof(I) == 4) return "i32";
        else return "i64";
    }
};

struct F64Codec {
    using value_type = double;
    Result<void> read(Cursor& in, double& out) const {
        auto v = in.read_f64("f64");
        if (!v) return forward(v.error());
        out = *v;
        return {};
    }
    std::string wanted() const { return "f64"; }
};

// Any JSON value, kept as a dynamic value (plugin parameters and the like).
struct AnyCodec {
    using value_type = Value;
    Result<void> read(Cursor& in, Value& out) const {
        auto v = in.read_value();
        if (!v) return forward(v.error());
        out = std::move(*v);
        return {};
    }
    std::string wanted() const { return "any valid JSON value"; }
};

inline constexpr BoolCodec bool_codec{};
inline constexpr StringCodec string_codec{};
inline constexpr UnsignedCodec<std::uint8_t> u8_codec{};
inline constexpr UnsignedCodec<std::uint64_t> u64_codec{};
// The unsigned machine-word type (counts such as indent widths and precisions).
inline constexpr UnsignedCodec<std::uint64_t> usize_codec{"usize"};
inline constexpr F64Codec f64_codec{};
inline constexpr AnyCodec any_codec{};

// ---- compounds -------------------------------------------------------------

// null for an absent value, otherwise the inner codec's value.
template <class C>
struct OptionalCodec {
    using value_type = std::optional<typename C::value_type>;
    C inner{};

    Result<void> read(Cursor& in, value_type& out) const {
        auto is_null = in.read_null_if_next();
        if (!is_null) return forward(is_null.error());
        if (*is_null) {
            out.reset();
            return {};
        }
        typename C::value_type value{};
        if (auto r = inner.read(in, value); !r) return r;
        out = std::move(value);
        return {};
    }
    std::string wanted() const { return "option"; }
};

// A JSON array of any length, each element read by the inner codec.
template <class C>
struct ListCodec {
    using value_type = std::vector<typename C::value_type>;
    C inner{};

    Result<void> read(Cursor& in, value_type& out) const {
        auto opened = in.open("a sequence", {.array = true});
        if (!opened) return forward(opened.error());
        out.clear();
        for (;;) {
            auto more = in.next_element();
            if (!more) return forward(more.error());
            if (!*more) break;
            out.emplace_back();
            if (auto r = inner.read(in, out.back()); !r) return r;
        }
        return in.close_array();
    }
    std::string wanted() const { return "a sequence"; }
};

// A JSON array of exactly N elements: fewer give "invalid length {n},
// expected an array of length N" after the closing bracket, more give
// "trailing characters".
template <class C, std::size_t N>
struct ArrayCodec {
    using value_type = std::array<typename C::value_type, N>;
    C inner{};

    Result<void> read(Cursor& in, value_type& out) const {
        auto opened = in.open(wanted(), {.array = true});
        if (!opened) return forward(opened.error());
        for (std::size_t i = 0; i < N; ++i) {
            auto more = in.next_element();
            if (!more) return forward(more.error());
            if (!*more) {
                if (auto closed = in.close_array(); !closed) return closed;
                return forward(in.invalid_length(i, wanted()));
            }
            if (auto r = inner.read(in, out[i]); !r) return r;
        }
        return in.close_array();
    }
    std::string wanted() const { return "an array of length " + std::to_string(N); }
};

template <class C>
constexpr OptionalCodec<C> optional_of(C inner) { return OptionalCodec<C>{inner}; }
template <class C>
constexpr ListCodec<C> list_of(C inner) { return ListCodec<C>{inner}; }
template <std::size_t N, class C>
constexpr ArrayCodec<C, N> array_of(C inner) { return ArrayCodec<C, N>{inner}; }

// ---- the codec of a C++ type -------------------------------------------------

template <class T>
struct DefaultCodecOf;  // specialised below and in json_record.h

template <class T>
using DefaultCodec = typename DefaultCodecOf<T>::type;

template <> struct DefaultCodecOf<bool> { using type = BoolCodec; };
template <> struct DefaultCodecOf<std::string> { using type = StringCodec; };
template <> struct DefaultCodecOf<std::uint8_t> { using type = UnsignedCodec<std::uint8_t>; };
template <> struct DefaultCodecOf<std::uint16_t> { using type = UnsignedCodec<std::uint16_t>; };
template <> struct DefaultCodecOf<std::uint32_t> { using type = UnsignedCodec<std::uint32_t>; };
template <> struct DefaultCodecOf<std::uint64_t> { using type = UnsignedCodec<std::uint64_t>; };
template <> struct DefaultCodecOf<std::int32_t> { using type = SignedCodec<std::int32_t>; };
template <> struct DefaultCodecOf<std::int64_t> { using type = SignedCodec<std::int64_t>; };
template <> struct DefaultCodecOf<double> { using type = F64Codec; };
template <> struct DefaultCodecOf<Value> { using type = AnyCodec; };
template <class X>
struct DefaultCodecOf<std::optional<X>> { using type = OptionalCodec<DefaultCodec<X>>; };
template <class X>
struct DefaultCodecOf<std::vector<X>> { using type = ListCodec<DefaultCodec<X>>; };
template <class X, std::size_t N>
struct DefaultCodecOf<std::array<X, N>> { using type = ArrayCodec<DefaultCodec<X>, N>; };

}  // namespace krelo::json
