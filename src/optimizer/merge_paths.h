#pragma once
// mergePaths, in a file of its own with its helpers (merge_paths.cpp):
// which paths may join, and the joining walk.
//
// Its row in plugin_table.cpp points to the pass (see plugin_table.h, "how to
// add a plugin body"). Like every geometry pass (geometry_passes.h), it
// leaves an element exactly as it was when a step fails for it.

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// mergePaths: runs of adjacent sibling "path" elements with the same
// attributes (besides `d`) become the first of the run with the `d` texts
// joined. Only paths without id, element children, own clip-path, mask,
// filter or opacity below 1, fill and stroke that are not url(...), no
// stroke, whose drawings do not overlap, carrying no attribute a style
// sheet's selector tests, in documents without markers, and without
// style-sheet selectors that depend on element order.
void merge_paths_pass(PassContext& context);

}  // namespace krelo::optimizer
