#pragma once
// Attribute passes: plugins that rewrite, reorder or remove attributes of
// every element, the root included, parents before children.
//
// Each pass is declared here and defined in attribute_passes.cpp; its row in
// plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

}  // namespace krelo::optimizer
