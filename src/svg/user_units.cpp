/*
 * Turns CSS length, angle and font-size text into SVG user units. read_length_text is the one
 * parser underneath. It runs the CSS tokenizer, accepts a single number, percentage, known-unit
 * dimension or math/var() function, and labels its kind. length_in_user_units, resolve_length,
 * font_size_in_user_units and viewbox_from_size then scale that reading by the unit tables here,
 * by a LengthContext's viewport and font size, or by a parent's font size. read_angle_degrees and
 * is_plain_number_list read their own text beside them.
 */
#include "svg/user_units.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/ascii.h"
#include "base/decimal.h"
#include "base/white_space.h"
#include "pathdata/path_tokenizer.h"
#include "svg/css_tokenizer.h"
#include "svg/element_utils.h"

namespace krelo::svg {
namespace {

// A unit name and how many user units (px) one of it equals; the lookups below match names without
// regard to ASCII case.
struct UnitFactor {
    std::string_view unit;  // lower case
    double user_units;
};

// The absolute units; everything else is relative or unknown.
constexpr UnitFactor kAbsoluteUnits[] = {
    {"px", 1.0},         {"in", 96.0},        {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4},
    {"q", 96.0 / 101.6}, {"pt", 96.0 / 72.0}, {"pc", 96.0 / 6.0},
};

// The relative length units of CSS: valid in a length, computed here only
// for em and ex (of the element's font size).
constexpr std::string_view kRelativeUnits[] = {
    "em",  "rem",  "ex",    "rex",   "cap",   "rcap",  "ch",    "rch",   "ic",    "ric",   "lh",    "rlh",
    "vw",  "vh",   "vi",    "vb",    "vmin",  "vmax",  "svw",   "svh",   "svi",   "svb",   "svmin", "svmax",
    "lvw", "lvh",  "lvi",   "lvb",   "lvmin", "lvmax", "dvw",   "dvh",   "dvi",   "dvb",   "dvmin", "dvmax",
    "cqw", "cqh",  "cqi",   "cqb",   "cqmin", "cqmax",
};

// Functions whose value is computed (math) or substituted (var()) before a
// length is known: valid where a length stands, never computed here.
constexpr std::string_view kComputedFunctions[] = {
    "calc", "-webkit-calc", "min", "max", "clamp", "round", "mod", "rem", "abs", "sign", "sin", "cos", "tan",
    "asin", "acos", "atan", "atan2", "pow", "sqrt", "hypot", "log", "exp", "var", "env", "attr",
};

// Looks only in kAbsoluteUnits, so "em", "%" or an unknown name give nullopt; "PT" gives 96/72,
// about 1.333.
std::optional<double> user_units_per(std::string_view unit) {
    for (const UnitFactor& entry : kAbsoluteUnits) {
        if (equals_ignoring_ascii_case(unit, entry.unit)) return entry.user_units;
    }
    return std::nullopt;
}

bool is_relative_unit(std::string_view unit) {
    return std::any_of(std::begin(kRelativeUnits), std::end(kRelativeUnits),
                       [unit](std::string_view known) { return equals_ignoring_ascii_case(unit, known); });
}

bool is_computed_function(std::string_view name) {
    return std::any_of(std::begin(kComputedFunctions), std::end(kComputedFunctions),
                       [name](std::string_view known) { return equals_ignoring_ascii_case(name, known); });
}

// The size of the viewport that a percentage along `axis` is taken of.
std::optional<double> percentage_base(LengthAxis axis, const LengthContext& context) {
    // Both sizes are needed even for one axis, since the Other axis takes both.
    if (!context.viewport_width || !context.viewport_height) return std::nullopt;
    const double w = *context.viewport_width;
    const double h = *context.viewport_height;
    switch (axis) {
        case LengthAxis::Horizontal:
            return w;
        case LengthAxis::Vertical:
            return h;
        case LengthAxis::Other:
            // The root mean square of the two sides: a 300 by 400 viewport gives sqrt((90000 +
            // 160000) / 2), about 353.6.
            return std::sqrt((w * w + h * h) / 2.0);
    }
    return std::nullopt;
}

// The number a numeric token's source starts with; the rest of the source
// (its unit or "%") is left.
double token_number(std::string_view source, std::size_t number_end) {
    // `number_end` counts from the start of `source`; a prefix that read_decimal rejects counts as
    // 0.
    return read_decimal(source.substr(0, number_end)).value_or(0.0);
}

// The CSS absolute-size keywords, as browsers size them at a medium of 16.
struct SizeKeyword {
    std::string_view word;
    double size;
};
constexpr SizeKeyword kAbsoluteSizes[] = {
    {"xx-small", 9.0}, {"x-small", 10.0}, {"small", 13.0},    {"medium", 16.0},
    {"large", 18.0},   {"x-large", 24.0}, {"xx-large", 32.0}, {"xxx-large", 48.0},
    {"-webkit-xxx-large", 48.0},
};
constexpr double kInitialFontSize = 16.0;
// "larger" and "smaller" step by this ratio.
constexpr double kFontSizeStep = 1.2;

}  // namespace

// Only one token other than blanks and comments may stand in the text. A second one, an escaped or
// unknown unit, or any other token kind gives the empty LengthText{}, and text with no such token
// returns `length` as default-constructed. "12.5mm" gives a Dimension of 12.5 with unit "mm", and
// "calc(1px + 2%)" gives Computed with number 0.
LengthText read_length_text(std::string_view text) {
    CssTokenizer tokenizer(text);
    CssToken token;
    LengthText length;
    bool seen = false;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        // An earlier token was already significant, so this one makes the text more than a single
        // value.
        if (seen) return LengthText{};
        seen = true;
        const std::string_view source = text.substr(token.start, token.end - token.start);
        switch (token.kind) {
            case CssTokenKind::Number:
                length = LengthText{LengthText::Kind::Number, token_number(source, source.size()), {}};
                break;
            case CssTokenKind::Percentage:
                // Leaves out the trailing "%": "50%" reads as 50.
                length = LengthText{LengthText::Kind::Percentage, token_number(source, source.size() - 1), {}};
                break;
            case CssTokenKind::Dimension: {
                // A unit written with escapes is read as no renderer writes
                // one: not at all.
                const std::string_view unit = text.substr(token.number_end, token.end - token.number_end);
                if (unit.find('\\') != std::string_view::npos) return LengthText{};
                if (!user_units_per(unit) && !is_relative_unit(unit)) return LengthText{};
                // number_end is an offset into `text`, so subtracting token.start gives the
                // number's length inside `source`.
                length = LengthText{LengthText::Kind::Dimension, token_number(source, token.number_end - token.start),
                                    unit};
                break;
            }
            case CssTokenKind::Function: {
                if (!is_computed_function(token.value)) return LengthText{};
                // Feeds tokens to the block stack until the function's parentheses close, so its
                // arguments and nested blocks are consumed as one value; a token after it still
                // fails at the `seen` test.
                CssBlockStack blocks;
                blocks.see(token.kind);
                while (!blocks.empty() && tokenizer.next(token)) blocks.see(token.kind);
                length = LengthText{LengthText::Kind::Computed, 0.0, {}};
                break;
            }
            default:
                return LengthText{};
        }
    }
    return length;
}

// A zero without a unit is the one unitless value accepted. Otherwise the single token must be a
// dimension in deg, grad, rad or turn, scaled to degrees: "0.5turn" gives 180, "100grad" gives 90.
std::optional<double> read_angle_degrees(std::string_view text) {
    static constexpr UnitFactor kAngleUnits[] = {
        {"deg", 1.0}, {"grad", 0.9}, {"rad", 57.29577951308232}, {"turn", 360.0}};
    CssTokenizer tokenizer(text);
    CssToken token;
    std::optional<double> degrees;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        // The first significant token sets `degrees` or returns, so any second one fails here.
        if (degrees) return std::nullopt;
        const std::string_view source = text.substr(token.start, token.end - token.start);
        if (token.kind == CssTokenKind::Number) {
            const double number = token_number(source, source.size());
            if (number != 0.0) return std::nullopt;
            degrees = 0.0;
            continue;
        }
        if (token.kind != CssTokenKind::Dimension) return std::nullopt;
        const std::string_view unit = text.substr(token.number_end, token.end - token.number_end);
        for (const UnitFactor& angle : kAngleUnits) {
            if (equals_ignoring_ascii_case(unit, angle.unit)) {
                degrees = token_number(source, token.number_end - token.start) * angle.user_units;
            }
        }
        if (!degrees) return std::nullopt;
    }
    return degrees;
}

// Only unitless numbers and absolute units resolve: "2in" gives 192 and "3" gives 3, while
// percentages, relative units and computed functions give nullopt.
std::optional<double> length_in_user_units(std::string_view text) {
    const LengthText length = read_length_text(text);
    double factor = 1.0;
    if (length.kind == LengthText::Kind::Dimension) {
        const auto absolute = user_units_per(length.unit);
        if (!absolute) return std::nullopt;
        factor = *absolute;
    } else if (length.kind != LengthText::Kind::Number) {
        return std::nullopt;
    }
    const double value = length.number * factor;
    // A huge number times a factor such as 96 can overflow to infinity, which is rejected.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

LengthReading resolve_length(std::string_view text, LengthAxis axis, const LengthContext& context) {
    const LengthText length = read_length_text(text);
    // The reading for a value that is valid but cannot be computed here: no value, both flags set.
    const LengthReading unresolved{std::nullopt, true, true};
    switch (length.kind) {
        case LengthText::Kind::Invalid:
            return LengthReading{};
        case LengthText::Kind::Computed:
            return unresolved;
        case LengthText::Kind::Number:
            // A unitless number passes unchanged with both flags clear; resolved percentages and
            // dimensions set only the second flag.
            return LengthReading{length.number, false, false};
        case LengthText::Kind::Percentage: {
            const auto base = percentage_base(axis, context);
            if (!base) return unresolved;
            // "50%" along a horizontal axis in a 200-wide viewport gives 100.
            return LengthReading{length.number * (*base / 100.0), false, true};
        }
        case LengthText::Kind::Dimension:
            break;
    }
    std::optional<double> factor = user_units_per(length.unit);
    // em takes the context's font size, which may itself be absent; ex is taken as half of it, so
    // "2ex" at 16 gives 16. Every other relative unit stays unresolved.
    if (!factor && equals_ignoring_ascii_case(length.unit, "em")) factor = context.font_size;
    if (!factor && equals_ignoring_ascii_case(length.unit, "ex") && context.font_size) {
        factor = *context.font_size / 2.0;
    }
    if (!factor) return unresolved;
    return LengthReading{length.number * *factor, false, true};
}

// True when the text holds nothing but decimals between list separators. The gaps between tokens
// and the tail after the last one are checked character by character, and empty text passes.
bool is_plain_number_list(std::string_view text) {
    std::size_t at = 0;  // the end of what has been read
    for (const std::string_view token : pathdata::tokenize_path_text(text)) {
        // The tokens are views into `text`, so their offset comes from the pointer difference.
        const std::size_t start = static_cast<std::size_t>(token.data() - text.data());
        for (; at < start; ++at) {
            if (!pathdata::is_list_separator(text[at])) return false;
        }
        // A token that is not a plain decimal, such as a path command letter, fails the whole
        // list.
        if (!read_decimal(token)) return false;
        at = start + token.size();
    }
    for (; at < text.size(); ++at) {
        if (!pathdata::is_list_separator(text[at])) return false;
    }
    return true;
}

std::optional<double> font_size_in_user_units(std::string_view text, std::optional<double> parent) {
    const std::string_view word = trim_white_space(text);
    // "math" is the parent's size scaled by the change of math depth, which
    // is none outside MathML.
    if (equals_ignoring_ascii_case(word, "inherit") || equals_ignoring_ascii_case(word, "unset") ||
        equals_ignoring_ascii_case(word, "revert") || equals_ignoring_ascii_case(word, "revert-layer") ||
        equals_ignoring_ascii_case(word, "math")) {
        // These keywords hand back the parent's size unchanged, which is nullopt when there is no
        // parent.
        return parent;
    }
    if (equals_ignoring_ascii_case(word, "initial")) return kInitialFontSize;
    for (const SizeKeyword& keyword : kAbsoluteSizes) {
        if (equals_ignoring_ascii_case(word, keyword.word)) return keyword.size;
    }
    // "larger" of a 20 parent gives 24, and "smaller" gives about 16.67; both need a parent.
    if (equals_ignoring_ascii_case(word, "larger")) {
        if (!parent) return std::nullopt;
        return *parent * kFontSizeStep;
    }
    if (equals_ignoring_ascii_case(word, "smaller")) {
        if (!parent) return std::nullopt;
        return *parent / kFontSizeStep;
    }
    // The keywords were compared on the trimmed word; the tokenizer skips blanks itself, so the
    // untrimmed text is read here.
    const LengthText length = read_length_text(text);
    std::optional<double> size;
    if (length.kind == LengthText::Kind::Percentage) {
        // "150%" of a 10 parent gives 15; without a parent `size` stays empty.
        if (parent) size = length.number * (*parent / 100.0);
    } else {
        // em and ex of the parent's size, as anywhere else.
        const LengthReading reading =
            resolve_length(text, LengthAxis::Other, LengthContext{std::nullopt, std::nullopt, parent});
        size = reading.value;
    }
    // Negative and non-finite sizes are rejected, as is any text that gave no size.
    if (!size || !std::isfinite(*size) || *size < 0.0) return std::nullopt;
    return size;
}

// width="2in" height="100" gives 0 0 192 100; a missing attribute, a percentage, a relative unit
// or a negative size gives nullopt.
std::optional<ViewBoxNumbers> viewbox_from_size(const XmlElement& root) {
    const auto width_text = get_attr_local(root, "width");
    const auto height_text = get_attr_local(root, "height");
    if (!width_text || !height_text) return std::nullopt;
    const auto width = length_in_user_units(*width_text);
    const auto height = length_in_user_units(*height_text);
    if (!width || !height || *width < 0.0 || *height < 0.0) return std::nullopt;
    return ViewBoxNumbers{0.0, 0.0, *width, *height};
}

}  // namespace krelo::svg
