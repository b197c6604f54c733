#include "optimizer/sanitize_rules.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {

Result<void> admit_svg_root(const svg::XmlElement& root) {
    // The run binds the SVG namespace on an svg root that declares no
    // default namespace before it admits the document, so a root without
    // any xmlns is admitted with that binding.
    if (root.name != "svg" || root.namespace_uri() != svg::kSvgNamespaceUri) {
        return fail("Root element is not <svg>");
    }
    return {};
}

void flatten_markup_nodes(svg::XmlElement& root) {
    svg::walk_tree(root, [](svg::XmlElement& element, const svg::WalkContext&) {
        std::vector<svg::XmlNode>& children = element.children;
        std::erase_if(children, [](const svg::XmlNode& child) {
            return std::holds_alternative<svg::XmlComment>(child) ||
                   std::holds_alternative<svg::XmlProcessingInstruction>(child);
        });
        for (svg::XmlNode& child : children) {
            if (auto* cdata = std::get_if<svg::XmlCData>(&child)) child = svg::XmlText{std::move(cdata->text)};
        }
        return svg::WalkAction::Keep;
    });
}

}  // namespace krelo::optimizer
