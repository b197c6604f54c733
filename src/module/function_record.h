#pragma once
// Function records: the declarative description of every Python-callable.
//
// One record per module function or `PathData` method: its name, its text
// signature (the callable's only documentation, read by `inspect`), its
// parameters and its body. The call entry (call_entry.h) does everything a
// record describes -- binding, access on the receiver, conversion, the
// writer bound, mapping the outcome -- so a body only computes.
//
// Writing a function takes three pieces, in this order:
//
//   // 1. The parameters, once, as a named list.
//   constexpr auto kScale2dParams = param_list(params::number("sx"), params::number("sy").or_none());
//
//   // 2. The body reads each argument by its parameter name.
//   Reply scale_2d(Args<kScale2dParams> args) {
//       const double sx = args.get<"sx">();                 // double
//       const std::optional<double> sy = args.get<"sy">();  // "or None": optional
//       return py_matrix(pathdata::scaling(sx, sy.value_or(sx)));
//   }
//
//   // 3. The record ties name, signature, list and body together.
//   constexpr FunctionRecord kScale2d =
//       function_record<kScale2dParams, scale_2d>("scale_2d", "scale_2d(sx, sy)\n--\n\n");
//
// Everything about an argument is checked at compile time: `get<"name">`
// fails to compile when the list has no parameter of that name, its type
// follows the parameter's kind (see `ArgType` in call_args.h), and the record
// only accepts a body whose `Args` is built on the record's own list. So
// renaming, reordering or retyping a parameter either keeps every body
// correct or stops the build; no body reads a slot by position.
//
// A body receives the converted arguments and returns a `Reply`:
//   - a PyRef holding the result object (see to_python.h for builders);
//   - an engine `Error` (`return forward(r.error())`, `return fail("...")`):
//     raised as ValueError with exactly its message, whatever its kind;
//   - an empty PyRef when a Python exception is already set (a failed
//     builder, or a body that raised something itself).
// A C++ exception out of a body is caught by the entry: std::bad_alloc
// becomes MemoryError, anything else the internal-error exception.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "base/result.h"
#include "module/parameters.h"
#include "module/py_ref.h"

namespace krelo::module {

class CallArgs;

using Reply = Result<PyRef>;
using Body = Reply (*)(CallArgs& args);

// What a call takes on its receiver. Module functions and static methods
// have no receiver; instance methods take exclusive access (they change the
// object) or shared access (they only read it).
enum class Access : unsigned char { Module, Static, Exclusive, Shared };

constexpr bool has_receiver(Access access) {
    return access == Access::Exclusive || access == Access::Shared;
}

// The most parameters any function has (rect_to_path).
inline constexpr std::size_t kMaxParams = 8;

// The parameters of one callable, in declaration order, built at compile time
// by `param_list`. Invariants (checked when built): at most kMaxParams
// params; required params all come before params with defaults
// (`required_count` counts them); names are unique; only counts are bounded
// by the writer.
template <std::size_t N>
struct ParamList {
    std::array<Param, N> params{};
    std::size_t required_count = 0;

    static constexpr std::size_t size() { return N; }

    // The position of the parameter called `name`, or N when there is none.
    constexpr std::size_t index_of(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (std::string_view(params[i].name) == name) return i;
        }
        return N;
    }
};

template <class... P>
constexpr ParamList<sizeof...(P)> param_list(P... list) {
    static_assert(sizeof...(P) <= kMaxParams, "too many parameters: raise kMaxParams");
    ParamList<sizeof...(P)> out{{list...}, 0};
    bool seen_default = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Param& p = out.params[i];
        if (out.index_of(p.name) != i) throw "duplicate parameter name";
        if (p.fallback.required()) {
            if (seen_default) throw "a required parameter follows one with a default";
            ++out.required_count;
        } else {
            seen_default = true;
        }
        if (p.bounded_by_writer && p.kind != Kind::Count) throw "only counts reach the writer";
    }
    return out;
}

// The list of a callable without parameters.
inline constexpr ParamList<0> kNoParams{};

// The view a body gets of its arguments, by the names of list L (call_args.h).
template <const auto& L>
class Args;

// The record's entry into a body written against list L (call_args.h).
template <const auto& L, Reply (*B)(Args<L>)>
Reply run_body(CallArgs& call);

// Invariant: `params[0..param_count)` is a ParamList's content (so its
// invariants hold), and `body` reads them through Args of that same list.
struct FunctionRecord {
    const char* name = "";
    // "name(params)\n--\n\n"; methods begin the list with `$self`.
    const char* signature = "";
    Body body = nullptr;
    Access access = Access::Module;
    // "PathData" for methods, nullptr for module functions: messages name
    // the callable "name()" or "PathData.name()".
    const char* class_name = nullptr;
    std::array<Param, kMaxParams> params{};
    std::size_t param_count = 0;
    std::size_t required_count = 0;

    constexpr std::span<const Param> parameters() const { return {params.data(), param_count}; }
};

namespace detail {

template <std::size_t N>
constexpr FunctionRecord make_record(const char* name, const char* signature, Body body, Access access,
                                     const char* class_name, const ParamList<N>& list) {
    FunctionRecord r;
    r.name = name;
    r.signature = signature;
    r.body = body;
    r.access = access;
    r.class_name = class_name;
    for (const Param& p : list.params) r.params[r.param_count++] = p;
    r.required_count = list.required_count;
    return r;
}

}  // namespace detail

// A module function whose body B reads the parameters of list L (see the
// example at the top).
template <const auto& L, Reply (*B)(Args<L>)>
constexpr FunctionRecord function_record(const char* name, const char* signature) {
    return detail::make_record(name, signature, &run_body<L, B>, Access::Module, nullptr, L);
}

// A method of `PathData`; `access` is Static (no receiver), Exclusive or
// Shared. The body reaches the receiver through `args.path_data()`.
template <const auto& L, Reply (*B)(Args<L>)>
constexpr FunctionRecord method_record(const char* name, const char* signature, Access access) {
    if (access == Access::Module) throw "a method needs Static, Exclusive or Shared access";
    return detail::make_record(name, signature, &run_body<L, B>, access, "PathData", L);
}

// --- Compile-time check that a record's text signature agrees with its
// parameters (names, order, which have defaults, and the default values).

namespace detail {

constexpr bool parse_unsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty()) return false;
    out = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        out = out * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    return true;
}

// "12.5", "-0.25", "3.0": the plain forms used for defaults.
constexpr bool parse_plain_decimal(std::string_view text, double& out) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return false;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    if (!parse_unsigned(text.substr(0, point), whole)) return false;
    if (!parse_unsigned(text.substr(point + 1), fraction)) return false;
    double scale = 1.0;
    for (std::size_t i = point + 1; i < text.size(); ++i) scale *= 10.0;
    out = static_cast<double>(whole) + static_cast<double>(fraction) / scale;
    if (negative) out = -out;
    return true;
}

constexpr bool default_text_matches(const Default& d, std::string_view text) {
    switch (d.tag) {
        case Default::Tag::Required: return false;
        case Default::Tag::None: return text == "None";
        case Default::Tag::Flag: return text == (d.flag ? "True" : "False");
        case Default::Tag::Count: {
            std::uint64_t value = 0;
            return parse_unsigned(text, value) && value == d.count;
        }
        case Default::Tag::Number: {
            double value = 0.0;
            return parse_plain_decimal(text, value) && value == d.number;
        }
    }
    return false;
}

}  // namespace detail

constexpr bool signature_matches(const FunctionRecord& r) {
    std::string_view sig = r.signature;
    const std::string_view name = r.name;
    constexpr std::string_view tail = ")\n--\n\n";
    if (!sig.starts_with(name)) return false;
    sig.remove_prefix(name.size());
    if (!sig.starts_with('(') || !sig.ends_with(tail)) return false;
    std::string_view list = sig.substr(1, sig.size() - 1 - tail.size());
    if (has_receiver(r.access)) {
        if (!list.starts_with("$self")) return false;
        list.remove_prefix(5);
        if (!list.empty()) {
            if (!list.starts_with(", ")) return false;
            list.remove_prefix(2);
        }
    }
    std::size_t i = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(", ");
        const std::string_view piece = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 2);
        if (i >= r.param_count) return false;
        const Param& p = r.params[i++];
        const std::size_t eq = piece.find('=');
        if (piece.substr(0, eq) != p.name) return false;
        if ((eq != std::string_view::npos) == p.fallback.required()) return false;
        if (eq != std::string_view::npos && !detail::default_text_matches(p.fallback, piece.substr(eq + 1))) {
            return false;
        }
    }
    return i == r.param_count;
}

}  // namespace krelo::module
