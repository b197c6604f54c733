#pragma once
// Sizes in user units, and the viewBox that a root's size implies.
//
// A root `svg` without a viewBox draws its content in user units of one CSS
// pixel each, whatever unit its width and height are written in. Whenever
// the system gives such a root a viewBox made from its width and height (the
// resize edit, and any other edit that needs the root's coordinate system
// spelled out), the viewBox must hold those sizes in user units, or the
// drawing changes scale: a root of width="3in" is 288 user units wide, so its
// viewBox is "0 0 288 ...", never "0 0 3 ...". Every such place uses this
// header.
//
// Absolute units convert at 96 user units per inch (ASCII case ignored):
//   px 1, in 96, cm 96/2.54, mm 96/25.4, pt 4/3, pc 16; no unit counts as px.
// A relative size (%, em, ex, rem, ch, vw, vh, ...) depends on the viewport
// or on the font, so no viewBox can keep the drawing's scale: such a size
// gives nothing, as do an unknown unit, a size without a number and a size
// that is not finite.

#include <optional>
#include <string_view>

#include "svg/xml_tree.h"

namespace krelo::svg {

// The length `text` in user units. Like every size attribute it is read as a
// number list (units and words between numbers drop out); its first number
// counts, scaled by the unit written right after that number (the
// characters up to the next space, comma or end). Nothing when there is no
// number, the unit is relative or unknown, or the result is not finite.
// "3in" -> 288, "10" -> 10, "12.5px" -> 12.5, "50%" and "2em" -> nothing.
std::optional<double> length_in_user_units(std::string_view text);

// The four numbers of a viewBox.
struct ViewBoxNumbers {
    double min_x = 0.0;
    double min_y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The viewBox that keeps the drawing of `root` at its scale: 0, 0 and its
// `width` and `height` attributes (found by get_attr_local) in user units.
// Nothing when either attribute is missing, has no user-unit length or is
// negative.
// The root's own viewBox plays no part: callers add the result only where
// the root has none.
std::optional<ViewBoxNumbers> viewbox_from_size(const XmlElement& root);

}  // namespace krelo::svg
