#include "measure/transformed_paths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "pathdata/affine_matrix.h"
#include "pathdata/number_format.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "pathdata/transform_list.h"
#include "svg/element_utils.h"
#include "svg/shapes_to_path.h"

namespace krelo::measure {

namespace {

using pathdata::AffineMatrix;
using pathdata::PathCommandItem;
using pathdata::Point;

// One element waiting to be walked, with the matrix it inherits.
struct PendingElement {
    const svg::XmlElement* element;
    AffineMatrix inherited;
};

// Decimals for the path writer: the report's count, at most what the writer
// takes (a count from 309 on rounds nothing anyway), 4 when absent.
std::size_t writer_decimals(Decimals decimals) {
    if (!decimals) return svg::kDefaultShapePrecision;
    return static_cast<std::size_t>(std::min<std::uint64_t>(*decimals, pathdata::kMaxWriterCount));
}

bool is_finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// True when every point the items write is finite.
bool items_are_finite(const std::vector<PathCommandItem>& items) {
    return std::all_of(items.begin(), items.end(), [](const PathCommandItem& item) {
        if (!is_finite(item.to)) return false;
        if (const auto* cubic = std::get_if<pathdata::CubicSegment>(&item.kind)) {
            return is_finite(cubic->c1) && is_finite(cubic->c2);
        }
        if (const auto* quad = std::get_if<pathdata::QuadSegment>(&item.kind)) return is_finite(quad->c);
        return true;
    });
}

// Exactly the identity; a NaN anywhere makes it differ.
bool is_identity(const AffineMatrix& m) {
    return m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0 && m.e == 0.0 && m.f == 0.0;
}

std::string tagged(std::string_view lead, std::string_view name, std::string_view tail, std::string_view message) {
    std::string text(lead);
    text += name;
    text += tail;
    text += message;
    return text;
}

// The element's matrix: inherited · own transform, or the inherited one (with
// a warning) when its transform does not read.
AffineMatrix element_matrix(const svg::XmlElement& element, std::string_view name, const AffineMatrix& inherited,
                            PathWalk& walk) {
    const auto transform = svg::get_attr_local(element, "transform");
    if (!transform) return inherited;
    const auto own = pathdata::parse_transform_attribute(*transform);
    if (!own) {
        walk.warnings.push_back(tagged("Could not parse transform on <", name, ">: ", own.error().message));
        return inherited;
    }
    return pathdata::multiply(inherited, *own);
}

// The element's own path data: a path's d, or a shape's outline.
std::optional<std::string> element_path_data(const svg::XmlElement& element, std::string_view name,
                                             Decimals decimals) {
    if (name == "path") {
        const auto d = svg::get_attr_local(element, "d");
        if (!d) return std::nullopt;
        return std::string(*d);
    }
    return svg::shape_element_to_path_d(element, writer_decimals(decimals));
}

// The path data under `matrix`; none when it does not read (the element and
// its subtree are then skipped).
std::optional<std::string> transformed_path_data(std::string d, std::string_view name, const AffineMatrix& matrix,
                                                 Decimals decimals, PathWalk& walk) {
    auto path = pathdata::parse_path_data(d);
    if (!path) {
        walk.warnings.push_back(tagged("Could not parse <", name, "> geometry: ", path.error().message));
        return std::nullopt;
    }
    if (auto done = pathdata::transform_path_data(*path, matrix); !done) {
        walk.warnings.push_back(tagged("Could not transform <", name, "> geometry: ", done.error().message));
        return d;
    }
    if (!items_are_finite(path->items)) walk.non_finite = true;
    return pathdata::write_path_data(*path, writer_decimals(decimals), true);
}

}  // namespace

void collect_transformed_paths(const svg::XmlElement& root, const AffineMatrix& inherited, Decimals decimals,
                               PathWalk& walk) {
    std::vector<PendingElement> stack{{&root, inherited}};
    while (!stack.empty()) {
        const PendingElement pending = stack.back();
        stack.pop_back();
        const svg::XmlElement& element = *pending.element;
        const std::string_view name = svg::local_name(element.name);
        const AffineMatrix matrix = element_matrix(element, name, pending.inherited, walk);
        if (std::optional<std::string> d = element_path_data(element, name, decimals)) {
            if (!is_identity(matrix)) {
                d = transformed_path_data(std::move(*d), name, matrix, decimals, walk);
                if (!d) continue;
            }
            const auto id = svg::get_attr_local(element, "id");
            walk.entries.push_back(WalkEntry{std::move(*d), std::string(name), std::string(id.value_or(""))});
        }
        // Children go on in reverse, so the first child is walked next.
        for (auto child = element.children.rbegin(); child != element.children.rend(); ++child) {
            if (const svg::XmlElement* child_element = svg::as_element(*child)) {
                stack.push_back(PendingElement{child_element, matrix});
            }
        }
    }
}

}  // namespace krelo::measure
