#include "optimizer/root_namespace.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

std::string_view default_uri(const svg::XmlElement& element) {
    if (!element.namespaces) return {};
    auto it = element.namespaces->find(std::string_view());
    return it == element.namespaces->end() ? std::string_view() : std::string_view(it->second);
}

// A copy of `bindings` (the built-in ones when null) with the SVG namespace
// as the default binding.
std::shared_ptr<const svg::NamespaceBindings> with_svg_default(const svg::NamespaceBindings* bindings) {
    svg::NamespaceBindings copy;
    if (bindings != nullptr) {
        copy = *bindings;
    } else {
        copy.emplace("xml", svg::kXmlNamespaceUri);
        copy.emplace("xmlns", svg::kXmlnsNamespaceUri);
    }
    copy.insert_or_assign(std::string(), std::string(svg::kSvgNamespaceUri));
    return std::make_shared<const svg::NamespaceBindings>(std::move(copy));
}

}  // namespace

void bind_svg_namespace_on_root(svg::XmlElement& root) {
    if (svg::local_name(root.name) != "svg" || svg::get_attr_local(root, "xmlns") || !default_uri(root).empty()) return;
    // Scopes are shared between elements; each distinct scope is copied once.
    std::unordered_map<const svg::NamespaceBindings*, std::shared_ptr<const svg::NamespaceBindings>> rebound;
    rebound.emplace(root.namespaces.get(), with_svg_default(root.namespaces.get()));
    svg::walk_tree(root, [&rebound](svg::XmlElement& element, const svg::WalkContext& context) {
        // Below the root only rebound elements are entered, so the parent has
        // the new default. The element inherits it unless it declares a
        // default namespace of its own: its empty default binding was the
        // inherited "no namespace", not an undeclaration of one in force.
        if (context.depth() > 0 && !default_uri(element).empty()) return svg::WalkAction::SkipChildren;
        auto [slot, added] = rebound.try_emplace(element.namespaces.get());
        if (added) slot->second = with_svg_default(element.namespaces.get());
        element.namespaces = slot->second;
        return svg::WalkAction::Keep;
    });
}

}  // namespace krelo::optimizer
