#include "optimizer/sanitize_rules.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/ascii.h"
#include "svg/element_utils.h"
#include "svg/html_reading.h"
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

namespace {

constexpr std::array<std::string_view, 3> kPageStructureNames = {"html", "head", "body"};

// True when a page that reads `element`'s start tag in `reading` takes the
// element for part of the page (see remove_page_elements).
bool is_page_element(const svg::XmlElement& element, svg::ContentReading reading) {
    if (equals_ignoring_ascii_case(svg::local_name(element.name), "base")) return true;
    if (reading != svg::ContentReading::Html) return svg::breaks_out_of_foreign_content(element);
    return !element.prefix && std::ranges::any_of(kPageStructureNames, [&element](std::string_view name) {
        return equals_ignoring_ascii_case(element.name, name);
    });
}

}  // namespace

void remove_page_elements(svg::XmlElement& root) {
    // One entry per open kept element: how a page reads its children. The
    // page reads the root's start tag as HTML.
    std::vector<svg::ContentReading> readings;
    svg::walk_tree(
        root,
        [&readings](svg::XmlElement& element, const svg::WalkContext& where) {
            const svg::ContentReading outer = readings.empty() ? svg::ContentReading::Html : readings.back();
            if (where.depth() > 0 && is_page_element(element, outer)) return svg::WalkAction::Remove;
            readings.push_back(svg::content_reading_of_children(element, outer));
            return svg::WalkAction::Keep;
        },
        [&readings](svg::XmlElement&, const svg::WalkContext&) {
            readings.pop_back();
            return svg::WalkAction::Keep;
        });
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
