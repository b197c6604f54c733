#include "optimizer/html_loads.h"

#include <array>
#include <span>
#include <vector>

#include "base/ascii.h"
#include "optimizer/name_lists.h"
#include "svg/element_utils.h"

namespace krelo::optimizer {
namespace {

using svg::XmlElement;

// True when an attribute named `name` holds a token (split at ASCII white
// space, as HTML splits rel) that equals one of `lower_words` in any case;
// with `whole`, when its whole value does (as HTML reads type and as).
bool attribute_says(const XmlElement& element, std::string_view name, std::span<const std::string_view> lower_words,
                    bool whole = false) {
    for (const svg::StringMapEntry& attribute : element.attributes) {
        if (!same_ignoring_ascii_case(svg::local_name(attribute.name), name)) continue;
        const std::vector<std::string_view> tokens =
            whole ? std::vector<std::string_view>{attribute.value} : svg::split_at_css_blanks(attribute.value);
        for (std::string_view token : tokens) {
            for (std::string_view word : lower_words) {
                if (equals_ignoring_ascii_case(token, word)) return true;
            }
        }
    }
    return false;
}

// True when the element is an HTML link that fetches what `as` names: a
// preload of that destination, or (rel) a link type that fetches it itself.
bool link_fetches(const XmlElement& element, std::string_view as, std::span<const std::string_view> rel) {
    static constexpr std::array<std::string_view, 1> kPreload = {"preload"};
    if (!equals_ignoring_ascii_case(svg::local_name(element.name), "link")) return false;
    if (attribute_says(element, "rel", rel)) return true;
    const std::array<std::string_view, 1> destination = {as};
    return attribute_says(element, "rel", kPreload) && attribute_says(element, "as", destination, true);
}

}  // namespace

bool is_style_sheet_link(const XmlElement& element) {
    static constexpr std::array<std::string_view, 1> kStylesheet = {"stylesheet"};
    return link_fetches(element, "style", kStylesheet);
}

bool is_picture_element(const XmlElement& element) {
    static constexpr std::array<std::string_view, 1> kImageType = {"image"};
    static constexpr std::array<std::string_view, 3> kIconRel = {"icon", "apple-touch-icon",
                                                                 "apple-touch-icon-precomposed"};
    const std::string_view name = svg::local_name(element.name);
    if (is_one_of_ignoring_ascii_case(name, kPictureElementNames) || equals_ignoring_ascii_case(name, "picture")) {
        return true;
    }
    if (equals_ignoring_ascii_case(name, "input") && attribute_says(element, "type", kImageType, true)) return true;
    return link_fetches(element, "image", kIconRel);
}

bool is_picture_attribute(std::string_view local) {
    static constexpr std::array<std::string_view, 2> kPictureAttributeNames = {"poster", "background"};
    return is_one_of_ignoring_ascii_case(local, kPictureAttributeNames);
}

}  // namespace krelo::optimizer
