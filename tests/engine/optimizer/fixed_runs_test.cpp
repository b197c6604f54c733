// The fixed runs: their plugin lists and how their failures come back.
#include "optimizer/fixed_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_writer.h"

namespace krelo::optimizer {
namespace {

// "name" or "name{params}" per entry, joined by spaces.
std::string describe(const std::vector<PluginSpecCore>& list) {
    std::string out;
    for (const PluginSpecCore& entry : list) {
        if (!out.empty()) out += ' ';
        out += entry.name;
        if (!entry.params.is_object() || !entry.params.as_object().empty()) out += json::write_compact(entry.params);
    }
    return out;
}

TEST(FixedRuns, FlattenLists) {
    struct Case {
        bool transforms, groups, shapes, plain;
        const char* list;
    };
    const Case cases[] = {
        {false, false, false, false, "removeEmptyContainers sortAttrs"},
        {true, true, true, false,
         "convertShapeToPath convertTransform{\"bakeAlways\":true} collapseGroups removeEmptyContainers sortAttrs"},
        {false, false, true, true,
         "removeComments removeMetadata removeEditorsNSData cleanupAttrs convertShapeToPath removeEmptyContainers "
         "sortAttrs"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(flatten_plugin_list(c.transforms, c.groups, c.shapes, c.plain)), c.list);
}

TEST(FixedRuns, SanitizeLists) {
    EXPECT_EQ(describe(sanitize_plugin_list(false, true, false, false)),
              "removeComments removeScripts removeScriptElement "
              "removeUnsafeLinks{\"allowDataImages\":true,\"removeExternal\":false} removeEventAttributes "
              "cleanupAttrs removeEmptyAttrs removeEmptyContainers sortAttrs");
    // Both flags: twelve entries, raster images fourth, style elements fifth,
    // the style attributes last.
    EXPECT_EQ(describe(sanitize_plugin_list(true, false, true, true)),
              "removeComments removeScripts removeScriptElement removeRasterImages removeStyleElement "
              "removeUnsafeLinks{\"allowDataImages\":false,\"removeExternal\":true} removeEventAttributes "
              "cleanupAttrs removeEmptyAttrs removeEmptyContainers sortAttrs removeAttrs{\"attrs\":\"style\"}");
}

TEST(FixedRuns, FailuresKeepTheDriversMessage) {
    const std::string bad = "<svg>";
    const std::string message = "Could not parse SVG: Malformed XML. 1:6 no element found";
    const std::vector<std::pair<Result<std::string>, ErrorKind>> runs = {
        {run_plain_svg_preset(bad, std::nullopt), ErrorKind::Message},
        {sanitize_svg_text(bad, 2, false, true, false, false), ErrorKind::Message},
        {run_convert_shapes_preset(bad, std::nullopt), ErrorKind::ValueError},
        {flatten_svg_text(bad, std::nullopt, true, true, true, false), ErrorKind::ValueError},
        {inline_styles_svg_text(bad, std::nullopt, true), ErrorKind::ValueError},
    };
    for (const auto& [result, kind] : runs) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, message);
        EXPECT_EQ(result.error().kind, kind);
    }
}

}  // namespace
}  // namespace krelo::optimizer
