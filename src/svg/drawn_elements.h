#pragma once
// The walk over a document as a renderer draws it.
//
// Measuring and tracing what a document shows needs more than its element
// tree. Only `svg`, `g`, `a` and `switch` draw their children where they
// stand (a `switch` only the one it chooses), a `use` draws its target and a
// `symbol` is drawn only as a use places it; below any other element
// (`defs`, `clipPath`, `mask`, `pattern`, `marker`, gradients, filters, the
// descriptive elements, `text`, a shape, Inkscape's `flowRoot`, an unknown
// element or one of another namespace) nothing is drawn, nor is a subtree
// under `display: none` (`display: contents` leaves a `g` or `svg` its
// children, without a viewport of its own, and hides any other element), or
// one whose conditions fail (conditional attributes,
// svg/conditional_processing.h), except on the root, whose conditions a
// renderer does not judge. This walk meets every element of the
// document once in document order (with whether it is drawn), and right
// after each drawn `use` the copy of its target that the use draws. Each
// element's declarations are read once (declared_value.h) and handed to its
// visit.
//
// Coordinates: each visit carries the matrix into the root's user space
// (ancestors' transforms and its own: element_transform.h, the `transform`
// attribute or CSS transforms in style about their origin; a use's x/y,
// which its style may set; the viewport of a nested `svg` or of a `symbol`
// a use draws: its x/y, size, viewBox and preserveAspectRatio, attributes
// all), and the context its own lengths resolve against (the viewport it
// stands in, its font size, none when its `font-size` cannot be computed).
// The root's own x, y and viewBox place nothing. Viewports do not clip:
// content that overflows a nested viewport counts as drawn.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pathdata/path_model.h"
#include "svg/declared_value.h"
#include "svg/user_units.h"
#include "svg/xml_tree.h"

namespace krelo::svg {

// One element as the walk meets it.
// Invariant: `matrix` includes the element's own transform (or not, when it
// does not read); an instance visit is always drawn.
struct DrawnVisit {
    const XmlElement* element = nullptr;
    pathdata::AffineMatrix matrix;  // from the element's coordinates into the root's user space
    LengthContext lengths;          // what the element's own lengths resolve against
    std::size_t depth = 0;          // ancestors on the walk's path (a use is the parent of its copy); the root 0
    bool drawn = false;             // a renderer draws it here
    bool instance = false;          // part of a copy drawn by a use, not the document's own visit
    const DeclaredStyle* declared = nullptr;  // what the element declares, read once; valid during the visit
};

// What the walk does after a visit.
enum class DrawnStep : unsigned char {
    Continue,      // go on into the element's children (and a use's copy)
    SkipChildren,  // leave out what lies below the element
    Stop,          // end the walk
};

// How deep `use` references may nest, and how many element visits and how
// much attribute text (path data above all) all the copies together may
// take; content beyond any of them is left out with a warning, so a
// document of uses that multiply cannot make the walk, or the work its
// callers do per copy, huge.
inline constexpr std::size_t kMaxUseNesting = 32;
inline constexpr std::size_t kMaxCopiedVisits = 100000;
inline constexpr std::size_t kMaxCopiedBytes = std::size_t{4} << 20;

// Visits `root` and every element below it, pre-order, the root with
// `start` as its inherited matrix. Every element of the document gets one
// document visit, drawn or not. An element whose conditions fail
// (conditions_hold) is not drawn, a use's target included; the root's own
// conditions are not judged (renderers show the document). A
// `switch` draws its first SVG child whose conditions hold
// (chosen_switch_case), and nothing when none holds, as renderers draw
// nothing then. A nested `svg` (one below the root, or the target of a
// use, which takes the use's width and height where the use gives them)
// moves its content to its x and y and maps its viewBox onto its width and
// height (100% when absent, "auto" or no length). It draws nothing when a
// side is zero or negative or a viewBox side is zero; a viewBox that is not
// four numbers with sides of zero or more is ignored, and a
// preserveAspectRatio that does not parse is "xMidYMid meet". A drawn
// `use` whose href (`href`, or an
// XLink-prefixed `href`) names an element by "#id" is followed by the
// instance visits of its target's copy (only drawn elements), placed at the
// use's transform · translate(x, y); a `symbol` target draws its content as
// a viewport at the symbol's own x and y, of the use's width and height
// (else its own, else 100%), through its viewBox and preserveAspectRatio
// when it has a viewBox. A
// reference to a missing id or one that forms a cycle draws nothing.
//
// Warnings are appended for document visits only (a copy repeats what the
// document visit said): "Could not parse transform on <{name}>: {message}"
// (no transform attribute counts), a transform that does not resolve
// (unresolved_length_warning naming the property: the element and what lies
// below it are left out, as not drawn), an unresolved x, y, width or height
// of a drawn use, nested svg, placed symbol or the symbol's own x or y
// (unresolved_length_warning: the copy or the content is left out), and
// once each the nesting and size limits.
void walk_drawn_elements(const XmlElement& root, const pathdata::AffineMatrix& start,
                         const std::function<DrawnStep(const DrawnVisit&)>& visit,
                         std::vector<std::string>& warnings);

// "Could not resolve length on <{element}>: {attribute}="{value}"", the
// warning for a length whose unit cannot be turned into user units where it
// stands; every such warning begins with kUnresolvedLengthLead.
inline constexpr std::string_view kUnresolvedLengthLead = "Could not resolve length on <";
std::string unresolved_length_warning(std::string_view element, std::string_view attribute, std::string_view value);

}  // namespace krelo::svg
