/*
 * Checks option words by hand for the unsigned, byte, writer-count and real kinds.
 * read_unsigned_text is the digit check that the three integer kinds share, and each parse
 * function turns a refused word into the option's own message.
 */
#include "cli/option_values.h"

#include <charconv>
#include <string>
#include <system_error>

#include "base/decimal.h"
#include "pathdata/number_format.h"

namespace krelo::cli {

std::optional<std::uint64_t> read_unsigned_text(std::string_view text) {
    // Only one "+" is removed, so "++5" fails in the digit loop, and a lone "+" becomes empty and
    // fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (!is_ascii_digit(c)) return std::nullopt;
    }
    std::uint64_t value = 0;
    // Every character is already a digit, so from_chars fails only on overflow:
    // "18446744073709551616" is out of range and gives nullopt.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Result<std::uint64_t> parse_unsigned_option(std::string_view word, std::string_view long_name) {
    if (auto value = read_unsigned_text(word)) return *value;
    return fail(std::string(long_name) + " must be an integer");
}

Result<std::uint8_t> parse_byte_option(std::string_view word, std::string_view long_name) {
    auto value = read_unsigned_text(word);
    // "256" passes the unsigned rule but is refused here with the same integer message as a
    // non-digit word.
    if (!value || *value > 255) return fail(std::string(long_name) + " must be an integer");
    return static_cast<std::uint8_t>(*value);
}

Result<std::uint64_t> parse_count_option(std::string_view word, std::string_view long_name) {
    auto value = parse_unsigned_option(word, long_name);
    // A refused word's error falls through to the return below unchanged; only a readable value is
    // compared with the bound.
    if (value && *value > pathdata::kMaxWriterCount) {
        return fail(std::string(long_name) + " must be at most " + std::to_string(pathdata::kMaxWriterCount));
    }
    return value;
}

Result<double> parse_real_option(std::string_view word, std::string_view long_name) {
    if (auto value = read_real(word)) return *value;
    return fail(std::string(long_name) + " must be a number");
}

}  // namespace krelo::cli
