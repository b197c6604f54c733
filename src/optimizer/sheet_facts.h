#pragma once
// What the style sheets of a document say, read once per run of the
// optimizer: what their selectors look at (element order, nesting, element
// names, attributes) and what their rules may set. Every pass asks these
// facts (PassContext::sheets) instead of reading the sheets again.
//
// The facts depend only on the sheets: the text of every style element
// (svg::is_style_element) and the presence of any element that may load a
// sheet (an HTML `link`, svg::may_hold_style_sheet). A pass that may remove,
// rename or rewrite such an element says so in its plugin row
// (plugin_table.h), and the facts are read again after it; a document
// without any sheet gets none from a pass, so its facts are read once.
//
// Whatever a sheet may hold that the readers do not see (an imported sheet,
// a sheet a link loads, a block nested deeper than svg::kMaxSheetNesting)
// counts as holding everything: every selector, every property.

#include <optional>
#include <string>
#include <string_view>

#include "optimizer/plugin_helpers.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// The properties the document's style sheets may set: the names declared
// by every rule of every style element, at any depth (in at-rules, nested
// rules and keyframes alike), as the declaration reader reads them (escapes
// decoded), compared without regard to ASCII case, as CSS compares them.
// Passes that trust presentation attributes or `style` declarations ask it
// whether a sheet could set a property over them.
class SheetProperties {
  public:
    // True when a sheet may set `name`: it declares `name`, a name related to
    // it (a shorthand that sets it, svg::properties_related) or `all`; or
    // it may declare anything (an imported sheet, a block nested deeper
    // than the reader goes).
    bool may_set(std::string_view name) const;

    void note_declared(std::string_view name);
    void note_anything() { any_ = true; }

  private:
    bool any_ = false;
    TextSet names_;  // ASCII lower case
};

// The attributes that attribute selectors test ("[fill]", "rect:not([id])",
// "[xlink|href^=a]", "[CLASS=' a']"), by local name in any ASCII case,
// wherever the selectors stand (inside ":not()", ":is()", ":where()",
// ":has()", nested rules, grouping at-rules), escapes decoded. Such a
// selector tests the attribute as written: while a sheet names one, no pass
// rewrites, renames, adds or removes that attribute, nor converts or
// removes an element that carries it. (Passes asked to remove given
// attributes or elements whatever they are, and the sanitizer's removal of
// what is unsafe, remove them all the same.)
class AttributeGuard {
  public:
    // True when a selector may test the attribute `key` (a local name or a
    // qualified key, any case).
    bool guards(std::string_view key) const;
    // True when `element` carries an attribute a selector may test.
    bool guards_any(const svg::XmlElement& element) const;
    // True when `element` or an element below it carries one.
    bool guards_any_in(const svg::XmlElement& element) const;
    // True when no selector tests any attribute.
    bool empty() const { return !all_ && names_.empty(); }

    void note_name(std::string_view name);
    void note_every_name() { all_ = true; }

  private:
    bool all_ = false;
    TextSet names_;  // ASCII lower case local names
};

// The facts of the document's sheets.
struct SheetFacts {
    // Some style element, or an element that may load a sheet.
    bool any = false;
    // Selectors.
    bool sees_element_order = false;  // SelectorTraits::sees_element_order
    bool sees_nesting = false;        // SelectorTraits::sees_nesting
    TextSet type_names;               // type_names_in_selectors of every selector
    AttributeGuard attributes;
    // Declarations.
    SheetProperties properties;
    bool may_stroke = false;          // declares stroke other than none
    bool may_paint_url = false;       // paints fill or stroke with url(...)
    bool may_add_effects = false;     // sets clip-path, mask, filter, markers or a transform
    bool may_set_opacity = false;     // sets opacity, fill-opacity or stroke-opacity
    bool may_set_geometry = false;    // sets a geometry property (x, width, r, ...)
    bool mentions_dasharray = false;  // sets stroke-dasharray
};

// Reads the facts of the sheets of the tree.
SheetFacts read_sheet_facts(const svg::XmlElement& root);

// The facts of one document run, read at the first question and again
// after a pass that may have changed the sheets.
class SheetFactsCache {
  public:
    const SheetFacts& facts(const svg::XmlElement& root);
    // A pass may have changed the sheets. A document without any keeps its
    // facts: no pass adds a sheet.
    void forget();

  private:
    std::optional<SheetFacts> facts_;
};

}  // namespace krelo::optimizer
