#include "pathdata/standard_float.h"

#include <limits>

#include "pathdata/path_tokenizer.h"

namespace krelo {
namespace {

// ASCII case-insensitive equality with a lower-case word.
bool equals_word(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_word[i]) return false;
    }
    return true;
}

}  // namespace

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
    if (equals_word(word, "inf") || equals_word(word, "infinity")) return negative ? -kInf : kInf;
    if (equals_word(word, "nan")) return negative ? -kNaN : kNaN;
    return std::nullopt;
}

}  // namespace krelo
