#include "measure/transformed_paths.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "measure/stroke_extent.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/number_format.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "svg/element_transform.h"
#include "svg/element_utils.h"
#include "svg/shapes_to_path.h"

namespace krelo::measure {

namespace {

using pathdata::AffineMatrix;

// One element waiting to be walked, with what it inherits.
struct PendingElement {
    const svg::XmlElement* element;
    AffineMatrix inherited;
    StrokeStyle stroke;
};

// Decimals for the path writer: the report's count, at most what the writer
// takes (a count from 309 on rounds nothing anyway), 4 when absent.
std::size_t writer_decimals(Decimals decimals) {
    if (!decimals) return svg::kDefaultShapePrecision;
    return static_cast<std::size_t>(std::min<std::uint64_t>(*decimals, pathdata::kMaxWriterCount));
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
    Result<AffineMatrix> matrix = svg::element_transform(element, inherited);
    if (matrix) return *matrix;
    walk.warnings.push_back(tagged("Could not parse transform on <", name, ">: ", matrix.error().message));
    return inherited;
}

// An element's own path data: a path's d text, or a shape's written
// outline together with the unrounded one.
struct OwnGeometry {
    std::string d;
    std::optional<pathdata::PathData> outline;
};

std::optional<OwnGeometry> element_geometry(const svg::XmlElement& element, std::string_view name,
                                            Decimals decimals) {
    if (name == "path") {
        const auto d = svg::get_attr_local(element, "d");
        if (!d) return std::nullopt;
        return OwnGeometry{std::string(*d), std::nullopt};
    }
    std::optional<std::string> d = svg::shape_element_to_path_d(element, writer_decimals(decimals));
    if (!d) return std::nullopt;
    return OwnGeometry{std::move(*d), svg::shape_element_outline(element)};
}

// Fills the entry's path data and geometry from the element's own under
// `matrix`, which is not the identity. False when the path data does not
// read: the element and its subtree are then skipped.
bool place_geometry(WalkEntry& entry, OwnGeometry own, std::string_view name, const AffineMatrix& matrix,
                    Decimals decimals, PathWalk& walk) {
    auto path = pathdata::parse_path_data(own.d);
    if (!path) {
        walk.warnings.push_back(tagged("Could not parse <", name, "> geometry: ", path.error().message));
        return false;
    }
    if (auto done = pathdata::transform_path_data(*path, matrix); !done) {
        walk.warnings.push_back(tagged("Could not transform <", name, "> geometry: ", done.error().message));
        entry.d = std::move(own.d);
        entry.geometry = std::move(own.outline);
        return true;
    }
    if (!pathdata::items_have_finite_points(path->items)) walk.non_finite = true;
    entry.d = pathdata::write_path_data(*path, writer_decimals(decimals), true);
    if (!own.outline) {
        entry.geometry = std::move(*path);
    } else if (pathdata::transform_path_data(*own.outline, matrix)) {
        // A shape is measured from its own outline, not from the written
        // text that `d` was made from.
        if (!pathdata::items_have_finite_points(own.outline->items)) walk.non_finite = true;
        entry.geometry = std::move(own.outline);
    }
    return true;
}

}  // namespace

void collect_transformed_paths(const svg::XmlElement& root, const AffineMatrix& inherited, Decimals decimals,
                               PathWalk& walk, const WalkEntrySink& sink) {
    std::vector<PendingElement> stack{{&root, inherited, StrokeStyle{}}};
    while (!stack.empty()) {
        const PendingElement pending = stack.back();
        stack.pop_back();
        const svg::XmlElement& element = *pending.element;
        const std::string_view name = svg::local_name(element.name);
        const AffineMatrix matrix = element_matrix(element, name, pending.inherited, walk);
        const StrokeStyle stroke = element_stroke(element, pending.stroke);
        if (std::optional<OwnGeometry> own = element_geometry(element, name, decimals)) {
            WalkEntry entry;
            if (pathdata::is_identity_matrix(matrix)) {
                entry.d = std::move(own->d);
                entry.geometry = std::move(own->outline);
            } else if (!place_geometry(entry, std::move(*own), name, matrix, decimals, walk)) {
                continue;
            }
            entry.element = std::string(name);
            entry.id = std::string(svg::get_attr_local(element, "id").value_or(""));
            entry.stroke_reach = stroke_reach(stroke_half_width(stroke), matrix);
            sink(entry);
        }
        // Children go on in reverse, so the first child is walked next.
        for (auto child = element.children.rbegin(); child != element.children.rend(); ++child) {
            if (const svg::XmlElement* child_element = svg::as_element(*child)) {
                stack.push_back(PendingElement{child_element, matrix, stroke});
            }
        }
    }
}

}  // namespace krelo::measure
