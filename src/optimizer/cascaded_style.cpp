#include "optimizer/cascaded_style.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "svg/element_utils.h"

namespace krelo::optimizer {
namespace {

// A shorthand and what it resets besides the names that begin with its
// name and "-".
struct Shorthand {
    std::string_view name;
    std::string_view also;
};
constexpr std::array<Shorthand, 6> kShorthands = {{
    {"font", "line-height"},
    {"font-variant", ""},
    {"marker", ""},
    {"mask", ""},
    {"text-decoration", ""},
    {"overflow", ""},
}};

// True when declaring `shorthand` resets `name`.
bool resets(std::string_view shorthand, std::string_view name) {
    for (const Shorthand& entry : kShorthands) {
        if (entry.name != shorthand) continue;
        if (name == entry.also) return true;
        return name.size() > shorthand.size() + 1 && name.starts_with(shorthand) && name[shorthand.size()] == '-';
    }
    return false;
}

// True when `later` takes the place of `earlier` in the cascade.
bool beats(const Declaration& later, const Declaration& earlier) { return later.important || !earlier.important; }

}  // namespace

void CascadedStyle::add(const Declaration& declaration) {
    std::erase_if(entries_, [&](const Declaration& earlier) {
        return earlier.name != declaration.name && resets(declaration.name, earlier.name) && beats(declaration, earlier);
    });
    auto same = std::find_if(entries_.begin(), entries_.end(),
                             [&](const Declaration& earlier) { return earlier.name == declaration.name; });
    if (same == entries_.end()) {
        entries_.push_back(declaration);
    } else if (beats(declaration, *same)) {
        *same = declaration;
    }
}

std::string CascadedStyle::text() const {
    svg::StyleMap map;
    for (const Declaration& entry : entries_) map.set(entry.name, entry.value);
    return svg::style_map_to_text(map);
}

}  // namespace krelo::optimizer
