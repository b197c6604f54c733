#pragma once
// The value rules of command-line options: unsigned integers, bytes, counts
// for the number writer, and reals. Written by hand so that no locale, hex
// prefix, blank or "nan(...)" form slips through as the C library would let it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.h"

namespace krelo::cli {

// The unsigned integer rule: an optional single "+", then one or more ASCII
// digits and nothing else; leading zeros allowed; the value must fit 64 bits.
// nullopt when the text breaks the rule.
std::optional<std::uint64_t> read_unsigned_text(std::string_view text);

// The real rule is krelo::read_real (base/decimal.h): an optional sign, then
// a decimal number or "inf", "infinity", "nan" in any letter case.

// Option values by their kind. Each fails with the option's own message:
// "{long_name} must be an integer" for the unsigned, byte and count kinds,
// "{long_name} must be a number" for reals.
Result<std::uint64_t> parse_unsigned_option(std::string_view word, std::string_view long_name);
// The unsigned rule bounded to 255.
Result<std::uint8_t> parse_byte_option(std::string_view word, std::string_view long_name);
// The unsigned rule for a count that reaches the number writer (decimals,
// precision): above pathdata::kMaxWriterCount it fails with
// "{long_name} must be at most 65535".
Result<std::uint64_t> parse_count_option(std::string_view word, std::string_view long_name);
Result<double> parse_real_option(std::string_view word, std::string_view long_name);

}  // namespace krelo::cli
