#pragma once
// The walk that finds every measurable element of a document and the path
// data that draws it where it stands: own and inherited transforms applied.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "measure/metric_number.h"
#include "pathdata/path_model.h"
#include "svg/xml_tree.h"

namespace krelo::measure {

// One measurable element found by the walk.
// Invariant: when `geometry` is set, `d` is that geometry (or the written
// form it was made from) rounded by the path writer, and measurement uses
// `geometry`; otherwise `d` is the element's own text and is measured.
struct WalkEntry {
    std::string d;        // the path data reported (and measured without geometry)
    std::string element;  // the element's local name
    std::string id;       // its id attribute, or empty
    std::optional<pathdata::PathData> geometry;  // the unrounded outline, where `d` rounds it
    pathdata::Point stroke_reach;  // how far its stroke paints beyond the geometry, per axis, in root units
};

// Receives the entries one at a time, in walk order (pre-order: an element's
// entry before its children's).
using WalkEntrySink = std::function<void(WalkEntry&)>;

// What the walk gathers besides its entries, in walk order.
// Invariant: `non_finite` is set when some transformed geometry left the
// range of finite numbers (that entry's text then fails to measure).
struct PathWalk {
    std::vector<std::string> warnings;
    bool non_finite = false;
};

// Walks `element` and its whole subtree (defs, symbols, masks included; no
// nested viewport is applied and `use` is not followed) with an explicit
// stack, so any depth of document works. Per element: M = inherited · its
// own `transform` (a transform that does not read adds "Could not parse
// transform on <{name}>: {message}" and keeps the inherited matrix); the
// path data is the `d` of a `path`, or the outline of a basic shape at
// `decimals` (4 when absent); elements without either give no entry. Under
// a matrix that is not exactly the identity the data is read, transformed
// and written minified with `decimals` (4 when absent): data that does not
// read adds "Could not parse <{name}> geometry: {message}" and skips the
// element and its subtree; a transform that fails adds "Could not transform
// <{name}> geometry: {message}" and keeps the untransformed data. Counts of
// decimals that reach the path writer are bounded by its maximum.
//
// Rounding belongs to the written `d` alone: a shape's outline and a
// transformed path are also handed over unrounded, as the entry's geometry.
// Each entry carries the reach of its stroke (stroke_extent.h) under M.
void collect_transformed_paths(const svg::XmlElement& root, const pathdata::AffineMatrix& inherited,
                               Decimals decimals, PathWalk& walk, const WalkEntrySink& sink);

}  // namespace krelo::measure
