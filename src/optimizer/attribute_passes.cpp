// The attribute passes. Each visits every element once, the root included,
// parents before children. A pass that removes attributes decides for each
// attribute on its own and removes the chosen ones in one sweep of the
// element's map, so selecting never depends on what went before and an
// element with many attributes costs no more than its size.

#include "optimizer/attribute_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ascii.h"
#include "base/decimal.h"
#include "base/white_space.h"
#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/sheet_facts.h"
#include "svg/cascaded_style.h"
#include "svg/declared_value.h"
#include "svg/element_utils.h"
#include "svg/qualified_names.h"
#include "svg/shorthands.h"
#include "svg/tree_walker.h"
#include "svg/url_reading.h"

namespace krelo::optimizer {
namespace {

using svg::StringMapEntry;
using svg::XmlElement;
using svg::is_cascaded_style_text;

// Removes, in one sweep, every attribute for which `select(key, value)`
// holds, except the conditions of a switch case (is_switch_case).
template <class Select>
void remove_attributes_where(XmlElement& root, Select select) {
    svg::walk_tree(root, [&select](XmlElement& element, const svg::WalkContext& where) {
        const bool keeps_conditions = is_switch_case(element, where);
        element.attributes.remove_if([&](const StringMapEntry& entry) {
            return select(entry.name, entry.value) &&
                   !(keeps_conditions && is_conditional_attribute(element, entry.name));
        });
        return svg::WalkAction::Keep;
    });
}

// Removes, on one element, every attribute SVG reads for which
// `select(name, value)` holds, `name` being the name SVG reads it under
// (svg::svg_attr_name); attributes of other namespaces stay.
template <class Select>
void remove_svg_attributes_where(XmlElement& element, Select select) {
    element.attributes.remove_if([&element, &select](const StringMapEntry& entry) {
        const std::optional<std::string_view> name = svg::svg_attr_name(element, entry.name);
        return name && select(*name, entry.value);
    });
}

std::string_view local_of(std::string_view key) { return svg::local_name(key); }

// The texts of `declarations` for the declaration writer; views into them.
std::vector<svg::DeclarationText> declaration_texts(const std::vector<svg::Declaration>& declarations) {
    std::vector<svg::DeclarationText> texts;
    texts.reserve(declarations.size());
    for (const svg::Declaration& declaration : declarations) texts.push_back({declaration.name, declaration.value});
    return texts;
}

// ---- white space ------------------------------------------------------------

// True when collapse_white_space would give `value` back unchanged, known
// without building anything: plain ASCII whose only white space is single
// spaces between other characters. Most attribute values are so, path data
// above all, so the scan goes sixteen bytes at a time where SSE2 is there.
bool is_collapsed_white_space(std::string_view value) {
    if (value.empty()) return true;
    if (value.front() == ' ' || value.back() == ' ') return false;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i below_tab = _mm_set1_epi8(0x08);
    const __m128i above_cr = _mm_set1_epi8(0x0E);
    unsigned previous_space = 0;  // 1 when the byte before the block is a space
    for (; at + 16 <= value.size(); at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + at));
        // Bytes from 0x80 up read as negative: they fail both comparisons
        // below and are caught by their top bit.
        const __m128i control = _mm_and_si128(_mm_cmpgt_epi8(v, below_tab), _mm_cmplt_epi8(v, above_cr));
        if (_mm_movemask_epi8(v) != 0 || _mm_movemask_epi8(control) != 0) return false;
        const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)));
        if ((spaces & ((spaces << 1) | previous_space)) != 0) return false;
        previous_space = spaces >> 15;
    }
#endif
    char previous = at > 0 ? value[at - 1] : 0;
    for (; at < value.size(); ++at) {
        const char c = value[at];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (u >= 0x09 && u <= 0x0D) || (c == ' ' && previous == ' ')) return false;
        previous = c;
    }
    return true;
}

// Runs of ASCII white space as one space, none at the ends. Renderers
// split values (class lists, number lists, CSS) at ASCII white space only:
// a no-break space inside "a\u00A0b" keeps it one class, and stays.
std::string collapse_white_space(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    bool space_pending = false;
    for (std::size_t at = 0; at < value.size();) {
        if (is_ascii_white_space(value[at])) {
            space_pending = !out.empty();
            ++at;
            continue;
        }
        // The characters up to the next white space, appended at once.
        std::size_t end = at + 1;
        while (end < value.size() && !is_ascii_white_space(value[end])) ++end;
        if (space_pending) out += ' ';
        space_pending = false;
        out.append(value.substr(at, end - at));
        at = end;
    }
    return out;
}

// ---- colours ------------------------------------------------------------------

// "#rrggbb" in lower case, as "#rgb" when each pair repeats one digit.
std::string shortest_hex(std::string_view six_digits) {
    const std::string d = ascii_lower(six_digits);
    if (d[0] == d[1] && d[2] == d[3] && d[4] == d[5]) return std::string{'#', d[0], d[2], d[4]};
    return "#" + d;
}

// One channel of rgb(): a number, or a percentage of 255; rounded half away
// from zero and clamped to 0..255. None for anything else.
std::optional<int> read_channel(std::string_view token, bool percentage) {
    if (percentage) {
        if (!token.ends_with('%')) return std::nullopt;
        token.remove_suffix(1);
    }
    std::optional<double> number = read_decimal(token);
    if (!number) return std::nullopt;
    const double value = std::round(percentage ? *number * 255.0 / 100.0 : *number);
    return static_cast<int>(std::clamp(value, 0.0, 255.0));
}

// The three channels of the inside of "rgb(...)": three numbers or three
// percentages separated by commas, or three of either separated by blanks.
// None for every other form, alpha included ("/ a" or a fourth value), so
// that a colour the browser would refuse is never turned into one it reads.
std::optional<std::array<int, 3>> read_rgb_channels(std::string_view inside) {
    std::vector<std::string_view> tokens;
    bool uniform = false;  // the comma form wants all numbers or all percentages
    if (inside.find(',') != std::string_view::npos) {
        uniform = true;
        for (std::string_view piece : svg::split_css_at_top_level(inside, ',')) {
            std::vector<std::string_view> words = svg::split_at_css_blanks(piece);
            if (words.size() != 1) return std::nullopt;
            tokens.push_back(words[0]);
        }
    } else {
        tokens = svg::split_at_css_blanks(inside);
    }
    if (tokens.size() != 3) return std::nullopt;
    std::array<int, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
        const bool percentage = uniform ? tokens[0].ends_with('%') : tokens[i].ends_with('%');
        std::optional<int> channel = read_channel(tokens[i], percentage);
        if (!channel) return std::nullopt;
        channels[i] = *channel;
    }
    return channels;
}

// False when minify_color_value surely gives `value` back as it is: the
// value is none of the forms it rewrites. Spares building a copy of every
// colour that is already short.
bool color_may_change(std::string_view value) {
    if (value == "white" || value == "black") return true;
    const std::string_view t = trim_ascii_white_space(value);
    if (t.size() == 7 && t[0] == '#') {
        const std::string_view d = t.substr(1);
        if (!std::all_of(d.begin(), d.end(), is_ascii_hex_digit)) return false;
        const bool upper = std::any_of(d.begin(), d.end(), [](char c) { return c >= 'A' && c <= 'F'; });
        return upper || t.size() != value.size() || (d[0] == d[1] && d[2] == d[3] && d[4] == d[5]);
    }
    return t.size() >= 5 && equals_ignoring_ascii_case(t.substr(0, 4), "rgb(");
}

// True when the style text, already in the form minifyStyles writes, holds
// a colour declaration that minify_color_value would change.
bool cascaded_style_has_changing_color(std::string_view text) {
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find(';', begin), text.size());
        const std::string_view piece = text.substr(begin, end - begin);
        const std::size_t colon = piece.find(':');
        if (is_one_of(piece.substr(0, colon), kColorProperties) && color_may_change(piece.substr(colon + 1))) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

std::string hex_of(const std::array<int, 3>& channels) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (int channel : channels) {
        out += kDigits[channel / 16];
        out += kDigits[channel % 16];
    }
    return out;
}

// ---- style to attributes -------------------------------------------------------

bool contains_ignoring_case(std::string_view text, std::string_view lower_word) {
    return find_ignore_ascii_case(text, lower_word) != std::string_view::npos;
}

// A declaration value that reads the same as an attribute: no importance
// marker, escape, comment or CSS-only function, and no CSS-wide keyword that
// attributes do not know.
bool is_plain_value(std::string_view value) {
    if (value.empty()) return false;
    if (value.find_first_of("!\\") != std::string_view::npos || value.find("/*") != std::string_view::npos) {
        return false;
    }
    for (std::string_view css_only : {"var(", "calc(", "env(", "attr("}) {
        if (contains_ignoring_case(value, css_only)) return false;
    }
    for (std::string_view keyword : {"initial", "unset", "revert", "revert-layer"}) {
        if (equals_ignoring_ascii_case(value, keyword)) return false;
    }
    return true;
}

// Sets each entry as an attribute, replacing the value of an attribute of
// the same key in its slot, in time linear in the element's attributes.
void set_attributes(XmlElement& element, std::vector<StringMapEntry> entries) {
    svg::XmlAttributes& attributes = element.attributes;
    attributes.reserve(attributes.size() + entries.size());  // no reallocation below: the views stay valid
    std::unordered_map<std::string_view, std::size_t> slot_of;
    std::size_t slot = 0;
    for (const StringMapEntry& attribute : attributes) slot_of.emplace(attribute.name, slot++);
    for (StringMapEntry& entry : entries) {
        if (auto it = slot_of.find(entry.name); it != slot_of.end()) {
            attributes.begin()[static_cast<std::ptrdiff_t>(it->second)].value = std::move(entry.value);
        } else {
            attributes.append_unchecked(std::move(entry.name), std::move(entry.value));
        }
    }
}

// ---- patterns and sorting ----------------------------------------------------------

// `attr_name_matches_pattern`: "*" matches every name; a pattern equal to the
// local name matches it; "prefix*" matches names beginning with the prefix;
// "/part/" matches names containing the part. An empty pattern matches
// nothing. Letters are compared without regard to ASCII case: a page that
// inlines the document reads STYLE="..." as a style attribute, so the
// sanitizer's removal of "style" must take it too.
bool attr_name_matches_pattern(std::span<const std::string_view> patterns, std::string_view key) {
    const std::string_view local = local_of(key);
    for (std::string_view pattern : patterns) {
        if (pattern.empty()) continue;
        if (pattern == "*" || same_ignoring_ascii_case(pattern, local)) return true;
        if (pattern.back() == '*' && pattern.size() - 1 <= local.size() &&
            same_ignoring_ascii_case(local.substr(0, pattern.size() - 1), pattern.substr(0, pattern.size() - 1))) {
            return true;
        }
        if (pattern.size() >= 2 && pattern.front() == '/' && pattern.back() == '/' &&
            find_ignore_ascii_case(local, ascii_lower(pattern.substr(1, pattern.size() - 2))) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The order of sortAttrs on two local names: "d" first, then byte order.
bool local_names_less(std::string_view left, std::string_view right) {
    if (left == "d" || right == "d") return left == "d" && right != "d";
    return left < right;
}

// `attribute_name_less`: local_names_less on the local names.
bool attribute_name_less(const StringMapEntry& a, const StringMapEntry& b) {
    return local_names_less(local_of(a.name), local_of(b.name));
}

// `attribute_name_less_any_case`: as attribute_name_less with the local
// names folded to lower case, so names that differ only in letter case are
// equivalent.
bool attribute_name_less_any_case(const StringMapEntry& a, const StringMapEntry& b) {
    return local_names_less(ascii_lower(local_of(a.name)), ascii_lower(local_of(b.name)));
}

// True when two of the attributes have local names that differ only in
// letter case ("style" and "STYLE"). Sorts the folded names rather than
// comparing every pair: an element may carry any number of attributes.
bool has_names_differing_in_case(const svg::XmlAttributes& attributes) {
    const auto has_upper = [](const StringMapEntry& attribute) {
        return std::ranges::any_of(local_of(attribute.name), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    if (attributes.size() < 2 || std::ranges::none_of(attributes, has_upper)) return false;
    std::vector<std::pair<std::string, std::string_view>> names;  // (folded, as written)
    names.reserve(attributes.size());
    for (const StringMapEntry& attribute : attributes) {
        names.emplace_back(ascii_lower(local_of(attribute.name)), local_of(attribute.name));
    }
    std::ranges::sort(names);
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i].first == names[i - 1].first && names[i].second != names[i - 1].second) return true;
    }
    return false;
}

// ---- stroke and fill -------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kMarkerProperties = {"marker", "marker-start", "marker-mid", "marker-end"};
constexpr std::array<std::string_view, 4> kStrokeDetails = {"stroke-width", "stroke-linecap", "stroke-linejoin",
                                                            "stroke-opacity"};

// What a subtree holds that would read inherited stroke or fill details.
struct PaintUse {
    // sets a stroke paint, draws markers (scaled by the stroke width), is a
    // use or an animation
    bool stroke = false;
    bool fill = false;  // sets a fill paint, is a use or an animation
};

// What the element itself holds of the above; `details_read` when it reads
// its own stroke details even without a stroke (markers, a use's content).
struct OwnPaintUse {
    PaintUse use;
    bool details_read = false;
};

// Which paint properties the element's `style` attribute declares: the
// names of its declarations (as the declaration reader reads them) that
// this pass asks about, found without copying any of them.
struct DeclaredPaint {
    bool stroke = false;
    bool fill = false;
    bool marker = false;  // any of kMarkerProperties
};

DeclaredPaint declared_paint(const XmlElement& element) {
    DeclaredPaint declared;
    const std::optional<std::string_view> style = svg::get_attr_local(element, "style");
    if (!style) return declared;
    svg::for_each_css_declaration(*style, [&declared](std::string_view name, std::string_view) {
        declared.stroke = declared.stroke || name == "stroke";
        declared.fill = declared.fill || name == "fill";
        declared.marker = declared.marker || is_one_of(name, kMarkerProperties);
    });
    return declared;
}

OwnPaintUse own_paint_use(const XmlElement& element, const DeclaredPaint& styles) {
    // A use's content inherits the paint and its details; an animation may
    // set the paint of the element it sits in, which then reads the details.
    const std::string_view name = svg::local_name(element.name);
    const bool passes_paint_on = name == "use" || is_one_of(name, kAnimationElementNames);
    bool markers = false;
    for (std::string_view marker : kMarkerProperties) {
        markers = markers || styles.marker || svg::get_attr_local(element, marker).has_value();
    }
    OwnPaintUse own;
    own.details_read = passes_paint_on || markers;
    own.use.stroke = own.details_read || styles.stroke || svg::get_attr_local(element, "stroke").has_value();
    own.use.fill = passes_paint_on || styles.fill || svg::get_attr_local(element, "fill").has_value();
    return own;
}

// True when collapsing the white space of `value` could change what CSS
// reads in it (see cleanup_attrs_pass): it holds a backslash.
bool collapse_may_change_meaning(std::string_view value) { return value.find('\\') != std::string_view::npos; }

// Above this many declarations a style is left whole by
// convertStyleToAttrs: movable_declarations compares every pair.
constexpr std::size_t kMovableLimit = 256;

// Which of the declarations a style's cascade keeps (in the order they
// decide) convertStyleToAttrs may turn into attributes: presentation
// attributes with plain values that no sheet may set (a sheet rule beats a
// presentation attribute but not a style declaration) nor test by an
// attribute selector (it would see the attribute appear), the only one kept
// of their property (a later one that may not parse was kept beside an
// earlier one: an attribute holds one value), and that would not go below
// a related declaration (a shorthand or longhand, svg::properties_related)
// that stays in the style before them. Moved beside each other, related
// declarations need no order: no presentation attribute is a shorthand of
// another.
std::vector<bool> movable_declarations(const std::vector<svg::Declaration>& declarations,
                                       const SheetProperties& sheets, const AttributeGuard& guard) {
    if (declarations.size() > kMovableLimit) return std::vector<bool>(declarations.size(), false);
    std::vector<svg::PropertyRelation> relations;
    relations.reserve(declarations.size());
    for (const svg::Declaration& declaration : declarations) {
        relations.push_back(svg::property_relation(declaration.name));
    }
    std::vector<bool> movable;
    movable.reserve(declarations.size());
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const svg::Declaration& declaration = declarations[i];
        const bool alone = std::ranges::count_if(relations, [&](const svg::PropertyRelation& other) {
                               return other.form == relations[i].form;
                           }) == 1;
        movable.push_back(alone &&
                          is_one_of(declaration.name, kPresentationAttributes) && is_plain_value(declaration.value) &&
                          !sheets.may_set(declaration.name) && !guard.guards(declaration.name));
    }
    for (std::size_t i = 0; i < movable.size(); ++i) {
        for (std::size_t j = 0; j < i && movable[i]; ++j) {
            if (!movable[j] && svg::properties_related(relations[i], relations[j])) movable[i] = false;
        }
    }
    return movable;
}

// True when a URL reader reads `attribute` of an element that sets a URL
// (`sets_url`: animated_target) or not: a URL-valued attribute, a value an
// animation gives one, or a value that calls a CSS loader
// (svg::calls_css_loader), whose strings hold URLs. A URL reader drops tabs
// and line breaks but keeps spaces, so collapsing white space changes what
// such a value loads. (The
// sanitize run writes such URLs in their one form, svg/css_url_form.h,
// after this pass: a value it rewrites keeps naming its loader, so a second
// run leaves it as it is too.)
bool holds_url(const StringMapEntry& attribute, bool sets_url) {
    const std::string_view local = svg::local_name(attribute.name);
    if (url_valued_attribute(local)) return true;
    if (sets_url && is_one_of_ignoring_ascii_case(local, kAnimationValueAttributes)) return true;
    return svg::calls_css_loader(attribute.value);
}

}  // namespace

void cleanup_attrs_pass(PassContext& context) {
    const bool keep_meaning = context.flag(kKeepMeaning);
    const AttributeGuard& guard = context.sheets().attributes;
    for_each_element(context.root, [keep_meaning, &guard](XmlElement& element) {
        const bool sets_url = keep_meaning && animated_target(element) == AnimatedTarget::Url;
        for (StringMapEntry& attribute : element.attributes) {
            if (is_collapsed_white_space(attribute.value) || !svg::svg_attr_name(element, attribute.name)) continue;
            // A sheet's attribute selector tests the value as written.
            if (guard.guards(attribute.name)) continue;
            if (keep_meaning && (collapse_may_change_meaning(attribute.value) || holds_url(attribute, sets_url))) {
                continue;
            }
            // A condition decides whether the element is drawn, and renderers
            // trim only ASCII blanks from its pieces: collapsing a no-break
            // space could make a failing language hold.
            if (is_conditional_attribute(element, attribute.name)) continue;
            std::string collapsed = collapse_white_space(attribute.value);
            if (collapsed != attribute.value) attribute.value = std::move(collapsed);
        }
    });
}

std::string minify_color_value(std::string_view value) {
    if (value == "white") return "#fff";
    if (value == "black") return "#000";
    const std::string_view t = trim_ascii_white_space(value);
    if (t.size() == 7 && t[0] == '#' && std::all_of(t.begin() + 1, t.end(), is_ascii_hex_digit)) {
        return shortest_hex(t.substr(1));
    }
    if (t.size() >= 5 && equals_ignoring_ascii_case(t.substr(0, 4), "rgb(") && t.back() == ')') {
        if (auto channels = read_rgb_channels(t.substr(4, t.size() - 5))) return minify_color_value(hex_of(*channels));
    }
    return std::string(value);
}

void convert_colors_pass(PassContext& context) {
    const AttributeGuard& guard = context.sheets().attributes;
    const bool style_guarded = guard.guards("style");
    svg::StyleCascades& cascades = context.cascades();
    for_each_element(context.root, [&guard, style_guarded, &cascades](XmlElement& element) {
        for (StringMapEntry& attribute : element.attributes) {
            const std::optional<std::string_view> name = svg::svg_attr_name(element, attribute.name);
            if (name && is_one_of(*name, kColorProperties) && color_may_change(attribute.value) &&
                !guard.guards(attribute.name)) {
                attribute.value = minify_color_value(attribute.value);
            }
        }
        std::optional<std::string_view> style = svg::get_attr_local(element, "style");
        if (!style || style_guarded) return;
        // Such a text reads and writes back to itself: only a colour in it can change.
        if (cascades.is_written_form(*style) && !cascaded_style_has_changing_color(*style)) return;
        const svg::CascadedStyle* cascade = cascades.of(*style);
        std::vector<svg::Declaration> declarations =
            cascade != nullptr ? cascade->entries() : svg::cascaded_declarations(style);
        if (declarations.empty()) return;
        for (svg::Declaration& declaration : declarations) {
            if (is_one_of(declaration.name, kColorProperties)) declaration.value = minify_color_value(declaration.value);
        }
        svg::set_attr(element, "style", svg::write_css_declarations(declaration_texts(declarations)));
    });
}

void remove_empty_attrs_pass(PassContext& context) {
    // An attribute selector ("[class]", ":not([fill])") sees an empty
    // attribute as there: one whose name a sheet's selector tests stays, and
    // every one stays where a sheet's rules are not all in the document.
    const AttributeGuard& guard = context.sheets().attributes;
    svg::PageReadingStack page(context.root);
    const auto enter = [&](XmlElement& element, const svg::WalkContext& where) {
        const svg::PageReading reading = page.read(element);
        page.open(reading);
        // An empty href beats an xlink:href and loads nothing: without it
        // the other would load.
        const bool several_hrefs =
            std::ranges::count_if(element.attributes, [](const StringMapEntry& attribute) {
                return same_ignoring_ascii_case(local_of(attribute.name), "href");
            }) > 1;
        const bool keeps_conditions = is_switch_case(element, where);
        remove_svg_attributes_where(element, [&](std::string_view name, std::string_view value) {
            if (!value.empty() || presence_matters(element, name, reading.space)) return false;
            if (several_hrefs && same_ignoring_ascii_case(name, "href")) return false;
            if (keeps_conditions && is_conditional_attribute(element, name)) return false;
            return !guard.guards(name);
        });
        return svg::WalkAction::Keep;
    };
    svg::walk_tree(context.root, enter, [&page](XmlElement&, const svg::WalkContext&) {
        page.close();
        return svg::WalkAction::Keep;
    });
}

void remove_xlink_pass(PassContext& context) {
    // A selector that tests an href sees one renamed from xlink:href, and
    // one that tests another XLink attribute sees it go: those stay.
    const AttributeGuard& guard = context.sheets().attributes;
    if (guard.guards("href")) return;
    for_each_element(context.root, [&guard](XmlElement& element) {
        // XLink attributes: keys whose prefix is bound to the XLink
        // namespace, whatever it is called; an "xlink" prefix bound to
        // another namespace is that namespace's.
        auto is_xlink = [&element](std::string_view key) { return svg::has_xlink_prefix(element, key); };
        std::vector<StringMapEntry> hrefs;  // XLink hrefs, in map order
        for (const StringMapEntry& attribute : element.attributes) {
            if (svg::is_xlink_href(element, attribute.name)) hrefs.push_back(attribute);
        }
        // A plain href, given or made from the first XLink href, wins.
        for (StringMapEntry& href : hrefs) {
            if (!element.attributes.contains("href")) svg::set_attr(element, "href", std::move(href.value));
        }
        element.attributes.remove_if([&is_xlink, &guard](const StringMapEntry& attribute) {
            return is_xlink(attribute.name) && !guard.guards(attribute.name);
        });
    });
    svg::drop_unused_bindings(context.root,
                              [](std::string_view, std::string_view uri) { return uri == svg::kXlinkNamespaceUri; });
}

void convert_style_to_attrs_pass(PassContext& context) {
    const SheetFacts& facts = context.sheets();
    if (facts.attributes.guards("style")) return;
    const SheetProperties& sheets = facts.properties;
    const AttributeGuard& guard = facts.attributes;
    for_each_element(context.root, [&sheets, &guard](XmlElement& element) {
        // Only SVG elements read presentation attributes.
        if (!svg::is_svg_element(element)) return;
        std::optional<std::string_view> style = svg::get_attr_local(element, "style");
        if (!style) return;
        std::vector<svg::Declaration> declarations = svg::cascaded_declarations(style);
        const std::vector<bool> movable = movable_declarations(declarations, sheets, guard);
        std::vector<StringMapEntry> moved;
        std::vector<svg::Declaration> kept;
        std::size_t index = 0;
        for (svg::Declaration& declaration : declarations) {
            if (movable[index++]) {
                moved.push_back(StringMapEntry{std::move(declaration.name), std::move(declaration.value)});
            } else {
                kept.push_back(std::move(declaration));
            }
        }
        if (moved.empty()) return;
        if (kept.empty()) {
            svg::remove_attr(element, "style");
        } else {
            svg::set_attr(element, "style", svg::write_css_declarations(declaration_texts(kept)));
        }
        set_attributes(element, std::move(moved));
    });
}

void remove_event_attributes_pass(PassContext& context) {
    remove_attributes_where(context.root,
                            [](std::string_view key, std::string_view) { return is_event_handler_name(local_of(key)); });
}

void cleanup_enable_background_pass(PassContext& context) {
    if (context.sheets().attributes.guards("enable-background")) return;
    for_each_element(context.root, [](XmlElement& element) { svg::remove_attrs_matching(element, "enable-background"); });
}

void remove_unknowns_and_defaults_pass(PassContext& context) {
    // Only SVG's own attribute goes: one of that local name in another
    // namespace (inkscape:version, sodipodi:version) is no default of SVG's.
    auto remove_if_equal = [](XmlElement& element, std::string_view local, std::string_view value) {
        const StringMapEntry* found = svg::find_attr_local(element, local);
        if (found != nullptr && found->value == value) svg::remove_attr(element, std::string(found->name));
    };
    const AttributeGuard& guard = context.sheets().attributes;
    for_each_element(context.root, [&remove_if_equal, &guard](XmlElement& element) {
        if (!guard.guards("version")) remove_if_equal(element, "version", "1.1");
        if (!guard.guards("type")) remove_if_equal(element, "type", "text/css");
    });
}

void remove_non_inheritable_group_attrs_pass(PassContext& context) {
    const AttributeGuard& guard = context.sheets().attributes;
    for_each_element(context.root, [&guard](XmlElement& element) {
        if (svg::local_name(element.name) != "g") return;
        remove_svg_attributes_where(element, [&guard](std::string_view name, std::string_view) {
            return (name == "x" || name == "y" || name == "width" || name == "height") && !guard.guards(name);
        });
    });
}

void remove_useless_stroke_and_fill_pass(PassContext& context) {
    const SheetProperties& sheets = context.sheets().properties;
    const AttributeGuard& guard = context.sheets().attributes;
    const bool sheets_stroke =
        sheets.may_set("stroke") || std::ranges::any_of(kMarkerProperties, [&sheets](std::string_view name) {
            return sheets.may_set(name);
        });
    const bool sheets_fill = sheets.may_set("fill");
    std::vector<PaintUse> below;  // one entry per open element: what its subtree reads so far
    svg::walk_tree(
        context.root,
        [&below](XmlElement&, const svg::WalkContext&) {
            below.emplace_back();
            return svg::WalkAction::Keep;
        },
        [&](XmlElement& element, const svg::WalkContext&) {
            const PaintUse subtree = below.back();
            below.pop_back();
            const DeclaredPaint styles = declared_paint(element);
            const OwnPaintUse own = own_paint_use(element, styles);
            // The details are useless only where the paint is surely none and
            // nothing reads them: not the element's markers, not a use's
            // content, not a descendant that paints again.
            const bool stroke_none = svg::get_attr_local(element, "stroke") == "none" && !styles.stroke;
            if (stroke_none && !sheets_stroke && !subtree.stroke && !own.details_read) {
                remove_svg_attributes_where(element, [&guard](std::string_view name, std::string_view) {
                    return is_one_of(name, kStrokeDetails) && !guard.guards(name);
                });
            }
            const bool fill_none = svg::get_attr_local(element, "fill") == "none" && !styles.fill &&
                                   !svg::get_attr_local(element, "stroke");
            if (fill_none && !sheets_fill && !subtree.fill && !own.details_read && !guard.guards("fill-opacity")) {
                svg::remove_attrs_matching(element, "fill-opacity");
            }
            if (!below.empty()) {
                below.back().stroke = below.back().stroke || subtree.stroke || own.use.stroke;
                below.back().fill = below.back().fill || subtree.fill || own.use.fill;
            }
            return svg::WalkAction::Keep;
        });
}

void remove_named_attributes_pass(PassContext& context) {
    const std::optional<std::vector<std::string_view>> patterns = context.texts(kAttributePatterns);
    if (!patterns || patterns->empty()) return;
    remove_attributes_where(context.root, [&patterns](std::string_view key, std::string_view) {
        return attr_name_matches_pattern(*patterns, key);
    });
}

void sort_attrs_pass(PassContext& context) {
    for_each_element(context.root, [](XmlElement& element) {
        svg::XmlAttributes& attributes = element.attributes;
        // A page that inlines the document keeps the first of two names that
        // differ only in case: the sort must not swap them.
        const auto less = has_names_differing_in_case(attributes) ? attribute_name_less_any_case : attribute_name_less;
        // Most elements are in order already; a stable sort would still allocate.
        if (!std::is_sorted(attributes.begin(), attributes.end(), less)) {
            std::stable_sort(attributes.begin(), attributes.end(), less);
        }
    });
}

}  // namespace krelo::optimizer
