/*
 * Reads a whole text as a double: first through the path grammar's decimal reader, then, only if
 * that fails, as an optionally signed inf, infinity or nan word.
 */
#include "pathdata/standard_float.h"

#include <limits>

#include "base/ascii.h"
#include "pathdata/path_tokenizer.h"

namespace krelo::pathdata {

std::optional<double> read_standard_float(std::string_view text) {
    if (auto value = read_decimal(text)) return value;
    bool negative = false;
    std::string_view word = text;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (equals_ignoring_ascii_case(word, "inf") || equals_ignoring_ascii_case(word, "infinity")) return negative ? -kInf : kInf;
    // A leading minus yields a NaN with its sign bit set.
    if (equals_ignoring_ascii_case(word, "nan")) return negative ? -kNaN : kNaN;
    return std::nullopt;
}

}  // namespace krelo::pathdata
