#pragma once
// The coordinate system of an element inside a document: the transforms of
// its ancestors and its own, composed.

#include "base/result.h"
#include "pathdata/path_model.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// `inherited` · the element's own `transform` attribute (found by
// get_attr_local): the matrix that maps the element's coordinates into
// those in which `inherited` was given, so that walking down from the root
// with the identity gives each element's placement in the root's user
// space. An
// element without a transform gives `inherited` unchanged. Fails with the
// transform reader's message when the attribute does not read; the caller
// chooses what stands then (a walker that keeps going uses `inherited`).
Result<pathdata::AffineMatrix> element_transform(const XmlElement& element, const pathdata::AffineMatrix& inherited);

}  // namespace krelo::svg
