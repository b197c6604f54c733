#include "svg/element_transform.h"

namespace krelo::svg {

TransformReading element_transform(const DeclaredStyle& declared, const LengthContext& lengths) {
    TransformDeclarations transform;
    if (const auto own = declared.declared("transform")) {
        transform.transform = own->text;
        transform.transform_is_css = own->source == ValueSource::Style;
    }
    if (const auto origin = declared.declared("transform-origin")) {
        transform.origin = origin->text;
        transform.origin_unitless = origin->source == ValueSource::Attribute;
    }
    transform.box = declared.value("transform-box");
    transform.translate = declared.value("translate");
    transform.rotate = declared.value("rotate");
    transform.scale = declared.value("scale");
    return resolve_element_transform(transform, lengths);
}

}  // namespace krelo::svg
