#include "svg/element_transform.h"

#include <array>

namespace krelo::svg {

TransformReading element_transform(const DeclaredStyle& declared, const LengthContext& lengths) {
    static constexpr std::array<std::string_view, 6> kProperties = {"transform", "translate",        "rotate",
                                                                    "scale",     "transform-origin", "transform-box"};
    std::array<std::optional<DeclaredValue>, 6> found;
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        found[i] = declared.declared(kProperties[i]);
        // A value that may not parse leaves the transform unknown: another
        // value may decide.
        if (found[i] && !found[i]->sure) {
            TransformReading unknown;
            unknown.status = TransformReading::Status::Unresolved;
            unknown.property = found[i]->property;
            unknown.text = found[i]->text;
            return unknown;
        }
    }
    const auto text = [&found](std::size_t i) -> std::optional<std::string_view> {
        if (!found[i]) return std::nullopt;
        return found[i]->text;
    };
    TransformDeclarations transform;
    if (found[0]) {
        transform.transform = found[0]->text;
        transform.transform_is_css = found[0]->source == ValueSource::Style;
    }
    transform.translate = text(1);
    transform.rotate = text(2);
    transform.scale = text(3);
    if (found[4]) {
        transform.origin = found[4]->text;
        transform.origin_unitless = found[4]->source == ValueSource::Attribute;
    }
    transform.box = text(5);
    return resolve_element_transform(transform, lengths);
}

}  // namespace krelo::svg
