#include "cli/option_reader.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "base/white_space.h"
#include "cli/option_values.h"

namespace krelo::cli {
namespace {

using json::OptionRule;
using json::OptionValue;

// An OptionValue holding alternative A, built in place in its Result: a
// finished variant moved into the Result makes g++ 12 warn, wrongly, that its
// storage may be used uninitialized (in the sanitizer build).
template <class A, class... Args>
Result<OptionValue> option_value(Args&&... args) {
    return Result<OptionValue>(std::in_place, std::in_place_type<A>, std::forward<Args>(args)...);
}

// A value of the number rules as an OptionValue: reals stay doubles, every
// integer kind widens to 64 bits.
template <class V>
Result<OptionValue> number_value(Result<V> value) {
    if (!value) return forward(value.error());
    if constexpr (std::is_floating_point_v<V>) {
        return option_value<double>(static_cast<double>(*value));
    } else {
        return option_value<std::uint64_t>(static_cast<std::uint64_t>(*value));
    }
}

std::vector<std::string> comma_pieces(std::string_view word) {
    std::vector<std::string> pieces;
    for (const std::string_view piece : split_trimmed_pieces(word, ',')) pieces.emplace_back(piece);
    return pieces;
}

}  // namespace

Result<OptionValue> read_option_value(ArgCursor& cursor, OptionRule rule, std::string_view long_name) {
    if (!json::rule_takes_value(rule)) return option_value<std::monostate>();
    auto word = arg_cursor_value(cursor, long_name);
    if (!word) return forward(word.error());
    switch (rule) {
        case OptionRule::Unsigned: return number_value(parse_unsigned_option(*word, long_name));
        case OptionRule::Byte: return number_value(parse_byte_option(*word, long_name));
        case OptionRule::WriterCount: return number_value(parse_count_option(*word, long_name));
        case OptionRule::Real: return number_value(parse_real_option(*word, long_name));
        case OptionRule::CommaList: return option_value<std::vector<std::string>>(comma_pieces(*word));
        default: return option_value<std::string>(std::move(*word));
    }
}

}  // namespace krelo::cli
