#pragma once
// The walk that finds every measurable element of a document and the path
// data that draws it where it stands: own and inherited transforms applied.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/metric_number.h"
#include "pathdata/path_model.h"
#include "svg/xml_tree.h"

namespace krelo::measure {

// One measurable element found by the walk.
// Invariant: when `geometry` is set, `d` is that geometry drawn under
// `placement` (or the written form it was made from) rounded by the path
// writer, and measurement uses `geometry` under `placement`; otherwise `d`
// is the element's own text and is measured, and `placement` is the
// identity. An
// entry that is not listed (a use's copy) may leave `d` empty when it has
// `geometry`. At least one of `listed` and `drawn` is set.
struct WalkEntry {
    std::string d;        // the path data reported (and measured without geometry)
    std::string element;  // the element's local name
    std::string id;       // its id attribute, or empty
    std::optional<pathdata::PathData> geometry;  // the unrounded outline, where `d` rounds it
    pathdata::AffineMatrix placement;            // what `geometry` is drawn under
    pathdata::Point stroke_reach;  // how far its stroke paints beyond the geometry, per axis, in root units
    // Half the width of a stroke drawn in host units (vector-effect:
    // non-scaling-stroke), whose reach in root units depends on the root
    // viewport (stroke_extent.h); 0 otherwise. Such a stroke adds nothing
    // to `stroke_reach`.
    double host_half_width = 0.0;
    bool listed = false;  // the element's own place in document order (a per-path entry)
    bool drawn = false;   // a renderer draws it here (its box counts)
};

// Receives the entries one at a time, in walk order (pre-order: an element's
// entry before its children's).
using WalkEntrySink = std::function<void(WalkEntry&)>;

// What the walk gathers besides its entries, in walk order.
// Invariant: `non_finite` is set when some drawn geometry left the range of
// finite numbers where it is drawn (that element then gives no entry).
struct PathWalk {
    std::vector<std::string> warnings;
    bool non_finite = false;
};

// Walks `root` as walk_drawn_elements (svg/drawn_elements.h) does: every
// element once in document order, drawn or not (defs, symbols, masks
// included), and after each drawn `use` the copy it draws. Per visit, M is
// its matrix (the walk's: inherited · own transform); the path data is the
// `d` of a `path` as it declares it (a `d` property in its style,
// svg/path_property.h, beats the attribute; `none` or a CSS-wide keyword
// there draws nothing), or the outline of a basic shape at `decimals` (4
// when absent) from its geometry as it declares it (svg/declared_value.h: a
// rect's, circle's or ellipse's geometry properties set in style beat its
// attributes; a line's and a polyline's are attributes), each length in
// user units where it stands (units, "%" of the viewport, em and ex of the
// font size), a length that is no length counting as absent; elements
// without either give no entry. A shape length or stroke width that does
// not resolve (svg::resolve_length: calc(), rem, ...), a geometry property
// or `d` set to "inherit" (the parent's value, not handed down), and a
// `points` list that is not plain numbers, add "Could not resolve length on <{name}>:
// {attribute}="{value}"" and the element gives no entry. A `d` attribute is
// drawn as a renderer draws it, up to its first error by SVG's grammar
// (pathdata/drawn_path_prefix.h): the entry's `d` is the text before the
// error, and the error adds "Drew <{name}> up to the first error of its path
// data: {message}"; data whose first command is faulty is read as the
// empty text. Under a matrix that is not exactly the identity the data is
// read, transformed and written minified with `decimals` (4 when absent):
// data that does not read (empty) adds
// "Could not parse <{name}> geometry: {message}" and skips the element and
// its subtree; a transform that fails adds "Could not transform <{name}>
// geometry: {message}" and keeps the untransformed data; a transformed
// point that is not finite adds non_finite_geometry_warning and the element
// gives no entry. Counts of decimals that reach the path writer are bounded
// by its maximum.
//
// A document visit gives a `listed` entry, `drawn` when a renderer draws
// it; a visit of a use's copy gives a `drawn` entry only and adds no
// warnings of its own (its document visit gave them).
//
// Rounding belongs to the written `d` alone: a shape's outline and a
// transformed path are also handed over unrounded, as the entry's geometry,
// untransformed, with M as its placement (so an arc keeps its ellipse).
// Each entry carries the reach of its stroke (stroke_extent.h) under M, or,
// for a stroke drawn in host units, its half width.
void collect_transformed_paths(const svg::XmlElement& root, const pathdata::AffineMatrix& inherited,
                               Decimals decimals, PathWalk& walk, const WalkEntrySink& sink);

// "Left out <{element}>: its geometry is not finite where it is drawn": the
// warning for an element left out because a point of its geometry, its
// length or its box is not finite where it is drawn (a transform or a
// coordinate beyond the range of doubles), so that the report never writes
// a number that is not finite.
std::string non_finite_geometry_warning(std::string_view element);

}  // namespace krelo::measure
