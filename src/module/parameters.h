#pragma once
// Parameter descriptions of Python-callable functions and methods.
//
// A `Param` says how the call entry binds and converts one argument: its
// name (for keywords and messages), its kind, whether None means "not given",
// what an omitted argument takes, and whether it is a count that reaches the
// number writer (and so is bounded by `pathdata::kMaxWriterCount`). Params are
// literal values, built at compile time with the builders in `params`:
//
//   params::text("path_data")                       required str
//   params::number("cx", 0.0)                      float, default 0.0
//   params::number("ty").or_none()                 required, None = not given
//   params::count("decimals", 4).writer_decimals() default 4, at most 65535
//   params::count("precision").default_none().writer_decimals()
//   params::flag("minify", false)                  True/False only
//   params::numbers("matrix"), params::texts("args")

#include <cstdint>

#include "pathdata/number_format.h"

namespace krelo::module {

// How an argument is converted, and what the body receives.
enum class Kind : unsigned char {
    Text,     // str (and subclasses) -> UTF-8 std::string_view
    Number,   // float conversion (float, int, __float__, __index__) -> double
    Count,    // int or __index__, not float -> std::uint64_t
    Flag,     // True / False, or a NumPy boolean -> bool
    Numbers,  // a sequence (not str) of numbers -> std::vector<double>
    Texts,    // a sequence (not str) of str -> std::vector<std::string_view>
};

// What an omitted argument takes. Invariant: `tag` says which field is
// meaningful; `Required` means the argument must be given.
struct Default {
    enum class Tag : unsigned char { Required, None, Number, Count, Flag };
    Tag tag = Tag::Required;
    double number = 0.0;
    std::uint64_t count = 0;
    bool flag = false;

    constexpr bool required() const { return tag == Tag::Required; }
};

struct Param {
    const char* name = "";
    Kind kind = Kind::Text;
    // None (given, or taken as the default) means "not given": the body sees
    // an absent value and nothing is converted.
    bool accepts_none = false;
    Default fallback;
    // A count handed to the number writer: above pathdata::kMaxWriterCount the call
    // fails with ValueError before the body runs.
    bool bounded_by_writer = false;

    // "or None": an explicit None means the value is not given.
    constexpr Param or_none() const {
        Param p = *this;
        p.accepts_none = true;
        return p;
    }
    // "or None" with None as the default (shown as `name=None`).
    constexpr Param default_none() const {
        Param p = or_none();
        p.fallback = Default{};
        p.fallback.tag = Default::Tag::None;
        return p;
    }
    // The count reaches the number writer: at most pathdata::kMaxWriterCount.
    constexpr Param writer_decimals() const {
        Param p = *this;
        p.bounded_by_writer = true;
        return p;
    }
};

namespace params {

namespace detail {

constexpr Param make(const char* name, Kind kind, Default::Tag tag = Default::Tag::Required) {
    Param p;
    p.name = name;
    p.kind = kind;
    p.fallback.tag = tag;
    return p;
}

}  // namespace detail

constexpr Param text(const char* name) { return detail::make(name, Kind::Text); }

constexpr Param number(const char* name) { return detail::make(name, Kind::Number); }
constexpr Param number(const char* name, double fallback) {
    Param p = detail::make(name, Kind::Number, Default::Tag::Number);
    p.fallback.number = fallback;
    return p;
}

constexpr Param count(const char* name) { return detail::make(name, Kind::Count); }
constexpr Param count(const char* name, std::uint64_t fallback) {
    Param p = detail::make(name, Kind::Count, Default::Tag::Count);
    p.fallback.count = fallback;
    return p;
}

constexpr Param flag(const char* name) { return detail::make(name, Kind::Flag); }
constexpr Param flag(const char* name, bool fallback) {
    Param p = detail::make(name, Kind::Flag, Default::Tag::Flag);
    p.fallback.flag = fallback;
    return p;
}

constexpr Param numbers(const char* name) { return detail::make(name, Kind::Numbers); }
constexpr Param texts(const char* name) { return detail::make(name, Kind::Texts); }

}  // namespace params

}  // namespace krelo::module
