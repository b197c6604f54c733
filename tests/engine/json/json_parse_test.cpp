// The dynamic reader: values, numbers, strings, syntax faults with their
// positions, and the depth rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "json/json_reader.h"
#include "json/json_writer.h"

using krelo::json::parse_json;
using krelo::json::Value;

namespace {

// Returns the reader's message on failure. On success it returns "<ok> " followed by the compact
// text, so an input that parses when it should fail shows what was read instead of matching any
// message.
std::string error_of(std::string_view text) {
    auto r = parse_json(text);
    return r ? "<ok> " + krelo::json::write_compact(*r) : r.error().message;
}

// Mirrors error_of the other way round: success yields the compact text, and failure yields the
// message prefixed with "<error> ". A round-trip mismatch therefore prints the fault.
std::string compact_of(std::string_view text) {
    auto r = parse_json(text);
    return r ? krelo::json::write_compact(*r) : "<error> " + r.error().message;
}

// The writer's output pins down reader rules. Keys come out sorted, and a repeated key keeps its
// last value ("k":1 then "k":2 gives 2). An exponent makes a float (1E2 prints 100.0), and
// underflow rounds to a zero that keeps its sign. "-0" is a float while "0" is an integer. Escapes
// decode to UTF-8 with "\/" written back as a bare slash, and a decoded NUL is escaped again on
// output.
TEST(JsonParse, ValuesRoundTripThroughTheCompactWriter) {
    const std::pair<const char*, const char*> cases[] = {
        {" {\"b\":1, \"a\" : [true,null,-2,1.5,\"x\",{}]}\n", "{\"a\":[true,null,-2,1.5,\"x\",{}],\"b\":1}"},
        {"{\"k\":1,\"k\":2}", "{\"k\":2}"},
        {"1E2", "100.0"},
        {"1e-400", "0.0"},
        {"-1e-400", "-0.0"},
        {"-0", "-0.0"},
        {"0", "0"},
        {"\"\\u00e9\\ud83d\\ude00\\/\\b\"", "\"\xc3\xa9\xf0\x9f\x98\x80/\\b\""},
        {"\"\\u0000\"", "\"\\u0000\""},
        {"\t[ ]\r\n", "[]"},
    };
    // Streaming the input text after the check names the failing case in the report.
    for (const auto& [text, compact] : cases) EXPECT_EQ(compact_of(text), compact) << text;
}

// A number that fits 64 bits is stored as an integer. Values in the int64 range, including 42,
// take int64, and only values above it take uint64. Anything past either end becomes a float, as
// do integral values with a minus on zero.
TEST(JsonParse, IntegersStayApartFromFloats) {
    auto big = parse_json("18446744073709551615");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->storage(), Value::Storage(std::uint64_t{18446744073709551615ULL}));
    auto small = parse_json("-9223372036854775808");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->storage(), Value::Storage(std::numeric_limits<std::int64_t>::min()));
    auto positive = parse_json("42");
    ASSERT_TRUE(positive);
    EXPECT_EQ(positive->storage(), Value::Storage(std::int64_t{42}));
    // Beyond the 64-bit range the reader takes floats.
    auto beyond = parse_json("18446744073709551616");
    ASSERT_TRUE(beyond && beyond->is_float());
    // 18446744073709551616 is 2 to the 64th, which a double holds exactly, so equality is exact.
    EXPECT_EQ(beyond->as_double(), 18446744073709551616.0);
    auto below = parse_json("-9223372036854775809");
    ASSERT_TRUE(below && below->is_float());
    // An integer cannot carry a negative zero, so "-0" is kept as a float whose sign bit is set.
    auto negative_zero = parse_json("-0");
    ASSERT_TRUE(negative_zero && negative_zero->is_float());
    EXPECT_TRUE(std::signbit(negative_zero->as_double()));
    auto exact = parse_json("0.30000000000000004");
    ASSERT_TRUE(exact);
    // The reader rounds the text to the nearest double, which lands on the same value that 0.1 +
    // 0.2 produces.
    EXPECT_EQ(exact->as_double(), 0.1 + 0.2);
}

TEST(JsonParse, SyntaxFaultsNameTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"  ", "EOF while parsing a value at line 1 column 2"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[,1]", "expected value at line 1 column 2"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{\"a\":1}x", "trailing characters at line 1 column 8"},
        {"[1,2]\n\n x", "trailing characters at line 3 column 2"},
        {"{}\n{}", "trailing characters at line 2 column 1"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12\"", "EOF while parsing a string at line 1 column 6"},
        {"\"\\u12g4\"", "invalid escape at line 1 column 7"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\ud800\\n\"", "unexpected end of hex escape at line 1 column 9"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"trux", "expected ident at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"x", "expected value at line 1 column 1"},
        {"\xc2\xa0{}", "expected value at line 1 column 1"},
        {"01", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {"+1", "expected value at line 1 column 1"},
        {"1e400", "number out of range at line 1 column 5"},
        {"[-1.5e309]", "number out of range at line 1 column 9"},
        {"NaN", "expected value at line 1 column 1"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(error_of(text), message) << text;
}

// Builds depth openers followed by as many closers; a depth of 2 gives "[[]]".
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// 127 levels parse, and the 128th opener is rejected at its own column. Each "{\"a\":" takes 5
// characters, so the 128th brace sits at column 127 * 5 + 1 = 636.
TEST(JsonParseDepth, NestingIsLimitedTo127Levels) {
    EXPECT_TRUE(parse_json(nested_arrays(127)));
    EXPECT_EQ(error_of(nested_arrays(128)), "recursion limit exceeded at line 1 column 128");
    std::string objects;
    for (int i = 0; i < 128; ++i) objects += "{\"a\":";
    EXPECT_EQ(error_of(objects), "recursion limit exceeded at line 1 column 636");
}

// Both the unclosed and the balanced million-level inputs fail at column 128. Reading therefore
// stops at the limit without descending further or looking at what follows.
TEST(JsonParseDepth, AMillionLevelsFailWithoutExhaustingTheStack) {
    const std::string deep(1'000'000, '[');
    EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
    EXPECT_EQ(error_of(nested_arrays(1'000'000)), "recursion limit exceeded at line 1 column 128");
}

}  // namespace
