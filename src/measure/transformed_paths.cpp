#include "measure/transformed_paths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/ascii.h"
#include "measure/stroke_extent.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/drawn_path_prefix.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/number_format.h"
#include "pathdata/path_operations.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_writer.h"
#include "svg/drawn_elements.h"
#include "svg/element_utils.h"
#include "svg/path_property.h"
#include "svg/shapes_to_path.h"
#include "svg/user_units.h"

namespace krelo::measure {

namespace {

using pathdata::AffineMatrix;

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

// An element's own path data: a path's d text, or a shape's written
// outline together with the unrounded one.
struct OwnGeometry {
    std::string d;
    std::optional<pathdata::PathData> outline;
};

// The lengths a basic shape reads, with the viewport size its percentages
// are taken of. The geometry properties of rect, circle and ellipse may be
// set in style; a line's are attributes only.
struct ShapeLength {
    std::string_view shape;
    std::string_view name;
    svg::LengthAxis axis;
    std::optional<double> svg::ShapeGeometry::*field;
    bool property;  // a CSS geometry property (style over attribute)
};
constexpr ShapeLength kShapeLengths[] = {
    {"rect", "x", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::x, true},
    {"rect", "y", svg::LengthAxis::Vertical, &svg::ShapeGeometry::y, true},
    {"rect", "width", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::width, true},
    {"rect", "height", svg::LengthAxis::Vertical, &svg::ShapeGeometry::height, true},
    {"rect", "rx", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::rx, true},
    {"rect", "ry", svg::LengthAxis::Vertical, &svg::ShapeGeometry::ry, true},
    {"circle", "cx", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::cx, true},
    {"circle", "cy", svg::LengthAxis::Vertical, &svg::ShapeGeometry::cy, true},
    {"circle", "r", svg::LengthAxis::Other, &svg::ShapeGeometry::r, true},
    {"ellipse", "cx", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::cx, true},
    {"ellipse", "cy", svg::LengthAxis::Vertical, &svg::ShapeGeometry::cy, true},
    {"ellipse", "rx", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::rx, true},
    {"ellipse", "ry", svg::LengthAxis::Vertical, &svg::ShapeGeometry::ry, true},
    {"line", "x1", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::x1, false},
    {"line", "y1", svg::LengthAxis::Vertical, &svg::ShapeGeometry::y1, false},
    {"line", "x2", svg::LengthAxis::Horizontal, &svg::ShapeGeometry::x2, false},
    {"line", "y2", svg::LengthAxis::Vertical, &svg::ShapeGeometry::y2, false},
};

// A shape's geometry in user units where it stands, or the first length
// that does not resolve.
struct ShapeAtVisit {
    svg::ShapeGeometry geometry;
    std::optional<std::pair<std::string_view, std::string_view>> unresolved;  // name, value
};

bool is_inherit(std::string_view value) { return equals_ignoring_ascii_case(value, "inherit"); }

// The geometry of the visited shape: each length as the element declares it
// (svg/declared_value.h: style over a valid attribute; a line's attributes
// as written), resolved where it stands. A length whose unit does not
// resolve there, or whose value with its unit is not finite, a length that
// may not parse (svg::DeclaredValue::sure), and a `points` list that holds
// more than numbers, are unresolved. "auto" and what is no length count as
// absent.
ShapeAtVisit shape_at_visit(const svg::DrawnVisit& visit, std::string_view name) {
    ShapeAtVisit out;
    out.geometry.shape = name;
    if (name == "polyline" || name == "polygon") {
        // Points are plain numbers: a renderer reads no unit in them.
        const svg::StringMapEntry* points = svg::find_attr_local(*visit.element, "points");
        out.geometry.points = points != nullptr ? std::string_view(points->value) : std::string_view();
        if (points != nullptr && !svg::is_plain_number_list(points->value)) out.unresolved.emplace("points", points->value);
        return out;
    }
    if (name == "path") {
        // A d property inherited from the parent, which the walk does not hand down.
        const std::optional<svg::DeclaredValue> d = visit.declared->declared("d");
        if (d && d->source == svg::ValueSource::Style && is_inherit(d->text)) out.unresolved.emplace("d", d->text);
        return out;
    }
    for (const ShapeLength& length : kShapeLengths) {
        if (length.shape != name) continue;
        std::optional<std::string_view> text;
        bool sure = true;
        if (!length.property) {
            text = svg::get_attr_local(*visit.element, length.name);
        } else if (const std::optional<svg::DeclaredValue> declared = visit.declared->declared(length.name)) {
            text = declared->text;
            sure = declared->sure;
        }
        if (!text) continue;
        const svg::LengthReading reading = svg::resolve_length(*text, length.axis, visit.lengths);
        // A length with a unit past the finite range resolves to nothing
        // the shape reader could take; "inherit" takes the parent's value,
        // which the walk does not hand down (the other CSS-wide keywords
        // give the initial value: no length, as absent); one that may not
        // parse may give way to another.
        if (!sure || reading.unresolved || (reading.has_unit && !std::isfinite(*reading.value)) ||
            is_inherit(*text)) {
            out.unresolved.emplace(length.name, *text);
            return out;
        }
        out.geometry.*length.field = reading.value;
    }
    return out;
}

// The path data a `path` draws: its `d` as it declares it (a `d` property
// in its style beats the attribute; `none`, an empty path() and a CSS-wide
// keyword draw nothing: none), the attribute up to its first error, which
// adds a warning to `warnings` when given (empty when its first command is
// faulty).
std::optional<std::string> drawn_path_data(const svg::DrawnVisit& visit, std::vector<std::string>* warnings) {
    const std::optional<svg::DeclaredValue> declared = visit.declared->declared("d");
    if (!declared) return std::nullopt;
    if (declared->source == svg::ValueSource::Style) {
        std::optional<std::string> data = svg::d_property_path_data(declared->text);
        if (!data || data->empty()) return std::nullopt;
        return data;  // read whole by the grammar, or the declaration would not decide
    }
    // The attribute as written, not trimmed: the report gives it back.
    std::string text(svg::get_attr_local(*visit.element, "d").value_or(""));
    const pathdata::DrawnPathPrefix prefix = pathdata::drawn_path_prefix(text);
    if (!prefix.error) return text;
    if (warnings != nullptr) {
        warnings->push_back(tagged("Drew <", svg::local_name(visit.element->name),
                                   "> up to the first error of its path data: ", *prefix.error));
    }
    text.resize(prefix.drawn);
    return text;
}

std::optional<OwnGeometry> element_geometry(const svg::DrawnVisit& visit, const svg::ShapeGeometry& shape,
                                            Decimals decimals, std::vector<std::string>* warnings) {
    if (shape.shape == "path") {
        std::optional<std::string> d = drawn_path_data(visit, warnings);
        if (!d) return std::nullopt;
        return OwnGeometry{std::move(*d), std::nullopt};
    }
    std::optional<std::string> d = svg::shape_geometry_path_d(shape, writer_decimals(decimals));
    if (!d) return std::nullopt;
    return OwnGeometry{std::move(*d), svg::shape_geometry_outline(shape)};
}

// What placing an element's geometry under its matrix came to.
enum class Placing : unsigned char {
    Placed,
    Unread,     // the path data does not read: the element and its subtree are skipped
    NotFinite,  // some point left the range of finite numbers: the element is left out
};

// Fills the entry's path data and geometry from the element's own under
// `matrix`, which is not the identity.
Placing place_geometry(WalkEntry& entry, OwnGeometry own, std::string_view name, const AffineMatrix& matrix,
                    Decimals decimals, PathWalk& walk) {
    auto path = pathdata::parse_path_data(own.d);
    if (!path) {
        if (entry.listed) {
            walk.warnings.push_back(tagged("Could not parse <", name, "> geometry: ", path.error().message));
        }
        return Placing::Unread;
    }
    pathdata::PathData placed = *path;
    if (auto done = pathdata::transform_path_data(placed, matrix); !done) {
        if (entry.listed) {
            walk.warnings.push_back(tagged("Could not transform <", name, "> geometry: ", done.error().message));
        }
        entry.d = std::move(own.d);
        entry.geometry = std::move(own.outline);
        return Placing::Placed;
    }
    if (!pathdata::items_have_finite_points(placed.items)) return Placing::NotFinite;
    // A copy drawn by a use is measured from its geometry and never
    // reported: it needs no text.
    if (entry.listed) entry.d = pathdata::write_path_data(placed, writer_decimals(decimals), true);
    if (!own.outline) {
        entry.geometry = std::move(*path);
        entry.placement = matrix;
        return Placing::Placed;
    }
    // A shape is measured from its own outline, not from the written text
    // that `d` was made from.
    pathdata::PathData outline = *own.outline;
    if (pathdata::transform_path_data(outline, matrix)) {
        if (!pathdata::items_have_finite_points(outline.items)) return Placing::NotFinite;
        entry.geometry = std::move(own.outline);
        entry.placement = matrix;
    }
    return Placing::Placed;
}

// The entry of one visit: false when the visit's geometry does not read
// (its subtree is then left out), true otherwise (with or without an entry).
bool visit_entry(const svg::DrawnVisit& visit, const StrokeStyle& stroke, Decimals decimals, PathWalk& walk,
                 const WalkEntrySink& sink) {
    const svg::XmlElement& element = *visit.element;
    const std::string_view name = svg::local_name(element.name);
    WalkEntry entry;
    entry.listed = !visit.instance;
    entry.drawn = visit.drawn;
    const auto unresolved = [&](std::string_view attribute, std::string_view value) {
        if (entry.listed) walk.warnings.push_back(svg::unresolved_length_warning(name, attribute, value));
        return true;
    };
    const ShapeAtVisit shape = shape_at_visit(visit, name);
    if (shape.unresolved) return unresolved(shape.unresolved->first, shape.unresolved->second);
    std::optional<OwnGeometry> own = element_geometry(visit, shape.geometry, decimals,
                                                      entry.listed ? &walk.warnings : nullptr);
    if (!own) return true;
    if (stroke.unknown) return unresolved(stroke.unknown->first, stroke.unknown->second);
    const std::optional<double> half_width = stroke_half_width(stroke, visit.lengths);
    if (!half_width) return unresolved("stroke-width", stroke.width.value_or(""));
    if (pathdata::is_identity_matrix(visit.matrix)) {
        entry.d = std::move(own->d);
        entry.geometry = std::move(own->outline);
    } else {
        const Placing placing = place_geometry(entry, std::move(*own), name, visit.matrix, decimals, walk);
        if (placing == Placing::Unread) return false;
        if (placing == Placing::NotFinite) {
            // Drawn where no finite number reaches: left out, never written.
            if (entry.drawn) walk.non_finite = true;
            if (entry.listed) walk.warnings.push_back(non_finite_geometry_warning(name));
            return true;
        }
    }
    entry.element = std::string(name);
    entry.id = std::string(svg::get_attr_local(element, "id").value_or(""));
    if (stroke.non_scaling) {
        entry.host_half_width = *half_width;
    } else {
        entry.stroke_reach = stroke_reach(*half_width, visit.matrix);
    }
    sink(entry);
    return true;
}

}  // namespace

std::string non_finite_geometry_warning(std::string_view element) {
    return tagged("Left out <", element, ">: ", "its geometry is not finite where it is drawn");
}

void collect_transformed_paths(const svg::XmlElement& root, const AffineMatrix& inherited, Decimals decimals,
                               PathWalk& walk, const WalkEntrySink& sink) {
    // handed[k]: the stroke the open element at depth k hands down (a visit
    // at depth k finds its ancestors' at 0..k-1, pre-order).
    std::vector<StrokeStyle> handed;
    const StrokeStyle nothing{};  // what the root inherits
    svg::walk_drawn_elements(
        root, inherited,
        [&](const svg::DrawnVisit& visit) {
            handed.resize(visit.depth);
            const StrokeStyle& parent = handed.empty() ? nothing : handed.back();
            const StrokeStyle stroke = element_stroke(*visit.declared, parent);
            handed.push_back(stroke);
            return visit_entry(visit, stroke, decimals, walk, sink) ? svg::DrawnStep::Continue
                                                                    : svg::DrawnStep::SkipChildren;
        },
        walk.warnings);
}

}  // namespace krelo::measure
