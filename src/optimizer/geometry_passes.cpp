// The geometry and ordering passes. See geometry_passes.h for what each does.

#include "optimizer/geometry_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/decimal.h"
#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/path_geometry.h"
#include "optimizer/render_facts.h"
#include "optimizer/selector_matching.h"
#include "optimizer/root_passes.h"
#include "pathdata/number_format.h"
#include "pathdata/path_optimizer.h"
#include "pathdata/path_writer.h"
#include "svg/element_utils.h"
#include "svg/id_index.h"
#include "svg/shapes_to_path.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;

// ---- cleanupNumericValues ---------------------------------------------------

bool starts_number(char c) { return is_ascii_digit(c) || c == '.' || c == '+' || c == '-'; }

// The end of the number token starting at `at`: sign, digits, a point with
// digits, an exponent letter with its sign and digits.
std::size_t number_token_end(std::string_view text, std::size_t at) {
    std::size_t i = at;
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_ascii_digit(text[i])) ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        while (i < text.size() && is_ascii_digit(text[i])) ++i;
    }
    return i;
}

// True when `next`, written right after `previous` with nothing between,
// would read as part of it ("1" then "5", or "1" then ".5").
bool would_join(std::string_view previous, std::string_view next) {
    if (next.empty() || previous.empty()) return false;
    if (is_ascii_digit(next.front())) return true;
    return next.front() == '.' && previous.find('.') == std::string_view::npos;
}

std::string rewrite_numbers(std::string_view value, std::size_t precision) {
    std::string out;
    std::size_t copied = 0;       // text before it is in `out`
    std::size_t last_end = std::string_view::npos;  // end of the last number written
    std::string last_text;
    std::size_t i = 0;
    while (i < value.size()) {
        if (!starts_number(value[i])) {
            ++i;
            continue;
        }
        const std::size_t end = number_token_end(value, i);
        const std::optional<double> number = read_decimal(value.substr(i, end - i));
        if (number && std::isfinite(*number)) {
            std::string text = pathdata::format_number(*number, precision, true);
            out.append(value.substr(copied, i - copied));
            if (last_end == i && would_join(last_text, text)) out += ' ';
            out += text;
            copied = last_end = end;
            last_text = std::move(text);
        }
        i = end;
    }
    out.append(value.substr(copied));
    return out;
}

// The attributes cleanupNumericValues rewrites, sorted for a binary search.
constexpr auto kNumericNames = [] {
    std::array<std::string_view, kNumericValueAttributes.size() + kNumberValuedAttributes.size()> names{};
    auto next = std::copy(kNumericValueAttributes.begin(), kNumericValueAttributes.end(), names.begin());
    std::copy(kNumberValuedAttributes.begin(), kNumberValuedAttributes.end(), next);
    std::sort(names.begin(), names.end());
    return names;
}();
static_assert(std::adjacent_find(kNumericNames.begin(), kNumericNames.end()) == kNumericNames.end());

bool has_numeric_value(std::string_view name) {
    return std::binary_search(kNumericNames.begin(), kNumericNames.end(), name);
}

// ---- sortDefsChildren -------------------------------------------------------

// Elements that keep their place: a style sheet's order decides the cascade.
bool stays_in_place(const svg::XmlNode& node) {
    const XmlElement* element = svg::as_element(node);
    if (element == nullptr) return true;
    return svg::is_style_element(*element) || svg::local_name(element->name) == "script";
}

bool defs_child_less(const svg::XmlNode& p, const svg::XmlNode& q) {
    const XmlElement& a = std::get<XmlElement>(p);
    const XmlElement& b = std::get<XmlElement>(q);
    const std::string_view name_a = svg::local_name(a.name);
    const std::string_view name_b = svg::local_name(b.name);
    if (name_a != name_b) return name_a < name_b;
    return svg::get_attr_local(a, "id").value_or("") < svg::get_attr_local(b, "id").value_or("");
}

// Sorts one run of movable elements unless an id in it is used twice in the
// document (the first of a duplicated id is the one references find).
void sort_run(std::vector<svg::XmlNode>::iterator first, std::vector<svg::XmlNode>::iterator last,
              const svg::IdIndex& ids) {
    for (auto it = first; it != last; ++it) {
        auto id = svg::get_attr_local(std::get<XmlElement>(*it), "id");
        if (id && ids.count(*id) > 1) return;
    }
    std::stable_sort(first, last, defs_child_less);
}

void sort_defs_children(XmlElement& defs, const svg::IdIndex& ids) {
    std::vector<svg::XmlNode>& children = defs.children;
    auto run_start = children.begin();
    for (auto it = children.begin();; ++it) {
        if (it == children.end() || stays_in_place(*it)) {
            if (it - run_start > 1) sort_run(run_start, it, ids);
            if (it == children.end()) break;
            run_start = it + 1;
        }
    }
}

// The bindings of a shape that becomes an unprefixed path: its own, so that
// the prefixes of the attributes it keeps stay bound, with its parent's
// default namespace, in which the path's name is read.
std::shared_ptr<const svg::NamespaceBindings> bindings_as_path(const XmlElement& shape, const XmlElement& parent) {
    if (!shape.namespaces || shape.namespaces == parent.namespaces) return parent.namespaces;
    svg::NamespaceBindings bindings = *shape.namespaces;
    std::string parent_default;
    if (parent.namespaces) {
        if (auto it = parent.namespaces->find(std::string_view()); it != parent.namespaces->end()) {
            parent_default = it->second;
        }
    }
    bindings.insert_or_assign(std::string(), std::move(parent_default));
    if (parent.namespaces && bindings == *parent.namespaces) return parent.namespaces;
    return std::make_shared<const svg::NamespaceBindings>(std::move(bindings));
}

}  // namespace

void convert_path_data_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    // A sheet's "[d=...]" tests the path data as written.
    if (sheets.attributes.guards("d")) return;
    // Markers stand at the vertices, so a path they may decorate keeps its
    // segments as written (zero-length ones included). Known only in
    // documents that have a marker element at all.
    const bool markers = svg::any_element(context.root, [](const XmlElement& element) {
        return svg::local_name(element.name) == "marker";
    });
    const DocumentFacts facts = markers ? gather_document_facts(context.root, sheets, false) : DocumentFacts{};
    const Result<pathdata::PathPassFlags> safe = pathdata::resolve_path_optimize_profile("safe");  // once, not per path
    if (!safe) return;
    std::vector<bool> marked{false};  // per open element: markers may reach it
    auto enter = [&](XmlElement& element, const WalkContext&) {
        const bool here = facts.has_markers && (marked.back() || facts.sheet_may_add_effects ||
                                                has_own_markers(element, svg::DeclaredStyle(element, &context.cascades())));
        marked.push_back(here);
        if (here || svg::local_name(element.name) != "path") return WalkAction::Keep;
        auto d = svg::get_attr_local(element, "d");
        if (!d) return WalkAction::Keep;
        std::optional<pathdata::PathData> path = read_finite_path(*d);
        if (!path || !pathdata::optimize_path(*path, *safe)) return WalkAction::Keep;
        svg::set_attr(element, "d",
                      pathdata::write_path_data(*path, context.precision, true, pathdata::ArcRounding::Faithful));
        return WalkAction::Keep;
    };
    svg::walk_tree(context.root, enter, [&marked](XmlElement&, const WalkContext&) {
        marked.pop_back();
        return WalkAction::Keep;
    });
}

void convert_shape_to_path_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    // A renamed shape changes what ":first-of-type" and the like select; a
    // converted one gains a `d` that "[d]" would see.
    if (sheets.sees_element_order || sheets.attributes.guards("d")) return;
    convert_root_shape_to_path(context.root, context.float_precision, sheets.attributes);
    std::optional<DocumentFacts> facts;  // learned at the first shape that needs them
    svg::walk_below(context.root, [&](XmlElement& element, const WalkContext& where) {
        const std::string_view name = svg::local_name(element.name);
        if (!is_shape_name(name) || name == "path" || !has_plain_shape_geometry(element, &context.cascades())) {
            return WalkAction::Keep;
        }
        // An attribute a sheet's selector tests stays on the element it is on.
        if (sheets.attributes.guards_any(element)) return WalkAction::Keep;
        // Rules of a sheet that select by type would select another element
        // kind, and geometry a sheet sets would stop applying; markers would
        // start to decorate a rect, circle or ellipse;
        // a circle's or ellipse's dashes would start elsewhere.
        if (!facts) facts = gather_document_facts(context.root, sheets, false);
        if (sheet_selects_shape_kind(*facts, name) || facts->sheet_may_set_geometry) return WalkAction::Keep;
        const bool round = name == "circle" || name == "ellipse";
        if ((round || name == "rect") && facts->has_markers) return WalkAction::Keep;
        if (round && facts->mentions_dasharray) return WalkAction::Keep;
        std::optional<std::string> d = svg::shape_element_to_path_d(element, context.float_precision);
        if (!d) return WalkAction::Keep;
        element.name = "path";
        element.prefix.reset();
        element.namespaces = bindings_as_path(element, *where.parent());
        for (std::string_view attribute : kShapeGeometryAttributes) svg::remove_attrs_matching(element, attribute);
        svg::set_attr(element, "d", std::move(*d));
        return WalkAction::Keep;
    });
}

void cleanup_numeric_values_pass(PassContext& context) {
    const AttributeGuard& guard = context.sheets().attributes;
    svg::walk_tree(context.root, [&context, &guard](XmlElement& element, const WalkContext&) {
        for (svg::StringMapEntry& attribute : element.attributes) {
            const std::optional<std::string_view> name = svg::svg_attr_name(element, attribute.name);
            if (name && *name != "d" && has_numeric_value(*name) && !guard.guards(attribute.name)) {
                attribute.value = rewrite_numbers(attribute.value, context.precision);
            }
        }
        return WalkAction::Keep;
    });
}

void sort_defs_children_pass(PassContext& context) {
    if (context.sheets().sees_element_order) return;
    std::optional<svg::IdIndex> ids;  // built at the first defs to sort
    svg::walk_tree(context.root, [&](XmlElement& element, const WalkContext&) {
        if (svg::local_name(element.name) == "defs" && element.children.size() > 1) {
            if (!ids) ids.emplace(context.root);
            sort_defs_children(element, *ids);
        }
        return WalkAction::Keep;
    });
}

}  // namespace krelo::optimizer