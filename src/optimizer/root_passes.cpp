// The root passes: plugins that change only the root element.

#include "optimizer/root_passes.h"

#include <string>

#include "base/xml_text.h"
#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "svg/element_utils.h"
#include "svg/shapes_to_path.h"

namespace krelo::optimizer {

// Only the root loses viewBox, and only when no sheet selector tests that attribute, since
// removing it could change which rules match the root.
void remove_view_box_pass(PassContext& context) {
    if (!context.sheets().attributes.guards("viewBox")) svg::remove_attrs_matching(context.root, "viewBox");
}

void remove_dimensions_pass(PassContext& context) {
    const AttributeGuard& guard = context.sheets().attributes;
    // Each dimension is checked on its own: a guarded width stays while an unguarded height goes.
    if (!guard.guards("width")) svg::remove_attrs_matching(context.root, "width");
    if (!guard.guards("height")) svg::remove_attrs_matching(context.root, "height");
}

void add_classes_to_svg_element_pass(PassContext& context) {
    const auto names = context.texts(kClassNames);
    // With no list or an empty one the root's class is left untouched.
    if (!names || names->empty()) return;
    std::string added;
    // Names are joined in list order with one space each, so ["a", "b"] gives "a b".
    for (std::size_t i = 0; i < names->size(); ++i) {
        if (i > 0) added += ' ';
        added += (*names)[i];
    }
    std::string value(svg::get_attr_local(context.root, "class").value_or(""));
    // An old class "x" with added "a b" becomes "x a b"; names that are all empty add no
    // separating space.
    if (!value.empty() && !added.empty()) value += ' ';
    value += added;
    svg::set_attr(context.root, "class", std::move(value));
}

std::optional<std::string> add_classes_params_fault(const PassContext& context) {
    const auto names = context.texts(kClassNames);
    if (!names) return std::nullopt;
    for (std::string_view name : *names) {
        // The first name that XML cannot hold decides the message; later names are not checked.
        if (auto fault = xml_text_fault("addClassesToSVGElement: a class name", name)) return fault;
    }
    return std::nullopt;
}

void add_attributes_to_svg_element_pass(PassContext& context) {
    const json::Value& params = context.whole(kRootAttributes);
    if (!params.is_object()) return;
    // json::Object keeps its members in ascending byte order of the keys.
    for (const auto& [key, value] : params.as_object()) {
        // The same attribute under another prefix of the same namespace goes first, because the
        // reader refuses both on one element.
        remove_same_attribute_under_other_prefix(context.root, key);
        svg::set_attr(context.root, key, json_value_as_attribute_text(value));
    }
}

std::optional<std::string> add_attributes_params_fault(const PassContext& context) {
    const json::Value& params = context.whole(kRootAttributes);
    if (!params.is_object()) return std::nullopt;
    const std::string plugin = "addAttributesToSVGElement: ";
    for (const auto& [key, value] : params.as_object()) {
        // The name is checked before the value, so a member with both faults reports its name.
        if (auto fault = attribute_name_fault(context.root, key)) return plugin + *fault;
        const std::string subject = plugin + "the value of \"" + key + "\"";
        if (auto fault = xml_text_fault(subject, json_value_as_attribute_text(value))) return fault;
    }
    return std::nullopt;
}

void convert_root_shape_to_path(svg::XmlElement& root, std::optional<std::uint64_t> precision,
                                const AttributeGuard& guard) {
    // A root carrying any attribute a sheet's selector tests keeps its shape, so the rules
    // matching it do not change.
    if (guard.guards_any(root)) return;
    std::optional<std::string> d = svg::shape_element_to_path_d(root, precision);
    if (!d) return;
    // Only the local name changes; prefix and bindings stay, and the geometry attributes give way
    // to "d".
    root.name = "path";
    for (std::string_view name : kShapeGeometryAttributes) svg::remove_attrs_matching(root, name);
    svg::set_attr(root, "d", std::move(*d));
}

}  // namespace krelo::optimizer
