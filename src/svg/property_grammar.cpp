#include "svg/property_grammar.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "pathdata/transform_list.h"
#include "svg/css_tokenizer.h"
#include "svg/css_transform.h"
#include "svg/path_property.h"
#include "svg/shorthands.h"
#include "svg/user_units.h"

namespace krelo::svg {
namespace {

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(),
                       [word](std::string_view w) { return equals_ignoring_ascii_case(word, w); });
}

// The identifiers of a value, blanks and comments left out; false when it
// holds anything but identifiers.
bool identifiers_of(std::string_view value, std::vector<std::string_view>& words) {
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        if (token.kind != CssTokenKind::Ident) return false;
        words.push_back(value.substr(token.start, token.end - token.start));
    }
    return true;
}

// One keyword of `words` and nothing else.
template <std::size_t N>
bool is_single_keyword(std::string_view value, const std::array<std::string_view, N>& words) {
    std::vector<std::string_view> found;
    return identifiers_of(value, found) && found.size() == 1 && is_one_of(found[0], words);
}

// A vendor keyword ("-webkit-fill-available"): valid for some renderer.
bool is_vendor_keyword(std::string_view value) {
    std::vector<std::string_view> words;
    return identifiers_of(value, words) && words.size() == 1 && words[0].starts_with('-') &&
           !words[0].starts_with("--");
}

// display: a box, legacy or internal keyword alone, or an outside keyword
// and an inside one (either order, either left out), or "list-item" with
// at most an outside keyword and "flow" or "flow-root". A vendor keyword
// ("-webkit-box") is taken as valid. "run-in", which browsers do not
// implement, is not.
bool is_display(std::string_view value) {
    static constexpr std::array<std::string_view, 20> kSingle = {
        "none",         "contents",        "inline-block",       "inline-table",       "inline-flex",
        "inline-grid",  "table-row-group", "table-header-group", "table-footer-group", "table-row",
        "table-cell",   "table-column-group", "table-column",    "table-caption",      "ruby-base",
        "ruby-text",    "ruby-base-container", "ruby-text-container", "math",          "inline-list-item",
    };
    static constexpr std::array<std::string_view, 2> kOutside = {"block", "inline"};
    static constexpr std::array<std::string_view, 6> kInside = {"flow", "flow-root", "table", "flex", "grid", "ruby"};
    std::vector<std::string_view> words;
    if (!identifiers_of(value, words) || words.empty() || words.size() > 3) return false;
    if (words.size() == 1 && (is_one_of(words[0], kSingle) || is_vendor_keyword(value))) return true;
    int outside = 0;
    int inside = 0;
    int list_item = 0;
    bool flow_only = true;  // every inside keyword is flow or flow-root
    for (std::string_view word : words) {
        if (is_one_of(word, kOutside)) {
            ++outside;
        } else if (is_one_of(word, kInside)) {
            ++inside;
            flow_only = flow_only && (equals_ignoring_ascii_case(word, "flow") ||
                                      equals_ignoring_ascii_case(word, "flow-root"));
        } else if (equals_ignoring_ascii_case(word, "list-item")) {
            ++list_item;
        } else {
            return false;
        }
    }
    if (outside > 1 || inside > 1 || list_item > 1) return false;
    return list_item == 1 ? flow_only : words.size() <= 2;
}

// A length in CSS (unitless numbers allowed: SVG's lengths, and what
// browsers read in the `style` of an SVG element), not negative where
// `non_negative`; where `sizing`, also "auto" and the sizing keywords and
// functions a box's width or height takes (which an SVG shape reads as
// auto).
bool is_length(std::string_view value, bool non_negative, bool sizing) {
    const LengthText length = read_length_text(value);
    switch (length.kind) {
        case LengthText::Kind::Invalid: {
            if (!sizing) return false;
            static constexpr std::array<std::string_view, 6> kSizing = {
                "auto", "min-content", "max-content", "fit-content", "stretch", "contain",
            };
            if (is_single_keyword(value, kSizing) || is_vendor_keyword(value)) return true;
            CssTokenizer tokenizer(value);
            CssToken token;
            while (tokenizer.next(token) && token.kind == CssTokenKind::Whitespace) {
            }
            return token.kind == CssTokenKind::Function && is_property(token.value, "fit-content");
        }
        case LengthText::Kind::Computed: return true;
        default: return !(non_negative && length.number < 0.0);
    }
}

bool is_font_size(std::string_view value) {
    static constexpr std::array<std::string_view, 11> kKeywords = {
        "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large", "larger", "smaller",
        "math",
    };
    return is_length(value, true, false) || is_single_keyword(value, kKeywords) || is_vendor_keyword(value);
}

bool is_transform(std::string_view value, ValueSource source) {
    if (source == ValueSource::Style) return is_valid_css_transform(value);
    // SVG reads its transform list; a presentation attribute that does not
    // read is reported where the transform is drawn.
    return true;
}

enum class Grammar : unsigned char {
    Display, Visibility, VectorEffect, FontSize, Font, Position, Radius, Size, StrokeWidth, Transform,
    TransformOrigin, TransformBox, Translate, Rotate, Scale, PathData,
};

bool matches_grammar(Grammar grammar, std::string_view value, ValueSource source);

}  // namespace

bool is_css_wide_keyword(std::string_view value) {
    static constexpr std::array<std::string_view, 5> kWide = {"inherit", "initial", "unset", "revert",
                                                              "revert-layer"};
    return is_single_keyword(value, kWide);
}

bool holds_substitution(std::string_view value) {
    if (value.find('(') == std::string_view::npos) return false;
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Function &&
            (is_property(token.value, "var") || is_property(token.value, "env") || is_property(token.value, "attr"))) {
            return true;
        }
    }
    return false;
}

bool is_valid_property_value(std::string_view property, std::string_view value, ValueSource source) {
    struct Rule {
        std::string_view property;
        Grammar grammar;
    };
    static constexpr std::array<Rule, 22> kRules = {{
        {"cx", Grammar::Position},          {"cy", Grammar::Position},
        {"d", Grammar::PathData},
        {"display", Grammar::Display},      {"font", Grammar::Font},
        {"font-size", Grammar::FontSize},   {"height", Grammar::Size},
        {"r", Grammar::Radius},             {"rotate", Grammar::Rotate},
        {"rx", Grammar::Size},              {"ry", Grammar::Size},
        {"scale", Grammar::Scale},          {"stroke-width", Grammar::StrokeWidth},
        {"transform", Grammar::Transform},  {"transform-box", Grammar::TransformBox},
        {"transform-origin", Grammar::TransformOrigin},
        {"translate", Grammar::Translate},   {"vector-effect", Grammar::VectorEffect},
        {"visibility", Grammar::Visibility}, {"width", Grammar::Size},
        {"x", Grammar::Position},           {"y", Grammar::Position},
    }};
    // Names no rule has (fill, stroke, ...) are the most asked: most differ
    // from every rule in their first letter or their length.
    const auto* rule = std::find_if(kRules.begin(), kRules.end(), [property](const Rule& r) {
        return r.property.size() == property.size() && equals_ignoring_ascii_case(property, r.property);
    });
    if (rule == kRules.end()) return true;
    // The grammar first: it takes the common values at once.
    return matches_grammar(rule->grammar, value, source) || is_css_wide_keyword(value) || holds_substitution(value);
}

namespace {

bool matches_grammar(Grammar grammar, std::string_view value, ValueSource source) {
    switch (grammar) {
        case Grammar::Display: return is_display(value);
        case Grammar::Visibility:
            return is_single_keyword(value, std::array<std::string_view, 3>{"visible", "hidden", "collapse"});
        case Grammar::VectorEffect:
            return is_single_keyword(value, std::array<std::string_view, 5>{
                                                "none", "non-scaling-stroke", "non-scaling-size", "non-rotation",
                                                "fixed-position"});
        case Grammar::FontSize: return is_font_size(value);
        case Grammar::Font: return read_font_shorthand(value).valid;
        case Grammar::Position: return is_length(value, false, false);
        case Grammar::Radius: return is_length(value, true, false);
        case Grammar::Size: return is_length(value, true, true);
        case Grammar::StrokeWidth: return is_length(value, true, false);
        case Grammar::Transform: return is_transform(value, source);
        case Grammar::TransformOrigin: return is_valid_transform_origin(value, source == ValueSource::Attribute);
        case Grammar::TransformBox: return is_valid_transform_box(value);
        case Grammar::Translate: return is_valid_individual_transform("translate", value);
        case Grammar::Rotate: return is_valid_individual_transform("rotate", value);
        case Grammar::Scale: return is_valid_individual_transform("scale", value);
        // The attribute is drawn up to its first error.
        case Grammar::PathData: return source == ValueSource::Attribute || d_property_path_data(value).has_value();
    }
    return true;
}

}  // namespace
}  // namespace krelo::svg
