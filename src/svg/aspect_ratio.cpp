/*
 * Maps a preserveAspectRatio text to an AspectRatio by splitting it at CSS blanks and matching one
 * or two words against fixed keywords. Any mismatch, including a missing text, returns the
 * default-constructed value.
 */
#include "svg/aspect_ratio.h"

#include <algorithm>
#include <array>
#include <vector>

#include "svg/element_utils.h"

namespace krelo::svg {

AspectRatio aspect_ratio_of(std::optional<std::string_view> text) {
    static constexpr std::array<std::string_view, 10> kAligns = {
        "none", "xMinYMin", "xMidYMin", "xMaxYMin", "xMinYMid", "xMidYMid", "xMaxYMid", "xMinYMax", "xMidYMax", "xMaxYMax",
    };
    if (!text) return {};
    const std::vector<std::string_view> words = split_at_css_blanks(*text);
    if (words.empty() || words.size() > 2) return {};
    const auto align = std::find(kAligns.begin(), kAligns.end(), words[0]);
    if (align == kAligns.end()) return {};
    // A second word must be exactly "meet" or "slice", so "xMinYMin meet" gives slice false.
    if (words.size() == 2 && words[1] != "meet" && words[1] != "slice") return {};
    return AspectRatio{*align, words.size() == 2 && words[1] == "slice"};
}

}  // namespace krelo::svg
