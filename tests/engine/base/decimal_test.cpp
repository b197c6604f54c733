// The real rule of option words, operation arguments and number attributes:
// decimal forms, signed zeros, saturation out of range, the inf and nan words,
// and what the C library would accept but the rule refuses.
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace krelo {
namespace {

// EXPECT_EQ needs exact equality, so each text must round to the same double as its literal; the
// 30-digit case checks that surplus digits round to the nearest double, and 4.9e-324 that the
// smallest subnormal is reached.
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
        auto value = read_real(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

// -0 compares equal to 0.0, so only signbit shows that the sign survived.
TEST(RealRule, SignedZeroKeepsItsSign) {
    auto value = read_real("-0");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
    EXPECT_TRUE(std::signbit(*value));
}

// Overflow gives an infinity and underflow a zero, each with the text's sign. Exponents too long
// for any integer type still saturate instead of failing, and a zero mantissa gives 0 whatever the
// exponent.
TEST(RealRule, OutOfRangeMagnitudesSaturate) {
    EXPECT_EQ(*read_real("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*read_real("-1e99999999999999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(*read_real("1e-400"), 0.0);
    EXPECT_EQ(*read_real("0.0000001e-99999999999999999999"), 0.0);
    auto tiny_negative = read_real("-1e-400");
    EXPECT_EQ(*tiny_negative, 0.0);
    EXPECT_TRUE(std::signbit(*tiny_negative));
    EXPECT_EQ(*read_real("0e999999"), 0.0);
}

TEST(RealRule, AcceptsInfinityAndNanWordsInAnyCase) {
    for (const char* text : {"inf", "INF", "+Inf", "infinity", "InFiNiTy"}) {
        EXPECT_EQ(*read_real(text), std::numeric_limits<double>::infinity()) << text;
    }
    EXPECT_EQ(*read_real("-inf"), -std::numeric_limits<double>::infinity());
    for (const char* text : {"nan", "NaN", "-nan", "+NAN"}) {
        auto value = read_real(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
}

// Each text here must be refused: empty text or bare signs, a missing exponent, a comma, hex
// forms, surrounding space or tab, nan payloads, partial or extended infinity words, doubled signs
// or points, separators and a non-ASCII digit.
TEST(RealRule, RefusesWhatTheCLibraryWouldLetThrough) {
    for (const char* text : {"", "+", "-", ".", "e5", "1e", "1e+", "1,5", "0x10", "0X1p3", " 1", "1 ",
                             "nan(1)", "nan()", "infin", "infinityx", "--1", "+-1", "1..2", "1.2.3",
                             "1e5.0", "\t1", "1_000", "٣"}) {
        EXPECT_FALSE(read_real(text).has_value()) << text;
    }
}

// Out of range, the place of the first significant digit decides.
TEST(DecimalOverflows, DecidedByTheFirstSignificantDigit) {
    struct Case {
        const char* text;
        bool overflows;
    } cases[] = {
        {"1e400", true},     {"0.001e312", true},   {"1000e-403", false}, {"1e-400", false},
        {"0.0e999", false},  {"00012e320", true},   {".00001e-320", false}, {"99999999999999999999e300", true},
    };
    // For example 0.001e312 is 1e309, over the range, and 1000e-403 is 1e-400, under it, so
    // neither overflows on the exponent alone.
    for (const auto& c : cases) EXPECT_EQ(decimal_overflows(c.text), c.overflows) << c.text;
}

}  // namespace
}  // namespace krelo
