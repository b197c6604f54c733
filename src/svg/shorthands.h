#pragma once
// Shorthand properties: the one table of what each CSS shorthand sets or
// resets, and what follows from it.
//
// Every reader and writer of declarations that must know whether declaring
// one name changes what another declares asks this header:
//   - the cascade (cascaded_style.h): a shorthand resets the longhands
//     declared before it;
//   - the declared-value reader (declared_value.h): a shorthand sets the
//     longhands asked for ("font" sets "font-size");
//   - the writers' ordering rule (properties_related): declarations whose
//     order decides between them keep it (the declaration writer, and
//     convertStyleToAttrs, which must not move a declaration below a
//     related one).
//
// The table holds the shorthands of the CSS specifications with the
// longhands each sets or resets ("mask" resets its own longhands and never
// "mask-type"; "overflow" sets "overflow-x" and "overflow-y", never
// "overflow-wrap"; "font" resets "line-height" and the "font-variant-*"
// longhands). Names are compared in their property form (property_form):
// ASCII case ignored. A name that is neither in the table nor known to set
// only itself is taken, for ordering only, to relate to the names that
// begin with it and "-" (and they to it): erring towards keeping an order,
// never towards changing one.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// A property name as CSS compares it: ASCII letters lower-cased; a custom
// property ("--x") stays as written, since its name is case-sensitive.
std::string property_form(std::string_view name);

// True when `name`, in any ASCII case, is the property `lower_name` (given
// in property form).
bool is_property(std::string_view name, std::string_view lower_name);

// The longhands the shorthand `name` (in any case) sets or resets, in
// property form; empty when `name` is no shorthand of the table.
std::span<const std::string_view> shorthand_longhands(std::string_view name);

// True when declaring the shorthand `shorthand` sets or resets the property
// `longhand` (both in any case).
bool shorthand_sets(std::string_view shorthand, std::string_view longhand);

// The shorthands of the table by index (0 to shorthand_count() - 1), for
// callers that keep something per shorthand.
std::size_t shorthand_count();
std::string_view shorthand_name(std::size_t index);
// The index of the shorthand `name` (in property form); none when `name` is
// no shorthand of the table.
std::optional<std::size_t> shorthand_index(std::string_view form);

// One shorthand of the table that sets a longhand.
struct ShorthandSetting {
    std::string_view longhand;
    std::size_t shorthand;  // its index
    constexpr bool operator<(const ShorthandSetting& other) const {
        return longhand != other.longhand ? longhand < other.longhand : shorthand < other.shorthand;
    }
};

// The shorthands that set `longhand` (in property form), by index in
// ascending order; empty for none.
std::span<const ShorthandSetting> shorthands_setting(std::string_view form);

// What the ordering rule needs to know of one name, computed once per name
// (see properties_related).
struct PropertyRelation {
    enum class Kind : unsigned char { Custom, Shorthand, Longhand, Unknown };
    std::string form;  // property form, a vendor prefix dropped
    Kind kind = Kind::Unknown;
    // The families of what it sets (names of the tables, which outlive it);
    // an unknown name that falls in no family is its own (`own_family`).
    std::vector<std::string_view> groups;
    bool own_family = false;
};

PropertyRelation property_relation(std::string_view name);

// True when declaring one of the two may change what the other declares,
// so that their order decides between them: they name one property; or the
// longhands they set (a longhand sets itself) share one, or stand in one
// group of side and logical longhands that set one another's values
// ("margin-left" and "margin-inline-start", "border-top" and
// "border-left-width"); or, when either name is unknown, one is the other
// followed by "-" and more, the shorter not being a property known to set
// only itself ("fill" and "fill-rule" are not related).
bool properties_related(const PropertyRelation& a, const PropertyRelation& b);

// properties_related for two names.
inline bool properties_related(std::string_view a, std::string_view b) {
    return properties_related(property_relation(a), property_relation(b));
}

// A `font` shorthand's value read by its grammar, as browsers read it:
//   [ <font-style> || <font-variant-css2> || <font-weight> ||
//     <font-width-css3> ]? <font-size> [ / <line-height> ]? <font-family>#
//   | <system-family-name>
// Each part before the size at most once ("normal" standing for any not
// given, four parts at most), a weight number from 1 to 1000, an oblique
// angle within ±90deg; the size a length with its unit (a plain number only
// 0), a percentage, a keyword or math; a family name a string, or
// identifiers: one that is no CSS-wide keyword or "default", or several
// whose first is no generic family ("serif bold" is none).
// `valid` false when the value does not parse (a declaration CSS drops:
// "30px" without a family, "bold serif" without a size, "bold bold 20px
// serif", "20px serif bold").
struct FontShorthand {
    bool valid = false;
    bool system_font = false;        // "caption", "menu", ...: sizes its own way
    std::string_view size;           // the font size as written; empty for a system font
    std::string_view family;         // the family list as written; empty for a system font
};

// Reads a `font` value (trimmed, without its importance marker). A value
// that holds var() or another substitution cannot be read before it is
// substituted: it is valid and sets nothing known (size empty).
FontShorthand read_font_shorthand(std::string_view value);

}  // namespace krelo::svg
