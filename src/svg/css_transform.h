#pragma once
// CSS transforms: the `transform` property as CSS writes it (with units:
// "translate(10px, 5px) rotate(30deg)"), its origin (`transform-origin`,
// `transform-box`) and the individual `translate`, `rotate` and `scale`
// properties, read by their grammar and turned into the matrix they draw
// with.
//
// SVG elements draw flat: a 3D transform is flattened onto the plane
// (rotateX(60deg) halves heights). Where a perspective makes the result
// no affine map, the transform cannot be drawn by one matrix and is
// unresolved, as are math functions, var(), percentages of an unknown
// viewport and a reference box other than the view box (whose size is the
// element's own bounding box).

#include <optional>
#include <string>
#include <string_view>

#include "pathdata/path_model.h"
#include "svg/user_units.h"

namespace krelo::svg {

// True when `value` is a valid value of the CSS `transform` property:
// "none" or a list of transform functions (matrix, translate, scale,
// rotate, skew and their X/Y/Z and 3D forms, perspective), lengths with a
// unit (or 0), angles with a unit (or 0), arguments separated by commas.
bool is_valid_css_transform(std::string_view value);

// True when `value` is a valid `transform-origin`: one to three positions,
// keywords (left, center, right, top, bottom) or lengths and percentages;
// `unitless` lets plain numbers stand for px, as SVG's attribute does.
bool is_valid_transform_origin(std::string_view value, bool unitless);

// True when `value` is a valid `transform-box` keyword.
bool is_valid_transform_box(std::string_view value);

// True when `value` is a valid value of the individual transform property
// `property` ("translate", "rotate" or "scale", in property form).
bool is_valid_individual_transform(std::string_view property, std::string_view value);

// What an element declares about its transform, each text valid for its
// property (or absent). `transform_is_css` tells which grammar
// `transform` is read with: CSS's (a style declaration) or SVG's transform
// list (the attribute). `origin_unitless` likewise for the origin.
struct TransformDeclarations {
    std::optional<std::string_view> transform;
    bool transform_is_css = false;
    std::optional<std::string_view> origin;
    bool origin_unitless = false;
    std::optional<std::string_view> box;
    std::optional<std::string_view> translate;
    std::optional<std::string_view> rotate;
    std::optional<std::string_view> scale;
};

// The outcome of resolving an element's transform.
struct TransformReading {
    enum class Status : unsigned char {
        Drawn,       // `matrix` is what the element draws with
        Unparsed,    // the SVG transform attribute does not read (`message` says why); no transform counts
        Unresolved,  // valid, but not computed here (see above); `text` names the value
    };
    Status status = Status::Drawn;
    pathdata::AffineMatrix matrix;  // the element's own transform, identity when none
    std::string_view property;      // for Unresolved: the property whose value does not resolve
    std::string_view text;          // ... and that value
    std::string message;            // for Unparsed
};

// The element's own transform from its declarations, where lengths resolve
// against `lengths` (percentages of the view box, its font size):
// translate · rotate · scale · transform, applied about the origin
// (translate(origin) · ... · translate(-origin)), the origin 0 0 unless
// declared.
TransformReading resolve_element_transform(const TransformDeclarations& declared, const LengthContext& lengths);

}  // namespace krelo::svg
