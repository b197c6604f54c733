#include "svg/element_transform.h"

#include "base/ascii.h"

namespace krelo::svg {
namespace {

// What a declared value of one of the transform properties stands for: the
// value itself, nothing for a CSS-wide keyword that gives the initial value
// ("initial", "unset", and "revert", since no user-agent rule sets these
// on a drawn element), `initial` for those where the initial value is more
// than nothing. "inherit" (the parent's value, which the walk does not
// hand down) is left to the caller.
std::optional<std::string_view> keyword_read(std::optional<std::string_view> value,
                                             std::optional<std::string_view> initial = std::nullopt) {
    if (!value) return value;
    if (equals_ignoring_ascii_case(*value, "revert")) return std::nullopt;
    if (equals_ignoring_ascii_case(*value, "initial") || equals_ignoring_ascii_case(*value, "unset")) return initial;
    return value;
}

}  // namespace

TransformReading element_transform(const DeclaredStyle& declared, const LengthContext& lengths) {
    TransformDeclarations transform;
    const std::optional<DeclaredValue> own = declared.declared("transform");
    const std::optional<DeclaredValue> origin = declared.declared("transform-origin");
    const struct {
        std::string_view property;
        std::optional<std::string_view> value;
    } read[] = {
        {"transform", own ? std::optional(own->text) : std::nullopt},
        {"transform-origin", origin ? std::optional(origin->text) : std::nullopt},
        {"transform-box", declared.value("transform-box")},
        {"translate", declared.value("translate")},
        {"rotate", declared.value("rotate")},
        {"scale", declared.value("scale")},
    };
    // Inherited from a parent whose value the walk does not know: the
    // element is placed where the system cannot tell.
    for (const auto& [property, value] : read) {
        if (value && equals_ignoring_ascii_case(*value, "inherit")) {
            TransformReading reading;
            reading.status = TransformReading::Status::Unresolved;
            reading.property = property;
            reading.text = *value;
            return reading;
        }
    }
    if (own) {
        transform.transform = keyword_read(own->text);
        transform.transform_is_css = own->source == ValueSource::Style;
    }
    if (origin) {
        // The initial origin is the middle of the reference box; a drawn
        // element's own user-agent rule sets 0 0.
        transform.origin = keyword_read(origin->text, "50% 50%");
        transform.origin_unitless = origin->source == ValueSource::Attribute;
    }
    transform.box = keyword_read(read[2].value);
    transform.translate = keyword_read(read[3].value);
    transform.rotate = keyword_read(read[4].value);
    transform.scale = keyword_read(read[5].value);
    return resolve_element_transform(transform, lengths);
}

}  // namespace krelo::svg
