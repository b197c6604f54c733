// removeEditorsNSData: what drawing editors leave in a document for
// themselves. See editor_data.h.

#include "optimizer/editor_data.h"

#include <string_view>

#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/sheet_facts.h"
#include "svg/element_utils.h"
#include "svg/qualified_names.h"

namespace krelo::optimizer {
namespace {

using svg::StringMapEntry;
using svg::XmlElement;

// The attribute half: keys beginning with "data-", keys whose local name
// contains an editor word, and keys written with a prefix of an editor's
// namespace (svg::has_editor_prefix), unless a style-sheet selector tests
// their name (rules may style by them: they are no mere editor data).
void remove_editor_attributes(XmlElement& root, const AttributeGuard& guard) {
    for_each_element(root, [&guard](XmlElement& element) {
        element.attributes.remove_if([&](const StringMapEntry& attribute) {
            const std::string_view key = attribute.name;
            const std::string_view local = svg::local_name(key);
            const bool editor_data = key.starts_with("data-") || contains_editor_name(local) ||
                                     svg::has_editor_prefix(element, key, kEditorNames);
            return editor_data && !guard.guards(key);
        });
    });
}

}  // namespace

void remove_editors_ns_data_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    // Editor elements hold places that a sheet that sees element order
    // counts, and may carry attributes that a sheet's selector tests.
    if (!sheets.sees_element_order) {
        remove_below(context.root, [&sheets](const XmlElement& element) {
            return (contains_editor_name(element.name) || svg::is_editor_element_name(element, kEditorNames)) &&
                   !sheets.attributes.guards_any_in(element);
        });
    }
    remove_editor_attributes(context.root, sheets.attributes);
    svg::drop_unused_bindings(context.root, [](std::string_view prefix, std::string_view uri) {
        return svg::is_editor_namespace(prefix, uri, kEditorNames);
    });
}

}  // namespace krelo::optimizer
