#pragma once
// Geometry and ordering passes: path data, shapes to paths, numeric values
// and the order of definitions. convertTransform (convert_transform.h) and
// mergePaths (merge_paths.h), with many helpers of their own, have files of
// their own.
//
// Each pass is declared here and defined in geometry_passes.cpp; its row in
// plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body"). Every pass leaves an element exactly as it was when a step fails
// for it (path data or a transform that does not read, numbers that are not
// finite, a shape without usable geometry), and no pass rewrites an
// attribute, or converts an element that carries one, that a style sheet's
// attribute selector tests (sheet_facts.h).

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// convertPathData: the `d` of every "path" read, run through the path
// optimizer's "safe" profile and written minified with the precision.
void convert_path_data_pass(PassContext& context);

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

// sortDefsChildren: the element children of every "defs" sorted by name and
// then id, each run between non-element nodes (and style or script
// elements) apart; runs holding an id that the document uses twice stay.
void sort_defs_children_pass(PassContext& context);

}  // namespace krelo::optimizer
