#pragma once
// The converted arguments of one call, and the view a body reads them by.
//
// `CallArgs` is the storage the call entry fills: slot i holds parameter i of
// the record (declaration order): its converted value, its default when
// omitted, or "absent" for an "or None" parameter given as None (or
// defaulting to None).
//
// `Args<L>` is what a body receives (see function_record.h): it reads a
// parameter by its name in list L, and the name, the slot and the C++ type are
// all settled at compile time:
//
//   kind      plain parameter                       "or None" parameter
//   Text      std::string_view                      std::optional<std::string_view>
//   Number    double                                std::optional<double>
//   Count     std::uint64_t                         std::optional<std::uint64_t>
//   Flag      bool                                  std::optional<bool>
//   Numbers   const std::vector<double>&            (not allowed)
//   Texts     const std::vector<std::string_view>&  (not allowed)
//
// Texts are views into the UTF-8 buffers of the argument str objects; the
// call entry keeps those objects alive until the body has returned, so the
// views are valid for the whole body (and no longer: copy what you keep).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "module/function_record.h"
#include "module/py_ref.h"

namespace krelo::pathdata {
struct PathData;
}

namespace krelo::module {

struct ModuleState;
struct PathDataObject;

struct Absent {};

using ArgValue = std::variant<Absent, std::string_view, double, std::uint64_t, bool,
                              std::vector<double>, std::vector<std::string_view>>;

// The C++ type a converted argument of kind K is stored as.
template <Kind K>
using ArgType = std::conditional_t<
    K == Kind::Text, std::string_view,
    std::conditional_t<
        K == Kind::Number, double,
        std::conditional_t<K == Kind::Count, std::uint64_t,
                           std::conditional_t<K == Kind::Flag, bool,
                                              std::conditional_t<K == Kind::Numbers, std::vector<double>,
                                                                 std::vector<std::string_view>>>>>>;

class CallArgs {
public:
    CallArgs(const FunctionRecord& record, ModuleState& state, PathDataObject* receiver)
        : record_(record), state_(state), receiver_(receiver) {}

    const FunctionRecord& record() const { return record_; }

    // The state of the module the called function or method belongs to.
    ModuleState& module_state() const { return state_; }

    // Used by the call entry while converting and checking.
    void set(std::size_t i, ArgValue value) { values_.at(i) = std::move(value); }
    void keep_alive(PyRef object) { alive_.push_back(std::move(object)); }
    std::vector<PyRef>& alive() { return alive_; }
    const ArgValue& slot(std::size_t i) const;

    // The value of slot i as T. A slot of another kind is a broken invariant
    // of the function table: it throws std::logic_error, which the call entry
    // turns into the internal-error exception.
    template <class T>
    const T& get(std::size_t i) const {
        const T* value = std::get_if<T>(&slot(i));
        if (value == nullptr) wrong_kind(i);
        return *value;
    }
    bool given(std::size_t i) const { return !std::holds_alternative<Absent>(slot(i)); }

    // The receiver's path, for instance methods: `path_data()` needs
    // exclusive access (the method changes the object), `path_data_view()`
    // works under either access.
    pathdata::PathData& path_data();
    const pathdata::PathData& path_data_view() const;

private:
    [[noreturn]] void wrong_kind(std::size_t i) const;

    const FunctionRecord& record_;
    ModuleState& state_;
    PathDataObject* receiver_;
    std::array<ArgValue, kMaxParams> values_{};
    std::vector<PyRef> alive_;  // str items of `texts` arguments
};

// A parameter name as a template argument: `args.get<"decimals">()`.
template <std::size_t N>
struct ParamName {
    char text[N]{};
    constexpr ParamName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <const auto& L>
class Args {
public:
    explicit Args(CallArgs& call) : call_(call) {}

    // The argument of the parameter called `Name` in L, typed by its kind
    // (see the table at the top). A name that L does not have does not
    // compile.
    template <ParamName Name>
    decltype(auto) get() const {
        constexpr std::size_t i = L.index_of(Name.view());
        static_assert(i < L.size(), "the record's parameter list has no parameter of that name");
        constexpr Param param = L.params[i < L.size() ? i : 0];
        using T = ArgType<param.kind>;
        if constexpr (param.accepts_none) {
            static_assert(std::is_trivially_copyable_v<T>, "only single values can be \"or None\"");
            return call_.given(i) ? std::optional<T>(call_.get<T>(i)) : std::nullopt;
        } else if constexpr (std::is_trivially_copyable_v<T>) {
            return T(call_.get<T>(i));
        } else {
            return static_cast<const T&>(call_.get<T>(i));
        }
    }

    // The receiver (instance methods only; see CallArgs).
    pathdata::PathData& path_data() const { return call_.path_data(); }
    const pathdata::PathData& path_data_view() const { return call_.path_data_view(); }

    // The state of the module the call belongs to (module_state.h).
    ModuleState& module_state() const { return call_.module_state(); }

private:
    CallArgs& call_;
};

template <const auto& L, Reply (*B)(Args<L>)>
Reply run_body(CallArgs& call) {
    return B(Args<L>(call));
}

}  // namespace krelo::module
