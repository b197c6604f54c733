// The built-in plugin table. See plugin_table.h for how to fill in a row.

#include "optimizer/plugin_table.h"

#include "optimizer/attribute_passes.h"
#include "optimizer/element_removal_passes.h"
#include "optimizer/geometry_passes.h"
#include "optimizer/root_passes.h"
#include "optimizer/style_and_id_passes.h"
#include "optimizer/text_passes.h"

namespace krelo::optimizer {
namespace {

constexpr PluginRow kPluginTable[] = {
    // The default preset, in run order.
    preset_row("removeDoctype", before_parse(remove_doctype_text)),
    preset_row("removeXMLProcInst", before_parse(remove_xml_declaration_text)),
    preset_row("removeComments", before_parse(remove_comments_text)),
    preset_row("removeDeprecatedAttrs", no_effect()),
    preset_row("removeMetadata", tree(not_built)),
    preset_row("removeEditorsNSData", tree(not_built)),
    preset_row("cleanupAttrs", tree(not_built)),
    preset_row("mergeStyles", tree(not_built)),
    preset_row("inlineStyles", tree(not_built, &kRemoveStyleElement)),
    preset_row("minifyStyles", tree(not_built)),
    preset_row("cleanupIds", tree(not_built)),
    preset_row("removeUselessDefs", repeated(not_built)),
    preset_row("cleanupNumericValues", tree(not_built)),
    preset_row("convertColors", tree(not_built)),
    preset_row("removeUnknownsAndDefaults", tree(not_built)),
    preset_row("removeNonInheritableGroupAttrs", tree(not_built)),
    preset_row("removeUselessStrokeAndFill", tree(not_built)),
    preset_row("cleanupEnableBackground", tree(not_built)),
    preset_row("removeHiddenElems", tree(not_built)),
    preset_row("removeEmptyText", tree(not_built)),
    preset_row("convertShapeToPath", tree(not_built)),
    preset_row("convertEllipseToCircle", tree(not_built)),
    preset_row("moveElemsAttrsToGroup", no_effect()),
    preset_row("moveGroupAttrsToElems", no_effect()),
    preset_row("collapseGroups", repeated(not_built)),
    preset_row("convertPathData", tree(not_built)),
    preset_row("convertTransform", tree(not_built)),
    preset_row("removeEmptyAttrs", tree(not_built)),
    preset_row("removeEmptyContainers", repeated(not_built)),
    preset_row("mergePaths", tree(not_built)),
    preset_row("removeUnusedNS", no_effect()),
    preset_row("sortAttrs", tree(not_built)),
    preset_row("sortDefsChildren", tree(not_built)),
    preset_row("removeDesc", tree(not_built)),
    // The further plugins.
    extra_row("addAttributesToSVGElement", tree(add_attributes_to_svg_element_pass, &kRootAttributes)),
    extra_row("addClassesToSVGElement", tree(add_classes_to_svg_element_pass, &kClassNames)),
    extra_row("cleanupIDs", tree(not_built)),
    extra_row("cleanupListOfValues", tree(not_built)),
    extra_row("convertOneStopGradients", no_effect()),
    extra_row("convertStyleToAttrs", tree(not_built)),
    extra_row("prefixIds", tree(not_built, &kIdPrefix)),
    extra_row("removeAttributesBySelector", tree(not_built, &kAttributePatterns)),
    extra_row("removeAttrs", tree(not_built, &kAttributePatterns)),
    extra_row("removeDimensions", tree(remove_dimensions_pass)),
    extra_row("removeElementsByAttr", tree(not_built, &kAttributeMatches)),
    extra_row("removeOffCanvasPaths", no_effect()),
    extra_row("removeRasterImages", tree(not_built)),
    extra_row("removeScriptElement", tree(not_built)),
    extra_row("removeScripts", tree(not_built)),
    extra_row("removeEventAttributes", tree(not_built)),
    extra_row("removeStyleElement", tree(not_built)),
    extra_row("removeTitle", tree(not_built)),
    extra_row("removeUnsafeLinks", tree(not_built, &kRemoveExternal, &kAllowDataImages)),
    extra_row("removeViewBox", tree(remove_view_box_pass)),
    extra_row("removeXlink", tree(not_built)),
    extra_row("removeXMLNS", after_write(remove_xmlns_post_pass)),
    extra_row("reusePaths", no_effect()),
};

static_assert(std::size(kPluginTable) == 57);

// The table's order and names, checked at compile time (the actions'
// invariant, which compares function addresses, is checked by a test).
constexpr bool table_is_sound() {
    bool in_preset = true;
    for (std::size_t i = 0; i < std::size(kPluginTable); ++i) {
        const PluginRow& row = kPluginTable[i];
        if (row.in_default_preset && !in_preset) return false;  // preset rows first
        in_preset = row.in_default_preset;
        for (std::size_t j = 0; j < i; ++j) {
            if (kPluginTable[j].name == row.name) return false;  // unique names
        }
    }
    return true;
}
static_assert(table_is_sound());

}  // namespace

std::span<const PluginRow> builtin_plugin_table() { return kPluginTable; }

const PluginRow* find_plugin(std::span<const PluginRow> table, std::string_view name) {
    for (const PluginRow& row : table) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::vector<std::string> builtin_plugin_names() {
    std::vector<std::string> names;
    names.reserve(std::size(kPluginTable));
    for (const PluginRow& row : kPluginTable) names.emplace_back(row.name);
    return names;
}

}  // namespace krelo::optimizer
