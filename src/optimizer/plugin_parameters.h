#pragma once
// The parameters that plugins read from their entry's `params`, described
// once: which keys are looked up, what type is taken and what a missing or
// wrongly typed value gives. Passes (and their params checks) read them only
// through these constants (PassContext::flag, text, texts, object, whole),
// so the description and the reading cannot disagree. Each row of the plugin
// table lists the constants its pass reads; test builds fail a run that
// reads one its row does not list (pass_context.h).
//
// Lookup rule: a key is looked up only when `params` is a JSON object; for
// any other `params` value (null, a string, an array...) every key counts as
// absent. Keys are exact and case-sensitive. With several keys, the FIRST
// PRESENT one is taken, whatever its value: `removeAttrs` with "attrs"
// holding a number does not go on to "attributes".
//
// What each kind gives:
//   Flag    a JSON boolean; anything else (absent, another type): the default
//   Text    a JSON string (also empty); anything else: the default
//   Texts   a string: a list of that one text; an array: its string elements
//           in order (other elements skipped, so maybe an empty list);
//           absent or another type: no list (the plugins that read one do
//           nothing without a list or with an empty one)
//   Object  no key: the whole `params` when it is an object, else nothing
//   Whole   no key: the whole `params` value as given, whatever it is

#include <array>
#include <cstddef>
#include <string_view>

namespace krelo::optimizer {

enum class ParamKind : unsigned char { Flag, Text, Texts, Object, Whole };

// Invariant: `keys` holds `key_count` non-empty keys (0 for Object and
// Whole); the defaults matter only for their own kind.
struct ParamSpec {
    ParamKind kind = ParamKind::Flag;
    std::array<std::string_view, 3> keys{};
    std::size_t key_count = 0;
    bool flag_default = false;
    std::string_view text_default;

    constexpr std::string_view name() const { return key_count > 0 ? keys[0] : std::string_view("params"); }
};

constexpr ParamSpec flag_param(std::string_view key, bool fallback) {
    return ParamSpec{ParamKind::Flag, {key}, 1, fallback, {}};
}
constexpr ParamSpec text_param(std::string_view key, std::string_view fallback) {
    return ParamSpec{ParamKind::Text, {key}, 1, false, fallback};
}
constexpr ParamSpec texts_param(std::string_view first, std::string_view second = {}, std::string_view third = {}) {
    std::size_t count = third.empty() ? (second.empty() ? 1 : 2) : 3;
    return ParamSpec{ParamKind::Texts, {first, second, third}, count, false, {}};
}
constexpr ParamSpec object_param() { return ParamSpec{ParamKind::Object, {}, 0, false, {}}; }
constexpr ParamSpec whole_param() { return ParamSpec{ParamKind::Whole, {}, 0, false, {}}; }

// ---- every plugin parameter -------------------------------------------------

// cleanupAttrs: leave as they are the values whose meaning collapsing their
// white space could change (the sanitize run asks for it).
inline constexpr ParamSpec kKeepMeaning = flag_param("keepMeaning", false);
// inlineStyles: drop the style elements after inlining.
inline constexpr ParamSpec kRemoveStyleElement = flag_param("removeStyleElement", false);
// prefixIds: the text put before every id and every reference to one (an
// empty prefix changes nothing).
inline constexpr ParamSpec kIdPrefix = text_param("prefix", "prefix");
// removeUnsafeLinks: also treat external references as unsafe; accept image
// data URLs (never "data:image/svg..." outside a picture's source).
inline constexpr ParamSpec kRemoveExternal = flag_param("removeExternal", false);
inline constexpr ParamSpec kAllowDataImages = flag_param("allowDataImages", true);
// removeAttrs, removeAttributesBySelector: the attribute name patterns.
inline constexpr ParamSpec kAttributePatterns = texts_param("attrs", "attributes", "name");
// removeElementsByAttr: the whole params object (attribute name -> value).
inline constexpr ParamSpec kAttributeMatches = object_param();
// convertTransform: move transforms into geometry also where the written
// element gets longer (flattening), not only where it gets no longer.
inline constexpr ParamSpec kBakeAlways = flag_param("bakeAlways", false);
// addClassesToSVGElement: the class names to add.
inline constexpr ParamSpec kClassNames = texts_param("classNames", "classes", "class");
// addAttributesToSVGElement: the whole params value (an object of attributes).
inline constexpr ParamSpec kRootAttributes = whole_param();

}  // namespace krelo::optimizer
