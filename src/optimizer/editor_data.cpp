// removeEditorsNSData: what drawing editors leave in a document for
// themselves. See editor_data.h.

#include "optimizer/editor_data.h"

#include <cstddef>
#include <string_view>

#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/selector_matching.h"
#include "svg/element_utils.h"
#include "svg/qualified_names.h"

namespace krelo::optimizer {
namespace {

using svg::StringMapEntry;
using svg::XmlElement;

bool is_attribute_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The attribute names that style-sheet selectors test ("[data-on]",
// "[ns|data-on=x]"): rules may style by them, so they are no mere editor
// data. A plain scan of the text, so more names rather than fewer.
TextSet attribute_selector_names(std::string_view sheets) {
    TextSet names;
    for (std::size_t at = sheets.find('['); at != std::string_view::npos; at = sheets.find('[', at)) {
        ++at;
        while (at < sheets.size() && (svg::is_css_blank(sheets[at]) || sheets[at] == '|' || sheets[at] == '*')) ++at;
        std::size_t end = at;
        while (end < sheets.size() && (is_attribute_name_char(sheets[end]) || sheets[end] == '|')) ++end;
        std::string_view name = sheets.substr(at, end - at);
        if (std::size_t bar = name.rfind('|'); bar != std::string_view::npos) name.remove_prefix(bar + 1);
        if (!name.empty()) names.emplace(name);
        at = end;
    }
    return names;
}

// The attribute half: keys beginning with "data-", keys whose local name
// contains an editor word, and keys written with a prefix of an editor's
// namespace (svg::has_editor_prefix), unless a style-sheet selector tests
// their name.
void remove_editor_attributes(XmlElement& root) {
    const TextSet selected = attribute_selector_names(all_style_sheets_text(root));
    for_each_element(root, [&selected](XmlElement& element) {
        element.attributes.remove_if([&](const StringMapEntry& attribute) {
            const std::string_view key = attribute.name;
            const std::string_view local = svg::local_name(key);
            const bool editor_data = key.starts_with("data-") || contains_editor_name(local) ||
                                     svg::has_editor_prefix(element, key, kEditorNames);
            return editor_data && !selected.contains(local);
        });
    });
}

}  // namespace

void remove_editors_ns_data_pass(PassContext& context) {
    // Editor elements hold places that a sheet that sees element order counts.
    if (!sheets_see_element_order(context.root)) {
        remove_below(context.root, [](const XmlElement& element) {
            return contains_editor_name(element.name) || svg::is_editor_element_name(element, kEditorNames);
        });
    }
    remove_editor_attributes(context.root);
    svg::drop_unused_bindings(context.root, [](std::string_view prefix, std::string_view uri) {
        return svg::is_editor_namespace(prefix, uri, kEditorNames);
    });
}

}  // namespace krelo::optimizer
