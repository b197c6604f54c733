#pragma once
// The path optimizer: seven named passes, chosen by a profile text.
//
// Passes that edit the items: removeUselessCommands, removeOrphanDots,
// useClosePath, useReverse. Writer settings, only recorded in `passes` and
// applied whenever the path is written afterwards: useShorthands,
// useHorizontalAndVerticalLines, useRelativeAbsolute.
//
// Profiles: "" and "safe" (removeUselessCommands plus the three writer
// settings), "size" (safe + useReverse), "closed" (safe + useClosePath), "all"
// (all seven); any other text is a comma list of pass names in their accepted
// forms (see path_pass_for_form).

#include <optional>
#include <string_view>

#include "base/result.h"
#include "pathdata/path_model.h"
#include "pathdata/path_pass_flags.h"

namespace krelo::pathdata {

// The pass named by one accepted form ("removeUselessCommands",
// "remove-useless-commands", "remove-useless", "use-hv", ...), matched
// exactly; nothing for any other text.
std::optional<std::string_view> path_pass_for_form(std::string_view form);

// The pass names of a profile, each with the flag true. A text that is not
// exactly a profile name is split at commas; pieces are trimmed, empty ones
// skipped, and each must be an accepted form. Error: "Unknown optimize
// option: {trimmed piece}".
Result<PathPassFlags> resolve_path_optimize_profile(std::string_view profile);

// Runs the profile's passes on the items (no profile means "safe"), adds its
// names to `passes`, then re-links and renumbers. `relative` is not touched.
// On failure ("Unknown optimize option: {}", or a reversal's message) the
// PathData is unchanged.
//
// removeUselessCommands drops lines of zero length and curves whose ends and
// control points all coincide (1e-9), and Z commands with nothing drawn before
// them, but keeps one such segment in a subpath that draws nothing else (a
// dot); removeOrphanDots drops moves that draw nothing; useClosePath replaces
// a final straight line back to the start of an unclosed subpath by Z;
// useReverse reverses all subpaths together when the path's minified text
// gets strictly shorter (never some of them: that could fill a hole).
Result<void> optimize_path(PathData& path, std::optional<std::string_view> profile = std::nullopt);

// The same with the profile already resolved (resolve_path_optimize_profile):
// callers that optimize many paths with one profile resolve it once.
Result<void> optimize_path(PathData& path, const PathPassFlags& flags);

}  // namespace krelo::pathdata
