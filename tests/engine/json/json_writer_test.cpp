/*
 * Checks the writer's text for numbers, strings and layout. number_text gives doubles the shortest
 * digits that read back to the same value. Values from 1e-5 up to 1e15 are plain, with ".0" on
 * integral values, while smaller or larger ones use exponent form. Non-finite values become null,
 * and integer storage prints without a point. write_compact sorts keys by byte and adds no
 * whitespace, and write_pretty lays the same tree out with two-space indentation.
 */
#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using krelo::json::Array;
using krelo::json::Object;
using krelo::json::Value;

namespace {

// Pairs a double with the exact text number_text must produce.
struct NumberCase {
    double value;
    const char* text;
};

// 0.00001 stays plain while 1e-6 switches to exponent form, and 1e15 stays plain while 1e16
// switches. Positive exponents carry '+', negative ones carry '-', and neither has leading zeros.
// 1234567890123456.7 and 9007199254740993.0 are not exact doubles; their nearest doubles print as
// ...8 and 9007199254740992.0.
TEST(JsonWriterNumbers, ShortestDigitsInPlainOrExponentForm) {
    const NumberCase cases[] = {
        {0.00001, "0.00001"},
        {0.000012, "0.000012"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {2.0, "2.0"},
        {120.0, "120.0"},
        {0.25, "0.25"},
        {0.1, "0.1"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {1e15, "1000000000000000.0"},
        {1234567890123456.7, "1234567890123456.8"},
        {1e16, "1e+16"},
        {-1e16, "-1e+16"},
        {1.2345678901234568e20, "1.2345678901234568e+20"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {-1.5e-7, "-1.5e-7"},
        {9007199254740993.0, "9007199254740992.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(krelo::json::number_text(c.value), c.text) << c.text;
}

// NaN and both infinities become null, whether alone or inside an array.
TEST(JsonWriterNumbers, NonFiniteIsNull) {
    EXPECT_EQ(krelo::json::number_text(std::nan("")), "null");
    EXPECT_EQ(krelo::json::number_text(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(krelo::json::number_text(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(krelo::json::write_compact(Value(Array{Value(std::nan(""))})), "[null]");
}

// The storage kind decides the point: integer 3 prints "3" while double 3.0 prints "3.0".
TEST(JsonWriterNumbers, IntegersHaveNoPoint) {
    EXPECT_EQ(krelo::json::write_compact(Value(3)), "3");
    EXPECT_EQ(krelo::json::write_compact(Value(-7)), "-7");
    EXPECT_EQ(krelo::json::write_compact(Value(std::numeric_limits<std::int64_t>::min())),
              "-9223372036854775808");
    EXPECT_EQ(krelo::json::write_compact(Value(std::numeric_limits<std::uint64_t>::max())),
              "18446744073709551615");
    EXPECT_EQ(krelo::json::write_compact(Value(3.0)), "3.0");
}

TEST(JsonWriterStrings, EscapesLikeStandardWriters) {
    std::string out;
    // The explicit length of 18 keeps the embedded NUL, which a C string would end at.
    krelo::json::append_string(out, std::string("a\"b\\c\n\r\t\b\f\x01\x1f\x7f/\xc3\xa9\0z", 18));
    EXPECT_EQ(out, std::string("\"a\\\"b\\\\c\\n\\r\\t\\b\\f\\u0001\\u001f\x7f/\xc3\xa9\\u0000z\""));
}

// Keys sort by byte: "B" precedes "a" because uppercase ASCII is lower, and the two-byte UTF-8 key
// comes last because its lead byte is above ASCII. Pretty output indents two spaces per level,
// puts ": " after keys and leaves empty containers as "{}" or "[]".
TEST(JsonWriterLayout, CompactHasNoWhiteSpaceAndSortsKeys) {
    Object inner;
    inner["x"] = Value(Array{});
    Object root;
    root["b"] = Value(Array{Value(1), Value(Object{})});
    root["a"] = Value(std::move(inner));
    root["c"] = Value("s");
    root["B"] = Value(true);
    root["\xc3\xa9"] = Value(nullptr);
    EXPECT_EQ(krelo::json::write_compact(Value(root)),
              "{\"B\":true,\"a\":{\"x\":[]},\"b\":[1,{}],\"c\":\"s\",\"\xc3\xa9\":null}");
    EXPECT_EQ(krelo::json::write_pretty(Value(root)),
              "{\n"
              "  \"B\": true,\n"
              "  \"a\": {\n"
              "    \"x\": []\n"
              "  },\n"
              "  \"b\": [\n"
              "    1,\n"
              "    {}\n"
              "  ],\n"
              "  \"c\": \"s\",\n"
              "  \"\xc3\xa9\": null\n"
              "}");
}

// Scalars and empty containers print on one line, while each nested non-empty array opens a new
// indented line.
TEST(JsonWriterLayout, PrettyScalarsAndEmptyContainers) {
    EXPECT_EQ(krelo::json::write_pretty(Value(Array{})), "[]");
    EXPECT_EQ(krelo::json::write_pretty(Value(Object{})), "{}");
    EXPECT_EQ(krelo::json::write_pretty(Value(1.5)), "1.5");
    EXPECT_EQ(krelo::json::write_pretty(Value(Array{Value(Array{Value(2)})})), "[\n  [\n    2\n  ]\n]");
}

}  // namespace
