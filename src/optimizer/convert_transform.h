#pragma once
// convertTransform, in a file of its own with its helpers
// (convert_transform.cpp): what may move where, and the moves.
//
// Its row in plugin_table.cpp points to the pass (see plugin_table.h, "how to
// add a plugin body"). Like every geometry pass (geometry_passes.h), it
// leaves an element exactly as it was when a step fails for it.

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// convertTransform: transforms moved into geometry where the drawing stays
// the same. A shape's own transform (and what its groups hand down) is
// baked into its path data; a "g" hands its transform down when everything
// below it can take it (only shapes and groups, nothing referenced by id,
// no clip-path, mask or filter, transforms that read). Nothing is baked into
// a shape painted with url(...), clipped, masked or filtered, carrying
// markers, or, unless the matrix keeps lengths, one that may be stroked. An
// identity transform is dropped from shapes and groups; a transform that
// does not read stays, and nothing is written past single precision's range,
// which renderers refuse. Nothing moves while a sheet's attribute selector
// tests `transform`, and nothing is baked into a shape that carries an
// attribute a selector tests (sheet_facts.h). Baked path data is written in
// its shortest form.
// A move is made only where the written elements get no longer (a rotated
// rectangle stays a rectangle with its transform), unless the flag
// kBakeAlways is set (flattening).
void convert_transform_pass(PassContext& context);

}  // namespace krelo::optimizer
