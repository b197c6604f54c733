#include "optimizer/sanitize_rules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/element_utils.h"
#include "svg/html_raw_text.h"
#include "svg/html_reading.h"
#include "svg/qualified_names.h"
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

// True for the namespaces whose elements a page knows by name (SVG,
// MathML, XHTML): it gives an unprefixed name the namespace of the content
// it stands in, and reads what it knows by that name.
bool is_page_namespace(std::optional<std::string_view> uri) {
    return uri == svg::kSvgNamespaceUri || uri == svg::kMathMlNamespaceUri || uri == svg::kXhtmlNamespaceUri;
}

// True for an element of any other namespace written with a prefix
// (rdf:RDF, inkscape:grid). A page reads it as an element of the namespace
// of the content it stands in, named "prefix:local" in lower case: a name
// that no rule of the parser singles out, so an element that draws, runs
// and loads nothing by its name (its attributes are judged as any element's).
// Where the page puts it in place it stands for the XML reader's element,
// with the same parent and children.
bool is_read_by_qualified_name(const svg::XmlElement& element) {
    return element.prefix && !element.prefix->empty() && !is_page_namespace(element.namespace_uri());
}

// True when a page gives `element`, whose start tag it reads as `reading`
// says, the name that the XML reader gives it: it reads a start tag at
// all, and an element of its own namespaces under the local name as
// written (not <Rect>, which it reads as a rect, nor <foreignobject>,
// which it reads as a foreignObject, nor <meshGradient>, which it reads as
// meshgradient). One of another namespace it reads by its prefixed name
// (is_read_by_qualified_name), whatever the case of its letters.
bool reads_the_written_name(const svg::XmlElement& element, const svg::PageReading& reading) {
    if (is_read_by_qualified_name(element)) return svg::starts_a_tag(*element.prefix);
    return svg::starts_a_tag(element.name) && svg::page_tag_name(element.name, reading.space) == element.name;
}

// True when a page reads `element`, whose start tag it reads as `reading`
// says, where the XML reader does: in place (or in an element that the
// page inserts as its parent, which write_implied_parents writes out), in
// the namespace the XML reader gives it, or as the element of another
// namespace it stands for (is_read_by_qualified_name), and by its name.
bool read_alike(const svg::XmlElement& element, const svg::PageReading& reading) {
    if (!reading.in_place && reading.implied == svg::ImpliedParent::None) return false;
    if (!is_read_by_qualified_name(element) && element.namespace_uri() != svg::namespace_uri_of(reading.space)) {
        return false;
    }
    return reads_the_written_name(element, reading);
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

// The element that the page inserts as `kind`, a child of `parent` in
// parent's namespace.
svg::XmlElement implied_element(svg::ImpliedParent kind, const svg::XmlElement& parent) {
    svg::XmlElement element(kind == svg::ImpliedParent::TableBody ? "tbody" : "colgroup");
    element.namespaces = parent.namespaces;
    return element;
}

// Writes out the elements that a page inserts itself among the children of
// `element` (whose children it reads in `inside`), so that the XML reader
// reads them too: a tbody around a tr that stands directly in a table, with
// what follows it up to what the page reads outside that tbody, and a
// colgroup around a run of cols.
void write_implied_parents(svg::XmlElement& element, const svg::PageContext& inside) {
    // Only a table's own insertion mode reads a start tag as if another came first.
    if (inside.content != svg::PageContext::Content::Html || inside.mode != svg::InsertionMode::Table) return;
    const auto implies = [&inside](const svg::XmlNode& child) {
        const auto* sub = std::get_if<svg::XmlElement>(&child);
        return sub != nullptr && svg::read_start_tag(inside, *sub).implied != svg::ImpliedParent::None;
    };
    if (std::ranges::none_of(element.children, implies)) return;
    std::vector<svg::XmlNode> children;
    std::optional<svg::XmlElement> implied;
    svg::PageContext implied_inside;
    for (svg::XmlNode& child : element.children) {
        auto* sub = std::get_if<svg::XmlElement>(&child);
        // Text that stays in a table (blanks) stays in what the page inserted.
        if (implied && (sub == nullptr || svg::read_start_tag(implied_inside, *sub).in_place)) {
            implied->children.push_back(std::move(child));
            continue;
        }
        if (implied) children.emplace_back(std::move(*std::exchange(implied, std::nullopt)));
        const svg::ImpliedParent kind =
            sub != nullptr ? svg::read_start_tag(inside, *sub).implied : svg::ImpliedParent::None;
        if (kind == svg::ImpliedParent::None) {
            children.push_back(std::move(child));
            continue;
        }
        implied = implied_element(kind, element);
        implied_inside = svg::read_start_tag(inside, *implied).inside;
        implied->children.push_back(std::move(child));
    }
    if (implied) children.emplace_back(std::move(*implied));
    element.children = std::move(children);
}

// Drops the line breaks that begin the element's text: a page drops one
// line feed there, which the XML reader keeps, so the two read the same
// only when there is none. Both read a carriage return as a line feed.
void drop_leading_line_breaks(svg::XmlElement& element) {
    std::vector<svg::XmlNode>& children = element.children;
    while (!children.empty()) {
        auto* plain = std::get_if<svg::XmlText>(&children.front());
        auto* cdata = std::get_if<svg::XmlCData>(&children.front());
        std::string* text = plain ? &plain->text : cdata ? &cdata->text : nullptr;
        if (text == nullptr) return;
        const std::size_t kept = text->find_first_not_of("\r\n");
        if (kept != std::string::npos) {
            text->erase(0, kept);
            return;
        }
        children.erase(children.begin());
    }
}

// Writes element names so that a page reads them as the XML reader does,
// which leaves the XML reading as it was:
//   - an element of the page's namespaces written with a prefix goes
//     without it (a page reads <svg:rect> as an element named "svg:rect",
//     which draws nothing, and <s:svg> outside SVG content as an HTML
//     element), binding the default namespace to its own where it is bound
//     to another; the writer then declares the default namespace the
//     children had where they need it;
//   - an element of another namespace written without a prefix (a
//     licence's <Work xmlns="http://creativecommons.org/ns#">), or with one
//     that a page reads as no tag name (<_:x>, svg::starts_a_tag), goes
//     under a prefix bound to its namespace that is a tag name: one in scope
//     where there is one, else a new one. A page reads the unprefixed name as the element of its own
//     namespaces that the name says (a `p`, a `title`), but the prefixed one
//     as an element named "prefix:local" that does nothing
//     (is_read_by_qualified_name).
// Elements that shared one set of bindings share the rebound one too.
class PageNames {
  public:
    void write_for_pages(svg::XmlElement& element) {
        const std::optional<std::string_view> uri = element.namespace_uri();
        if (!uri) return;
        if (element.prefix && is_page_namespace(uri)) {
            std::string own(*uri);
            element.prefix.reset();
            if (element.namespace_uri() != own) element.namespaces = rebound(element.namespaces, "", std::move(own));
        } else if (!is_page_namespace(uri) && !(element.prefix && svg::starts_a_tag(*element.prefix))) {
            if (const std::string* bound = bound_prefix(*element.namespaces, *uri)) {
                element.prefix = *bound;
                return;
            }
            std::string prefix = fresh_prefix(*element.namespaces);
            element.namespaces = rebound(element.namespaces, prefix, std::string(*uri));
            element.prefix = std::move(prefix);
        }
    }

  private:
    // `bindings` (none: the built-in ones alone) with `prefix` bound to
    // `uri` as well; one new set per such triple.
    std::shared_ptr<const svg::NamespaceBindings> rebound(
        const std::shared_ptr<const svg::NamespaceBindings>& bindings, std::string prefix, std::string uri) {
        auto [found, added] = rebound_.try_emplace(Key{bindings, prefix, uri});
        if (added) {
            auto copy = bindings ? std::make_shared<svg::NamespaceBindings>(*bindings)
                                 : std::make_shared<svg::NamespaceBindings>();
            (*copy)[std::move(prefix)] = std::move(uri);
            found->second = std::move(copy);
        }
        return found->second;
    }

    // A prefix bound to `uri` that a page reads as the start of a tag
    // name (not the default one, nor "_x"), or nullptr.
    static const std::string* bound_prefix(const svg::NamespaceBindings& bindings, std::string_view uri) {
        for (const auto& [prefix, bound] : bindings) {
            if (svg::starts_a_tag(prefix) && prefix != "xml" && prefix != "xmlns" && bound == uri) return &prefix;
        }
        return nullptr;
    }

    // "ns", else "ns1", "ns2", ...: the first not bound in `bindings`.
    static std::string fresh_prefix(const svg::NamespaceBindings& bindings) {
        std::string prefix = "ns";
        for (std::size_t n = 1; bindings.contains(prefix); ++n) prefix = "ns" + std::to_string(n);
        return prefix;
    }

    // The bindings an element had (kept alive, so that no other set takes
    // their address), the prefix bound anew and its namespace.
    using Key = std::tuple<std::shared_ptr<const svg::NamespaceBindings>, std::string, std::string>;
    std::map<Key, std::shared_ptr<const svg::NamespaceBindings>> rebound_;
};

}  // namespace

void keep_what_pages_read_alike(svg::XmlElement& root) {
    PageNames names;
    // One entry per open kept element: how a page reads its start tag.
    std::vector<svg::PageReading> open;
    svg::walk_tree(
        root,
        [&open, &names](svg::XmlElement& element, const svg::WalkContext& where) {
            names.write_for_pages(element);
            const svg::PageReading reading =
                svg::read_start_tag(open.empty() ? svg::page_body_context() : open.back().inside, element);
            if (where.depth() > 0 && (!read_alike(element, reading) || acts_on_the_page(element, reading))) {
                return svg::WalkAction::Remove;
            }
            if (!keep_what_the_page_holds(element, reading)) return svg::WalkAction::Remove;
            open.push_back(reading);
            return svg::WalkAction::Keep;
        },
        [&open](svg::XmlElement& element, const svg::WalkContext&) {
            const svg::PageReading reading = open.back();
            open.pop_back();
            write_implied_parents(element, reading.inside);
            if (reading.drops_leading_line_feed) drop_leading_line_breaks(element);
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

void prepare_for_pages(svg::XmlElement& root) {
    flatten_markup_nodes(root);
    keep_what_pages_read_alike(root);
}

Result<void> finish_for_pages(svg::XmlElement& root) {
    prepare_for_pages(root);
    std::size_t deepest = 0;
    svg::walk_tree(std::as_const(root), [&deepest](const svg::XmlElement&, const svg::ReadWalkContext& where) {
        deepest = std::max(deepest, where.depth() + 1);
        return svg::WalkAction::Keep;
    });
    if (deepest > kMaxNestingForPages) {
        return fail("Elements are nested deeper than " + std::to_string(kMaxNestingForPages) +
                    " levels, deeper than a page that inlines the drawing reads them in place");
    }
    return {};
}

}  // namespace krelo::optimizer
