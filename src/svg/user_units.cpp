#include "svg/user_units.h"

#include <algorithm>
#include <cmath>

#include "base/ascii.h"
#include "base/decimal.h"
#include "base/white_space.h"
#include "pathdata/path_tokenizer.h"
#include "svg/element_utils.h"

namespace krelo::svg {
namespace {

struct UnitFactor {
    std::string_view unit;  // lower case
    double user_units;
};

// The absolute units; everything else is relative or unknown.
constexpr UnitFactor kAbsoluteUnits[] = {
    {"", 1.0},         {"px", 1.0},        {"in", 96.0},        {"cm", 96.0 / 2.54},
    {"mm", 96.0 / 25.4}, {"q", 96.0 / 101.6}, {"pt", 96.0 / 72.0}, {"pc", 96.0 / 6.0},
};

std::optional<double> user_units_per(std::string_view unit) {
    for (const UnitFactor& entry : kAbsoluteUnits) {
        if (equals_ignoring_ascii_case(unit, entry.unit)) return entry.user_units;
    }
    return std::nullopt;
}

// The characters of `text` from `from` up to the next list separator.
std::string_view word_at(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && !pathdata::is_list_separator(text[end])) ++end;
    return text.substr(from, end - from);
}

// The first number of a length text and the unit written right after it.
// Invariant: `number_at` is the offset of the number's token in the text,
// and the unit follows that token directly.
struct NumberAndUnit {
    double number = 0.0;
    std::string_view unit;
    std::size_t number_at = 0;
};

// The first token of `text` that reads as a number, with the characters
// after it up to the next list separator; none when no token reads.
std::optional<NumberAndUnit> first_number_and_unit(std::string_view text) {
    for (const std::string_view token : pathdata::tokenize_path_text(text)) {
        if (pathdata::is_command_letter(token)) continue;
        const auto value = read_decimal(token);
        if (!value) continue;
        const std::size_t unit_at = static_cast<std::size_t>(token.data() - text.data()) + token.size();
        return NumberAndUnit{*value, word_at(text, unit_at), static_cast<std::size_t>(token.data() - text.data())};
    }
    return std::nullopt;
}

// True when the number and its unit are the whole of `text` but for white
// space around them, and the unit is "%" or letters: a length and nothing
// else ("10px", " 50% "), not "calc(50% - 10px)" or "10px 20".
bool is_whole_length(std::string_view text, const NumberAndUnit& found) {
    const std::string_view whole = trim_white_space(text);
    const std::size_t start = static_cast<std::size_t>(whole.data() - text.data());
    if (whole.empty() || found.number_at != start) return false;
    const std::size_t unit_end = static_cast<std::size_t>(found.unit.data() - text.data()) + found.unit.size();
    if (unit_end != start + whole.size()) return false;
    if (found.unit == "%") return true;
    return std::all_of(found.unit.begin(), found.unit.end(), [](char c) { return ascii_lower(c) >= 'a' && ascii_lower(c) <= 'z'; });
}

// The size of the viewport that a percentage along `axis` is taken of.
std::optional<double> percentage_base(LengthAxis axis, const LengthContext& context) {
    if (!context.viewport_width || !context.viewport_height) return std::nullopt;
    const double w = *context.viewport_width;
    const double h = *context.viewport_height;
    switch (axis) {
        case LengthAxis::Horizontal:
            return w;
        case LengthAxis::Vertical:
            return h;
        case LengthAxis::Other:
            return std::sqrt((w * w + h * h) / 2.0);
    }
    return std::nullopt;
}

// User units per one of `unit` at the place `context` describes; none for
// a unit that does not resolve there.
std::optional<double> user_units_per_at(std::string_view unit, LengthAxis axis, const LengthContext& context) {
    if (const auto factor = user_units_per(unit)) return factor;
    if (unit == "%") {
        const auto base = percentage_base(axis, context);
        if (!base) return std::nullopt;
        return *base / 100.0;
    }
    if (equals_ignoring_ascii_case(unit, "em")) return context.font_size;
    if (equals_ignoring_ascii_case(unit, "ex")) return context.font_size / 2.0;
    return std::nullopt;
}

}  // namespace

std::optional<double> length_in_user_units(std::string_view text) {
    const auto found = first_number_and_unit(text);
    if (!found) return std::nullopt;
    const auto factor = user_units_per(found->unit);
    if (!factor) return std::nullopt;
    const double length = found->number * *factor;
    if (!std::isfinite(length)) return std::nullopt;
    return length;
}

LengthReading resolve_length(std::string_view text, LengthAxis axis, const LengthContext& context) {
    const auto found = first_number_and_unit(text);
    if (!found) return LengthReading{};
    if (!is_whole_length(text, *found)) return LengthReading{std::nullopt, true, true};
    if (found->unit.empty()) return LengthReading{found->number, false, false};
    const auto factor = user_units_per_at(found->unit, axis, context);
    if (!factor) return LengthReading{std::nullopt, true, true};
    return LengthReading{found->number * *factor, false, true};
}

bool is_plain_number_list(std::string_view text) {
    std::size_t at = 0;  // the end of what has been read
    for (const std::string_view token : pathdata::tokenize_path_text(text)) {
        const std::size_t start = static_cast<std::size_t>(token.data() - text.data());
        for (; at < start; ++at) {
            if (!pathdata::is_list_separator(text[at])) return false;
        }
        if (!read_decimal(token)) return false;
        at = start + token.size();
    }
    for (; at < text.size(); ++at) {
        if (!pathdata::is_list_separator(text[at])) return false;
    }
    return true;
}

double font_size_in_user_units(std::string_view text, double parent) {
    constexpr double kInitialFontSize = 16.0;
    if (equals_ignoring_ascii_case(trim_white_space(text), "inherit")) return parent;
    const auto found = first_number_and_unit(text);
    if (!found) return kInitialFontSize;
    // A percentage is of the parent's font size, em and ex as anywhere.
    const LengthContext of_parent{std::nullopt, std::nullopt, parent};
    const std::optional<double> factor =
        found->unit == "%" ? parent / 100.0 : user_units_per_at(found->unit, LengthAxis::Other, of_parent);
    const double size = factor ? found->number * *factor : -1.0;
    if (!std::isfinite(size) || size < 0.0) return kInitialFontSize;
    return size;
}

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
