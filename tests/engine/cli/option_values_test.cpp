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
    for (const auto& c : cases) {
        auto value = read_unsigned_text(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(UnsignedRule, RefusesEverythingElse) {
    for (const char* text : {"", "+", "++3", "-3", "-0", "3.0", " 3", "3 ", "1e3", "0x10", "١",
                             "18446744073709551616", "99999999999999999999999", "3\n", "+-3"}) {
        EXPECT_FALSE(read_unsigned_text(text).has_value()) << text;
    }
    EXPECT_FALSE(read_unsigned_text(std::string_view("3\0", 2)).has_value());
}

TEST(UnsignedRule, OptionMessagesNameTheLongOption) {
    EXPECT_EQ(parse_unsigned_option("x", "--decimals").error().message, "--decimals must be an integer");
    EXPECT_EQ(*parse_unsigned_option("+12", "--decimals"), 12u);
}

TEST(ByteRule, BoundedTo255) {
    EXPECT_EQ(*parse_byte_option("255", "--quantize"), 255);
    EXPECT_EQ(*parse_byte_option("+0", "--quantize"), 0);
    EXPECT_EQ(parse_byte_option("256", "--quantize").error().message, "--quantize must be an integer");
    EXPECT_EQ(parse_byte_option("-1", "--quantize").error().message, "--quantize must be an integer");
}

TEST(CountRule, RefusesCountsTheNumberWriterCannotTake) {
    EXPECT_EQ(*parse_count_option("65535", "--decimals"), 65535u);
    EXPECT_EQ(parse_count_option("65536", "--decimals").error().message, "--decimals must be at most 65535");
    EXPECT_EQ(parse_count_option("18446744073709551615", "--precision").error().message,
              "--precision must be at most 65535");
    EXPECT_EQ(parse_count_option("-1", "--decimals").error().message, "--decimals must be an integer");
}

TEST(RealRule, AcceptsDecimalForms) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1e-2", 0.01}, {".5", 0.5}, {"5.", 5.0}, {"+2.5", 2.5}, {"-2.5E+3", -2500.0},
        {"007", 7.0}, {"0.1", 0.1}, {"1E2", 100.0}, {"123456789012345678901234567890", 1.2345678901234568e29},
        {"4.9e-324", 4.9e-324},
    };
    for (const auto& c : cases) {
        auto value = read_real_text(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(RealRule, SignedZeroKeepsItsSign) {
    auto value = read_real_text("-0");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
    EXPECT_TRUE(std::signbit(*value));
}

TEST(RealRule, OutOfRangeMagnitudesSaturate) {
    EXPECT_EQ(*read_real_text("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*read_real_text("-1e99999999999999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(*read_real_text("1e-400"), 0.0);
    EXPECT_EQ(*read_real_text("0.0000001e-99999999999999999999"), 0.0);
    auto tiny_negative = read_real_text("-1e-400");
    EXPECT_EQ(*tiny_negative, 0.0);
    EXPECT_TRUE(std::signbit(*tiny_negative));
    EXPECT_EQ(*read_real_text("0e999999"), 0.0);
}

TEST(RealRule, AcceptsInfinityAndNanWordsInAnyCase) {
    for (const char* text : {"inf", "INF", "+Inf", "infinity", "InFiNiTy"}) {
        EXPECT_EQ(*read_real_text(text), std::numeric_limits<double>::infinity()) << text;
    }
    EXPECT_EQ(*read_real_text("-inf"), -std::numeric_limits<double>::infinity());
    for (const char* text : {"nan", "NaN", "-nan", "+NAN"}) {
        auto value = read_real_text(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
}

TEST(RealRule, RefusesWhatTheCLibraryWouldLetThrough) {
    for (const char* text : {"", "+", "-", ".", "e5", "1e", "1e+", "1,5", "0x10", "0X1p3", " 1", "1 ",
                             "nan(1)", "nan()", "infin", "infinityx", "--1", "+-1", "1..2", "1.2.3",
                             "1e5.0", "\t1", "1_000", "٣"}) {
        EXPECT_FALSE(read_real_text(text).has_value()) << text;
    }
    EXPECT_EQ(parse_real_option("1,5", "--scale").error().message, "--scale must be a number");
}

}  // namespace
}  // namespace krelo::cli
