#pragma once
// Helpers of the optimizer tests: option records with a plugin list, and
// runs that expect success or failure.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "json/json_reader.h"
#include "optimizer/optimizer_driver.h"

namespace krelo::optimizer::testing {

// An entry with params read from JSON text ("" for an empty object).
inline PluginSpecCore plugin(std::string_view name, std::string_view params_json = "") {
    json::Value params = json::Object{};
    if (!params_json.empty()) {
        auto read = json::parse_json(params_json);
        EXPECT_TRUE(read.has_value()) << params_json;
        if (read) params = std::move(*read);
    }
    return PluginSpecCore{std::string(name), std::move(params)};
}

// Preset "none" with the given entries.
inline OptimizeOptionsCore none_with(std::initializer_list<PluginSpecCore> plugins) {
    OptimizeOptionsCore options;
    options.preset = "none";
    options.plugins = plugins;
    return options;
}

// A repeated test pass: removes the root's first element child and reports
// a change when there was one.
inline void drop_first_element_child(PassContext& context) {
    auto& children = context.root.children;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (svg::is_element(*it)) {
            children.erase(it);
            context.changed = true;
            return;
        }
    }
}

inline std::string optimize_ok(std::string_view svg, const OptimizeOptionsCore& options) {
    Result<std::string> out = optimize_svg_text(svg, options);
    EXPECT_TRUE(out.has_value()) << (out ? "" : out.error().message);
    return out ? *out : std::string("<failed>");
}

inline std::string optimize_error(std::string_view svg, const OptimizeOptionsCore& options) {
    Result<std::string> out = optimize_svg_text(svg, options);
    EXPECT_FALSE(out.has_value()) << (out ? *out : "");
    return out ? std::string("<succeeded>") : out.error().message;
}

// One case of a plugin table: a document and the text the run must write.
struct PluginCase {
    const char* name;
    const char* svg;
    const char* expected;
};

// Runs every case with `options`, each traced by its name.
inline void run_cases(const OptimizeOptionsCore& options, std::initializer_list<PluginCase> cases) {
    for (const PluginCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optimize_ok(c.svg, options), c.expected);
    }
}

// Runs every case with preset "none" and the one entry.
inline void run_cases(const PluginSpecCore& entry, std::initializer_list<PluginCase> cases) {
    SCOPED_TRACE(entry.name);
    run_cases(none_with({entry}), cases);
}

}  // namespace krelo::optimizer::testing
