#pragma once
// What the geometry passes must know before they move geometry from one
// coordinate system to another or merge paths, without a full CSS engine:
// whether an element may be stroked, painted with a gradient or pattern,
// clipped, masked, filtered or given markers.
//
// Every answer errs on the side of "may": a pass that hears "may" leaves the
// element as it was. Facts about the whole document come from one walk;
// the paint state of an element follows from its parent's and its own
// attributes and `style` declarations, the way these properties inherit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "optimizer/plugin_helpers.h"
#include "optimizer/selector_matching.h"
#include "optimizer/sheet_facts.h"
#include "svg/declared_value.h"
#include "svg/tree_walker.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// Facts about the whole document: the tree's own, with those of its sheets
// (sheet_facts.h) beside them.
struct DocumentFacts {
    bool has_markers = false;              // some `marker` element exists
    bool mentions_dasharray = false;       // stroke-dasharray is set somewhere
    bool sheet_may_stroke = false;         // a style sheet declares stroke other than none
    bool sheet_may_paint_url = false;      // a style sheet paints fill or stroke with url(...)
    bool sheet_may_add_effects = false;    // a style sheet sets clip-path, mask, filter, markers or transform
    bool sheet_may_set_opacity = false;    // a style sheet sets opacity, fill-opacity or stroke-opacity
    bool sheet_sees_element_order = false;  // SelectorTraits::sees_element_order
    bool sheet_sees_nesting = false;        // SelectorTraits::sees_nesting
    bool sheet_may_set_geometry = false;    // a style sheet sets a geometry property (x, width, r, ...)
    TextSet sheet_type_names;               // type_names_in_selectors of every selector
    TextSet referenced_ids;          // ids named by an href value or url(#id); see below
    // The run's cascades of style texts (svg::DeclaredStyle), when the pass has them.
    svg::StyleCascades* cascades = nullptr;
};

// The facts of the document whose sheets say `sheets`. Finding the
// references costs a scan of every attribute value: without
// `with_references`, `referenced_ids` stays empty (for passes that never ask
// is_referenced or paint_state_of).
DocumentFacts gather_document_facts(const svg::XmlElement& root, const SheetFacts& sheets,
                                    bool with_references = true);

// True when turning a `shape` element (rect, circle, ...) into a "path"
// could change which style-sheet rules select it or its siblings: a rule
// names either kind, or sees element order (":first-of-type").
bool sheet_selects_shape_kind(const DocumentFacts& facts, std::string_view shape);

// How an element may be painted, as far as the document tells.
struct PaintState {
    bool stroke_may_paint = false;
    bool stroke_may_be_url = false;
    bool fill_may_be_url = false;
};

// The state above the root: no stroke, black fill, unless a sheet says otherwise.
PaintState initial_paint_state(const DocumentFacts& facts);

// The state of `element`, given the state of its parent. An element that
// something refers to by id may be drawn elsewhere (through `use`), where it
// inherits from an unknown context: its state starts from "may" everywhere.
PaintState paint_state_of(const svg::XmlElement& element, const svg::DeclaredStyle& style, const PaintState& parent,
                          const DocumentFacts& facts);

// The paint states of the open elements of a walk (root first), each
// computed only when some element below asks for it, and at most once.
// Invariant: one entry per open element; a known entry is that element's
// state.
class PaintTrail {
  public:
    // The walk entered and kept an element (its state, when known), or left one.
    void enter(std::optional<PaintState> state = std::nullopt) { states_.push_back(state); }
    void leave() { states_.pop_back(); }
    // The state of the parent of the element being entered (whose ancestors
    // `context` lists, matching the open elements), in an editing walk or a
    // read-only one.
    PaintState parent_state(const svg::WalkContext& context, const DocumentFacts& facts);
    PaintState parent_state(const svg::ReadWalkContext& context, const DocumentFacts& facts);

  private:
    template <class Ancestors>
    PaintState parent_state_of(Ancestors ancestors, const DocumentFacts& facts);

    std::vector<std::optional<PaintState>> states_;
};

// True when the element itself is clipped, masked or filtered, or given a
// CSS transform (in `style`, or an individual one) or a transform origin,
// by an attribute or its `style` (or possibly by a sheet).
bool has_own_effects(const svg::XmlElement& element, const svg::DeclaredStyle& style, const DocumentFacts& facts);

// True when the element's id is referenced somewhere.
bool is_referenced(const svg::XmlElement& element, const DocumentFacts& facts);

// True when the element itself sets a marker property to something other
// than "none": joined to another path, its markers would stand at other
// vertices, and its segments decide where they stand.
bool has_own_markers(const svg::XmlElement& element, const svg::DeclaredStyle& style);

}  // namespace krelo::optimizer
