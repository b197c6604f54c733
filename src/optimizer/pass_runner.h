#pragma once
// One optimizer pass: SVG text in, optimized SVG text out.
//
// In this order:
//   1. The run list: the default preset's plugins less the `disabled` names
//      (preset "default") or nothing (preset "none"), then the caller's
//      entries in order, never filtered. Any other preset fails with
//      "--krelo-preset must be default or none" before anything else.
//   2. The text passes whose names are anywhere in the run list cut the raw
//      text, in table order (doctype, XML declaration, comments).
//   3. The text is parsed (the reader's message on failure).
//   4. The root namespace rule (root_namespace.h).
//   5. Every entry runs in run-list order, as often as it occurs, with its
//      own params: a tree pass runs (repeated ones until a run changes
//      nothing); text passes and no-effect plugins do nothing here;
//      "preset-default" does nothing. A name that no row has fails with
//      "Unknown KRELO plugin: {}", a row without a body with
//      "plugin {} is not available in this build", params that a row's
//      check refuses (texts the pass would write and the reader would not
//      read back) with the check's message.
//   6. The tree is written with `pretty` and `indent`, after the CSS style
//      sheet instructions that stood before the root (text_passes.h), unless
//      the run list removes style elements or unsafe links.
// A caller's document rules (below) add a judgement of the parsed tree
// between steps 4 and 5 and a last edit between steps 5 and 6.
//   7. The post-passes whose names are in the run list edit the written text.
// No partial text comes with an error.

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "optimizer/optimize_options.h"
#include "optimizer/plugin_table.h"
#include "svg/svg_document.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// The effective precision when the options give none.
inline constexpr std::uint64_t kDefaultPrecision = 4;

// The largest precision (decimals) a pass may hand to the number writer.
inline constexpr std::uint64_t kMaxPrecision = 65535;

// What a fixed run may add around its plugin entries (the sanitize run
// does): `admit` judges the parsed tree before any entry runs and may refuse
// the document with a message; `prepare` edits an admitted tree before the
// first entry; `finish` edits the tree after the last entry, right before it
// is written, and may refuse the tree it leaves with a message (any of them
// may be null); `writer` are the flags the tree is written with.
struct DocumentRules {
    Result<void> (*admit)(const svg::XmlElement& root) = nullptr;
    void (*prepare)(svg::XmlElement& root) = nullptr;
    Result<void> (*finish)(svg::XmlElement& root) = nullptr;
    svg::WriterFlags writer{};
};

// One pass with the built-in plugin table.
Result<std::string> run_optimizer_pass(std::string_view svg_text, const OptimizeOptionsCore& options);

// One pass with the given table (tests give tables of their own).
Result<std::string> run_optimizer_pass_with(std::string_view svg_text, const OptimizeOptionsCore& options,
                                            std::span<const PluginRow> table, const DocumentRules& rules = {});

}  // namespace krelo::optimizer
