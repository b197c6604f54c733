#pragma once
// removeEditorsNSData, in a file of its own (editor_data.cpp): it removes
// elements, attributes and namespace bindings.
//
// Its row in plugin_table.cpp points to the pass (see plugin_table.h, "how to
// add a plugin body").

#include "optimizer/pass_context.h"

namespace krelo::optimizer {

// removeEditorsNSData: elements below the root whose local name contains an
// editor word or whose name is in an editor's namespace
// (svg::is_editor_element_name); then, on every element, attributes whose key
// begins with "data-", whose local name contains an editor word, or that
// are written with a prefix of an editor's namespace (svg::has_editor_prefix),
// unless a style-sheet selector tests their name; then the bindings of
// editor namespaces that nothing uses any more.
void remove_editors_ns_data_pass(PassContext& context);

}  // namespace krelo::optimizer
