#pragma once
// The optimizer's entry: one pass, or up to ten with multipass, then the
// output form.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "optimizer/optimize_options.h"
#include "optimizer/pass_runner.h"
#include "optimizer/plugin_table.h"

namespace krelo::optimizer {

// The largest pretty-print indent: deeper documents at larger indents would
// need gigabytes of spaces.
inline constexpr std::uint64_t kMaxIndent = 64;

// Optimizes `svg_text`:
//   - `indent` above kMaxIndent fails with "indent must be at most 64"
//     (whether or not `pretty` is set);
//   - passes: the first pass's result is always kept; with `multipass`, each
//     later pass (at most ten in all) runs on the current text and is kept
//     only when strictly shorter than its input; the first that is not ends
//     the loop (a first pass that lengthened the text does not). An error of
//     any pass is the result, earlier passes dropped;
//   - then the data URI (output_form.h; an unknown form fails), the line
//     ending and the final newline.
Result<std::string> optimize_svg_text(std::string_view svg_text, OptimizeOptionsCore options);

// The same with the given plugin table (tests give tables of their own) and
// the document rules of a fixed run (pass_runner.h), applied in every pass.
Result<std::string> optimize_svg_text_with(std::string_view svg_text, const OptimizeOptionsCore& options,
                                           std::span<const PluginRow> table, const DocumentRules& rules = {});

}  // namespace krelo::optimizer
