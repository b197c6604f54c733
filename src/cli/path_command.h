#pragma once
// The path command's editing steps, shared with other commands: raw path data
// editing and rewriting the `d` attributes of an SVG text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "optimizer/optimize_options.h"

namespace krelo::cli {

// How path data is edited: the operations in order, then the writer settings.
struct PathEditSettings {
    std::vector<std::string> operations;  // operation texts, applied in order
    std::uint64_t decimals = 4;           // at most 65535
    bool minify = false;
};

// Whether, and with which options, the SVG optimizer runs around the edits.
struct OptimizerStep {
    enum class When : unsigned char { Never, Before, After };
    When when = When::Never;
    optimizer::OptimizeOptionsCore options;
};

// Trims the text (Unicode white space), then: the optimizer when it runs
// before; parsing, the operations in order, writing; the optimizer when it
// runs after (its decimals are then the optimizer's). Fails with the first
// failing step's message, unchanged.
Result<std::string> edit_raw_path_data(std::string_view path_data, const PathEditSettings& settings,
                                       const OptimizerStep& step = {});

// Rewrites the selected `d` attributes of an SVG text with
// edit_raw_path_data (without the optimizer), keeping every other byte as it
// was. `selector` is "all" or a comma-separated list of attribute indexes.
// Without operations nothing is rewritten, but the selector is still
// checked. The optimizer, when it runs, runs on the whole document before
// the edits or on the edited document after them.
Result<std::string> edit_svg_path_attributes(std::string_view svg_text, std::string_view selector,
                                             const PathEditSettings& settings, const OptimizerStep& step = {});

// Raw path data through the SVG optimizer: the data as the `d` of a path in
// a one-line SVG document, optimized, and the value of the first `d`
// attribute of the result as written. Fails with
// "--krelo-datauri cannot be used when optimizing raw path d data" when a
// data-URI form is set, with the optimizer's message, or with
// "Optimizer removed or could not return a path d attribute".
Result<std::string> optimize_path_d_with_svg_optimizer(std::string_view path_data,
                                                       const optimizer::OptimizeOptionsCore& options);

}  // namespace krelo::cli
