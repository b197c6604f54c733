// format_number and the default float display.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pathdata/number_format.h"
#include "pathdata/path_tokenizer.h"

namespace krelo::pathdata {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FormatNumber, RoundsAndTrims) {
    struct Case {
        double value;
        std::size_t decimals;
        bool minify;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1.23456, 2, false, "1.23"},
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {0.25, 1, false, "0.3"},
        {-0.25, 1, false, "-0.3"},
        {0.35, 1, false, "0.4"},
        {100, 2, false, "100"},
        {100, 0, false, "100"},
        {1.5, 2, false, "1.5"},
        {-0.00004, 4, false, "0"},
        {0.000001, 4, false, "0"},
        {-0.0, 4, false, "0"},
        {-0.4, 0, false, "0"},
        {-12.5678, 2, false, "-12.57"},
        {0.1, 20, false, "0.10000000000000000555"},
        {1.0 / 3.0, 20, false, "0.33333333333333331483"},
        {0.5, 4, true, ".5"},
        {-0.5, 4, true, "-.5"},
        {10.5, 1, true, "10.5"},
        {0, 4, true, "0"},
        {0.05, 4, false, "0.05"},
        {-0.0625, 4, true, "-.0625"},
        {123456.000049, 4, false, "123456"},
        {1e15, 4, false, "1000000000000000"},
        {1e20, 2, false, "100000000000000000000"},
        {kInf, 4, false, "inf"},
        {-kInf, 4, true, "-inf"},
        {kNaN, 4, false, "NaN"},
        {-kNaN, 0, false, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_number(c.value, c.decimals, c.minify), c.text)
            << c.value << " at " << c.decimals;
    }
}

// Where x·10^d is not finite the value stays unrounded: a finite value never
// prints as "inf" or "NaN", however many decimals.
TEST(FormatNumber, LargeValuesAndCountsStayFinite) {
    const std::string tenth = "0.1000000000000000055511151231257827021181583404541015625";
    EXPECT_EQ(format_number(0.1, 400, false), tenth);
    EXPECT_EQ(format_number(0.1, 65535, false), tenth);
    EXPECT_EQ(format_number(0.1, std::numeric_limits<std::size_t>::max(), true), tenth.substr(1));
    EXPECT_EQ(format_number(0.0, 65535, false), "0");
    EXPECT_EQ(format_number(-0.0, 400, false), "0");
    EXPECT_EQ(format_number(2.5, 309, false), "2.5");

    // From 2^53 on the shortest digits that read back are written, not the
    // binary value's exact expansion (10000000000000000525...).
    const std::string big = format_number(1e300, 20, false);
    EXPECT_EQ(big, "1" + std::string(300, '0'));
    EXPECT_EQ(format_number(-1e300, 20, false), "-" + big);
    EXPECT_EQ(format_number(std::numeric_limits<double>::max(), 65535, false).size(), 309u);

    // The smallest subnormal: its full expansion has 1074 fraction digits.
    const std::string tiny = format_number(std::numeric_limits<double>::denorm_min(), 65535, false);
    EXPECT_EQ(tiny.size(), 1076u);
    EXPECT_EQ(tiny.substr(0, 5), "0.000");
    EXPECT_EQ(tiny.substr(tiny.size() - 4), "5625");
    EXPECT_EQ(format_number(std::numeric_limits<double>::denorm_min(), 1000, false).size(), 1002u);
    EXPECT_EQ(format_number(std::numeric_limits<double>::denorm_min(), 323, false), "0");
}

// Fault: a large value was rounded as round(x·10^d) / 10^d, whose division
// back lands a unit of the last place off (1e21 at 3 decimals printed as
// 1000000000000000131072). Every value of 2^53 or more is an integer and
// prints with the shortest digits that read back as the same double.
TEST(FormatNumber, LargeValuesReadBackAsThemselves) {
    struct Case {
        double value;
        std::size_t decimals;
        std::string text;
    };
    const Case cases[] = {
        {1e21, 3, "1000000000000000000000"},
        {-1e21, 0, "-1000000000000000000000"},
        {0x1p60, 4, "1152921504606847000"},
        {0x1p53, 2, "9007199254740992"},
        {0x1p51 + 0.5, 1, "2251799813685248.5"},  // below 2^53: the exact digits
        {1e15 + 0.25, 3, "1000000000000000.25"},
        {123456789012.123456789, 6, "123456789012.123459"},  // the double's own digits, rounded
    };
    for (const Case& c : cases) EXPECT_EQ(format_number(c.value, c.decimals, true), c.text) << c.value;

    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(16, 308);
    std::uniform_int_distribution<int> decimals(0, 30);
    for (int i = 0; i < 20000; ++i) {
        const double x = (i % 2 == 0 ? 1 : -1) * mantissa(rng) * std::pow(10.0, exponent(rng));
        if (!std::isfinite(x) || std::fabs(x) < 0x1p53) continue;
        const std::string text = format_number(x, static_cast<std::size_t>(decimals(rng)), i % 3 == 0);
        ASSERT_EQ(read_decimal(text), x) << text;
    }
}

// A plain reference of the rule, written with the general formatter only.
std::string reference(double x, std::size_t d, bool minify) {
    if (std::fabs(x) >= 0x1p53) return plain_float_text(x);
    if (std::fabs(x) < std::pow(10.0, -static_cast<double>(d) - 1.0)) x = 0.0;
    const double scale = std::pow(10.0, static_cast<double>(d));
    if (std::fabs(x * scale) < 0x1p52) x = std::round(x * scale) / scale;
    char buffer[2048];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed,
                             static_cast<int>(d)).ptr;
    std::string text(buffer, end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    if (minify && text.rfind("0.", 0) == 0) text.erase(0, 1);
    if (minify && text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return text;
}

TEST(FormatNumber, AgreesWithTheGeneralRuleAndReadsBack) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 22);
    std::uniform_int_distribution<int> decimals(0, 24);
    char buffer[kNumberTextCapacity];
    for (int i = 0; i < 200000; ++i) {
        double x = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (i % 4 == 0) x = std::round(x * 1000.0) / 1000.0 + 0.0005;  // near ties
        const std::size_t d = static_cast<std::size_t>(decimals(rng));
        const bool minify = (i & 1) != 0;
        double read_back = kNaN;
        const std::size_t n = format_number_to(buffer, x, d, minify, &read_back);
        const std::string text(buffer, n);
        ASSERT_EQ(text, reference(x, d, minify)) << x << " at " << d;
        const auto parsed = read_decimal(text);
        ASSERT_TRUE(parsed) << text;
        ASSERT_EQ(*parsed, read_back) << text;
    }
}

// The relative number is the exact difference between the rounded target
// and the origin, and it lands where the target's own text does.
TEST(FormatRelativeNumber, LandsOnTheRoundedTarget) {
    struct Case {
        double target;
        double origin;
        std::size_t decimals;
        std::size_t finest;
        std::string text;
        double landing;
    };
    const std::vector<Case> cases = {
        // A tie: the difference alone (-0.87500) would round to -0.8751.
        {26.53125, 27.4063, 4, 4, "-0.875", 26.5313},
        {1.5, 3, 0, 0, "-1", 2},
        {-1.5, -3, 0, 0, "1", -2},
        {0.0000000000015, 1.000000000001, 12, 12, "-0.999999999999", 0.000000000002},
        // Wide unit counts, more than 2^52 units apart.
        {274877906944.5, -274877906944.25, 4, 4, "549755813888.75", 274877906944.5},
        {0.00001, -0.00001, 20, 20, "0.00002", 0.00001},
        // An origin of more places than the decimals: the difference takes
        // as many, up to the finest allowed, and rounds beyond them.
        {2.0, 0.00003, 4, 6, "1.99997", 2.0},
        {2.0, 0.00003, 4, 4, "2", 2.00003},
        // Past the exact range the difference is rounded on its own.
        {1e300, 0, 4, 4, format_number(1e300, 4, false), 1e300},
        {0.25, 0.125, 30, 30, "0.125", 0.25},
        {kInf, 0, 4, 4, "inf", kInf},
        {0, kNaN, 4, 4, "NaN", kNaN},
    };
    char buffer[kNumberTextCapacity];
    for (const Case& c : cases) {
        double landing = 0;
        const std::size_t n = format_relative_number_to(buffer, c.target, c.origin, c.decimals, c.finest, false, &landing);
        EXPECT_EQ(std::string(buffer, n), c.text) << c.target << " from " << c.origin;
        if (std::isfinite(c.landing) && c.landing == c.target) {
            // Landing on the target itself, the absolute text reads back there too.
            EXPECT_EQ(read_decimal(format_number(c.target, c.decimals, false)), c.landing);
        }
        if (std::isnan(c.landing)) {
            EXPECT_TRUE(std::isnan(landing));
        } else {
            EXPECT_EQ(landing, c.landing) << c.target << " from " << c.origin;
        }
    }
    // Minified like any number.
    double landing = 0;
    EXPECT_EQ(std::string(buffer, format_relative_number_to(buffer, 26.53125, 27.4063, 4, 4, true, &landing)), "-.875");
}

TEST(PlainFloatText, ShortestPositionalForm) {
    struct Case {
        double value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {3.0, "3"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {-1.25, "-1.25"},
        {1e21, "1000000000000000000000"},
        {1e23, "100000000000000000000000"},  // shortest digits, not the exact 99999999999999991611392
        {-1.5e25, "-15000000000000000000000000"},
        {1e-7, "0.0000001"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5.522847498307936, "5.522847498307936"},
        {kNaN, "NaN"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(plain_float_text(c.value), c.text) << c.value;
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(read_decimal(plain_float_text(tiny)), tiny);
    EXPECT_EQ(read_decimal(plain_float_text(std::numeric_limits<double>::max())),
              std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace krelo::pathdata
