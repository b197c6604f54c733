#include "svg/property_grammar.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "pathdata/transform_list.h"
#include "svg/css_tokenizer.h"
#include "svg/color_grammar.h"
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
// at most an outside keyword and "flow" or "flow-root". The vendor forms
// every engine reads ("-webkit-box") are valid; the keywords only some
// engine knows (Firefox's "ruby-base", "-moz-box", other vendor keywords)
// and "math" as an inside keyword beside an outside one are unknown.
// "run-in" and "inline-list-item", which no browser implements, are not.
ValueVerdict display_verdict(std::string_view value) {
    static constexpr std::array<std::string_view, 17> kSingle = {
        "none",         "contents",        "inline-block",       "inline-table",       "inline-flex",
        "inline-grid",  "table-row-group", "table-header-group", "table-footer-group", "table-row",
        "table-cell",   "table-column-group", "table-column",    "table-caption",      "ruby-text",
        "math",         "flow-root",
    };
    static constexpr std::array<std::string_view, 4> kVendor = {"-webkit-box", "-webkit-inline-box", "-webkit-flex",
                                                                "-webkit-inline-flex"};
    static constexpr std::array<std::string_view, 5> kSomeEngines = {
        "ruby-base", "ruby-base-container", "ruby-text-container", "grid-lanes", "inline-grid-lanes"};
    static constexpr std::array<std::string_view, 2> kOutside = {"block", "inline"};
    static constexpr std::array<std::string_view, 6> kInside = {"flow", "flow-root", "table", "flex", "grid", "ruby"};
    std::vector<std::string_view> words;
    if (!identifiers_of(value, words) || words.empty() || words.size() > 3) return ValueVerdict::Invalid;
    if (words.size() == 1) {
        if (is_one_of(words[0], kSingle) || is_one_of(words[0], kVendor)) return ValueVerdict::Valid;
        if (is_one_of(words[0], kSomeEngines) || is_vendor_keyword(value)) return ValueVerdict::Unknown;
    }
    int outside = 0;
    int inside = 0;
    int list_item = 0;
    int math = 0;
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
        } else if (equals_ignoring_ascii_case(word, "math")) {
            ++math;
        } else {
            return ValueVerdict::Invalid;
        }
    }
    if (outside > 1 || inside + math > 1 || list_item > 1) return ValueVerdict::Invalid;
    if (math == 1) return list_item == 0 && words.size() == 2 ? ValueVerdict::Unknown : ValueVerdict::Invalid;
    return sure(list_item == 1 ? flow_only : words.size() <= 2);
}

// A length in CSS (unitless numbers allowed: SVG's lengths, and what
// browsers read in the `style` of an SVG element), not negative where
// `non_negative`. A math function may give a length of any sign or none at
// all (calc(1s)): unknown. A substitution is decided by the caller.
ValueVerdict length_verdict(std::string_view value, bool non_negative) {
    const LengthText length = read_length_text(value);
    switch (length.kind) {
        case LengthText::Kind::Invalid: return ValueVerdict::Invalid;
        case LengthText::Kind::Computed: return ValueVerdict::Unknown;
        default: return sure(!(non_negative && length.number < 0.0));
    }
}

bool is_length(std::string_view value, bool non_negative) {
    return length_verdict(value, non_negative) != ValueVerdict::Invalid;
}

// The first token of `value` that is neither blank nor comment.
CssToken first_token(std::string_view value) {
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token) && (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment)) {
    }
    return token;
}

// A box's width or height as an SVG shape reads it: a length, "auto" or a
// sizing keyword that every browser reads (and a shape reads as auto). The
// newer sizing keywords and functions ("stretch", "fit-content(10px)",
// anchor-size()) and vendor keywords are read by some browsers only:
// unknown.
ValueVerdict size_verdict(std::string_view value) {
    const ValueVerdict length = length_verdict(value, true);
    if (length != ValueVerdict::Invalid) return length;
    static constexpr std::array<std::string_view, 4> kSizing = {"auto", "min-content", "max-content", "fit-content"};
    if (is_single_keyword(value, kSizing)) return ValueVerdict::Valid;
    if (is_single_keyword(value, std::array<std::string_view, 1>{"stretch"}) || is_vendor_keyword(value)) {
        return ValueVerdict::Unknown;
    }
    const CssToken first = first_token(value);
    return first.kind == CssTokenKind::Function ? ValueVerdict::Unknown : ValueVerdict::Invalid;
}

// rx and ry: a length or "auto".
ValueVerdict radius_verdict(std::string_view value) {
    if (is_single_keyword(value, std::array<std::string_view, 1>{"auto"})) return ValueVerdict::Valid;
    return length_verdict(value, true);
}

bool is_font_size(std::string_view value) {
    static constexpr std::array<std::string_view, 11> kKeywords = {
        "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large", "larger", "smaller",
        "math",
    };
    return is_length(value, true) || is_single_keyword(value, kKeywords) || is_vendor_keyword(value);
}

// The font-size reader takes the vendor keywords Chromium knows
// (-webkit-xxx-large); other browsers part there.
ValueVerdict font_size_verdict(std::string_view value) {
    if (!is_font_size(value)) return ValueVerdict::Invalid;
    return is_vendor_keyword(value) ? ValueVerdict::Unknown : ValueVerdict::Valid;
}

ValueVerdict font_verdict(std::string_view value) { return sure(read_font_shorthand(value).valid); }

// CSS's math functions.
constexpr std::array<std::string_view, 27> kMathFunctions = {
    "-webkit-calc", "abs", "acos", "anchor", "anchor-size", "asin", "atan", "atan2", "calc", "calc-size",
    "clamp", "cos", "exp", "hypot", "log", "max", "min", "mod", "pow", "progress", "rem", "round", "sign",
    "sin", "sqrt", "tan", "sibling-index",
};

bool is_math_function(std::string_view name) {
    const std::string lower = ascii_lower(name);
    return std::find(kMathFunctions.begin(), kMathFunctions.end(), lower) != kMathFunctions.end();
}

// True when a value that holds a substitution is kept to be substituted
// later: CSS drops it only for a bad string or URL, or a closer that closes
// no block.
bool takes_substitution(std::string_view value) {
    CssTokenizer tokenizer(value);
    CssToken token;
    CssBlockStack blocks;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::BadString || token.kind == CssTokenKind::BadUrl) return false;
        if (closes_css_block(token.kind)) {
            const std::size_t depth = blocks.depth();
            blocks.see(token.kind);
            if (blocks.depth() == depth) return false;
            continue;
        }
        blocks.see(token.kind);
    }
    return true;
}

// True when `value` calls a math function: the grammars here take one
// wherever a number or length stands, without asking what it gives.
bool holds_math_function(std::string_view value) {
    if (value.find('(') == std::string_view::npos) return false;
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Function && is_math_function(token.value)) return true;
    }
    return false;
}

bool is_transform(std::string_view value, ValueSource source) {
    if (source == ValueSource::Style) return is_valid_css_transform(value);
    // SVG reads its transform list; a presentation attribute that does not
    // read is reported where the transform is drawn.
    return true;
}

enum class Grammar : unsigned char {
    Display, Visibility, VectorEffect, FontSize, Font, Position, Radius, CornerRadius, Size, StrokeWidth, Transform,
    TransformOrigin, TransformBox, Translate, Rotate, Scale, Paint, Color, TextColor, Opacity, Marker, PathData,
};

ValueVerdict grammar_verdict(Grammar grammar, std::string_view value, ValueSource source);

// The properties Chromium reads a plain number for only in an SVG element's
// style attribute (the quirk of old pages), sorted.
constexpr std::array<std::string_view, 33> kUnitlessQuirkProperties = {
    "background-position", "border-bottom-width", "border-left-width", "border-right-width", "border-top-width",
    "border-width",        "bottom",              "font",              "font-size",         "height",
    "inset",               "left",                "letter-spacing",    "margin",            "margin-bottom",
    "margin-left",         "margin-right",        "margin-top",        "mask-position",     "max-height",
    "max-width",           "min-height",          "min-width",         "padding",           "padding-bottom",
    "padding-left",        "padding-right",       "padding-top",       "right",             "text-indent",
    "top",                 "vertical-align",      "width",
};

// The properties a colour without its "#" may be read for there, sorted.
constexpr std::array<std::string_view, 9> kHashlessColorProperties = {
    "background",         "background-color", "border-bottom-color", "border-color", "border-left-color",
    "border-right-color", "border-top-color", "color",               "outline-color",
};

// True when `value` holds a plain number other than zero.
bool holds_unitless_number(std::string_view value) {
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Number &&
            read_length_text(value.substr(token.start, token.end - token.start)).number != 0.0) {
            return true;
        }
    }
    return false;
}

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

ValueVerdict property_value_verdict(std::string_view property, std::string_view value, ValueSource source) {
    struct Rule {
        std::string_view property;
        Grammar grammar;
    };
    static constexpr std::array<Rule, 37> kRules = {{
        {"color", Grammar::TextColor},       {"cx", Grammar::Position},
        {"cy", Grammar::Position},           {"d", Grammar::PathData},
        {"display", Grammar::Display},
        {"fill", Grammar::Paint},            {"fill-opacity", Grammar::Opacity},
        {"flood-color", Grammar::Color},     {"flood-opacity", Grammar::Opacity},
        {"font", Grammar::Font},             {"font-size", Grammar::FontSize},
        {"height", Grammar::Size},           {"lighting-color", Grammar::Color},
        {"marker", Grammar::Marker},         {"marker-end", Grammar::Marker},
        {"marker-mid", Grammar::Marker},     {"marker-start", Grammar::Marker},
        {"opacity", Grammar::Opacity},       {"r", Grammar::Radius},
        {"rotate", Grammar::Rotate},         {"rx", Grammar::CornerRadius},
        {"ry", Grammar::CornerRadius},       {"scale", Grammar::Scale},
        {"stop-color", Grammar::Color},      {"stop-opacity", Grammar::Opacity},
        {"stroke", Grammar::Paint},          {"stroke-opacity", Grammar::Opacity},
        {"stroke-width", Grammar::StrokeWidth}, {"transform", Grammar::Transform},
        {"transform-box", Grammar::TransformBox}, {"transform-origin", Grammar::TransformOrigin},
        {"translate", Grammar::Translate},   {"vector-effect", Grammar::VectorEffect},
        {"visibility", Grammar::Visibility}, {"width", Grammar::Size},
        {"x", Grammar::Position},            {"y", Grammar::Position},
    }};
    // Names no rule has (stroke-linejoin, font-family, ...) are the most
    // asked after those of the table: most differ from every rule in their
    // length or their letters.
    const auto* rule = std::find_if(kRules.begin(), kRules.end(), [property](const Rule& r) {
        return r.property.size() == property.size() && equals_ignoring_ascii_case(property, r.property);
    });
    if (rule == kRules.end()) return ValueVerdict::Unknown;
    if (holds_substitution(value)) return sure(takes_substitution(value));
    const ValueVerdict verdict = grammar_verdict(rule->grammar, value, source);
    if (verdict == ValueVerdict::Valid) {
        // A math function may give what the property does not take (calc(1s)).
        return holds_math_function(value) ? ValueVerdict::Unknown : verdict;
    }
    return is_css_wide_keyword(value) ? ValueVerdict::Valid : verdict;
}

bool is_valid_property_value(std::string_view property, std::string_view value, ValueSource source) {
    return property_value_verdict(property, value, source) != ValueVerdict::Invalid;
}

bool reads_otherwise_in_style_attribute(std::string_view property, std::string_view value) {
    const std::string form = ascii_lower(property);
    if (std::binary_search(kUnitlessQuirkProperties.begin(), kUnitlessQuirkProperties.end(), form) &&
        holds_unitless_number(value)) {
        return true;
    }
    return std::binary_search(kHashlessColorProperties.begin(), kHashlessColorProperties.end(), form) &&
           may_be_hashless_color(value);
}

namespace {

ValueVerdict grammar_verdict(Grammar grammar, std::string_view value, ValueSource source) {
    switch (grammar) {
        case Grammar::Display: return display_verdict(value);
        case Grammar::Visibility:
            return sure(is_single_keyword(value, std::array<std::string_view, 3>{"visible", "hidden", "collapse"}));
        case Grammar::VectorEffect:
            return sure(is_single_keyword(value, std::array<std::string_view, 2>{"none", "non-scaling-stroke"}));
        case Grammar::FontSize: return font_size_verdict(value);
        case Grammar::Font: return font_verdict(value);
        case Grammar::Position: return length_verdict(value, false);
        case Grammar::Radius: return length_verdict(value, true);
        case Grammar::CornerRadius: return radius_verdict(value);
        case Grammar::Size: return size_verdict(value);
        case Grammar::StrokeWidth: return length_verdict(value, true);
        case Grammar::Transform: return sure(is_transform(value, source));
        case Grammar::TransformOrigin: return sure(is_valid_transform_origin(value, source == ValueSource::Attribute));
        case Grammar::TransformBox: return sure(is_valid_transform_box(value));
        case Grammar::Translate: return sure(is_valid_individual_transform("translate", value));
        case Grammar::Rotate: return sure(is_valid_individual_transform("rotate", value));
        case Grammar::Scale: return sure(is_valid_individual_transform("scale", value));
        case Grammar::Paint: return paint_verdict(value);
        case Grammar::Color: return color_verdict(value);
        case Grammar::TextColor: {
            // Chromium reads a colour without its "#" in an SVG element's
            // style attribute (an old pages' quirk); other browsers do not.
            const ValueVerdict verdict = color_verdict(value);
            return verdict == ValueVerdict::Invalid && source == ValueSource::Style && may_be_hashless_color(value)
                       ? ValueVerdict::Unknown
                       : verdict;
        }
        case Grammar::Opacity: return opacity_verdict(value);
        case Grammar::Marker: return marker_verdict(value);
        // The attribute is drawn up to its first error.
        case Grammar::PathData: return sure(source == ValueSource::Attribute || d_property_path_data(value).has_value());
    }
    return ValueVerdict::Unknown;
}

}  // namespace
}  // namespace krelo::svg
