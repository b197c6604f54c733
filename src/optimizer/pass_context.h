#pragma once
// What a tree pass receives: the root of the parsed document, the entry's
// parameters, the numeric precision, and the changed flag of repeated passes.
//
// A tree pass is `void pass(PassContext& context)`. It edits the tree in
// place (through the tree walker, svg/tree_walker.h), reports nothing and
// cannot fail: a step that fails inside it leaves the element concerned as
// it was and the pass goes on.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "json/json_value.h"
#include "optimizer/plugin_parameters.h"
#include "optimizer/sheet_facts.h"
#include "svg/declared_value.h"
#include "svg/xml_tree.h"

namespace krelo::optimizer {

// Invariant: the params, the caches and `root` outlive the pass; `precision` is `float_precision` when present, else 4, and never
// above 65535.
class PassContext {
  public:
    // `params`: the entry's params exactly as given (an empty object for
    // preset entries); `listed`: the parameters the plugin's row lists (null
    // entries are unused slots); `sheets`: the facts of the document's sheets
    // for this run (sheet_facts.h).
    PassContext(svg::XmlElement& root, const json::Value& params, std::uint64_t precision,
                std::optional<std::uint64_t> float_precision, std::span<const ParamSpec* const> listed,
                SheetFactsCache& sheets, svg::StyleCascades& cascades)
        : root(root),
          precision(precision),
          float_precision(float_precision),
          params_(params),
          listed_(listed),
          sheets_(sheets),
          cascades_(cascades) {}

    svg::XmlElement& root;
    // The effective precision: decimals of the numbers the pass writes.
    std::uint64_t precision = 4;
    // The options' own precision, present or absent (shape conversion takes it as is).
    std::optional<std::uint64_t> float_precision;
    // Repeated passes set it whenever they removed or unwrapped an element;
    // the runner clears it before each run and runs again while it is set.
    bool changed = false;

    // Parameter reading by the rules of plugin_parameters.h: the only way to
    // the params, so that every read can be held to the row's list.
    bool flag(const ParamSpec& spec) const;
    std::string_view text(const ParamSpec& spec) const;
    // Views into `params`; nullopt when the plugin is to do nothing.
    std::optional<std::vector<std::string_view>> texts(const ParamSpec& spec) const;
    // The params object (Object kind); nullptr when params is no object.
    const json::Object* object(const ParamSpec& spec) const;
    // The whole params value (Whole kind).
    const json::Value& whole(const ParamSpec& spec) const;

    // What the document's style sheets say: read once per run, and again
    // only after a pass that may change them (plugin_table.h).
    const SheetFacts& sheets() const { return sheets_.facts(root); }
    // The cascades of the style texts met in this run (svg::DeclaredStyle
    // takes it), each read once.
    svg::StyleCascades& cascades() const { return cascades_; }

    // In the engine tests (built with KRELO_CHECK_PLUGIN_PARAMS), the first
    // parameter read that the row does not list; the runner turns it into an
    // error, so a pass and its row cannot drift apart unnoticed. The read
    // itself gives the parameter's default (as if absent). Always null in
    // other builds.
    const ParamSpec* unlisted_read() const { return unlisted_read_; }

  private:
    // Whether `spec` may be read (see `unlisted_read`).
    bool may_read(const ParamSpec& spec) const;
    // The value of the first present key of `spec`; nullptr when none is
    // (and when `spec` may not be read).
    const json::Value* first_present(const ParamSpec& spec) const;

    const json::Value& params_;
    std::span<const ParamSpec* const> listed_;
    SheetFactsCache& sheets_;
    svg::StyleCascades& cascades_;
    mutable const ParamSpec* unlisted_read_ = nullptr;
};

}  // namespace krelo::optimizer
