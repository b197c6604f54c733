// Resolving optimizer profiles and running the path optimizer.

#include "pathdata/path_optimizer.h"

#include <string>
#include <utility>

#include "pathdata/path_optimizer_passes.h"
#include "pathdata/path_parser.h"
#include "base/white_space.h"

namespace krelo::pathdata {
namespace {

// Pairs one accepted spelling with the pass name it stands for; several spellings can map to the
// same pass.
struct PassForm {
    std::string_view form;
    std::string_view pass;
};

// Every accepted spelling of a pass name, matched exactly.
constexpr PassForm kPassForms[] = {
    {"removeUselessCommands", kRemoveUselessCommands},
    {"remove-useless-commands", kRemoveUselessCommands},
    {"remove-useless", kRemoveUselessCommands},
    {"removeOrphanDots", kRemoveOrphanDots},
    {"remove-orphan-dots", kRemoveOrphanDots},
    {"useShorthands", kUseShorthands},
    {"use-shorthands", kUseShorthands},
    {"useHorizontalAndVerticalLines", kUseHorizontalAndVerticalLines},
    {"use-horizontal-and-vertical-lines", kUseHorizontalAndVerticalLines},
    {"use-horizontal-vertical", kUseHorizontalAndVerticalLines},
    {"use-hv", kUseHorizontalAndVerticalLines},
    {"useRelativeAbsolute", kUseRelativeAbsolute},
    {"use-relative-absolute", kUseRelativeAbsolute},
    {"useReverse", kUseReverse},
    {"use-reverse", kUseReverse},
    {"useClosePath", kUseClosePath},
    {"use-close-path", kUseClosePath},
};

// insert_or_assign makes adding a pass that is already present harmless: the key stays single and
// its flag becomes true.
void add_pass(PathPassFlags& flags, std::string_view pass) {
    flags.insert_or_assign(std::string(pass), true);
}

// The four passes shared by the profiles "", "safe", "size" and "closed".
PathPassFlags safe_passes() {
    PathPassFlags flags;
    add_pass(flags, kRemoveUselessCommands);
    add_pass(flags, kUseShorthands);
    add_pass(flags, kUseHorizontalAndVerticalLines);
    add_pass(flags, kUseRelativeAbsolute);
    return flags;
}

// The passes of a profile name, or nothing when `text` is not one.
std::optional<PathPassFlags> named_profile(std::string_view text) {
    if (text.empty() || text == "safe") return safe_passes();
    // "size" and "closed" each add one item-editing pass to the safe set, giving five passes.
    if (text == "size" || text == "closed") {
        PathPassFlags flags = safe_passes();
        add_pass(flags, text == "size" ? kUseReverse : kUseClosePath);
        return flags;
    }
    if (text == "all") {
        PathPassFlags flags;
        // Takes every name in kPathPassNames, so this profile follows that list rather than
        // kPassForms.
        for (std::string_view pass : kPathPassNames) add_pass(flags, pass);
        return flags;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> path_pass_for_form(std::string_view form) {
    // Linear scan in table order; the first matching spelling wins.
    for (const PassForm& entry : kPassForms) {
        if (entry.form == form) return entry.pass;
    }
    return std::nullopt;
}

Result<PathPassFlags> resolve_path_optimize_profile(std::string_view profile) {
    // A profile name is tried before any splitting, so "safe,use-hv" is not a profile name: it is
    // split, and its piece "safe" fails as an unknown option.
    if (auto flags = named_profile(profile)) return std::move(*flags);
    PathPassFlags flags;
    for (const std::string_view piece : split_trimmed_pieces(profile, ',')) {
        const auto pass = path_pass_for_form(piece);
        // The first unknown piece fails the whole profile; no partly filled flags are returned.
        if (!pass) return fail("Unknown optimize option: " + std::string(piece));
        add_pass(flags, *pass);
    }
    return flags;
}

Result<void> optimize_path(PathData& path, std::optional<std::string_view> profile) {
    auto resolved = resolve_path_optimize_profile(profile.value_or("safe"));
    if (!resolved) return forward(resolved.error());
    return optimize_path(path, *resolved);
}

Result<void> optimize_path(PathData& path, const PathPassFlags& flags) {
    // Only the reversal can fail; without it the items need no copy to fall
    // back on.
    std::vector<PathCommandItem> items = is_pass_on(flags, kUseReverse) ? path.items : std::move(path.items);
    const bool orphan_dots = is_pass_on(flags, kRemoveOrphanDots);
    // removeOrphanDots alone still runs remove_useless_commands, because that one function carries
    // both passes.
    if (orphan_dots || is_pass_on(flags, kRemoveUselessCommands)) {
        items = remove_useless_commands(std::move(items), orphan_dots);
    }
    if (is_pass_on(flags, kUseClosePath)) items = close_subpaths_with_z(std::move(items));
    if (is_pass_on(flags, kUseReverse)) {
        // Runs on the items already cleaned and closed, so the length comparison sees the final
        // shape; on failure `path.items` is intact because it was copied above.
        auto reversed = reverse_path_if_shorter(items);
        if (!reversed) return forward(reversed.error());
        items = std::move(*reversed);
    }

    // Every name in `flags` is recorded as true, whatever its value; this comes after the only
    // step that can fail, so a failure leaves `passes` untouched.
    for (const auto& [name, on] : flags) path.passes.insert_or_assign(name, true);
    // The passes leave stale links and indexes, so chaining and numbering happen once here, before
    // the items go back into the path.
    rechain_path_items_in_place(items);
    renumber_path_items(items);
    path.items = std::move(items);
    return {};
}

}  // namespace krelo::pathdata
