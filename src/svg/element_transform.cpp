#include "svg/element_transform.h"

#include "pathdata/affine_matrix.h"
#include "pathdata/transform_list.h"
#include "svg/element_utils.h"

namespace krelo::svg {

Result<pathdata::AffineMatrix> element_transform(const XmlElement& element, const pathdata::AffineMatrix& inherited) {
    const auto transform = get_attr_local(element, "transform");
    if (!transform) return inherited;
    auto own = pathdata::parse_transform_attribute(*transform);
    if (!own) return forward(own.error());
    return pathdata::multiply(inherited, *own);
}

}  // namespace krelo::svg
