/*
 * Checks the text-to-number rules behind option values. read_unsigned_text yields an optional
 * 64-bit value: it accepts an optional plus and digits with leading zeros, and refuses every other
 * form tried. The parse_*_option helpers return a Result whose error message names the option
 * passed in. The byte and count helpers add upper bounds of 255 and 65535, each with its own
 * message, and the real helper takes signed and exponent forms.
 */
#include "cli/option_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace krelo::cli {
namespace {

TEST(UnsignedRule, AcceptsPlusSignAndLeadingZeros) {
    struct Case {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        {"0", 0}, {"+3", 3}, {"007", 7}, {"+007", 7}, {"18446744073709551615", UINT64_MAX},
        {"000000000000000000000000000018446744073709551615", UINT64_MAX},
    };
    // ASSERT leaves the test on the first refusal, so the dereference below never reads an empty
    // optional.
    for (const auto& c : cases) {
        auto value = read_unsigned_text(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(UnsignedRule, RefusesEverythingElse) {
    // Refused: any minus sign even on zero, any blank or newline, a decimal point, an exponent,
    // hex, a non-ASCII digit, and one past the 64-bit maximum.
    for (const char* text : {"", "+", "++3", "-3", "-0", "3.0", " 3", "3 ", "1e3", "0x10", "١",
                             "18446744073709551616", "99999999999999999999999", "3\n", "+-3"}) {
        EXPECT_FALSE(read_unsigned_text(text).has_value()) << text;
    }
    // Built with an explicit length so the trailing NUL reaches the reader instead of ending the
    // text.
    EXPECT_FALSE(read_unsigned_text(std::string_view("3\0", 2)).has_value());
}

TEST(UnsignedRule, OptionMessagesNameTheLongOption) {
    EXPECT_EQ(parse_unsigned_option("x", "--decimals").error().message, "--decimals must be an integer");
    EXPECT_EQ(*parse_unsigned_option("+12", "--decimals"), 12u);
}

TEST(ByteRule, BoundedTo255) {
    EXPECT_EQ(*parse_byte_option("255", "--quantize"), 255);
    EXPECT_EQ(*parse_byte_option("+0", "--quantize"), 0);
    // Going past 255 reports the integer message, not a range message.
    EXPECT_EQ(parse_byte_option("256", "--quantize").error().message, "--quantize must be an integer");
    EXPECT_EQ(parse_byte_option("-1", "--quantize").error().message, "--quantize must be an integer");
}

TEST(CountRule, RefusesCountsTheNumberWriterCannotTake) {
    EXPECT_EQ(*parse_count_option("65535", "--decimals"), 65535u);
    // The integer rule runs first, so "-1" gets the integer message. A readable value over 65535,
    // even the 64-bit maximum, gets the bound message.
    EXPECT_EQ(parse_count_option("65536", "--decimals").error().message, "--decimals must be at most 65535");
    EXPECT_EQ(parse_count_option("18446744073709551615", "--precision").error().message,
              "--precision must be at most 65535");
    EXPECT_EQ(parse_count_option("-1", "--decimals").error().message, "--decimals must be an integer");
}

TEST(RealRule, OptionMessageNamesTheLongOption) {
    EXPECT_EQ(*parse_real_option("-2.5E+3", "--scale"), -2500.0);
    EXPECT_EQ(parse_real_option("1,5", "--scale").error().message, "--scale must be a number");
}

}  // namespace
}  // namespace krelo::cli
