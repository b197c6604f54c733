#include "optimizer/cascaded_style.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace krelo::optimizer {
namespace {

// What minifyStyles writes for a style text.
std::string rewritten(std::string_view text) {
    CascadedStyle style;
    style.add_all(svg::read_css_declarations(text));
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

// Past a few names, names are found by hashing: repeats, importance and
// shorthand resets must come out as for a short text. Each case is padded
// with enough other names to take that path.
TEST(CascadedStyle, LongTextsCascadeAsShortOnes) {
    std::string padding;
    for (int i = 0; i < 40; ++i) {
        padding += "--p";
        padding += std::to_string(i);
        padding += ":1;";
    }
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"fill:red;fill:blue", "fill:blue"},
        {"fill:red!important;fill:blue", "fill:red!important"},
        {"font-size:2px;font:3px a;line-height:2", "font:3px a;line-height:2"},
        {"font-size:2px!important;font:3px a", "font-size:2px!important;font:3px a"},
        {"marker-end:url(#a);marker:none;marker-end:url(#b)", "marker:none;marker-end:url(#b)"},
    };
    for (const auto& [text, kept] : cases) {
        SCOPED_TRACE(text);
        const std::string short_text = rewritten(text);
        EXPECT_EQ(short_text, rewritten(std::string(kept)));
        // The padding names ("--p...") sort before the rest.
        const std::string long_text = rewritten(padding + std::string(text));
        EXPECT_TRUE(long_text.ends_with(";" + short_text)) << long_text;
        EXPECT_EQ(rewritten(std::string(text) + ";" + padding), long_text);
    }
}

}  // namespace
}  // namespace krelo::optimizer
