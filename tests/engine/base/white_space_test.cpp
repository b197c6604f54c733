/*
 * Checks the white-space helpers. trim_white_space removes White_Space characters, including
 * multibyte ones, from both ends and keeps any other character in place. The one-sided trims each
 * leave the other end untouched. split_trimmed_pieces cuts on a separator, trims every piece and
 * drops the pieces that end up empty.
 */
#include "base/white_space.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace krelo {
namespace {

struct TrimCase {
    std::string_view text;
    std::string_view trimmed;
};

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
    const TrimCase cases[] = {
        {"", ""},
        {" \t\n\r\f\v", ""},
        {"  a b  ", "a b"},
        {"\xC2\xA0" "safe" "\xE3\x80\x80", "safe"},  // NO-BREAK SPACE, IDEOGRAPHIC SPACE
        {"\xC2\x85x\xE2\x80\xA8", "x"},               // NEXT LINE, LINE SEPARATOR
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},           // ZERO WIDTH SPACE is not White_Space
        {" \xFF ", "\xFF"},                            // invalid bytes never count
    };
    // The failure message prints the input so a failing case can be identified.
    for (const TrimCase& c : cases) {
        EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
    }
    EXPECT_EQ(trim_leading_white_space("  a  "), "a  ");
    EXPECT_EQ(trim_trailing_white_space("  a  "), "  a");
}

TEST(WhiteSpace, SplitsIntoTrimmedNonEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_trimmed_pieces("", ','), Pieces{});
    EXPECT_EQ(split_trimmed_pieces(" , ,", ','), Pieces{});
    // The empty piece between the two commas is dropped, and the last piece also loses its
    // trailing multibyte white space.
    EXPECT_EQ(split_trimmed_pieces("a, b ,,c\xC2\xA0", ','), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(split_trimmed_pieces("x:y", ','), Pieces{"x:y"});
}

}  // namespace
}  // namespace krelo
