/*
 * Judges whether CSS keeps a value of a colour, paint, marker or opacity property, giving a
 * ValueVerdict of Valid, Invalid or Unknown without working out the colour itself. Each public
 * verdict first trims ASCII white space and tries a quick check on the raw text
 * (plain_color_verdict or is_css_number_text). Only when that check gives no answer does it run
 * the tokenizer through components_of, which folds each function or block into one Component
 * holding a view of its contents. Colour components are then dispatched by token kind: words go to
 * the sorted tables, hashes are judged by digit count, and rgb()/hsl() contents are tokenized
 * again into ColorArguments. Unknown covers what the grammar leaves undecided. The name tables are
 * constexpr, so no state is kept between calls.
 */
#include "svg/color_grammar.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/decimal.h"
#include "base/white_space.h"
#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

// The named colours of CSS, sorted.
constexpr std::array<std::string_view, 148> kNamedColors = {
    "aliceblue",         "antiquewhite",      "aqua",                 "aquamarine",        "azure",
    "beige",             "bisque",            "black",                "blanchedalmond",    "blue",
    "blueviolet",        "brown",             "burlywood",            "cadetblue",         "chartreuse",
    "chocolate",         "coral",             "cornflowerblue",       "cornsilk",          "crimson",
    "cyan",              "darkblue",          "darkcyan",             "darkgoldenrod",     "darkgray",
    "darkgreen",         "darkgrey",          "darkkhaki",            "darkmagenta",       "darkolivegreen",
    "darkorange",        "darkorchid",        "darkred",              "darksalmon",        "darkseagreen",
    "darkslateblue",     "darkslategray",     "darkslategrey",        "darkturquoise",     "darkviolet",
    "deeppink",          "deepskyblue",       "dimgray",              "dimgrey",           "dodgerblue",
    "firebrick",         "floralwhite",       "forestgreen",          "fuchsia",           "gainsboro",
    "ghostwhite",        "gold",              "goldenrod",            "gray",              "green",
    "greenyellow",       "grey",              "honeydew",             "hotpink",           "indianred",
    "indigo",            "ivory",             "khaki",                "lavender",          "lavenderblush",
    "lawngreen",         "lemonchiffon",      "lightblue",            "lightcoral",        "lightcyan",
    "lightgoldenrodyellow", "lightgray",      "lightgreen",           "lightgrey",         "lightpink",
    "lightsalmon",       "lightseagreen",     "lightskyblue",         "lightslategray",    "lightslategrey",
    "lightsteelblue",    "lightyellow",       "lime",                 "limegreen",         "linen",
    "magenta",           "maroon",            "mediumaquamarine",     "mediumblue",        "mediumorchid",
    "mediumpurple",      "mediumseagreen",    "mediumslateblue",      "mediumspringgreen", "mediumturquoise",
    "mediumvioletred",   "midnightblue",      "mintcream",            "mistyrose",         "moccasin",
    "navajowhite",       "navy",              "oldlace",              "olive",             "olivedrab",
    "orange",            "orangered",         "orchid",               "palegoldenrod",     "palegreen",
    "paleturquoise",     "palevioletred",     "papayawhip",           "peru",              "pink",
    "plum",              "powderblue",        "purple",               "rebeccapurple",     "red",
    "rosybrown",         "royalblue",         "saddlebrown",          "salmon",            "sandybrown",
    "seagreen",          "seashell",          "sienna",               "silver",            "skyblue",
    "slateblue",         "slategray",         "slategrey",            "snow",              "springgreen",
    "steelblue",         "tan",               "teal",                 "thistle",           "tomato",
    "turquoise",         "violet",            "wheat",                "white",             "whitesmoke",
    "yellow",            "yellowgreen",
};

// The system colours, current and deprecated, sorted: browsers disagree
// on which they keep and what they mean.
constexpr std::array<std::string_view, 42> kSystemColors = {
    "accentcolor",       "accentcolortext",   "activeborder",       "activecaption",     "activetext",
    "appworkspace",      "background",        "buttonborder",       "buttonface",        "buttonhighlight",
    "buttonshadow",      "buttontext",        "canvas",             "canvastext",        "captiontext",
    "field",             "fieldtext",         "graytext",           "highlight",         "highlighttext",
    "inactiveborder",    "inactivecaption",   "inactivecaptiontext", "infobackground",   "infotext",
    "linktext",          "mark",              "marktext",           "menu",              "menutext",
    "scrollbar",         "selecteditem",      "selecteditemtext",   "threeddarkshadow",  "threedface",
    "threedhighlight",   "threedlightshadow", "threedshadow",       "visitedtext",       "window",
    "windowframe",       "windowtext",
};

// The colour functions beyond rgb() and hsl(): valid in some browsers.
constexpr std::array<std::string_view, 10> kOtherColorFunctions = {
    "color", "color-mix", "contrast-color", "device-cmyk", "hwb", "lab", "lch", "light-dark", "oklab", "oklch",
};

// std::binary_search needs `names` sorted by byte order and `lower` already lower-cased, because
// the tables hold only lower-case names. A name inserted out of order would be missed, and "Red"
// would not be found unless it were lowered first.
template <std::size_t N>
bool in_sorted(const std::array<std::string_view, N>& names, std::string_view lower) {
    return std::binary_search(names.begin(), names.end(), lower);
}

// One component of a value: a token, or a function or block with its
// contents (`inner`, a view into the value; `closed` false when the value
// ends inside it, as CSS closes it there).
struct Component {
    // The kind of the first token: for a function or block it is the opening token, and the closer
    // is not recorded separately.
    CssTokenKind kind = CssTokenKind::Delim;
    // The text from the component's first token through its last consumed token, which for a
    // function or block includes its closer.
    std::string_view source;
    std::string value;  // the decoded name, for the kinds that have one
    // Empty for plain tokens; for a function or block, the text between the end of the opener and
    // the start of the matching closer, or up to the end of the value.
    std::string_view inner;
    bool nested = false;  // the contents hold a block or function of their own
};

// The components of `text` (blanks and comments between them left out).
std::vector<Component> components_of(std::string_view text) {
    std::vector<Component> out;
    CssTokenizer tokenizer(text);
    CssToken token;
    // The inner loop below advances this same tokenizer, so after a function or block this loop
    // resumes after its closer.
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        Component component;
        component.kind = token.kind;
        component.value = std::string(token.value);
        const std::size_t start = token.start;
        std::size_t end = token.end;
        // A function or block consumes tokens until the block stack empties, so "rgb(1 (2) 3)"
        // becomes one component.
        if (opens_css_block(token.kind)) {
            const std::size_t inner_start = token.end;
            std::size_t inner_end = text.size();
            CssBlockStack blocks;
            blocks.see(token.kind);
            while (!blocks.empty() && tokenizer.next(token)) {
                // The depth is checked before `see` pops, so only a closer seen while the outer
                // block alone is open marks where the contents end.
                if (blocks.depth() == 1 && closes_css_block(token.kind)) inner_end = token.start;
                if (opens_css_block(token.kind)) component.nested = true;
                blocks.see(token.kind);
                end = token.end;
            }
            // When the value ends inside the block, the contents run to the end of the text: for
            // "rgb(1,2" the inner text is "1,2".
            if (!blocks.empty()) inner_end = text.size();
            component.inner = text.substr(inner_start, inner_end - inner_start);
        }
        component.source = text.substr(start, end - start);
        out.push_back(std::move(component));
    }
    return out;
}

// Empty text is rejected, so a bare "#" fails.
bool is_hex_digits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_hex_digit); }

// A hash token's value holds the characters after "#": if it kept the "#", is_hex_digits would
// always fail.
ValueVerdict hash_color_verdict(const Component& hash) {
    // An escape means the decoded value differs from the written text, so such hashes are not
    // judged.
    if (hash.source.find('\\') != std::string_view::npos) return ValueVerdict::Unknown;
    const std::size_t n = hash.value.size();
    // For example, "#abc" gives n = 3 and "#abcd1234" gives n = 8, which are kept; "#abcde" gives
    // n = 5, which is not.
    return sure(is_hex_digits(hash.value) && (n == 3 || n == 4 || n == 6 || n == 8));
}

// `lower`: a word in ASCII lower case.
ValueVerdict lower_keyword_color_verdict(std::string_view lower) {
    // For example, "blue" is Valid, "menu" (a system colour) and "-moz-x" (a leading "-") are
    // Unknown, and "bleu" is Invalid.
    if (in_sorted(kNamedColors, lower) || lower == "transparent" || lower == "currentcolor") return ValueVerdict::Valid;
    if (in_sorted(kSystemColors, lower) || lower.starts_with('-')) return ValueVerdict::Unknown;
    return ValueVerdict::Invalid;
}

// Lowering first keeps the lower-case rule that in_sorted relies on, so "ReD" matches "red".
ValueVerdict keyword_color_verdict(std::string_view word) { return lower_keyword_color_verdict(ascii_lower(word)); }

// True for a number as CSS writes one: a sign, digits with an optional point
// and digits (or a point and digits), an optional exponent.
bool is_css_number_text(std::string_view t) {
    // Traces: "+.5" and "1e+3" pass; "5." fails at the empty fraction; "+", "." and "" fail for
    // lack of digits; "1px" fails the final end check.
    std::size_t at = 0;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    const std::size_t integer = at;
    while (at < t.size() && is_ascii_digit(t[at])) ++at;
    bool digits = at > integer;
    if (at < t.size() && t[at] == '.') {
        const std::size_t fraction = ++at;
        while (at < t.size() && is_ascii_digit(t[at])) ++at;
        // A point must be followed by digits: "5." is rejected.
        if (at == fraction) return false;
        digits = true;
    }
    if (!digits) return false;
    if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < t.size() && (t[exponent] == '+' || t[exponent] == '-')) ++exponent;
        const std::size_t exponent_digits = exponent;
        while (exponent < t.size() && is_ascii_digit(t[exponent])) ++exponent;
        // "1e" is a dimension of unit "e": no number.
        if (exponent == exponent_digits) return false;
        at = exponent;
    }
    return at == t.size();
}

// The kinds a channel of rgb() or hsl() may be.
enum class Channel : unsigned char { Number, Percentage, Angle, None, Other };

// Units match in any ASCII case, so "90DEG" is an Angle. Any function or other dimension is Other,
// and so is any word other than "none".
Channel channel_of(const Component& c) {
    switch (c.kind) {
        case CssTokenKind::Number: return Channel::Number;
        case CssTokenKind::Percentage: return Channel::Percentage;
        case CssTokenKind::Dimension: {
            const std::string unit = ascii_lower(c.value);
            return unit == "deg" || unit == "grad" || unit == "rad" || unit == "turn" ? Channel::Angle : Channel::Other;
        }
        case CssTokenKind::Ident: return equals_ignoring_ascii_case(c.value, "none") ? Channel::None : Channel::Other;
        default: return Channel::Other;
    }
}

// The arguments of rgb() or hsl(): the comma form ("1, 2, 3") or the space
// form ("1 2 3 / 0.5"), each argument one component.
struct ColorArguments {
    // The values before any alpha. With commas, a fifth value or more stays here and fails the
    // count of three checked later.
    std::vector<Channel> channels;  // without the alpha
    std::optional<Channel> alpha;
    bool commas = false;
    // Set to false when a separator is missing, extra or misplaced; the caller rejects the value
    // outright.
    bool well_formed = true;  // separators where the form puts them
};

// A single comma anywhere selects the comma form for the whole argument list. An empty list is
// well formed with no channels, and the caller rejects it on the count.
ColorArguments color_arguments(const std::vector<Component>& inside) {
    ColorArguments args;
    const auto is_comma = [](const Component& c) { return c.kind == CssTokenKind::Comma; };
    const auto is_slash = [](const Component& c) { return c.kind == CssTokenKind::Delim && c.source == "/"; };
    args.commas = std::any_of(inside.begin(), inside.end(), is_comma);
    std::vector<Channel> values;
    if (args.commas) {
        // value, comma, value, comma, value [, comma, value]
        for (std::size_t i = 0; i < inside.size(); ++i) {
            // In the comma form, even positions hold values and odd positions hold commas: "1,2,3"
            // has five components, with commas at 1 and 3.
            const bool separator_here = i % 2 == 1;
            // A value where a comma belongs, a comma where a value belongs, or any "/" makes the
            // comma form ill formed.
            if (separator_here != is_comma(inside[i]) || is_slash(inside[i])) args.well_formed = false;
            if (!separator_here) values.push_back(channel_of(inside[i]));
        }
        // An even count means the list ends on a comma: "1,2," has four components.
        if (inside.size() % 2 == 0) args.well_formed = false;  // a comma at the end
        // A fourth value becomes the alpha: "1,2,3,0.5" gives three channels plus alpha.
        if (values.size() == 4) {
            args.alpha = values.back();
            values.pop_back();
        }
        args.channels = std::move(values);
        return args;
    }
    // value value value [/ value]
    std::size_t slashes = 0;
    std::size_t after_slash = 0;
    for (const Component& c : inside) {
        if (is_slash(c)) {
            ++slashes;
            continue;
        }
        if (slashes > 0) {
            ++after_slash;
            // Each component after the slash overwrites alpha; the count kept in after_slash
            // rejects more than one.
            args.alpha = channel_of(c);
        } else {
            values.push_back(channel_of(c));
        }
    }
    // "1 2 3 / 0.5" is well formed. "1 2 3 /" (nothing after the slash), "1 2 3 / 4 5" and a
    // second "/" are not.
    if (slashes > 1 || (slashes == 1 && after_slash != 1)) args.well_formed = false;
    args.channels = std::move(values);
    return args;
}

bool is_number_or_percentage(Channel c) { return c == Channel::Number || c == Channel::Percentage; }

// rgb(), rgba(), hsl(), hsla().
ValueVerdict rgb_hsl_verdict(const Component& function, bool hsl) {
    if (function.nested) return ValueVerdict::Unknown;  // math functions inside
    const std::vector<Component> inside = components_of(function.inner);
    if (std::any_of(inside.begin(), inside.end(), [](const Component& c) {
            return c.kind == CssTokenKind::Ident && equals_ignoring_ascii_case(c.value, "from");
        })) {
        return ValueVerdict::Unknown;  // a relative colour
    }
    const ColorArguments args = color_arguments(inside);
    // Exactly three channels are needed: "rgb(1,2)" and "rgb(1 2 3 4)" are Invalid.
    if (!args.well_formed || args.channels.size() != 3) return ValueVerdict::Invalid;
    std::vector<Channel> all = args.channels;
    if (args.alpha) all.push_back(*args.alpha);
    // Any Other anywhere fails, including an alpha, so "rgb(1 2 3 / red)" is Invalid.
    if (std::any_of(all.begin(), all.end(), [](Channel c) { return c == Channel::Other; })) {
        return ValueVerdict::Invalid;
    }
    if (std::any_of(all.begin(), all.end(), [](Channel c) { return c == Channel::None; })) {
        // The comma form never takes `none`; the space form is Unknown because browsers differ on
        // it.
        return args.commas ? ValueVerdict::Invalid : ValueVerdict::Unknown;
    }
    // An angle alpha, as in "rgb(1 2 3 / 90deg)", is Invalid.
    if (args.alpha && !is_number_or_percentage(*args.alpha)) return ValueVerdict::Invalid;
    // In rgb() this is the kind every channel must share; in hsl() it is the hue.
    const Channel first = args.channels[0];
    if (!hsl) {
        // Angles belong only to a hue, so any angle in rgb() fails.
        if (std::any_of(all.begin(), all.end(), [](Channel c) { return c == Channel::Angle; })) {
            return ValueVerdict::Invalid;
        }
        // The comma form wants three numbers or three percentages.
        if (args.commas && !std::all_of(args.channels.begin(), args.channels.end(),
                                        [first](Channel c) { return c == first; })) {
            return ValueVerdict::Unknown;
        }
        return ValueVerdict::Valid;
    }
    if (first == Channel::Percentage) return ValueVerdict::Invalid;  // a hue is a number or an angle
    // Saturation and lightness never take an angle.
    if (args.channels[1] == Channel::Angle || args.channels[2] == Channel::Angle) return ValueVerdict::Invalid;
    // For example, "hsl(120, 50%, 50%)" and "hsl(1turn 50% 50%)" are Valid.
    const bool percentages = args.channels[1] == Channel::Percentage && args.channels[2] == Channel::Percentage;
    if (percentages) return ValueVerdict::Valid;
    // Numbers for saturation and lightness: the comma form never takes
    // them; the space form does in some browsers.
    return args.commas ? ValueVerdict::Invalid : ValueVerdict::Unknown;
}

// Dispatches by token kind. Numbers, dimensions, strings and bare blocks are never colours, so
// they fall to Invalid.
ValueVerdict color_component_verdict(const Component& c) {
    switch (c.kind) {
        case CssTokenKind::Ident: return keyword_color_verdict(c.value);
        case CssTokenKind::Hash: return hash_color_verdict(c);
        case CssTokenKind::Function: {
            // Function names are matched in any ASCII case: "RGBA(" is read as rgba.
            const std::string name = ascii_lower(c.value);
            if (name == "rgb" || name == "rgba") return rgb_hsl_verdict(c, false);
            if (name == "hsl" || name == "hsla") return rgb_hsl_verdict(c, true);
            // Newer colour functions and vendor-prefixed ones give Unknown, and any other function
            // name gives Invalid.
            if (in_sorted(kOtherColorFunctions, name) || name.starts_with('-')) return ValueVerdict::Unknown;
            return ValueVerdict::Invalid;
        }
        default: return ValueVerdict::Invalid;
    }
}

// A colour written as the common forms, read without the tokenizer: "#"
// and hex digits, or a plain lower-case word.
std::optional<ValueVerdict> plain_color_verdict(std::string_view t) {
    // "#fff" gives n = 3 and is kept; "#ff" gives n = 2 and is not. A "#" followed by a non-hex
    // character falls through to nullopt, and the tokenizer then judges it.
    if (t.size() > 1 && t[0] == '#' && is_hex_digits(t.substr(1))) {
        const std::size_t n = t.size() - 1;
        return sure(n == 3 || n == 4 || n == 6 || n == 8);
    }
    // Only the letters a to z take this path. "Red" or "-moz-x" return nullopt, and the tokenized
    // path lowers or checks them instead.
    if (!t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        return lower_keyword_color_verdict(t);
    }
    return std::nullopt;
}

ValueVerdict single_color_verdict(const std::vector<Component>& components) {
    // A value must be one component: "green blue" has two and the empty value has none, so both
    // are Invalid.
    if (components.size() != 1) return ValueVerdict::Invalid;
    return color_component_verdict(components[0]);
}

// True when `c` is a url(): an unquoted URL, or url() holding one string.
std::optional<ValueVerdict> url_verdict(const Component& c) {
    if (c.kind == CssTokenKind::Url) return ValueVerdict::Valid;
    if (c.kind == CssTokenKind::BadUrl) return ValueVerdict::Invalid;
    if (c.kind != CssTokenKind::Function) return std::nullopt;
    const std::string name = ascii_lower(c.value);
    if (name == "src") return ValueVerdict::Unknown;
    if (name != "url") return std::nullopt;
    const std::vector<Component> inside = components_of(c.inner);
    return sure(inside.size() == 1 && inside[0].kind == CssTokenKind::String);
}

}  // namespace

ValueVerdict color_verdict(std::string_view value) {
    const std::string_view t = trim_ascii_white_space(value);
    if (const auto plain = plain_color_verdict(t)) return *plain;
    return single_color_verdict(components_of(t));
}

ValueVerdict paint_verdict(std::string_view value) {
    const std::string_view t = trim_ascii_white_space(value);
    // The exact lower-case "none" is checked before the quick check, because plain_color_verdict
    // would judge it as an unknown colour word and so Invalid.
    if (t == "none") return ValueVerdict::Valid;
    if (const auto plain = plain_color_verdict(t)) {
        if (*plain != ValueVerdict::Invalid) return *plain;
        // The context paints are lower-case words, so they reach this branch only after the colour
        // check fails.
        if (t == "context-fill" || t == "context-stroke") return ValueVerdict::Unknown;
        return ValueVerdict::Invalid;
    }
    const std::vector<Component> components = components_of(t);
    // Empty or all-blank text has no components.
    if (components.empty()) return ValueVerdict::Invalid;
    const Component& first = components[0];
    if (const auto url = url_verdict(first)) {
        // A lone url(), or a bad one, gives its own verdict when at most two components follow it:
        // "url(#a)" is Valid and "url(#a" with a bad URL is Invalid.
        if (components.size() == 1 || *url == ValueVerdict::Invalid) {
            return components.size() <= 2 ? *url : ValueVerdict::Invalid;
        }
        if (components.size() > 2) return ValueVerdict::Invalid;
        const Component& fallback = components[1];
        // The fallback may be `none` in any case: "url(#p) None" combines the URL verdict with
        // Valid.
        const bool none = fallback.kind == CssTokenKind::Ident && equals_ignoring_ascii_case(fallback.value, "none");
        // The URL verdict and the fallback verdict are combined through `both`.
        return both(*url, none ? ValueVerdict::Valid : color_component_verdict(fallback));
    }
    // Mixed-case words such as "None" or "Context-Fill" reach this point, because the quick check
    // took only lower-case ones.
    if (components.size() == 1 && first.kind == CssTokenKind::Ident) {
        if (equals_ignoring_ascii_case(first.value, "none")) return ValueVerdict::Valid;
        if (equals_ignoring_ascii_case(first.value, "context-fill") ||
            equals_ignoring_ascii_case(first.value, "context-stroke")) {
            return ValueVerdict::Unknown;
        }
    }
    return single_color_verdict(components);
}

ValueVerdict marker_verdict(std::string_view value) {
    const std::string_view t = trim_ascii_white_space(value);
    if (t == "none") return ValueVerdict::Valid;
    const std::vector<Component> components = components_of(t);
    // A marker is exactly one component: "url(#m) none" is Invalid.
    if (components.size() != 1) return ValueVerdict::Invalid;
    if (const auto url = url_verdict(components[0])) return *url;
    // Handles cases other than the exact "none" checked earlier, such as "NONE"; any other single
    // component fails.
    const bool none = components[0].kind == CssTokenKind::Ident && equals_ignoring_ascii_case(components[0].value, "none");
    return sure(none);
}

ValueVerdict opacity_verdict(std::string_view value) {
    const std::string_view t = trim_ascii_white_space(value);
    // Quick path: "0.5", "+.5e1" and "50%" pass without tokenizing.
    if (is_css_number_text(t) || (t.ends_with('%') && is_css_number_text(t.substr(0, t.size() - 1)))) {
        return ValueVerdict::Valid;
    }
    // The untrimmed text is tokenized here; components_of skips blank tokens, so the surrounding
    // white space does not count.
    const std::vector<Component> components = components_of(value);
    if (components.size() != 1) return ValueVerdict::Invalid;
    const Component& c = components[0];
    if (c.kind == CssTokenKind::Number || c.kind == CssTokenKind::Percentage) return ValueVerdict::Valid;
    // A math function may give a number; any other function none.
    if (c.kind == CssTokenKind::Function) return ValueVerdict::Unknown;
    // Dimensions such as "0.5px", words and strings are never opacities.
    return ValueVerdict::Invalid;
}

// Stops at the first matching token. "ff0000" is an identifier of hex digits; "123" is a number;
// "123abc" is a dimension; "red" fails because 'r' is not a hex digit.
bool may_be_hashless_color(std::string_view value) {
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        // A number or dimension stands for its digits; a word only when it
        // is made of hex digits.
        if (token.kind == CssTokenKind::Number || token.kind == CssTokenKind::Dimension) return true;
        // The written text is tested rather than the decoded value, so an escaped identifier fails
        // because of its "\".
        if (token.kind == CssTokenKind::Ident && is_hex_digits(value.substr(token.start, token.end - token.start))) {
            return true;
        }
    }
    return false;
}

}  // namespace krelo::svg
