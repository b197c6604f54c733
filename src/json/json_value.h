#pragma once
// A dynamic JSON value.
//
// Integers and floats stay apart (a count prints as 3, a measured length as
// 3.0). Objects are ordered by key bytes, compared as unsigned bytes, which is
// the order every report of the system writes its members in.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace krelo::json {

class Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

// Invariant: holds exactly one alternative; a negative integer is always
// stored as `std::int64_t`, a non-negative one read from text as
// `std::uint64_t` when it does not fit `std::int64_t`.
class Value {
  public:
    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double,
                                 std::string, Array, Object>;

    Value() : v_(nullptr) {}
    Value(std::nullptr_t) : v_(nullptr) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned u) : v_(static_cast<std::int64_t>(u)) {}
    Value(unsigned long u) : v_(from_unsigned(u)) {}
    Value(unsigned long long u) : v_(from_unsigned(u)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v_); }
    bool is_bool() const { return std::holds_alternative<bool>(v_); }
    bool is_integer() const {
        return std::holds_alternative<std::int64_t>(v_) || std::holds_alternative<std::uint64_t>(v_);
    }
    bool is_float() const { return std::holds_alternative<double>(v_); }
    bool is_number() const { return is_integer() || is_float(); }
    bool is_string() const { return std::holds_alternative<std::string>(v_); }
    bool is_array() const { return std::holds_alternative<Array>(v_); }
    bool is_object() const { return std::holds_alternative<Object>(v_); }

    bool as_bool() const { return std::get<bool>(v_); }
    // Any number as a double (integers converted).
    double as_double() const {
        if (auto* d = std::get_if<double>(&v_)) return *d;
        if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
        return static_cast<double>(std::get<std::uint64_t>(v_));
    }
    const std::string& as_string() const { return std::get<std::string>(v_); }
    const Array& as_array() const { return std::get<Array>(v_); }
    Array& as_array() { return std::get<Array>(v_); }
    const Object& as_object() const { return std::get<Object>(v_); }
    Object& as_object() { return std::get<Object>(v_); }

    // Member lookup on an object; nullptr when absent or not an object.
    const Value* find(std::string_view key) const {
        auto* o = std::get_if<Object>(&v_);
        if (!o) return nullptr;
        auto it = o->find(key);
        return it == o->end() ? nullptr : &it->second;
    }

    const Storage& storage() const { return v_; }
    bool operator==(const Value&) const = default;

  private:
    template <class U>
    static Storage from_unsigned(U u) {
        if (u <= static_cast<unsigned long long>(INT64_MAX)) return static_cast<std::int64_t>(u);
        return static_cast<std::uint64_t>(u);
    }
    Storage v_;
};

}  // namespace krelo::json
