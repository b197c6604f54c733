/*
 * Checks aspect_ratio_of against a table of optional texts, each with the alignment and slice flag
 * it should give. An absent, empty, wrongly cased, misordered or overlong text falls back to
 * xMidYMid without slice, while blanks around the words are ignored.
 */
#include "svg/aspect_ratio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace krelo::svg {
namespace {

// A value that does not parse is the default, never its first word.
TEST(AspectRatioOf, ReadByItsGrammar) {
    struct Case {
        std::optional<std::string_view> text;
        std::string_view align;
        bool slice;
    };
    const Case cases[] = {
        {std::nullopt, "xMidYMid", false},
        {"none", "none", false},
        {" xMaxYMin  slice ", "xMaxYMin", true},
        {"xMinYMax meet", "xMinYMax", false},
        {"xMinYMin foo", "xMidYMid", false},
        {"xmaxymax", "xMidYMid", false},
        {"defer xMaxYMax", "xMidYMid", false},
        {"none slice extra", "xMidYMid", false},
        {"", "xMidYMid", false},
    };
    for (const Case& c : cases) {
        const AspectRatio ratio = aspect_ratio_of(c.text);
        // value_or names the absent case in a failure message, since an empty optional has no text
        // to show.
        EXPECT_EQ(ratio.align, c.align) << c.text.value_or("(absent)");
        EXPECT_EQ(ratio.slice, c.slice) << c.text.value_or("(absent)");
    }
}

}  // namespace
}  // namespace krelo::svg
