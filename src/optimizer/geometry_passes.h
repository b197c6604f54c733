#pragma once
// Geometry and ordering passes: path data, transforms, shapes to paths,
// numeric values, merged paths and the order of definitions.
//
// Each pass is declared here and defined in geometry_passes.cpp; its row in
// plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

}  // namespace krelo::optimizer
