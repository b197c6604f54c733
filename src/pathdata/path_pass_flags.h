#pragma once
// The names of the path optimizer's seven passes and the record of which are
// on. The optimizer turns passes on; the writer reads three of them
// (useRelativeAbsolute, useHorizontalAndVerticalLines, useShorthands) as its
// settings. Code names a pass only through the constants below, so a
// misspelled name fails to compile instead of silently reading "off".

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace krelo::pathdata {

inline constexpr std::string_view kRemoveUselessCommands = "removeUselessCommands";
inline constexpr std::string_view kRemoveOrphanDots = "removeOrphanDots";
inline constexpr std::string_view kUseShorthands = "useShorthands";
inline constexpr std::string_view kUseHorizontalAndVerticalLines = "useHorizontalAndVerticalLines";
inline constexpr std::string_view kUseRelativeAbsolute = "useRelativeAbsolute";
inline constexpr std::string_view kUseReverse = "useReverse";
inline constexpr std::string_view kUseClosePath = "useClosePath";

// The seven pass names.
inline constexpr std::array<std::string_view, 7> kPathPassNames = {
    kRemoveUselessCommands, kRemoveOrphanDots, kUseShorthands, kUseHorizontalAndVerticalLines,
    kUseRelativeAbsolute,   kUseReverse,       kUseClosePath,
};

// Path-optimizer pass names enabled so far. Entries are only ever added.
// Iteration order is never used for output.
using PathPassFlags = std::map<std::string, bool, std::less<>>;

// Whether `pass` (one of the constants above) is on in `flags`.
inline bool is_pass_on(const PathPassFlags& flags, std::string_view pass) {
    const auto it = flags.find(pass);
    return it != flags.end() && it->second;
}

}  // namespace krelo::pathdata
