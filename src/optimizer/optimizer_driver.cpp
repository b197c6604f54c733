#include "optimizer/optimizer_driver.h"

#include "optimizer/output_form.h"
#include "optimizer/pass_runner.h"

namespace krelo::optimizer {
namespace {

constexpr int kMaxPasses = 10;

// The first pass's result is always kept, even when it is longer than the
// input (a pass that writes shorter path data can first grow a document that
// a later pass then shrinks). Each later pass is judged against its own
// input: its result is kept only when strictly shorter, and the first that
// does not shorten ends the loop.
Result<std::string> run_passes(std::string_view svg_text, const OptimizeOptionsCore& options,
                               std::span<const PluginRow> table, const DocumentRules& rules) {
    auto first = run_optimizer_pass_with(svg_text, options, table, rules);
    if (!first || !options.multipass) return first;
    std::string current = std::move(*first);
    for (int pass = 2; pass <= kMaxPasses; ++pass) {
        auto next = run_optimizer_pass_with(current, options, table, rules);
        if (!next) return next;
        if (next->size() >= current.size()) break;
        current = std::move(*next);
    }
    return current;
}

}  // namespace

Result<std::string> optimize_svg_text(std::string_view svg_text, OptimizeOptionsCore options) {
    return optimize_svg_text_with(svg_text, options, builtin_plugin_table());
}

Result<std::string> optimize_svg_text_with(std::string_view svg_text, const OptimizeOptionsCore& options,
                                           std::span<const PluginRow> table, const DocumentRules& rules) {
    if (options.indent > kMaxIndent) return fail("indent must be at most " + std::to_string(kMaxIndent));
    auto text = run_passes(svg_text, options, table, rules);
    if (!text) return text;
    std::string out = std::move(*text);
    if (options.datauri) {
        auto uri = to_data_uri(out, *options.datauri);
        if (!uri) return uri;
        out = std::move(*uri);
    }
    return apply_final_newline(apply_line_ending(std::move(out), options.eol), options.final_newline);
}

}  // namespace krelo::optimizer
