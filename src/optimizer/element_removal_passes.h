#pragma once
// Element-removing passes: plugins that delete whole elements (and what they
// need to decide). Each tests the children of the element it is given and then
// descends into the kept ones, so the root is never removed.
//
// Each pass is declared here and defined in element_removal_passes.cpp; its
// row in plugin_table.cpp points to it (see plugin_table.h, "how to add a
// plugin body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

}  // namespace krelo::optimizer
