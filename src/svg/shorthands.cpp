#include "svg/shorthands.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "base/ascii.h"
#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

// Names filed under another form as a whole.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kRenamed = {{
    {"line-height", "font-line-height"},
    {"top", "inset"},
    {"right", "inset"},
    {"bottom", "inset"},
    {"left", "inset"},
    {"width", "size"},
    {"height", "size"},
    {"inline-size", "size"},
    {"block-size", "size"},
    {"min-width", "min-size"},
    {"min-height", "min-size"},
    {"min-inline-size", "min-size"},
    {"min-block-size", "min-size"},
    {"max-width", "max-size"},
    {"max-height", "max-size"},
    {"max-inline-size", "max-size"},
    {"max-block-size", "max-size"},
    {"row-gap", "gap-row"},
    {"column-gap", "gap-column"},
    {"grid-gap", "gap"},
    {"grid-row-gap", "gap-row"},
    {"grid-column-gap", "gap-column"},
    {"column-width", "columns-width"},
    {"column-count", "columns-count"},
    {"word-wrap", "overflow-wrap"},
}};

// Prefixes whose names all collapse into the prefix: longhands for sides,
// corners and logical directions that overlap one another.
constexpr std::array<std::string_view, 9> kCollapsed = {
    "margin", "padding", "inset", "border", "scroll-margin", "scroll-padding", "overflow", "contain-intrinsic",
    "overscroll-behavior",
};

// Prefixes re-filed under another ("grid-row-start" under "grid-area").
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kRefiled = {{
    {"grid-row", "grid-area-row"},
    {"grid-column", "grid-area-column"},
    {"align", "place"},
    {"justify", "place"},
    {"page-break", "break"},
    {"text-wrap", "white-space"},
}};

// Properties that set only themselves, though other names begin with theirs
// and "-" ("fill" and "fill-opacity", "color" and "color-interpolation",
// "font-size" and "font-size-adjust"): declaring one never changes the
// others. Any other name is taken for a shorthand of the names that begin
// with it, known or not.
constexpr std::array<std::string_view, 12> kLonghands = {
    "clip", "color", "color-interpolation", "contain", "content", "fill", "font-size", "page", "perspective",
    "position", "stroke", "transform",
};

// True when `name` is `prefix` or begins with it and "-".
bool has_prefix(std::string_view name, std::string_view prefix) {
    return name.starts_with(prefix) && (name.size() == prefix.size() || name[prefix.size()] == '-');
}

// True when a dimension's unit is an angle's.
bool is_angle(std::string_view dimension) {
    for (std::string_view unit : {"deg", "grad", "rad", "turn"}) {
        if (dimension.size() > unit.size() &&
            equals_ignoring_ascii_case(dimension.substr(dimension.size() - unit.size()), unit)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string relation_form(std::string_view name) {
    if (name.starts_with("--")) return std::string(name);
    std::string form = ascii_lower(name);
    if (form.starts_with('-')) {
        const std::size_t dash = form.find('-', 1);
        if (dash != std::string::npos) form.erase(0, dash + 1);
    }
    for (const auto& [from, to] : kRenamed) {
        if (form == from) return std::string(to);
    }
    for (std::string_view prefix : kCollapsed) {
        if (has_prefix(form, prefix)) return std::string(prefix);
    }
    for (const auto& [from, to] : kRefiled) {
        if (has_prefix(form, from)) return std::string(to) + form.substr(from.size());
    }
    return form;
}

bool forms_related(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (a == b) return true;
    return has_prefix(b, a) && std::find(kLonghands.begin(), kLonghands.end(), a) == kLonghands.end();
}

std::optional<std::string_view> font_size_in_font(std::string_view value) {
    // [style || variant || weight || stretch]? size [/ line-height]? family:
    // the first length, percentage or size keyword is the size; keywords
    // and numbers before it are the others.
    static constexpr std::array<std::string_view, 9> kSizeKeywords = {
        "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "larger", "smaller",
    };
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        switch (token.kind) {
            case CssTokenKind::Whitespace:
            case CssTokenKind::Comment:
            case CssTokenKind::Number:  // a weight ("700"), or a bare 0 no size takes
                continue;
            case CssTokenKind::Dimension:
                if (is_angle(value.substr(token.start, token.end - token.start))) continue;  // "oblique 10deg"
                return value.substr(token.start, token.end - token.start);
            case CssTokenKind::Percentage:
                return value.substr(token.start, token.end - token.start);
            case CssTokenKind::Ident:
                for (std::string_view keyword : kSizeKeywords) {
                    if (equals_ignoring_ascii_case(token.value, keyword)) {
                        return value.substr(token.start, token.end - token.start);
                    }
                }
                continue;  // a style, variant, weight or stretch keyword
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace krelo::svg
