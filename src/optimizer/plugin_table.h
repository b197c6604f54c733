#pragma once
// The plugin table: every built-in optimizer plugin, one row each.
//
// A row says everything the pass runner needs: the plugin's name, whether
// it belongs to the default preset, what kind of action it is, its pass
// function and the parameters it reads. The default preset is the rows
// marked `in_default_preset`, in table order, and the table lists them
// first, so table order is also the order of `builtin_plugin_names`.
//
// HOW TO ADD A PLUGIN BODY (one function + one row edit)
//
// 1. Write the pass in its family's file, next to its relatives, and
//    declare it in the family's header:
//      text_passes          raw-text cuts before parsing, the post-pass
//      element_removal_passes  passes that delete whole elements
//      attribute_passes     passes that rewrite, reorder or remove attributes
//      style_and_id_passes  style attributes, ids
//      geometry_passes      path data, shapes, numbers, ordering
//      root_passes          passes that edit only the root element
//    A plugin with many helpers of its own, or one whose work spans
//    families, gets a file of its own instead, named after it:
//      convert_transform, merge_paths, inline_styles, unsafe_links,
//      editor_data
//    A pass is `void name_pass(PassContext& context)` (pass_context.h): it
//    edits `context.root` in place, never fails and reports nothing.
// 2. In plugin_table.cpp, find the plugin's row and replace `not_built` by
//    the function: `tree(remove_title_pass)`. Keep the parameters listed on
//    the row; `repeated(...)` rows run again while a run sets
//    `context.changed` (set it whenever the pass removed or unwrapped an
//    element, never otherwise). Two names that run the same body point to
//    the same function.
//    A pass that cannot remove, rename or rewrite a style element, its
//    text or an element that may load a sheet (svg::may_hold_style_sheet)
//    wraps its action in `keeps_sheets(...)`: the facts of the sheets
//    (context.sheets(), sheet_facts.h) then stay read for the passes after
//    it. Every other pass makes them be read again; when unsure, leave the
//    wrapper out.
// 3. Read parameters only through the constants of plugin_parameters.h:
//    `context.flag(kRemoveExternal)`, `context.text(kIdPrefix)`,
//    `context.texts(kAttributePatterns)`, `context.object(kAttributeMatches)`.
//    A new parameter is a new constant there, listed on the row: test
//    builds fail a run whose pass or params check reads a constant that its
//    row does not list, and rows sharing a pass must list the same ones (a
//    test checks).
//    The numeric precision is `context.precision` (the options'
//    float_precision, or 4), and `context.float_precision` as given.
// 4. Use the shared helpers; never keep a list of element pointers across
//    edits:
//      svg/tree_walker.h      walk_tree / walk_below: pre-order walk whose
//                             visitor returns Keep, SkipChildren, Remove,
//                             Unwrap or Stop; optional post-order `leave`;
//                             parent, ancestors and previous sibling in the
//                             context; a read-only form over a const root
//                             (what only reads takes a const root), and
//                             any_element for "does some element ...?"
//      svg/id_index.h         id -> element (a snapshot: rebuild after edits)
//      svg/reference_scanner.h  href="#id", url(#id) in attributes and in
//                             style sheets
//      svg/element_utils.h    svg::local_name, svg::get_attr_local, svg::set_attr,
//                             svg::remove_attrs_matching, element_text,
//                             style_sheet_text (a style element's sheet)
//      svg/url_reading.h      is_unsafe_url_value, is_unsafe_image_source
//      svg/css_tokenizer.h    CSS read as a browser reads it: tokens, escapes
//      svg/style_sheet.h      a sheet cut into rules and at-rules
//      svg/css_declarations.h the one declaration reader and writer:
//                             for_each_css_declaration, read_css_declarations,
//                             write_css_declarations, style_map_to_text
//      svg/declared_value.h   what an element declares (DeclaredStyle, with
//                             the run's cache context.cascades()): style
//                             over attribute, shorthands included
//      svg/cascaded_style.h   the cascade (CascadedStyle,
//                             cascaded_declarations): importance, shorthand
//                             resets, invalid values dropped, values that
//                             may not parse kept beside what they follow
//      svg/shorthands.h       the one shorthand table: what each sets, and
//                             which property names keep their order
//      svg/property_grammar.h which values the properties read here take
//                             (valid, invalid or unknown)
//      optimizer/sheet_facts.h what the sheets say (context.sheets()): the
//                             element-order guard, the attribute guard
//                             (AttributeGuard: ask it before rewriting,
//                             adding or removing an attribute, or converting
//                             or removing an element), what rules may set
//      optimizer/name_lists.h kContainerElementNames, kEditorNames,
//                             kNumericValueAttributes, kShapeGeometryAttributes
//      optimizer/plugin_helpers.h  what several plugins share beyond those
//                             (add shared code there, once)
//      pathdata/...           the path reader, writer, optimizer and
//                             transforms: never a second number formatter
// 5. Test it through `optimize_svg_text` with preset "none" and a one-entry
//    plugin list (tests/engine/optimizer/), one table of cases per plugin.
//
// A row whose pass is `not_built` is still a known name: a run that reaches
// it fails with "plugin {name} is not available in this build", never
// silently doing nothing.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "optimizer/pass_context.h"
#include "optimizer/plugin_parameters.h"

namespace krelo::optimizer {

using TreePass = void (*)(PassContext& context);
// A text pass: edits the whole document text in place.
using TextPass = void (*)(std::string& text);
// Checks an entry's params before its tree pass runs: the message that
// refuses them, or none. Plugins that write parameter texts into the
// document have one, so that no output holds what the reader refuses.
using ParamCheck = std::optional<std::string> (*)(const PassContext& context);

// A pass not written yet.
inline constexpr TreePass not_built = nullptr;

enum class PluginKind : unsigned char {
    Tree,         // `tree_pass` over the parsed tree, where the entry stands in the run list
    BeforeParse,  // `text_pass` cuts the raw text once before parsing; its entries do nothing
    AfterWrite,   // `text_pass` edits the written text once; its entries do nothing
    NoEffect,     // accepted and changes nothing
};

// What the runner does for a plugin's entries.
// Invariant: `text_pass` is set exactly for BeforeParse and AfterWrite;
// `tree_pass` may be set only for Tree (nullptr there: not built yet);
// `repeat` only for Tree.
struct PluginAction {
    PluginKind kind = PluginKind::NoEffect;
    TreePass tree_pass = nullptr;
    TextPass text_pass = nullptr;
    bool repeat = false;
    std::array<const ParamSpec*, 2> params{};
    ParamCheck check = nullptr;  // only for Tree
    // The pass leaves the document's sheets as they are (only for Tree).
    bool keeps_sheets = false;
};

// Invariant: names are unique in the table; the rows of the default preset
// come first.
struct PluginRow {
    std::string_view name;
    bool in_default_preset = false;
    PluginAction action;

    bool built() const { return action.kind != PluginKind::Tree || action.tree_pass != nullptr; }
};

// ---- row builders, used by plugin_table.cpp ---------------------------------

constexpr PluginAction tree(TreePass pass, const ParamSpec* first = nullptr, const ParamSpec* second = nullptr) {
    return PluginAction{PluginKind::Tree, pass, nullptr, false, {first, second}};
}
constexpr PluginAction repeated(TreePass pass) { return PluginAction{PluginKind::Tree, pass, nullptr, true, {}}; }
constexpr PluginAction before_parse(TextPass pass) {
    return PluginAction{PluginKind::BeforeParse, nullptr, pass, false, {}};
}
constexpr PluginAction after_write(TextPass pass) {
    return PluginAction{PluginKind::AfterWrite, nullptr, pass, false, {}};
}
constexpr PluginAction no_effect() { return PluginAction{}; }
// A tree action whose params are checked before each run.
constexpr PluginAction checked(PluginAction action, ParamCheck check) {
    action.check = check;
    return action;
}
// A tree action that leaves the document's sheets as they are.
constexpr PluginAction keeps_sheets(PluginAction action) {
    action.keeps_sheets = true;
    return action;
}

constexpr PluginRow preset_row(std::string_view name, PluginAction action) { return PluginRow{name, true, action}; }
constexpr PluginRow extra_row(std::string_view name, PluginAction action) { return PluginRow{name, false, action}; }

// ---- the table ------------------------------------------------------------

// The 57 built-in plugins: the 34 of the default preset in run order, then
// the 23 further ones.
std::span<const PluginRow> builtin_plugin_table();

// The row named exactly `name` in `table`; nullptr when there is none.
const PluginRow* find_plugin(std::span<const PluginRow> table, std::string_view name);

// The names of the built-in table in table order, without repeats.
std::vector<std::string> builtin_plugin_names();

}  // namespace krelo::optimizer
