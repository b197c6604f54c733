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
//   px 1, in 96, cm 96/2.54, mm 96/25.4, Q 96/101.6, pt 4/3, pc 16; no unit
// counts as px.
// A relative size (%, em, ex, rem, ch, vw, vh, ...) depends on the viewport
// or on the font, so no viewBox can keep the drawing's scale: such a size
// gives nothing, as do an unknown unit, a size without a number and a size
// that is not finite.
//
// Measuring what a document draws needs the relative sizes too: a length
// read where it stands (resolve_length) takes percentages from the nearest
// viewport and em and ex from the element's font size.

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

// Which viewport size a percentage is taken of: the width for x-like
// lengths (x, cx, x1, x2, width, rx, dx), the height for y-like ones, and
// the normalised diagonal sqrt((w² + h²) / 2) for the others (r).
enum class LengthAxis : unsigned char { Horizontal, Vertical, Other };

// What relative lengths at an element resolve against.
// Invariant: a viewport size, when set, is in user units; `font_size` is
// in user units and finite.
struct LengthContext {
    std::optional<double> viewport_width;   // of the nearest viewport; none when unknown
    std::optional<double> viewport_height;
    double font_size = 16.0;
};

// A length read where it stands.
// Invariant: `unresolved` is set exactly when the text has a number but its
// unit cannot be turned into user units here; `value` is then none.
struct LengthReading {
    std::optional<double> value;  // in user units; none also when the text holds no number
    bool unresolved = false;
    bool has_unit = false;  // the number carries a unit: the text's bare number is not the value
};

// The length `text` in user units at a place described by `context`: a
// number and its unit with nothing else but white space around them,
// scaled by the unit: an absolute one as above, "%" of the viewport size along `axis`,
// "em" of the font size, "ex" of half of it. A unit that is unknown or
// that needs what the context does not know (a percentage of an unknown
// viewport, rem, vw, ...) is unresolved, and so is a text that holds a
// number but is more than a length ("calc(50% - 10px)", "10px 20"): a
// renderer does not read its first number. A text without any number
// gives no value and is not unresolved. The value may be non-finite (a
// huge or non-finite number): deciding what such a number means is the
// reader's, as for a plain number (a shape refuses it).
LengthReading resolve_length(std::string_view text, LengthAxis axis, const LengthContext& context);

// True when `text` is a list of plain numbers (as a `points` list holds
// them) and nothing else: each token reads as a number, and only white
// space and commas stand between tokens. "0,0 10,5" holds; "0,0 1in,0" and
// "0;0" do not.
bool is_plain_number_list(std::string_view text);

// The font size that a `font-size` value gives, in user units, where the
// parent's is `parent`: an absolute length as it stands, em, ex and "%" of
// the parent's size; "inherit" the parent's; anything else (keywords,
// other units, a negative or non-finite size) the initial 16.
double font_size_in_user_units(std::string_view text, double parent);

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
