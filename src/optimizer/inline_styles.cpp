// inlineStyles: style-sheet rules copied into the elements they select. See
// inline_styles.h for what is inlined and what stays in the sheets.

#include "optimizer/inline_styles.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/selector_matching.h"
#include "optimizer/style_and_id_passes.h"
#include "svg/cascaded_style.h"
#include "svg/property_grammar.h"
#include "svg/element_utils.h"
#include "svg/style_sheet.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;
using svg::CascadedStyle;
using svg::has_ascii_capital;
using svg::has_capitalised_names;

// ---- inlineStyles: reading the sheets -------------------------------------

// One selector of a rule block. Invariant: `block` indexes SheetRules::blocks.
struct SelectorEntry {
    std::string_view text;                // as written, trimmed
    std::optional<SimpleSelector> simple;  // none: left to the renderer
    std::size_t block = 0;
};

// A rule block of one sheet: where it stands and what it declares.
struct RuleBlock {
    std::vector<svg::Declaration> declarations;
    // Rules nest in it (CSS nesting): left to the sheet whole.
    bool nests_rules = false;
    std::size_t first_selector = 0;  // range in SheetRules::selectors
    std::size_t selector_count = 0;
};

// One `style` element's sheet. `text` owns what the items view.
struct Sheet {
    std::string text;
    std::vector<svg::SheetItem> items;
    std::vector<std::size_t> item_blocks;  // per item: its block index, or npos for an at-rule
    bool applies = true;                   // false: another type or medium, left whole
};

// The property family a declaration belongs to: the name up to its first
// inner "-" ("stroke-width" -> "stroke"), so that leaving "font" to the
// sheet also leaves "font-size" to it, and the reverse.
std::string_view property_family(std::string_view name) {
    if (name == "line-height") return "font";  // reset by the font shorthand
    const std::size_t dash = name.find('-', 1);
    return dash == std::string_view::npos ? name : name.substr(0, dash);
}

// Everything inlineStyles knows about the document's sheets.
// Invariant: the views in `selectors` point into `sheets[...].text` or
// `selector_texts`, both of which never move their strings.
struct SheetRules {
    std::deque<Sheet> sheets;
    std::deque<std::string> selector_texts;
    std::vector<RuleBlock> blocks;
    std::vector<SelectorEntry> selectors;
    TextSet left_to_sheet;  // property families some unmatched rule declares
    // Nothing is inlined: a sheet imports another (which may declare any
    // property), some declaration has a capitalised name, or a sheet's name
    // is in another case.
    bool inline_nothing = false;

    void leave_to_sheet(const std::vector<svg::Declaration>& declarations) {
        for (const svg::Declaration& declaration : declarations) {
            left_to_sheet.insert(std::string(property_family(declaration.name)));
        }
    }
    bool is_left_to_sheet(std::string_view name) const {
        return inline_nothing || left_to_sheet.find(property_family(name)) != left_to_sheet.end();
    }
    // True when every declaration of the selector's block was inlined.
    bool fully_inlined(const SelectorEntry& entry) const {
        if (!entry.simple) return false;
        for (const svg::Declaration& declaration : blocks[entry.block].declarations) {
            if (is_left_to_sheet(declaration.name)) return false;
        }
        return true;
    }
};

// Whether the renderer applies a sheet: CSS (or no type) for all media or
// the screen.
bool sheet_applies(const XmlElement& style) {
    if (auto type = svg::get_attr_local(style, "type")) {
        std::string_view t = trim_white_space(*type);
        if (!t.empty() && !equals_ignoring_ascii_case(t, "text/css")) return false;
    }
    if (auto media = svg::get_attr_local(style, "media")) {
        std::string_view m = trim_white_space(*media);
        if (!m.empty() && !equals_ignoring_ascii_case(m, "all") && !equals_ignoring_ascii_case(m, "screen")) {
            return false;
        }
    }
    return true;
}

// Leaves to the sheet every property declared in an at-rule (a grouping
// rule's rules, @font-face, @keyframes) or in a rule nested in another, at
// any depth. Deeper than the readers go, and with an imported sheet,
// anything may be declared: nothing is inlined.
void leave_at_rules_and_nested_rules_to_sheet(std::string_view text, SheetRules& rules) {
    svg::for_each_sheet_rule(text, [&rules](const svg::SheetRule& rule) {
        if (rule.unread || (rule.at_rule && svg::is_import_rule(rule.prelude))) rules.inline_nothing = true;
        if (!rule.unread && (rule.at_rule || rule.depth > 0)) {
            rules.leave_to_sheet(svg::read_css_declarations(rule.declarations));
        }
    });
}

void read_sheet(const XmlElement& style, SheetRules& rules) {
    Sheet& sheet = rules.sheets.emplace_back();
    sheet.text = svg::style_sheet_text(style);
    sheet.items = svg::read_style_sheet(sheet.text);
    sheet.applies = sheet_applies(style);
    leave_at_rules_and_nested_rules_to_sheet(sheet.text, rules);
    for (const svg::SheetItem& item : sheet.items) {
        if (item.at_rule || !item.body) {
            sheet.item_blocks.push_back(std::string_view::npos);
            continue;
        }
        sheet.item_blocks.push_back(rules.blocks.size());
        RuleBlock& block = rules.blocks.emplace_back();
        const svg::BlockContents contents = svg::read_block_contents(*item.body);
        // A rule that nests others is left to the sheet whole: its own
        // declarations, never its nested rules, are declarations.
        block.nests_rules = !contents.rules.empty();
        if (block.nests_rules) {
            for (std::string_view declaration : contents.declarations) {
                std::vector<svg::Declaration> read = svg::read_css_declarations(declaration);
                block.declarations.insert(block.declarations.end(), read.begin(), read.end());
            }
        } else {
            block.declarations = svg::read_css_declarations(*item.body);
        }
        if (has_capitalised_names(block.declarations)) rules.inline_nothing = true;
        // A declaration Chromium reads otherwise in a style attribute than
        // in a sheet ("width:10") keeps its family in the sheet.
        for (const svg::Declaration& declaration : block.declarations) {
            if (svg::reads_otherwise_in_style_attribute(declaration.name, svg::value_without_importance(declaration))) {
                rules.leave_to_sheet(std::vector<svg::Declaration>{declaration});
            }
        }
        block.first_selector = rules.selectors.size();
        const std::string& selector_text = rules.selector_texts.emplace_back(svg::strip_css_comments(item.prelude));
        for (std::string_view piece : svg::split_css_list(selector_text, ',')) {
            std::optional<SimpleSelector> simple;
            if (sheet.applies && !item.stray && !block.nests_rules) simple = read_simple_selector(piece);
            if (!simple) rules.leave_to_sheet(block.declarations);
            rules.selectors.push_back(SelectorEntry{piece, simple, rules.blocks.size() - 1});
        }
        block.selector_count = rules.selectors.size() - block.first_selector;
    }
}

// ---- inlineStyles: matching -----------------------------------------------

// The simple selectors, filed under their most telling part so that an
// element looks only at those that may match it.
struct SelectorIndex {
    TextMap<std::vector<std::size_t>> by_id, by_class, by_type;
    std::vector<std::size_t> universal;

    explicit SelectorIndex(const SheetRules& rules) {
        for (std::size_t i = 0; i < rules.selectors.size(); ++i) {
            const std::optional<SimpleSelector>& s = rules.selectors[i].simple;
            if (!s) continue;
            if (!s->id.empty()) {
                by_id[std::string(s->id)].push_back(i);
            } else if (!s->class_name.empty()) {
                by_class[std::string(s->class_name)].push_back(i);
            } else if (!s->type.empty() && s->type != "*") {
                by_type[std::string(s->type)].push_back(i);
            } else {
                universal.push_back(i);
            }
        }
    }

    static void add(const TextMap<std::vector<std::size_t>>& map, std::string_view key, std::vector<std::size_t>& out) {
        auto it = map.find(key);
        if (it != map.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
};

bool matches(const SimpleSelector& s, std::string_view name, const std::vector<std::string_view>& classes,
             std::optional<std::string_view> id) {
    if (!s.type.empty() && s.type != "*" && s.type != name) return false;
    if (!s.class_name.empty() && std::find(classes.begin(), classes.end(), s.class_name) == classes.end()) return false;
    if (!s.id.empty() && (!id || *id != s.id)) return false;
    return true;
}

// What the matching rules declare for one kind of element, cascaded: the
// normal declarations and the important ones apart, since the element's own
// declarations go between them.
struct MatchedRules {
    CascadedStyle normal;
    CascadedStyle important;
    bool any = false;
};

// Adds to `matched` the declarations of the selectors among `candidates`
// that select the element, in cascade order: specificity, then document
// order (the selector index).
void add_matching(const SheetRules& rules, std::vector<std::size_t>& candidates, std::string_view name,
                  const std::vector<std::string_view>& classes, std::optional<std::string_view> id,
                  MatchedRules& matched) {
    std::erase_if(candidates, [&](std::size_t i) { return !matches(*rules.selectors[i].simple, name, classes, id); });
    std::sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
        const unsigned sa = rules.selectors[a].simple->specificity;
        const unsigned sb = rules.selectors[b].simple->specificity;
        return sa != sb ? sa < sb : a < b;
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (std::size_t i : candidates) {
        for (const svg::Declaration& declaration : rules.blocks[rules.selectors[i].block].declarations) {
            if (rules.is_left_to_sheet(declaration.name)) continue;
            (declaration.important ? matched.important : matched.normal).add(declaration);
            matched.any = true;
        }
    }
}

// The rules that select an element, cascaded. Selectors fall into three
// tiers of specificity that never overlap: "*" and types (0 and 1), those
// with a class (1000, 1001), those with an id (1000000 and up). So the
// result for a name is kept, the class tier is added once per name and
// class attribute, and only an id that some selector names costs more: each
// element is matched against the selectors that may select it, not against
// every rule.
class RuleMatcher {
  public:
    explicit RuleMatcher(const SheetRules& rules) : rules_(rules), index_(rules) {}

    // Valid until the next call.
    const MatchedRules& match(std::string_view name, std::string_view class_value,
                              const std::vector<std::string_view>& classes, std::optional<std::string_view> id) {
        const MatchedRules& kind = of_kind(name, class_value, classes);
        if (!id || !index_.by_id.contains(*id)) return kind;
        with_id_ = kind;
        std::vector<std::size_t> candidates;
        SelectorIndex::add(index_.by_id, *id, candidates);
        add_matching(rules_, candidates, name, classes, id, with_id_);
        return with_id_;
    }

  private:
    const MatchedRules& of_name(std::string_view name) {
        auto it = by_name_.find(name);
        if (it != by_name_.end()) return it->second;
        MatchedRules matched;
        std::vector<std::size_t> candidates = index_.universal;
        SelectorIndex::add(index_.by_type, name, candidates);
        add_matching(rules_, candidates, name, {}, std::nullopt, matched);
        return by_name_.emplace(std::string(name), std::move(matched)).first->second;
    }

    const MatchedRules& of_kind(std::string_view name, std::string_view class_value,
                                const std::vector<std::string_view>& classes) {
        std::string key(name);
        key += '\0';
        key += class_value;
        auto it = by_kind_.find(key);
        if (it != by_kind_.end()) return it->second;
        MatchedRules matched = of_name(name);
        std::vector<std::size_t> candidates;
        for (std::string_view class_name : classes) SelectorIndex::add(index_.by_class, class_name, candidates);
        add_matching(rules_, candidates, name, classes, std::nullopt, matched);
        return by_kind_.emplace(std::move(key), std::move(matched)).first->second;
    }

    const SheetRules& rules_;
    const SelectorIndex index_;
    TextMap<MatchedRules> by_name_;
    TextMap<MatchedRules> by_kind_;
    MatchedRules with_id_;
};

// Applies the rules to every element.
void apply_style_rules(XmlElement& root, const SheetRules& rules) {
    RuleMatcher matcher(rules);
    svg::walk_tree(root, [&](XmlElement& element, const WalkContext&) {
        if (svg::is_style_element(element)) return WalkAction::SkipChildren;
        const std::string_view name = svg::local_name(element.name);
        const std::string_view class_value = svg::get_attr_local(element, "class").value_or("");
        // The class names, split at white space as CSS reads them.
        const std::vector<std::string_view> classes = svg::split_at_css_blanks(class_value);
        const std::optional<std::string_view> id = svg::get_attr_local(element, "id");
        const MatchedRules* matched = &matcher.match(name, class_value, classes, id);
        if (!matched->any) return WalkAction::Keep;
        const std::vector<svg::Declaration> own = svg::read_css_declarations(svg::get_attr_local(element, "style").value_or(""));
        CascadedStyle style = matched->normal;
        for (const svg::Declaration& declaration : own) {
            if (!declaration.important) style.add(declaration);
        }
        style.add_all(matched->important.entries());
        for (const svg::Declaration& declaration : own) {
            if (declaration.important) style.add(declaration);
        }
        svg::set_attr(element, "style", style.text());
        return WalkAction::Keep;
    });
}

// ---- inlineStyles: what stays in the sheets -------------------------------

// The sheet without what was inlined: at-rules as written, and each rule
// block with the selectors that were not fully inlined.
std::string remaining_sheet_text(const Sheet& sheet, const SheetRules& rules) {
    std::string out;
    for (std::size_t i = 0; i < sheet.items.size(); ++i) {
        const svg::SheetItem& item = sheet.items[i];
        const std::size_t block_index = sheet.item_blocks[i];
        if (block_index == std::string_view::npos) {
            out.append(sheet.text, item.start, item.end - item.start);
            continue;
        }
        const RuleBlock& block = rules.blocks[block_index];
        std::string selectors;
        for (std::size_t s = block.first_selector; s < block.first_selector + block.selector_count; ++s) {
            if (rules.fully_inlined(rules.selectors[s])) continue;
            if (!selectors.empty()) selectors += ',';
            selectors += rules.selectors[s].text;
        }
        if (selectors.empty() || (block.declarations.empty() && !block.nests_rules)) continue;
        out += selectors;
        out += '{';
        out += *item.body;
        out += '}';
    }
    return out;
}

// Keeps in each applying sheet only what was not inlined; removes sheets
// left empty, unless a sheet sees element order, which counts their places,
// or a sheet's attribute selector tests an attribute they carry: those are
// left empty. Sheets are met in the same order as when they were read.
void reduce_style_elements(XmlElement& root, const SheetRules& rules, const SheetFacts& facts) {
    const bool keep_places = facts.sees_element_order;
    std::size_t next = 0;
    svg::walk_tree(root, [&](XmlElement& element, const WalkContext& where) {
        if (!svg::is_style_element(element)) return WalkAction::Keep;
        const Sheet& sheet = rules.sheets[next++];
        if (!sheet.applies) return WalkAction::SkipChildren;
        std::string rest = remaining_sheet_text(sheet, rules);
        if (trim_white_space(rest).empty() && !keep_places && !facts.attributes.guards_any(element)) {
            return remove_element(element, where);
        }
        if (rest == sheet.text) return WalkAction::SkipChildren;
        const bool cdata = std::any_of(element.children.begin(), element.children.end(),
                                       [](const svg::XmlNode& n) { return std::holds_alternative<svg::XmlCData>(n); });
        element.children.clear();
        if (cdata && rest.find("]]>") == std::string::npos) {
            element.children.emplace_back(svg::XmlCData{std::move(rest)});
        } else {
            element.children.emplace_back(svg::XmlText{std::move(rest)});
        }
        return WalkAction::SkipChildren;
    });
}

}  // namespace

void inline_styles_pass(PassContext& context) {
    const SheetFacts& facts = context.sheets();
    // A sheet that tests `style` attributes sees every one written.
    if (facts.attributes.guards("style")) return;
    SheetRules rules;
    svg::walk_tree(context.root, [&rules](XmlElement& element, const WalkContext&) {
        if (!svg::is_style_element(element)) {
            auto style = svg::get_attr_local(element, "style");
            if (style && has_ascii_capital(*style) && has_capitalised_names(svg::read_css_declarations(*style))) {
                rules.inline_nothing = true;
            }
            return WalkAction::Keep;
        }
        // A sheet named in another case (<STYLE>) applies where a page
        // inlines the document, not where an XML reader reads it: its rules
        // written into style attributes would apply in both.
        if (svg::local_name(element.name) != "style") rules.inline_nothing = true;
        read_sheet(element, rules);
        return WalkAction::SkipChildren;
    });
    if (!rules.blocks.empty()) apply_style_rules(context.root, rules);
    if (context.flag(kRemoveStyleElement) && !rules.sheets.empty()) reduce_style_elements(context.root, rules, facts);
    minify_styles(context.root, facts, context.cascades());
}

}  // namespace krelo::optimizer
