#include "optimizer/cascaded_style.h"

#include <gtest/gtest.h>

#include <string_view>

namespace krelo::optimizer {
namespace {

// What minifyStyles writes for a style text.
std::string rewritten(std::string_view text) {
    CascadedStyle style;
    style.add_all(read_declarations(text));
    return style.text();
}

// The quick test may say "already written" only for a text that the full
// read and write gives back unchanged; it says so for the usual forms.
TEST(CascadedStyle, QuickTestClaimsOnlyTextsThatRewriteToThemselves) {
    const std::string_view written[] = {
        "fill:#fff",
        "fill:url(#a);stroke:none",
        "font-family:Sans Serif;font-size:12px",
        "clip-path:url(#c);fill:rgb(1, 2, 3)",
        "a:",
        "font:12px Sans;line-height:2",
    };
    for (std::string_view text : written) {
        EXPECT_TRUE(is_cascaded_style_text(text)) << text;
        EXPECT_EQ(rewritten(text), text) << text;
    }
    const std::string_view not_written[] = {
        "",
        "stroke:none;fill:#fff",      // unsorted
        "fill:#fff;fill:#000",        // repeated
        "fill: #fff",                 // blank after the colon
        "fill:#fff ",                 // blank at the end
        "fill :#fff",                 // blank in the name
        "fill:url(#a;b)",             // ";" inside parentheses
        "fill:a)",                    // unopened parenthesis
        "fill:#fff!important",
        "fill:/*x*/#fff",
        "font-family:'Sans'",
        "fill:x[;stroke:y]",
        ":x",
        "fill",
        "fill:#fff;",
    };
    for (std::string_view text : not_written) EXPECT_FALSE(is_cascaded_style_text(text)) << text;
}

}  // namespace
}  // namespace krelo::optimizer
