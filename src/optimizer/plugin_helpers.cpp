#include "optimizer/plugin_helpers.h"

#include "json/json_writer.h"
#include "svg/element_utils.h"
#include "svg/reference_scanner.h"

namespace krelo::optimizer {

std::string json_value_as_attribute_text(const json::Value& value) {
    return value.is_string() ? value.as_string() : json::write_compact(value);
}

TextSet referenced_ids(svg::XmlElement& root) {
    TextSet ids;
    for (const svg::IdReference& reference : svg::scan_references(root)) ids.emplace(reference.id);
    return ids;
}

bool has_referenced_id(const svg::XmlElement& element, const TextSet& ids) {
    std::optional<std::string_view> id = svg::get_attr_local(element, "id");
    return id && ids.contains(*id);
}

std::string style_sheet_text(const svg::XmlElement& root) {
    std::string text;
    // An explicit stack: documents may nest as deep as the reader allows.
    std::vector<const svg::XmlElement*> stack{&root};
    while (!stack.empty()) {
        const svg::XmlElement* element = stack.back();
        stack.pop_back();
        if (svg::local_name(element->name) == "style") {
            text += svg::element_text(*element);
            text += '\n';
            continue;
        }
        for (auto it = element->children.rbegin(); it != element->children.rend(); ++it) {
            if (const svg::XmlElement* child = svg::as_element(*it)) stack.push_back(child);
        }
    }
    return text;
}

}  // namespace krelo::optimizer
