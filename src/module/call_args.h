#pragma once
// CallArgs: the converted arguments of one call, as a body reads them.
//
// Slot i holds parameter i of the record (declaration order): its converted
// value, its default when omitted, or "absent" for an "or None" parameter
// given as None (or defaulting to None). Reading a slot as the wrong kind is
// a broken invariant of the function table: it throws std::logic_error,
// which the call entry turns into the internal-error exception.
//
// Texts are views into the UTF-8 buffers of the argument str objects; the
// call entry keeps those objects alive until the body has returned, so the
// views are valid for the whole body (and no longer: copy what you keep).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "module/function_record.h"
#include "module/py_ref.h"

namespace krelo::pathdata {
struct PathData;
}

namespace krelo::module {

struct PathDataObject;

struct Absent {};

using ArgValue = std::variant<Absent, std::string_view, double, std::uint64_t, bool,
                              std::vector<double>, std::vector<std::string_view>>;

class CallArgs {
public:
    CallArgs(const FunctionRecord& record, PathDataObject* receiver)
        : record_(record), receiver_(receiver) {}

    const FunctionRecord& record() const { return record_; }

    // Required values, by parameter index.
    std::string_view text(std::size_t i) const { return get<std::string_view>(i); }
    double number(std::size_t i) const { return get<double>(i); }
    std::uint64_t count(std::size_t i) const { return get<std::uint64_t>(i); }
    bool flag(std::size_t i) const { return get<bool>(i); }
    const std::vector<double>& numbers(std::size_t i) const { return get<std::vector<double>>(i); }
    const std::vector<std::string_view>& texts(std::size_t i) const {
        return get<std::vector<std::string_view>>(i);
    }

    // "or None" values: nullopt when not given.
    bool given(std::size_t i) const { return !std::holds_alternative<Absent>(slot(i)); }
    std::optional<std::string_view> optional_text(std::size_t i) const { return optional<std::string_view>(i); }
    std::optional<double> optional_number(std::size_t i) const { return optional<double>(i); }
    std::optional<std::uint64_t> optional_count(std::size_t i) const { return optional<std::uint64_t>(i); }
    std::optional<bool> optional_flag(std::size_t i) const { return optional<bool>(i); }

    // The receiver's path, for instance methods: `path_data()` needs
    // exclusive access (the method changes the object), `path_data_view()`
    // works under either access.
    pathdata::PathData& path_data();
    const pathdata::PathData& path_data_view() const;

    // Used by the call entry while converting.
    void set(std::size_t i, ArgValue value) { values_.at(i) = std::move(value); }
    void keep_alive(PyRef object) { alive_.push_back(std::move(object)); }
    std::vector<PyRef>& alive() { return alive_; }
    const ArgValue& slot(std::size_t i) const;

private:
    template <class T>
    const T& get(std::size_t i) const {
        const T* value = std::get_if<T>(&slot(i));
        if (value == nullptr) wrong_kind(i);
        return *value;
    }
    template <class T>
    std::optional<T> optional(std::size_t i) const {
        if (!given(i)) return std::nullopt;
        return get<T>(i);
    }
    [[noreturn]] void wrong_kind(std::size_t i) const;

    const FunctionRecord& record_;
    PathDataObject* receiver_;
    std::array<ArgValue, kMaxParams> values_{};
    std::vector<PyRef> alive_;  // str items of `texts` arguments
};

}  // namespace krelo::module
