/*
 * Judges the conditional attributes of SVG elements for a reader of English, and the choice a
 * switch makes among its children. conditions_hold checks requiredExtensions and then
 * systemLanguage, and either one can fail the element; chosen_switch_case walks the children in
 * order and returns the first SVG element whose conditions hold. is_svg_element decides namespace
 * membership relative to the document root.
 */
#include "svg/conditional_processing.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "svg/element_utils.h"

namespace krelo::svg {
namespace {

// The extensions a browser supports: namespaces foreignObject content may be in.
constexpr std::array<std::string_view, 2> kSupportedExtensions = {"http://www.w3.org/1999/xhtml",
                                                                  "http://www.w3.org/1998/Math/MathML"};

// True when the list piece names a language the reader reads: one tag
// (blanks around it aside) that is "en" or begins with "en-", any case.
bool names_english(std::string_view piece) {
    // Splitting at blanks trims the piece: " en " holds, while an empty piece and "en us" (two
    // words) fail.
    const std::vector<std::string_view> words = split_at_css_blanks(piece);
    if (words.size() != 1) return false;
    const std::string_view tag = words.front();
    // "en", "EN" and "en-GB" hold; "eng" and "e" do not.
    return tag.size() >= 2 && equals_ignoring_ascii_case(tag.substr(0, 2), "en") && (tag.size() == 2 || tag[2] == '-');
}

bool language_holds(std::string_view languages) {
    while (true) {
        // When no comma is left, `comma` is npos and the substring is the whole remainder. For
        // "fr, en" the second piece holds; for "" the single empty piece fails.
        const std::size_t comma = languages.find(',');
        if (names_english(languages.substr(0, comma))) return true;
        if (comma == std::string_view::npos) return false;
        languages.remove_prefix(comma + 1);
    }
}

bool extensions_hold(std::string_view extensions) {
    // An empty list fails, and so does one unsupported URI among supported ones.
    const std::vector<std::string_view> uris = split_at_css_blanks(extensions);
    return !uris.empty() && std::ranges::all_of(uris, [](std::string_view uri) {
        return std::ranges::find(kSupportedExtensions, uri) != kSupportedExtensions.end();
    });
}

}  // namespace

bool is_conditional_attribute(std::string_view local) {
    return std::ranges::any_of(kConditionalAttributes,
                               [local](std::string_view name) { return same_ignoring_ascii_case(local, name); });
}

bool is_svg_element(const XmlElement& element, const XmlElement& root) {
    if (const auto uri = element.namespace_uri()) return *uri == kSvgNamespaceUri;
    // With no namespace URI, the element counts when it carries no bindings or when the root has
    // no namespace either.
    return !element.namespaces || !root.namespace_uri();
}

bool conditions_hold(const XmlElement& element) {
    const auto extensions = get_attr_local(element, "requiredExtensions");
    if (extensions && !extensions_hold(*extensions)) return false;
    const auto languages = get_attr_local(element, "systemLanguage");
    return !languages || language_holds(*languages);
}

bool is_switch_case(const XmlElement& parent, const XmlElement& child, const XmlElement& root) {
    return local_name(parent.name) == "switch" && is_svg_element(parent, root) && is_svg_element(child, root);
}

const XmlElement* chosen_switch_case(const XmlElement& choice, const XmlElement& root) {
    for (const XmlNode& child : choice.children) {
        const XmlElement* element = as_element(child);
        // Text and other non-element children are skipped, and the first matching child wins.
        if (element != nullptr && is_switch_case(choice, *element, root) && conditions_hold(*element)) return element;
    }
    return nullptr;
}

}  // namespace krelo::svg
