// The style and id passes. See style_and_id_passes.h for what each does.

#include "optimizer/style_and_id_passes.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/decimal.h"
#include "base/white_space.h"
#include "base/xml_text.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/selector_matching.h"
#include "svg/cascaded_style.h"
#include "svg/element_utils.h"
#include "svg/reference_scanner.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;
using svg::CascadedStyle;
using svg::has_capitalised_names;
using svg::is_cascaded_style_text;

// ---- ids ------------------------------------------------------------------

// True for the attributes whose values time an animation ("begin", "end"),
// by the name SVG reads them under (svg::svg_attr_name).
bool is_timing_attribute(std::string_view name) { return name == "begin" || name == "end"; }

// Calls `visit(offset, id)` for each element that a timing value names:
// every ";"-separated item of the form "id.event" or "id.end+1s" starts with
// the id (with "\." for a point that belongs to it); `offset` is where the
// id starts in `value`. Offsets ("2.5s"), clock values and functions such as
// "wallclock(...)" name no element.
template <class Visit>
void for_each_timing_id(std::string_view value, Visit&& visit) {
    std::size_t item = 0;
    while (item <= value.size()) {
        std::size_t end = value.find(';', item);
        if (end == std::string_view::npos) end = value.size();
        std::size_t at = item;
        while (at < end && white_space_length_at(value, at) > 0) at += white_space_length_at(value, at);
        std::string id;
        std::size_t i = at;
        for (; i < end && value[i] != '.'; ++i) {
            if (value[i] == '\\' && i + 1 < end) ++i;
            id += value[i];
        }
        const bool names_element = i < end && !id.empty() && !is_ascii_digit(id.front()) && id.front() != '+' &&
                                   id.front() != '-' && id.find_first_of("() \t\r\n") == std::string::npos;
        if (names_element) visit(at, std::move(id));
        item = end + 1;
    }
}

// Every id the document refers to, that a style sheet selects or that an
// animation's timing names: three walks, because the sheet walk does not
// enter style elements while the other two read every element.
TextSet ids_in_use(const XmlElement& root) {
    TextSet ids = referenced_ids(root);
    for_each_style_element(root, [&](const XmlElement& style) {
        for (IdSelector& selector : find_id_selectors(svg::style_sheet_text(style))) ids.insert(std::move(selector.id));
    });
    svg::walk_tree(root, [&ids](const XmlElement& element, const svg::ReadWalkContext&) {
        for (const svg::StringMapEntry& attribute : element.attributes) {
            const std::optional<std::string_view> name = svg::svg_attr_name(element, attribute.name);
            if (!name || !is_timing_attribute(*name)) continue;
            for_each_timing_id(attribute.value, [&ids](std::size_t, std::string id) { ids.insert(std::move(id)); });
        }
        return WalkAction::Keep;
    });
    return ids;
}

// Where to insert what: an offset into a text and the text put there.
using Insertion = std::pair<std::size_t, std::string_view>;

// `text` with each insertion made (offsets ascending, distinct).
std::string insert_at(std::string_view text, const std::vector<Insertion>& insertions) {
    std::string out;
    std::size_t added = 0;
    for (const Insertion& insertion : insertions) added += insertion.second.size();
    out.reserve(text.size() + added);
    std::size_t copied = 0;
    for (const auto& [at, inserted] : insertions) {
        out.append(text.substr(copied, at - copied));
        out.append(inserted);
        copied = at;
    }
    out.append(text.substr(copied));
    return out;
}

// Makes `insertions` (offsets into svg::style_sheet_text(style), ascending)
// in the Text and CDATA children of the style element that hold those
// offsets, so that a sheet split over several children keeps its shape. An
// offset where one child ends and the next begins goes to the later one
// (the start of what it names); one at the very end to the last.
void insert_into_sheet(XmlElement& style, const std::vector<Insertion>& insertions) {
    std::vector<std::string*> pieces;
    for (svg::XmlNode& child : style.children) {
        if (auto* text = std::get_if<svg::XmlText>(&child)) pieces.push_back(&text->text);
        if (auto* cdata = std::get_if<svg::XmlCData>(&child)) pieces.push_back(&cdata->text);
    }
    std::size_t start = 0;  // offset of the current piece in the joined text
    std::size_t next = 0;   // the first insertion not made yet
    std::vector<Insertion> local;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string& piece = *pieces[i];
        const std::size_t end = start + piece.size();
        const bool last = i + 1 == pieces.size();
        local.clear();
        for (; next < insertions.size() && (insertions[next].first < end || last); ++next) {
            local.emplace_back(insertions[next].first - start, insertions[next].second);
        }
        if (!local.empty()) piece = insert_at(piece, local);
        start = end;
    }
}

// Insertions of `prefix` before the ids of the `url(#id)` references in
// `text` that name an id of `ids` (compared decoded). The prefix, an XML
// name without a colon, holds nothing that a URL or a string would have to
// escape, and an id written with escapes stays decodable behind it:
// "url(#\6c ong)" becomes "url(#p\6c ong)", which refers to "plong".
void add_url_insertions(std::string_view text, const TextSet& ids, std::string_view prefix,
                        std::vector<Insertion>& insertions) {
    for (const svg::UrlReference& url : svg::find_url_references(text)) {
        if (ids.contains(url.id)) insertions.emplace_back(url.id_start, prefix);
    }
}

// Insertions of `prefix` before the ids of `old_ids` that `attribute` of
// `element` refers to: an href "#id", ids that a timing value names, url(#id).
// Attributes of other namespaces are no references a renderer follows.
void add_reference_insertions(const XmlElement& element, const svg::StringMapEntry& attribute, const TextSet& old_ids,
                              std::string_view prefix, std::vector<Insertion>& insertions) {
    const std::optional<std::string_view> name = svg::svg_attr_name(element, attribute.name);
    if (!name) return;
    if (*name == "href") {
        if (auto id = svg::href_fragment(attribute.value); id && old_ids.contains(*id)) insertions.emplace_back(1, prefix);
    } else if (is_timing_attribute(*name)) {
        for_each_timing_id(attribute.value, [&](std::size_t at, const std::string& id) {
            if (old_ids.contains(id)) insertions.emplace_back(at, prefix);
        });
    } else {
        add_url_insertions(attribute.value, old_ids, prefix, insertions);
    }
}

// `prefix` (an XML name without a colon) as it must stand at the start of
// a CSS identifier: every character that cannot stand in an identifier
// ("." in "a.b") escaped with a backslash. Such a prefix never begins with
// a digit or "-", so nothing else needs escaping.
std::string css_identifier_prefix(std::string_view prefix) {
    std::string out;
    for (const char c : prefix) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = u >= 0x80 || is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           c == '_' || c == '-';
        if (!plain) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

void minify_styles(XmlElement& root, const SheetFacts& sheets, svg::StyleCascades& cascades) {
    if (sheets.attributes.guards("style")) return;
    svg::walk_tree(root, [&cascades](XmlElement& element, const WalkContext&) {
        const std::optional<std::string_view> value = svg::get_attr_local(element, "style");
        if (!value || cascades.is_written_form(*value)) return WalkAction::Keep;
        if (svg::has_ascii_capital(*value) && has_capitalised_names(svg::read_css_declarations(*value))) {
            return WalkAction::Keep;
        }
        // Drawings repeat their styles: each text is read and written once.
        const std::string text = cascades.written(*value);
        if (text.empty()) {
            svg::remove_attrs_matching(element, "style");
        } else if (text != *value) {
            svg::set_attr(element, "style", text);
        }
        return WalkAction::Keep;
    });
}

void minify_styles_pass(PassContext& context) { minify_styles(context.root, context.sheets(), context.cascades()); }

void cleanup_ids_pass(PassContext& context) {
    // "[id]", "[id^=a]" and the like test the ids as written.
    if (context.sheets().attributes.guards("id")) return;
    const bool any_id = svg::any_element(context.root, [](const XmlElement& element) {
        return svg::get_attr_local(element, "id").has_value();
    });
    if (!any_id) return;
    const TextSet referenced = ids_in_use(context.root);
    svg::walk_tree(context.root, [&referenced](XmlElement& element, const WalkContext&) {
        if (auto id = svg::get_attr_local(element, "id"); id && !referenced.contains(*id)) {
            svg::remove_attrs_matching(element, "id");
        }
        return WalkAction::Keep;
    });
}

std::optional<std::string> prefix_ids_params_fault(const PassContext& context) {
    const std::string_view prefix = context.text(kIdPrefix);
    if (auto fault = xml_text_fault("prefixIds: the prefix", prefix)) return fault;
    // Every id it begins must be an XML name without a colon, as xml:id
    // requires and as references and selectors read ids.
    if (!prefix.empty() && !is_xml_ncname(prefix)) {
        return "prefixIds: the prefix cannot begin an id: it must be an XML name without \":\" (a letter or \"_\" "
               "first, then letters, digits, \"-\", \".\" or \"_\")";
    }
    return std::nullopt;
}

void prefix_ids_pass(PassContext& context) {
    const std::string_view prefix = context.text(kIdPrefix);
    // An attribute selector that tests ids ("[id^=a]") would see other ones.
    const AttributeGuard& guard = context.sheets().attributes;
    if (prefix.empty() || guard.guards("id")) return;
    TextSet old_ids;
    svg::walk_tree(context.root, [&](XmlElement& element, const WalkContext&) {
        // Only SVG's own `id`: xml:id and ids of other namespaces stay.
        if (const std::string* id = element.attributes.find("id")) old_ids.emplace(*id);
        return WalkAction::Keep;
    });
    if (old_ids.empty()) return;
    // One that tests a reference ("[href='#a']") would see it change, and the
    // id it names cannot change without it: nothing changes then.
    std::vector<Insertion> insertions;
    if (!guard.empty()) {
        const bool tested = svg::any_element(context.root, [&](const XmlElement& element) {
            return std::any_of(element.attributes.begin(), element.attributes.end(), [&](const svg::StringMapEntry& a) {
                insertions.clear();
                add_reference_insertions(element, a, old_ids, prefix, insertions);
                return !insertions.empty() && guard.guards(a.name);
            });
        });
        if (tested) return;
    }
    svg::walk_tree(context.root, [&](XmlElement& element, const WalkContext&) {
        if (std::string* id = element.attributes.find("id")) id->insert(0, prefix);
        return WalkAction::Keep;
    });
    svg::walk_tree(context.root, [&](XmlElement& element, const WalkContext&) {
        for (svg::StringMapEntry& attribute : element.attributes) {
            insertions.clear();
            add_reference_insertions(element, attribute, old_ids, prefix, insertions);
            if (!insertions.empty()) attribute.value = insert_at(attribute.value, insertions);
        }
        return WalkAction::Keep;
    });
    const std::string selector_prefix = css_identifier_prefix(prefix);
    for_each_style_element(context.root, [&](XmlElement& style) {
        const std::string text = svg::style_sheet_text(style);
        insertions.clear();
        add_url_insertions(text, old_ids, prefix, insertions);
        for (const IdSelector& selector : find_id_selectors(text)) {
            if (old_ids.contains(selector.id)) insertions.emplace_back(selector.offset, selector_prefix);
        }
        if (insertions.empty()) return;
        std::sort(insertions.begin(), insertions.end(),
                  [](const Insertion& a, const Insertion& b) { return a.first < b.first; });
        insert_into_sheet(style, insertions);
    });
}

}  // namespace krelo::optimizer
