/*
 * Decides whether blank text must stay by walking the tree for style and link elements and asking
 * whether any sheet they hold may use ":empty".
 */
#include "svg/blank_text.h"

#include "base/ascii.h"
#include "svg/element_utils.h"
#include "svg/style_sheet.h"
#include "svg/tree_walker.h"

namespace krelo::svg {

bool may_hold_style_sheet(const XmlElement& element) {
    const std::string_view name = local_name(element.name);
    return equals_ignoring_ascii_case(name, "style") || equals_ignoring_ascii_case(name, "link");
}

bool sheets_may_match_empty(const XmlElement& root) {
    return any_element(root, [](const XmlElement& element) {
        // Elements that are neither style nor link cannot hold a sheet, so they answer false.
        if (!may_hold_style_sheet(element)) return false;
        // What a link loads may hold any selector.
        return !is_style_element(element) || sheet_may_match_empty(style_sheet_text(element));
    });
}

}  // namespace krelo::svg
