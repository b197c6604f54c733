#include "svg/element_transform.h"

#include <array>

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
    static constexpr std::array<std::string_view, 6> kProperties = {"transform", "translate",        "rotate",
                                                                    "scale",     "transform-origin", "transform-box"};
    std::array<std::optional<DeclaredValue>, 6> found;
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        found[i] = declared.declared(kProperties[i]);
        // A value that may not parse leaves the transform unknown: another
        // value may decide. One inherited from a parent whose value the walk
        // does not know places the element where the system cannot tell.
        if (found[i] && (!found[i]->sure || equals_ignoring_ascii_case(found[i]->text, "inherit"))) {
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
        transform.transform = keyword_read(found[0]->text);
        transform.transform_is_css = found[0]->source == ValueSource::Style;
    }
    transform.translate = keyword_read(text(1));
    transform.rotate = keyword_read(text(2));
    transform.scale = keyword_read(text(3));
    if (found[4]) {
        // The initial origin is the middle of the reference box; a drawn
        // element's own user-agent rule sets 0 0.
        transform.origin = keyword_read(found[4]->text, "50% 50%");
        transform.origin_unitless = found[4]->source == ValueSource::Attribute;
    }
    transform.box = keyword_read(text(5));
    return resolve_element_transform(transform, lengths);
}

}  // namespace krelo::svg
