/*
 * Tests the Unicode helpers. The White_Space test is compared at every code point, and the
 * blank-text test is tried on spaced, non-space and malformed UTF-8. UTF-8 decoding and encoding
 * are checked against valid and invalid sequences of each length.
 */
#include "base/unicode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(UnicodeWhiteSpace, ExactlyTheWhiteSpaceProperty) {
    // The 25 code points of the property; the loop below checks every value from 0 to 0x10FFFF,
    // surrogates included, against this set.
    const std::set<char32_t> expected = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,
                                         0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                                         0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F,
                                         0x3000};
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // ASSERT stops at the first mismatch instead of reporting up to a million failures.
        ASSERT_EQ(krelo::is_unicode_white_space(c), expected.count(c) == 1) << static_cast<unsigned>(c);
    }
}

TEST(UnicodeBlankText, OnlyWhiteSpaceIsBlank) {
    // Empty text counts as blank; a NUL, U+200B, U+FEFF or any bytes that are not complete UTF-8
    // make text not blank.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {" \t\n\r\v\f", true},
        {"\xe3\x80\x80", true},          // U+3000
        {"\xc2\x85\xc2\xa0", true},      // U+0085 U+00A0
        {"\xe2\x80\xa8\xe2\x80\xaf", true},  // U+2028 U+202F
        {"x", false},
        {" {} ", false},
        {"\xe2\x80\x8b", false},          // U+200B zero width space: not White_Space
        {"\xef\xbb\xbf", false},          // U+FEFF
        {std::string("\0", 1), false},
        {" \xff", false},                 // not UTF-8
        {"\xc2", false},                  // truncated
    };
    for (const auto& [text, blank] : cases) EXPECT_EQ(krelo::is_blank_option_text(text), blank) << text;
}

TEST(UnicodeUtf8, DecodesScalarValuesAndRefusesMalformedSequences) {
    struct Case {
        std::string bytes;
        bool valid;
        char32_t code_point;
        std::size_t length;
    };
    // Every invalid case expects code point 0 and length 1, so a malformed sequence is reported as
    // a single byte to step past.
    const Case cases[] = {
        {"A", true, 0x41, 1},
        {"\xc3\xa9", true, 0xE9, 2},
        {"\xe2\x82\xac", true, 0x20AC, 3},
        {"\xf0\x9f\x98\x80", true, 0x1F600, 4},
        {"\xf4\x8f\xbf\xbf", true, 0x10FFFF, 4},
        {"\xc0\x80", false, 0, 1},          // overlong
        {"\xe0\x80\xaf", false, 0, 1},      // overlong
        {"\xed\xa0\x80", false, 0, 1},      // surrogate
        {"\xf4\x90\x80\x80", false, 0, 1},  // above U+10FFFF
        {"\xe2\x82", false, 0, 1},          // truncated
        {"\x80", false, 0, 1},              // continuation byte first
        {"\xc3\x28", false, 0, 1},          // bad continuation
    };
    for (const auto& c : cases) {
        const krelo::Utf8Char ch = krelo::decode_utf8(c.bytes, 0);
        EXPECT_EQ(ch.valid, c.valid) << c.bytes;
        EXPECT_EQ(ch.code_point, c.code_point) << c.bytes;
        EXPECT_EQ(ch.length, c.length) << c.bytes;
        // Each case holds exactly one sequence, so checking the whole string must agree with
        // decoding its first sequence.
        EXPECT_EQ(krelo::is_valid_utf8(c.bytes), c.valid) << c.bytes;
    }
}

TEST(UnicodeUtf8, EncodesEveryLength) {
    // One code point for each encoded length from 1 to 4 bytes, plus the highest scalar value;
    // decoding back must give the same value and use every byte written.
    for (char32_t c : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}, char32_t{0x10FFFF}}) {
        std::string out;
        krelo::append_utf8(out, c);
        const krelo::Utf8Char back = krelo::decode_utf8(out, 0);
        EXPECT_TRUE(back.valid);
        EXPECT_EQ(back.code_point, c);
        EXPECT_EQ(back.length, out.size());
    }
}

}  // namespace
