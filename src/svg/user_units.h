#pragma once
// Lengths: the one reader of a length text, sizes in user units, and the
// viewBox that a root's size implies.
//
// A length is what CSS reads as one: a number and its unit (or a plain
// number, which SVG reads as px), with nothing else but white space around
// it. "10px 20", "10 px" and a word are no length: a renderer drops such a
// value and takes the initial or inherited one. Every length of the system
// goes through read_length_text: shape geometry, stroke widths, font sizes,
// viewport sides and the root's size.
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
// gives nothing, as do a calc(), a text that is no length and a size that is
// not finite.
//
// Measuring what a document draws needs the relative sizes too: a length
// read where it stands (resolve_length) takes percentages from the nearest
// viewport and em and ex from the element's font size.

#include <optional>
#include <string_view>

#include "svg/xml_tree.h"

namespace krelo::svg {

// One length value as written, read by CSS's grammar: white space, one
// number, percentage or dimension token (or one math function, or a
// substitution such as var()), white space. The number keeps its sign.
struct LengthText {
    enum class Kind : unsigned char {
        Invalid,     // no length: empty, a word, "10px 20", "10 px", "10foo"
        Number,      // a plain number ("12"), read as user units (px)
        Dimension,   // a number and a CSS length unit ("12px", "2em", "5vw")
        Percentage,  // "50%"
        Computed,    // calc(), min(), max(), clamp() and the like, var(), env(), attr(): valid, not computed here
    };
    Kind kind = Kind::Invalid;
    double number = 0.0;    // for Number, Dimension and Percentage
    std::string_view unit;  // for Dimension: as written
};

// Reads `text` as a length (see LengthText). A unit that no CSS length has
// makes the text Invalid, as CSS drops it.
LengthText read_length_text(std::string_view text);

// The angle `text` in degrees: one dimension token with an angle unit
// ("30deg", "0.25turn", "1rad", "100grad", in any case) and nothing else but
// white space; a plain 0 too. None for any other text.
std::optional<double> read_angle_degrees(std::string_view text);

// The absolute length `text` in user units: a plain number or a number with
// an absolute unit and nothing else ("3in" -> 288, "10" -> 10, "12.5px" ->
// 12.5). Nothing for any other text: a relative size ("50%", "2em"), a
// calc(), a text that is more than a length ("3 in", "10px 20"), a size
// whose value is not finite.
std::optional<double> length_in_user_units(std::string_view text);

// Which viewport size a percentage is taken of: the width for x-like
// lengths (x, cx, x1, x2, width, rx, dx), the height for y-like ones, and
// the normalised diagonal sqrt((w² + h²) / 2) for the others (r).
enum class LengthAxis : unsigned char { Horizontal, Vertical, Other };

// What relative lengths at an element resolve against.
// Invariant: a viewport size, when set, is in user units; `font_size`, when
// set, is in user units and finite.
struct LengthContext {
    std::optional<double> viewport_width;   // of the nearest viewport; none when unknown
    std::optional<double> viewport_height;
    std::optional<double> font_size = 16.0;  // none when it cannot be computed (calc(), var())
};

// A length read where it stands.
// Invariant: `value` and `unresolved` are never both set; with neither the
// text is no length at all (invalid: a renderer drops it and takes the
// initial or inherited value).
struct LengthReading {
    std::optional<double> value;  // in user units
    bool unresolved = false;      // a valid length that cannot be computed here
    bool has_unit = false;        // the number carries a unit: the text's bare number is not the value
    bool invalid() const { return !value && !unresolved; }
};

// The length `text` in user units at a place described by `context`, read
// by read_length_text and scaled by its unit: an absolute one as above, "%"
// of the viewport size along `axis`, "em" of the font size, "ex" of half of
// it. A unit that needs what the context does not know (a percentage of an
// unknown viewport, em under an unknown font size) or what the system does
// not compute (rem, vw, ch, ..., calc(), var()) is unresolved. An invalid
// text gives neither value nor unresolved. The value may be non-finite (a
// huge number): deciding what such a number means is the reader's, as for a
// plain number (a shape refuses it).
LengthReading resolve_length(std::string_view text, LengthAxis axis, const LengthContext& context);

// True when `text` is a list of plain numbers (as a `points` list holds
// them) and nothing else: each token reads as a number, and only white
// space and commas stand between tokens. "0,0 10,5" holds; "0,0 1in,0" and
// "0;0" do not.
bool is_plain_number_list(std::string_view text);

// The font size, in user units, that a valid `font-size` value gives where
// the parent's is `parent` (none when the parent's is unknown): a length as
// it stands (a plain number as px), em, ex and "%" of the parent's size;
// the absolute keywords ("medium" 16, "large" 18, ... as browsers size
// them); "larger" and "smaller" the parent's times or over 1.2; "inherit",
// "unset", "revert", "revert-layer" and "math" (no math depth outside
// MathML) the parent's; "initial" 16. None (unknown) for what cannot
// be computed here (calc(), var(), rem, vw, ...), for a relative size of an
// unknown parent, and for a text that is no font size at all (the reader
// of declarations drops such values first).
std::optional<double> font_size_in_user_units(std::string_view text, std::optional<double> parent);

// The four numbers of a viewBox.
struct ViewBoxNumbers {
    double min_x = 0.0;
    double min_y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The viewBox that keeps the drawing of `root` at its scale: 0, 0 and its
// `width` and `height` attributes (found by get_attr_local) in user units
// (length_in_user_units). Nothing when either attribute is missing, is no
// absolute length or is negative.
// The root's own viewBox plays no part: callers add the result only where
// the root has none.
std::optional<ViewBoxNumbers> viewbox_from_size(const XmlElement& root);

}  // namespace krelo::svg
