#include "optimizer/sanitize_rules.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/element_utils.h"
#include "svg/html_raw_text.h"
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

// True when a page reads `element`, whose start tag it reads as `reading`
// says, in place and in the namespace the XML reader gives it.
bool read_alike(const svg::XmlElement& element, const svg::PageReading& reading) {
    return reading.in_place && element.namespace_uri() == svg::namespace_uri_of(reading.space);
}

// True for an annotation-xml that a page may read either way, an HTML
// integration point or not, once the plugins have written its encoding
// attributes: cleanupAttrs trims a value and removeEmptyAttrs removes an
// empty one, which leaves another one first.
bool encoding_may_read_either_way(const svg::XmlElement& element, const svg::PageReading& reading) {
    if (reading.space != svg::PageNamespace::MathMl || element.prefix ||
        !equals_ignoring_ascii_case(element.name, "annotation-xml")) {
        return false;
    }
    std::optional<bool> html;
    for (const svg::StringMapEntry& attribute : element.attributes) {
        if (!equals_ignoring_ascii_case(attribute.name, "encoding")) continue;
        const bool as_written = svg::is_html_encoding(attribute.value);
        if (as_written != svg::is_html_encoding(trim_white_space(attribute.value))) return true;
        if (html && *html != as_written) return true;
        html = as_written;
    }
    return false;
}

// True when `element` acts on the page that inlines the document, wherever
// the page puts it (see keep_what_pages_read_alike).
bool acts_on_the_page(const svg::XmlElement& element, const svg::PageReading& reading) {
    return equals_ignoring_ascii_case(svg::local_name(element.name), "base") ||
           encoding_may_read_either_way(element, reading);
}

// Leaves in an element that a page reads as holding text alone that text
// (what an XML reader makes of it, as one text node), in a form both read
// alike; false when there is none (the element must go).
bool keep_text_alone(svg::XmlElement& element, svg::HtmlContent content) {
    std::string text = svg::style_sheet_text(element);
    if (content == svg::HtmlContent::RawText) {
        if (equals_ignoring_ascii_case(element.name, "style")) {
            std::optional<std::string> css = svg::css_as_raw_text(text);
            if (!css) return false;
            text = std::move(*css);
        } else if (!svg::reads_alike_as_raw_text(text)) {
            return false;
        }
    }
    element.children.clear();
    if (!text.empty()) element.children.emplace_back(svg::XmlText{std::move(text)});
    return true;
}

// Takes out of `element` what a page reading it as `reading` says does not
// hold for it; false when the element must go instead.
bool keep_what_the_page_holds(svg::XmlElement& element, const svg::PageReading& reading) {
    if (reading.space == svg::PageNamespace::Html) {
        switch (reading.content) {
            case svg::HtmlContent::Void: element.children.clear(); return true;
            case svg::HtmlContent::RawText:
            case svg::HtmlContent::EscapableRawText: return keep_text_alone(element, reading.content);
            case svg::HtmlContent::Endless: return false;
            case svg::HtmlContent::Markup: break;
        }
    }
    std::erase_if(element.children, [&reading](const svg::XmlNode& child) {
        const auto* plain = std::get_if<svg::XmlText>(&child);
        const auto* cdata = std::get_if<svg::XmlCData>(&child);
        const std::string_view text = plain ? plain->text : cdata ? cdata->text : std::string_view();
        return (plain || cdata) && !svg::text_stays_in_place(reading.inside, text);
    });
    return true;
}

// Writes an svg root that has a prefix without it, binding the default
// namespace to SVG where it is bound to another; the writer then declares
// the default namespace the children had where they need it.
void write_root_unprefixed(svg::XmlElement& root) {
    if (!root.prefix) return;
    root.prefix.reset();
    if (root.namespace_uri() == svg::kSvgNamespaceUri) return;
    auto bindings = root.namespaces ? std::make_shared<svg::NamespaceBindings>(*root.namespaces)
                                    : std::make_shared<svg::NamespaceBindings>();
    (*bindings)[""] = std::string(svg::kSvgNamespaceUri);
    root.namespaces = std::move(bindings);
}

}  // namespace

void keep_what_pages_read_alike(svg::XmlElement& root) {
    write_root_unprefixed(root);
    // One entry per open kept element: the state in which a page reads its
    // children's start tags, after the state where it reads the root's.
    std::vector<svg::PageContext> contexts{svg::page_body_context()};
    svg::walk_tree(
        root,
        [&contexts](svg::XmlElement& element, const svg::WalkContext& where) {
            const svg::PageReading reading = svg::read_start_tag(contexts.back(), element);
            if (where.depth() > 0 && (!read_alike(element, reading) || acts_on_the_page(element, reading))) {
                return svg::WalkAction::Remove;
            }
            if (!keep_what_the_page_holds(element, reading)) return svg::WalkAction::Remove;
            contexts.push_back(reading.inside);
            return svg::WalkAction::Keep;
        },
        [&contexts](svg::XmlElement&, const svg::WalkContext&) {
            contexts.pop_back();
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

void finish_for_pages(svg::XmlElement& root) {
    flatten_markup_nodes(root);
    keep_what_pages_read_alike(root);
}

}  // namespace krelo::optimizer
