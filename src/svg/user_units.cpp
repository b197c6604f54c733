#include "svg/user_units.h"

#include <cmath>

#include "base/ascii.h"
#include "base/decimal.h"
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
    {"mm", 96.0 / 25.4}, {"pt", 96.0 / 72.0}, {"pc", 96.0 / 6.0},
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

}  // namespace

std::optional<double> length_in_user_units(std::string_view text) {
    for (const std::string_view token : pathdata::tokenize_path_text(text)) {
        if (pathdata::is_command_letter(token)) continue;
        const auto value = read_decimal(token);
        if (!value) continue;
        const std::size_t unit_at = static_cast<std::size_t>(token.data() - text.data()) + token.size();
        const auto factor = user_units_per(word_at(text, unit_at));
        if (!factor) return std::nullopt;
        const double length = *value * *factor;
        if (!std::isfinite(length)) return std::nullopt;
        return length;
    }
    return std::nullopt;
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
