#pragma once
// Geometry and ordering passes: path data, transforms, shapes to paths,
// numeric values, merged paths and the order of definitions.
//
// Each pass is declared here and defined in geometry_passes.cpp; its row in
// plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body"). Every pass leaves an element exactly as it was when a step fails
// for it (path data or a transform that does not read, numbers that are not
// finite, a shape without usable geometry).

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// convertPathData: the `d` of every "path" read, run through the path
// optimizer's "safe" profile and written minified with the precision.
void convert_path_data_pass(PassContext& context);

// convertTransform: transforms moved into geometry where the drawing stays
// the same. A shape's own transform (and what its groups hand down) is
// baked into its path data; a "g" hands its transform down when everything
// below it can take it (only shapes and groups, nothing referenced by id,
// no clip-path, mask or filter, transforms that read). Nothing is baked into
// a shape painted with url(...), clipped, masked or filtered, carrying
// markers, or, unless the matrix keeps lengths, one that may be stroked. An
// identity transform is dropped from shapes and groups; a transform that
// does not read stays. Baked path data is written in its shortest form.
// A move is made only where the written elements get no longer (a rotated
// rectangle stays a rectangle with its transform), unless the flag
// kBakeAlways is set (flattening).
void convert_transform_pass(PassContext& context);

// convertShapeToPath, convertEllipseToCircle: the root converted first when
// it is a shape, then every rect, circle, ellipse, line, polyline and
// polygon below it with plain numeric geometry becomes a "path" in its
// place, keeping its other attributes and children. Shapes that markers
// would start to decorate (rect, circle, ellipse while the document has
// markers) and circles and ellipses whose dashes would start elsewhere
// (while stroke-dasharray is set anywhere) stay.
void convert_shape_to_path_pass(PassContext& context);

// cleanupNumericValues, cleanupListOfValues: the numbers in the values of
// kNumericValueAttributes and kNumberValuedAttributes written with the
// precision, minified; other text of the values stays. Other attributes,
// `d`, and numbers that would not be finite are left as written.
void cleanup_numeric_values_pass(PassContext& context);

// mergePaths: runs of adjacent sibling "path" elements with the same
// attributes (besides `d`) become the first of the run with the `d` texts
// joined. Only paths without id, element children, own clip-path, mask,
// filter or opacity below 1, fill and stroke that are not url(...), no
// stroke, whose drawings do not overlap, in documents without markers, and
// without style-sheet selectors that depend on element order.
void merge_paths_pass(PassContext& context);

// sortDefsChildren: the element children of every "defs" sorted by name and
// then id, each run between non-element nodes (and style or script
// elements) apart; runs holding an id that the document uses twice stay.
void sort_defs_children_pass(PassContext& context);

}  // namespace krelo::optimizer
