#include "optimizer/pass_runner.h"

#include <algorithm>
#include <vector>

#include "optimizer/root_namespace.h"
#include "optimizer/text_passes.h"
#include "svg/svg_document.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

// One entry of the run list. Invariant: `params` points into the options or
// to kPresetParams and outlives the pass; `row` is null for a name that no
// row has.
struct RunEntry {
    std::string_view name;
    const PluginRow* row = nullptr;
    const json::Value* params = nullptr;
};

// The params of preset entries: an empty object.
const json::Value& preset_params() {
    static const json::Value empty{json::Object{}};
    return empty;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Result<std::vector<RunEntry>> build_run_list(const OptimizeOptionsCore& options, std::span<const PluginRow> table) {
    std::vector<RunEntry> run;
    run.reserve(table.size() + options.plugins.size());
    if (options.preset == "default") {
        for (const PluginRow& row : table) {
            if (row.in_default_preset && !contains(options.disabled, row.name)) {
                run.push_back(RunEntry{row.name, &row, &preset_params()});
            }
        }
    } else if (options.preset != "none") {
        return fail("--krelo-preset must be default or none");
    }
    for (const PluginSpecCore& entry : options.plugins) {
        run.push_back(RunEntry{entry.name, find_plugin(table, entry.name), &entry.params});
    }
    return run;
}

bool listed(const std::vector<RunEntry>& run, const PluginRow& row) {
    return std::any_of(run.begin(), run.end(), [&row](const RunEntry& entry) { return entry.row == &row; });
}

// Applies the text passes of `kind` whose rows the run list names, in
// table order.
std::string apply_text_passes(std::string text, const std::vector<RunEntry>& run, std::span<const PluginRow> table,
                              PluginKind kind) {
    for (const PluginRow& row : table) {
        if (row.action.kind == kind && listed(run, row)) row.action.text_pass(text);
    }
    return text;
}

bool names(const std::vector<RunEntry>& run, std::string_view name) {
    return std::any_of(run.begin(), run.end(), [name](const RunEntry& entry) { return entry.name == name; });
}

// The written document with the CSS style sheet instructions that stood
// before the root of `source` put back in front of it, each on a line of its
// own in pretty output. The reader keeps nothing outside the root, and the
// styling those instructions bring would otherwise be lost. Runs that remove
// style elements or unsafe links (sanitizing) drop them: their references
// cannot be checked like an element's.
std::string with_style_sheets(std::string_view source, std::string written, const std::vector<RunEntry>& run,
                              bool pretty) {
    if (names(run, "removeStyleElement") || names(run, "removeUnsafeLinks")) return written;
    const std::vector<std::string_view> sheets = leading_css_style_sheets(source);
    if (sheets.empty()) return written;
    std::string out;
    for (std::string_view sheet : sheets) {
        out += sheet;
        if (pretty) out += '\n';
    }
    return out + written;
}

std::size_t count_elements(const svg::XmlElement& root) {
    std::size_t count = 0;
    svg::walk_tree(root, [&count](const svg::XmlElement&, const svg::ReadWalkContext&) {
        ++count;
        return svg::WalkAction::Keep;
    });
    return count;
}

// Runs a tree pass once, or, for a repeated one, until a run reports no
// change. A repeated pass reports a change only when it removed or unwrapped
// an element, so it cannot run more often than the tree has elements; the
// bound keeps a faulty pass from running forever. After each run of a pass
// that may change the sheets, their facts are read again when next asked.
void run_tree_pass(const PluginAction& action, PassContext& context, SheetFactsCache& sheets) {
    const auto run_once = [&] {
        action.tree_pass(context);
        if (!action.keeps_sheets) sheets.forget();
    };
    if (!action.repeat) {
        run_once();
        return;
    }
    const std::size_t bound = count_elements(context.root) + 1;
    for (std::size_t runs = 0; runs < bound; ++runs) {
        context.changed = false;
        run_once();
        if (!context.changed) return;
    }
}

// A pass (or its params check) read a parameter its row does not list: a
// fault of the plugin table, found in test builds only.
Result<void> unlisted_read_fault(std::string_view plugin, const ParamSpec& spec) {
    return fail("plugin " + std::string(plugin) + " reads parameter " + std::string(spec.name()) +
                " that its row does not list");
}

Result<void> run_entries(svg::XmlElement& root, const std::vector<RunEntry>& run, const OptimizeOptionsCore& options) {
    const std::uint64_t precision = options.float_precision.value_or(kDefaultPrecision);
    SheetFactsCache sheets;  // one reading of the sheets for the whole run, while they stay as read
    svg::StyleCascades cascades;
    for (const RunEntry& entry : run) {
        if (entry.row == nullptr) {
            if (entry.name == "preset-default") continue;
            return fail("Unknown KRELO plugin: " + std::string(entry.name));
        }
        if (!entry.row->built()) {
            return fail("plugin " + std::string(entry.name) + " is not available in this build");
        }
        if (entry.row->action.kind != PluginKind::Tree) continue;
        PassContext context(root, *entry.params, precision, options.float_precision, entry.row->action.params,
                            sheets, cascades);
        if (entry.row->action.check != nullptr) {
            std::optional<std::string> fault = entry.row->action.check(context);
            if (const ParamSpec* unlisted = context.unlisted_read()) return unlisted_read_fault(entry.name, *unlisted);
            if (fault) return fail(std::move(*fault));
        }
        run_tree_pass(entry.row->action, context, sheets);
        if (const ParamSpec* unlisted = context.unlisted_read()) return unlisted_read_fault(entry.name, *unlisted);
    }
    return {};
}

}  // namespace

Result<std::string> run_optimizer_pass_with(std::string_view svg_text, const OptimizeOptionsCore& options,
                                            std::span<const PluginRow> table, const DocumentRules& rules) {
    auto run = build_run_list(options, table);
    if (!run) return forward(run.error());
    if (options.float_precision && *options.float_precision > kMaxPrecision) {
        return fail("--krelo-precision must be at most " + std::to_string(kMaxPrecision));
    }
    std::string text = apply_text_passes(std::string(svg_text), *run, table, PluginKind::BeforeParse);
    Result<svg::XmlElement> root = svg::parse_svg_document(text);
    if (!root) return forward(root.error());
    bind_svg_namespace_on_root(*root);
    if (rules.admit) {
        if (auto admitted = rules.admit(*root); !admitted) return forward(admitted.error());
    }
    if (rules.prepare) rules.prepare(*root);
    if (auto done = run_entries(*root, *run, options); !done) return forward(done.error());
    if (rules.finish) {
        if (auto finished = rules.finish(*root); !finished) return forward(finished.error());
    }
    Result<std::string> written = svg::write_svg_document(*root, options.pretty, options.indent, rules.writer);
    if (!written) return forward(written.error());
    std::string out = with_style_sheets(text, std::move(*written), *run, options.pretty);
    return apply_text_passes(std::move(out), *run, table, PluginKind::AfterWrite);
}

Result<std::string> run_optimizer_pass(std::string_view svg_text, const OptimizeOptionsCore& options) {
    return run_optimizer_pass_with(svg_text, options, builtin_plugin_table());
}

}  // namespace krelo::optimizer
