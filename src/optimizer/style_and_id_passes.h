#pragma once
// Style and id passes: style sheets inlined, style attributes normalised, ids
// cleaned up or prefixed.
//
// Each pass is declared here and defined in style_and_id_passes.cpp; its row
// in plugin_table.cpp points to it (see plugin_table.h, "how to add a plugin
// body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

}  // namespace krelo::optimizer
