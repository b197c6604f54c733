// Tokenizer, decimal reader, number reader and arc-flag reader.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "pathdata/path_tokenizer.h"

namespace krelo::pathdata {
namespace {

// Copies each token view into an owned string, so a whole token list can be compared with
// EXPECT_EQ against a vector of literals.
std::vector<std::string> tokens_of(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string_view t : tokenize_path_text(text)) out.emplace_back(t);
    return out;
}

// The cases trace the splitting rules. A second '.' starts a new number ("1.2.3" gives "1.2" and
// ".3"). A sign after digits starts one ("10-20"). A '.' after exponent digits ends the number
// ("1e5.5"). An 'e' with no digits after it stands as its own token ("1e+" gives "1", "e", "+").
// Separators, brackets, '#' and non-ASCII bytes give no tokens.
TEST(Tokenizer, SplitsLettersNumbersAndSeparators) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {" ,\t\n\r\f", {}},
        {"(#)", {}},
        {"M.5.5L1e2-3", {"M", ".5", ".5", "L", "1e2", "-3"}},
        {"1e+", {"1", "e", "+"}},
        {"1.2.3", {"1.2", ".3"}},
        {"10-20", {"10", "-20"}},
        {"1E-5x", {"1E-5", "x"}},
        {"1e5.5", {"1e5", ".5"}},
        {"- . +.", {"-", ".", "+."}},
        {"-e5", {"-e5"}},  // an exponent may follow a sign with no digits
        {"1\v2", {"1", "2"}},  // vertical tab is skipped, yet ends a number
        {"1\xc3\xa9" "2", {"1", "2"}},  // non-ASCII characters are skipped
        {"M 0 0 e", {"M", "0", "0", "e"}},
        {"a10 10 0 015 5", {"a", "10", "10", "0", "015", "5"}},
    };
    // The text is streamed on failure so the failing case can be told apart; the later tables use
    // the same pattern.
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

// Each view must lie inside the storage of `text`, so a token's offset in the input is its data
// pointer minus text.data().
TEST(Tokenizer, TokensAreSlicesOfTheInput) {
    const std::string text = "M 10,20 L30 40";
    for (const std::string_view t : tokenize_path_text(text)) {
        EXPECT_GE(t.data(), text.data());
        EXPECT_LE(t.data() + t.size(), text.data() + text.size());
    }
}

// Overflow gives an infinity of the matching sign and underflow gives zero. This holds for
// exponents far beyond any int, and for long mantissas pushed out of range by their exponent,
// while the subnormal 1e-320 is kept. Hex, "inf", "nan", partial numbers and trailing blanks give
// nullopt: the whole text must be one number.
TEST(ReadDecimal, AcceptsOnlyDecimalNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"0", 0.0},
        {"+5", 5.0},
        {"-2.5", -2.5},
        {"5.", 5.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1e2", 100.0},
        {"1E-2", 0.01},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e99999999999999999999999", inf},
        {"123456789012345678901234567890e280", inf},
        {"0.0001e310", 1e306},
        {"1e-400", 0.0},
        {"0.00001e-320", 0.0},
        {"1e-99999999999999999999999", 0.0},
        {"1e-320", 1e-320},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+.", std::nullopt},
        {"+-5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"-e5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_decimal(c.text), c.value) << c.text;
    // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign of an underflowed or negative zero result
    // is checked on its own.
    EXPECT_TRUE(std::signbit(*read_decimal("-1e-400")));
    EXPECT_TRUE(std::signbit(*read_decimal("-0")));
}

// The exact fast path must agree with the general conversion everywhere.
TEST(ReadDecimal, AgreesWithTheGeneralConversion) {
    // The fixed seed makes every run generate the same 200000 texts.
    std::mt19937_64 rng(7);
    const std::string digits = "0123456789";
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int integer = static_cast<int>(rng() % 22);
        const int fraction = static_cast<int>(rng() % 22);
        // When d is 0 and rng() % 2 is nonzero the modulus is 1, so the first digit is '0' about
        // half the time, giving leading zeros. Up to 21 integer and 21 fraction digits straddle
        // the point where the digits no longer fit a 64-bit mantissa.
        for (int d = 0; d < integer; ++d) text += digits[rng() % (d == 0 && rng() % 2 ? 1 : 10)];
        // A point is written when there are fraction digits or no integer digits. In the second
        // case the next loop adds at least one fraction digit, so the text is never empty or a
        // lone '.'.
        if (fraction > 0 || integer == 0) text += '.';
        for (int d = 0; d < fraction || (integer == 0 && d == 0); ++d) text += digits[rng() % 10];
        // Exponents run from -30 to 29, around the powers of ten up to 1e22 that a double holds
        // exactly.
        if (rng() % 3 == 0) text.append("e").append(std::to_string(static_cast<int>(rng() % 60) - 30));
        double expected = 0;
        // std::from_chars gives the correctly rounded reference value, and it must accept every
        // generated text.
        const auto r = std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(read_decimal(text), expected) << text;
        // The negated reference checks the sign handling with the same digits.
        ASSERT_EQ(read_decimal("-" + text), -expected) << text;
    }
}

// The text mixes packed numbers, separators, skipped characters and lone 'e' or sign tokens, so
// the stream's scanning meets the same edge cases as the list.
TEST(PathTokenStream, GivesTheSameTokensAsTheList) {
    const std::string text = "M.5.5L1e2-3 a10 10 0 015 5 (#) 1e+ -e5";
    const auto tokens = tokenize_path_text(text);
    PathTokenStream stream(text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        ASSERT_FALSE(stream.at_end());
        // Comparing data pointers as well as text shows the stream hands out slices at the same
        // input positions.
        EXPECT_EQ(stream.peek().data(), tokens[i].data());
        EXPECT_EQ(stream.peek(), tokens[i]);
        // At the last token, peek_second must return an empty view.
        EXPECT_EQ(stream.peek_second(), i + 1 < tokens.size() ? tokens[i + 1] : "");
        stream.advance();
    }
    EXPECT_TRUE(stream.at_end());
    // Text made only of separators and skipped characters is at its end from the start.
    EXPECT_TRUE(PathTokenStream(" ,(#) ").at_end());

    // "011" is a single token, yet each arc flag takes one digit from it: first 0, then 1. The
    // remaining "1" is read as a number, after which nothing is left.
    PathTokenStream packed("011");
    EXPECT_EQ(read_arc_flag(packed, "large-arc-flag"), 0u);
    EXPECT_EQ(read_arc_flag(packed, "sweep-flag"), 1u);
    EXPECT_EQ(read_number(packed, "x"), 1.0);
    EXPECT_EQ(read_number(packed, "y").error().message, "Unexpected end of path data");
}

// Builds a cursor over the eagerly tokenized list, so the readers are exercised on a cursor as
// well as on the stream.
PathTokenCursor cursor_over(std::string_view text) {
    PathTokenCursor cursor;
    cursor.tokens = tokenize_path_text(text);
    return cursor;
}

// The stream reads most numbers while finding them; the values it hands out
// must be exactly read_decimal's, also at the edges of its fast path (19 and
// 20 digits, mantissas around 2^53, powers of ten around +-22, leading zeros)
// and for tokens that are no number.
TEST(PathTokenStream, NumbersReadWhileScanningAgreeWithReadDecimal) {
    // The hand-picked edges are 2^53 and its neighbours, 1e22/1e23 and 1e-22/1e-23, 19- and
    // 20-digit mantissas, the largest double and the smallest subnormal, overflow, underflow,
    // signed zero, and tokens with no digits.
    std::vector<std::string> texts = {
        "9007199254740992",      "9007199254740993",     "9007199254740991.5", "1e22",
        "1e23",                  "1e-22",                "1e-23",              "123.4e-20",
        "0.0000000000000000001", "1234567890123456789",  "12345678901234567890",
        "00000000000000000001",  "1.7976931348623157e308", "1e400",             "-1e-400",
        "-0",                    "+.5",                  "5.",                 "-.e5",
        ".",                     "-",                    "4.9e-324",           "0e999999999999",
    };
    std::mt19937_64 rng(11);
    const std::string digits = "0123456789";
    for (int i = 0; i < 100000; ++i) {
        std::string text = rng() % 4 == 0 ? "-" : "";
        const int integer = static_cast<int>(rng() % 12);
        const int fraction = static_cast<int>(rng() % 12);
        // As before, a modulus of 1 forces a leading '0', here about a third of the time.
        for (int d = 0; d < integer; ++d) text += digits[rng() % (d == 0 && rng() % 3 == 0 ? 1 : 10)];
        // Here a point may stand with no fraction digits ("5."). With no integer digits either,
        // the text is only "." or "-.", possibly with an exponent, and is no number.
        if (fraction > 0 || integer == 0 || rng() % 2 == 0) text += '.';
        for (int d = 0; d < fraction; ++d) text += digits[rng() % 10];
        if (rng() % 3 == 0) text.append("e").append(std::to_string(static_cast<int>(rng() % 60) - 30));
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        PathTokenStream stream(text);
        // Each generated text must come out as exactly one token, so the readers see the whole
        // text.
        ASSERT_EQ(stream.peek(), text);
        const auto expected = read_decimal(text);
        double value = 0.0;
        // take_exact_number may decline a token, and then read_number must reach read_decimal's
        // verdict. When it accepts, the value and the sign of zero must match, and the token must
        // be consumed.
        if (stream.take_exact_number(value)) {
            ASSERT_TRUE(expected.has_value()) << text;
            ASSERT_EQ(std::signbit(value), std::signbit(*expected)) << text;
            ASSERT_EQ(value, *expected) << text;
            EXPECT_TRUE(stream.at_end());
        } else {
            const auto read = read_number(stream, "x");
            ASSERT_EQ(read.has_value(), expected.has_value()) << text;
            if (read) {
                ASSERT_EQ(*read, *expected) << text;
            }
        }
    }
}

// The tokens are "12", "L" and "-".
TEST(ReadNumber, ReadsOrNamesTheProblem) {
    auto cursor = cursor_over("12 L - ");
    EXPECT_EQ(read_number(cursor, "x"), 12.0);
    auto letter = read_number(cursor, "y");
    ASSERT_FALSE(letter);
    EXPECT_EQ(letter.error().message, "y requires a number");
    // Even a failed read moves the index past the letter, to 2.
    EXPECT_EQ(cursor.index, 2u);  // the letter was consumed
    auto bad = read_number(cursor, "x");
    ASSERT_FALSE(bad);
    // A lone '-' is a token but not a number, and the message quotes it.
    EXPECT_EQ(bad.error().message, "Invalid numeric token: -");
    auto end = read_number(cursor, "x");
    ASSERT_FALSE(end);
    EXPECT_EQ(end.error().message, "Unexpected end of path data");
    // At the end the index stays at 3, the token count.
    EXPECT_EQ(cursor.index, 3u);
}

// A flag takes a leading '0' or '1' from a token and leaves the rest for the next read. "1.5"
// leaves ".5", which reads as 0.5.
TEST(ReadArcFlag, ReadsPackedFlags) {
    auto cursor = cursor_over("011");
    EXPECT_EQ(read_arc_flag(cursor, "large-arc-flag"), 0u);
    EXPECT_EQ(read_arc_flag(cursor, "sweep-flag"), 1u);
    EXPECT_EQ(read_number(cursor, "x"), 1.0);
    EXPECT_TRUE(cursor.at_end());

    auto decimal = cursor_over("1.5");
    EXPECT_EQ(read_arc_flag(decimal, "sweep-flag"), 1u);
    EXPECT_EQ(read_number(decimal, "x"), 0.5);

    auto exponent = cursor_over("1e5");  // the remainder "e5" is no number
    EXPECT_EQ(read_arc_flag(exponent, "sweep-flag"), 1u);
    EXPECT_EQ(read_number(exponent, "x").error().message, "Invalid numeric token: e5");
}

// Every failure here leaves the index at 0. A missing token or a letter gives "requires". A
// leading digit other than 0 or 1, a sign, or a point gives "must be 0 or 1".
TEST(ReadArcFlag, Messages) {
    struct Case {
        std::string text;
        std::string message;
        std::size_t index_after;
    };
    const std::vector<Case> cases = {
        {"", "Arc command requires large-arc-flag", 0},
        {"L", "Arc command requires large-arc-flag", 0},
        {"2", "Arc command large-arc-flag must be 0 or 1", 0},
        {"-1", "Arc command large-arc-flag must be 0 or 1", 0},
        {".1", "Arc command large-arc-flag must be 0 or 1", 0},
    };
    for (const Case& c : cases) {
        auto cursor = cursor_over(c.text);
        auto flag = read_arc_flag(cursor, "large-arc-flag");
        ASSERT_FALSE(flag) << c.text;
        EXPECT_EQ(flag.error().message, c.message) << c.text;
        EXPECT_EQ(cursor.index, c.index_after) << c.text;
    }
}

}  // namespace
}  // namespace krelo::pathdata
