#include "svg/cascaded_style.h"

#include "svg/property_grammar.h"
#include "svg/shorthands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace krelo::svg {
namespace {

// What minifyStyles writes for a style text.
std::string rewritten(std::string_view text) {
    CascadedStyle style;
    style.add_all(read_css_declarations(text));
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
        "font-family:'Sans'",
        "font-family:\"Bitstream Vera Sans\", 'Noto \xC3\xA9 (x)'",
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
        "font-family:'Sans",            // an unclosed string
        "font-family:'a\\62 '",        // an escape
        "content:'a;b'",                // a ";" in a string
        "font-family'a':x",             // a quote in the name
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
        {"line-height:2;font:3px a", "font:3px a"},
        {"mask-type:alpha;mask:none", "mask-type:alpha;mask:none"},
        {"overflow-wrap:anywhere;overflow:hidden", "overflow-wrap:anywhere;overflow:hidden"},
        {"overflow-x:clip;overflow:hidden", "overflow-x:clip;overflow:hidden"},  // no grammar of overflow
        {"display:none;display:bogus", "display:none"},
        {"FILL:red;fill:blue", "fill:blue"},
        {"font-size:100px !/**/important;font-size:10px", "font-size:100px !/**/important"},
        {"font-size:100px;font:30px", "font-size:100px"},
        {"font-size:2px!important;font:3px a", "font-size:2px!important;font:3px a"},
        {"marker-end:url(#a);marker:none;marker-end:url(#b)", "marker:none;marker-end:url(#b)"},
        {"fill:red;fill:-webkit-link", "fill:red;fill:-webkit-link"},
        {"fill:red!important;fill:-webkit-link!important;fill:blue", "fill:red!important;fill:-webkit-link!important;fill:blue"},
        {"fill:-webkit-link!important;fill:blue;fill:green", "fill:-webkit-link!important;fill:green"},
        {"fill-rule:evenodd;fill-rule:nonzero;fill-rule:evenodd", "fill-rule:nonzero;fill-rule:evenodd"},
        {"fill-rule:a!important;fill-rule:a;fill-rule:b", "fill-rule:a!important;fill-rule:b"},
        {"animation-duration:2s;animation:a 1s", "animation-duration:2s;animation:a 1s"},
        {"animation:a 1s;animation-duration:2s", "animation:a 1s;animation-duration:2s"},
        {"transition:x;fill:red;transition-delay:1s!important;transition:y",
         "transition:x;fill:red;transition-delay:1s!important;transition:y"},
        {"animation-duration:2s;animation:a 1s;animation-duration:3s",
         "animation-duration:2s;animation:a 1s;animation-duration:3s"},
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

// The cascade spelled out declaration by declaration: an invalid value is
// dropped; a normal declaration after an important one of its name that
// surely parses is dropped; one that surely parses removes, when it is a
// shorthand, every earlier longhand it beats, and every earlier entry of
// its name it beats; then it joins the end (one that may not parse removes
// nothing). Written by taking, again and again, the smallest name that no
// related name left comes before. Cubic, and plainly right.
std::string reference_cascade(const std::vector<Declaration>& declarations) {
    auto beats = [](const Declaration& later, const Declaration& earlier) { return later.important || !earlier.important; };
    auto verdict = [](const Declaration& d) {
        return property_value_verdict(d.name, value_without_importance(d), ValueSource::Style);
    };
    // Two declarations of one value parse alike.
    auto same_value = [](const Declaration& a, const Declaration& b) {
        return value_without_importance(a) == value_without_importance(b);
    };
    std::vector<Declaration> kept;
    for (const Declaration& declaration : declarations) {
        const ValueVerdict v = verdict(declaration);
        if (v == ValueVerdict::Invalid) continue;
        const bool beaten = std::any_of(kept.begin(), kept.end(), [&](const Declaration& earlier) {
            return earlier.name == declaration.name && earlier.important && !declaration.important &&
                   (verdict(earlier) == ValueVerdict::Valid || same_value(earlier, declaration));
        });
        if (beaten) continue;
        std::erase_if(kept, [&](const Declaration& earlier) {
            const bool replaced = v == ValueVerdict::Valid ? shorthand_sets(declaration.name, earlier.name) ||
                                                                 earlier.name == declaration.name
                                                           : earlier.name == declaration.name &&
                                                                 same_value(earlier, declaration);
            return replaced && beats(declaration, earlier);
        });
        kept.push_back(declaration);
    }
    std::string text;
    while (!kept.empty()) {
        std::size_t next = kept.size();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            bool ready = true;
            for (std::size_t j = 0; j < i; ++j) ready = ready && !properties_related(kept[i].name, kept[j].name);
            if (ready && (next == kept.size() || kept[i].name < kept[next].name)) next = i;
        }
        text += (text.empty() ? "" : ";") + kept[next].name + ":" + kept[next].value;
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return text;
}

// Long mixes of shorthands, their longhands (some shared by two shorthands)
// and other names, normal and important, in an order that a fixed generator
// draws: the cascade keeps what the reference keeps, short or long (found by
// hashing), and its entries replay to the same cascade.
TEST(CascadedStyle, ShorthandMixesCascadeAsTheReference) {
    const std::string_view names[] = {"marker", "marker-end", "marker-start", "font", "font-size",
                                      "font-variant", "font-variant-caps", "line-height", "mask",
                                      "mask-image", "fill", "--x", "animation", "animation-delay",
                                      "mask-type", "overflow", "overflow-wrap", "overflow-x"};
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    for (std::size_t length : {5u, 12u, 40u, 300u}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<Declaration> declarations;
            for (std::size_t i = 0; i < length; ++i) {
                const bool important = next(4) == 0;
                // Fillers ("--p0" to "--p39") take long mixes past the scan limit.
                const std::uint32_t pick = next(std::size(names) + 8);
                std::string name = pick < std::size(names) ? std::string(names[pick]) : "--p" + std::to_string(next(40));
                // Values of every verdict: a font needs a size and a family, a
                // marker a URL; a fill is a colour, a word that is none, or a
                // keyword only some browser knows.
                std::string value = std::to_string(i);
                if (name == "font") value += "px a";
                if (name.starts_with("marker")) value = next(3) == 0 ? "bogus" : "url(#m" + value + ")";
                if (name == "fill") value = std::array<std::string, 3>{"red", "bogus", "-webkit-link"}[next(3)];
                // Values without a grammar here keep what came before them
                // unless they repeat it: they take few values, so that
                // repeats are met and what is kept stays short.
                if (name == "font" || name.starts_with("marker") || name == "fill") {
                } else if (name.starts_with("--p")) {
                    value = "1";
                } else if (name != "font-size" && name != "line-height") {
                    value = std::to_string(i % 3);
                }
                if (important) value += "!important";
                declarations.push_back(Declaration{std::move(name), std::move(value), important});
            }
            CascadedStyle style;
            style.add_all(declarations);
            const std::string expected = reference_cascade(declarations);
            ASSERT_EQ(style.text(), expected) << "length " << length << ", round " << round;
            CascadedStyle replayed;
            replayed.add_all(style.entries());
            EXPECT_EQ(replayed.text(), expected);
        }
    }
}

// Texts of very many declarations of one property that all stay (no
// grammar, or values only some browser knows) cascade in linear time, and
// keep what a browser needs: the last, and an important one before it.
TEST(CascadedStyle, ManyKeptDeclarationsOfOnePropertyStayLinear) {
    constexpr int kCount = 200000;
    std::string unknown;
    std::string unsure = "fill:red!important;";
    for (int i = 0; i < kCount; ++i) {
        unknown += "foo:" + std::to_string(i) + ";";
        unsure += i % 2 == 0 ? "fill:-webkit-link;" : "fill:context-fill;";
    }
    CascadedStyle many;
    many.add_all(read_css_declarations(unknown));
    EXPECT_EQ(many.entries().size(), static_cast<std::size_t>(kCount));
    ASSERT_NE(many.deciding("foo"), nullptr);
    EXPECT_EQ(many.deciding("foo")->value, std::to_string(kCount - 1));

    CascadedStyle beaten;
    beaten.add_all(read_css_declarations(unsure));
    // Every normal one is beaten by the important red.
    EXPECT_EQ(beaten.text(), "fill:red!important");
}

}  // namespace
}  // namespace krelo::svg
