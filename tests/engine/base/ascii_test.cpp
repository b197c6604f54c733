/*
 * Checks find_ignore_ascii_case against a byte-by-byte lower-casing reference, for each text, each
 * needle and each start position.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace krelo {
namespace {

// Byte-by-byte folding: what find_ignore_ascii_case must agree with,
// whichever way it jumps through the text.
std::size_t folded_find(std::string_view text, std::string_view lower_needle, std::size_t from) {
    // The whole text is folded first, so the reference looks at every byte; needles are given
    // already in lower case.
    const std::string folded = ascii_lower(text);
    return std::string_view(folded).find(lower_needle, from);
}

TEST(Ascii, CaseBlindSearchAgreesWithFoldingEveryByte) {
    const std::string_view texts[] = {
        "",
        "url(",
        "URL(#a) Url(#b)",
        "u(rl(url(",
        "((((url(#x)",
        "<!DOCTYPE svg><!doctype x><!DocType",
        "<<!!<!doctyp <!doctype",
        "xurl",
        "abcABCabc",
    };
    const std::string_view needles[] = {"url(", "<!doctype", "abc", "(", "c", ""};
    for (std::string_view text : texts) {
        for (std::string_view needle : needles) {
            // from runs to size() + 1 so that a start past the end is compared too; there
            // string_view::find gives npos, while an empty needle at size() still matches.
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                EXPECT_EQ(find_ignore_ascii_case(text, needle, from), folded_find(text, needle, from))
                    << text << " / " << needle << " from " << from;
            }
        }
    }
}

}  // namespace
}  // namespace krelo
