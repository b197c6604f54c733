// The built-in plugin table. See plugin_table.h for how to fill in a row.

#include "optimizer/plugin_table.h"

#include "optimizer/attribute_passes.h"
#include "optimizer/convert_transform.h"
#include "optimizer/editor_data.h"
#include "optimizer/element_removal_passes.h"
#include "optimizer/geometry_passes.h"
#include "optimizer/inline_styles.h"
#include "optimizer/merge_paths.h"
#include "optimizer/root_passes.h"
#include "optimizer/style_and_id_passes.h"
#include "optimizer/text_passes.h"
#include "optimizer/unsafe_links.h"

namespace krelo::optimizer {
namespace {

// Preset rows run in this order and also give builtin_plugin_names its order. A row without
// keeps_sheets makes the sheet facts be read again after it runs. repeated rows run again while a
// run sets context.changed. no_effect rows are accepted and change nothing. Names that share a
// pass (cleanupIds and cleanupIDs, removeAttrs and removeAttributesBySelector) list the same
// parameters. The wrappers each set only their own field, so keeps_sheets(checked(...)) and
// checked(keeps_sheets(...)) give the same action.
constexpr PluginRow kPluginTable[] = {
    // The default preset, in run order.
    preset_row("removeDoctype", before_parse(remove_doctype_text)),
    preset_row("removeXMLProcInst", before_parse(remove_xml_declaration_text)),
    preset_row("removeComments", before_parse(remove_comments_text)),
    preset_row("removeDeprecatedAttrs", no_effect()),
    preset_row("removeMetadata", tree(remove_metadata_pass)),
    preset_row("removeEditorsNSData", tree(remove_editors_ns_data_pass)),
    preset_row("cleanupAttrs", keeps_sheets(tree(cleanup_attrs_pass, &kKeepMeaning))),
    preset_row("mergeStyles", keeps_sheets(tree(minify_styles_pass))),
    preset_row("inlineStyles", tree(inline_styles_pass, &kRemoveStyleElement)),
    preset_row("minifyStyles", keeps_sheets(tree(minify_styles_pass))),
    preset_row("cleanupIds", keeps_sheets(tree(cleanup_ids_pass))),
    preset_row("removeUselessDefs", repeated(remove_useless_defs_pass)),
    preset_row("cleanupNumericValues", keeps_sheets(tree(cleanup_numeric_values_pass))),
    preset_row("convertColors", keeps_sheets(tree(convert_colors_pass))),
    preset_row("removeUnknownsAndDefaults", keeps_sheets(tree(remove_unknowns_and_defaults_pass))),
    preset_row("removeNonInheritableGroupAttrs", keeps_sheets(tree(remove_non_inheritable_group_attrs_pass))),
    preset_row("removeUselessStrokeAndFill", keeps_sheets(tree(remove_useless_stroke_and_fill_pass))),
    preset_row("cleanupEnableBackground", keeps_sheets(tree(cleanup_enable_background_pass))),
    preset_row("removeHiddenElems", tree(remove_hidden_elems_pass)),
    preset_row("removeEmptyText", keeps_sheets(tree(remove_empty_text_pass))),
    preset_row("convertShapeToPath", keeps_sheets(tree(convert_shape_to_path_pass))),
    preset_row("convertEllipseToCircle", keeps_sheets(tree(convert_shape_to_path_pass))),
    preset_row("moveElemsAttrsToGroup", no_effect()),
    preset_row("moveGroupAttrsToElems", no_effect()),
    preset_row("collapseGroups", keeps_sheets(repeated(collapse_groups_pass))),
    preset_row("convertPathData", keeps_sheets(tree(convert_path_data_pass))),
    preset_row("convertTransform", keeps_sheets(tree(convert_transform_pass, &kBakeAlways))),
    preset_row("removeEmptyAttrs", keeps_sheets(tree(remove_empty_attrs_pass))),
    preset_row("removeEmptyContainers", keeps_sheets(repeated(remove_empty_containers_pass))),
    preset_row("mergePaths", keeps_sheets(tree(merge_paths_pass))),
    preset_row("removeUnusedNS", no_effect()),
    preset_row("sortAttrs", keeps_sheets(tree(sort_attrs_pass))),
    preset_row("sortDefsChildren", keeps_sheets(tree(sort_defs_children_pass))),
    preset_row("removeDesc", tree(remove_desc_pass)),
    // The further plugins.
    extra_row("addAttributesToSVGElement",
              keeps_sheets(checked(tree(add_attributes_to_svg_element_pass, &kRootAttributes),
                                   add_attributes_params_fault))),
    extra_row("addClassesToSVGElement",
              keeps_sheets(checked(tree(add_classes_to_svg_element_pass, &kClassNames), add_classes_params_fault))),
    extra_row("cleanupIDs", keeps_sheets(tree(cleanup_ids_pass))),
    extra_row("cleanupListOfValues", keeps_sheets(tree(cleanup_numeric_values_pass))),
    extra_row("convertOneStopGradients", no_effect()),
    extra_row("convertStyleToAttrs", keeps_sheets(tree(convert_style_to_attrs_pass))),
    extra_row("prefixIds", checked(tree(prefix_ids_pass, &kIdPrefix), prefix_ids_params_fault)),
    extra_row("removeAttributesBySelector", tree(remove_named_attributes_pass, &kAttributePatterns)),
    extra_row("removeAttrs", tree(remove_named_attributes_pass, &kAttributePatterns)),
    extra_row("removeDimensions", keeps_sheets(tree(remove_dimensions_pass))),
    extra_row("removeElementsByAttr", tree(remove_elements_by_attr_pass, &kAttributeMatches)),
    extra_row("removeOffCanvasPaths", no_effect()),
    extra_row("removeRasterImages", tree(remove_raster_images_pass)),
    extra_row("removeScriptElement", tree(remove_script_element_pass)),
    extra_row("removeScripts", tree(remove_script_element_pass)),
    extra_row("removeEventAttributes", keeps_sheets(tree(remove_event_attributes_pass))),
    extra_row("removeStyleElement", tree(remove_style_element_pass)),
    extra_row("removeTitle", tree(remove_title_pass)),
    extra_row("removeUnsafeLinks", tree(remove_unsafe_links_pass, &kRemoveExternal, &kAllowDataImages)),
    extra_row("removeViewBox", keeps_sheets(tree(remove_view_box_pass))),
    extra_row("removeXlink", keeps_sheets(tree(remove_xlink_pass))),
    extra_row("removeXMLNS", after_write(remove_xmlns_post_pass)),
    extra_row("reusePaths", no_effect()),
};

// Ties the row count to the header's 57 (34 preset, 23 further). Adding or removing a row fails
// the build until this count and the header's counts are changed with it.
static_assert(std::size(kPluginTable) == 57);

// The table's order and names, checked at compile time (the actions'
// invariant and that rows sharing a pass list the same parameters compare
// function addresses, which a sanitizer build cannot do at compile time:
// a test checks them). That a pass reads only what its row lists is
// checked as it runs, in test builds (pass_context.h).
constexpr bool table_is_sound() {
    // in_preset stays true while every row so far is a preset row. For example, preset, extra,
    // preset fails at the third row, because in_preset became false at the second.
    bool in_preset = true;
    for (std::size_t i = 0; i < std::size(kPluginTable); ++i) {
        const PluginRow& row = kPluginTable[i];
        if (row.in_default_preset && !in_preset) return false;  // preset rows first
        in_preset = row.in_default_preset;
        // The names are compared exactly, so "cleanupIds" and "cleanupIDs" count as two names. The
        // quadratic scan runs only at compile time, over the whole table.
        for (std::size_t j = 0; j < i; ++j) {
            if (kPluginTable[j].name == row.name) return false;  // unique names
        }
    }
    return true;
}
// Evaluated at compile time: a misplaced preset row or a repeated name stops the build.
static_assert(table_is_sound());

}  // namespace

// The span views the static array, so it stays valid for the whole run of the program.
std::span<const PluginRow> builtin_plugin_table() { return kPluginTable; }

// Linear search with an exact, case-sensitive match: "cleanupids" finds no row. It works on any
// table given; in the built-in one, unique names make the first match the only one.
const PluginRow* find_plugin(std::span<const PluginRow> table, std::string_view name) {
    for (const PluginRow& row : table) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// Each name is copied into an owned string in table order. The reserve matches the row count
// exactly, and the uniqueness check above means no name appears twice.
std::vector<std::string> builtin_plugin_names() {
    std::vector<std::string> names;
    names.reserve(std::size(kPluginTable));
    for (const PluginRow& row : kPluginTable) names.emplace_back(row.name);
    return names;
}

}  // namespace krelo::optimizer
