#include "svg/html_reading.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/ascii.h"
#include "svg/css_tokenizer.h"
#include "svg/element_utils.h"
#include "svg/qualified_names.h"

namespace krelo::svg {
namespace {

// ---- the HTML names the rules single out --------------------------------------------

// What a rule needs to know of an HTML element by name, beyond its traits.
enum class Tag : unsigned char {
    Other,
    A,
    Button,
    Caption,
    Cell,         // td, th
    Col,
    ColumnGroup,  // colgroup
    DdOrDt,
    Form,
    Input,
    Li,
    Math,
    Nobr,
    Optgroup,
    Option,
    P,
    RawInTable,   // script, style: what a table holds in place besides its parts
    Row,          // tr
    Ruby,
    RubyBase,     // rb
    RubyText,     // rp, rt
    RubyTextContainer,  // rtc
    Svg,
    Table,
    TableSection,  // tbody, thead, tfoot
};

enum Trait : std::uint16_t {
    // Special in every edition of the parser and none of address, div, p:
    // the search for an open li, dd or dt ends at it.
    kEndsItemSearch = 1 << 0,
    // Closes a p element open in button scope.
    kClosesP = 1 << 1,
    kVoid = 1 << 2,
    kRawText = 1 << 3,
    kEscapableRawText = 1 << 4,
    kEndless = 1 << 5,
    // A boundary of the parser's default scope (and so of button scope).
    kScopeBoundary = 1 << 6,
    // Puts a marker on the list of active formatting elements.
    kMarker = 1 << 7,
    kHeading = 1 << 8,
    // Closed by the parser's "generate implied end tags".
    kImpliedEnd = 1 << 9,
    // A part of a table: only its own place in a table holds it.
    kTablePart = 1 << 10,
    // Never put in place, wherever it stands: merged into the page's own
    // html or body, ignored, replacing the body (frameset), holding a
    // fragment apart from the tree (template), changing how what follows is
    // read (select, plaintext), renamed (image) or rebuilt (isindex, in an
    // older edition).
    kNeverInPlace = 1 << 11,
    // The parser drops a line feed right after its start tag.
    kDropsLineFeed = 1 << 12,
};

struct HtmlName {
    std::string_view name;
    Tag tag;
    std::uint16_t traits;
};

constexpr std::uint16_t kBlock = kEndsItemSearch | kClosesP;
constexpr std::uint16_t kVoidSpecial = kEndsItemSearch | kVoid;
constexpr std::uint16_t kRaw = kEndsItemSearch | kRawText;
constexpr std::uint16_t kScoped = kEndsItemSearch | kScopeBoundary | kMarker;
constexpr std::uint16_t kPart = kEndsItemSearch | kTablePart;
constexpr std::uint16_t kHeadingTraits = kBlock | kHeading;

// Sorted by name. Names that are special in the current edition but not in
// an older one (figcaption, hgroup, main, search, summary) do not end the
// search for an open li, dd or dt, nor does dialog, which is no special
// element; address, div and p never do.
constexpr std::array kHtmlNames = std::to_array<HtmlName>({
    {"a", Tag::A, 0},
    {"address", Tag::Other, kClosesP},
    {"applet", Tag::Other, kScoped},
    {"area", Tag::Other, kVoidSpecial},
    {"article", Tag::Other, kBlock},
    {"aside", Tag::Other, kBlock},
    {"base", Tag::Other, kVoidSpecial},
    {"basefont", Tag::Other, kVoidSpecial},
    {"bgsound", Tag::Other, kVoidSpecial},
    {"blockquote", Tag::Other, kBlock},
    {"body", Tag::Other, kEndsItemSearch | kNeverInPlace},
    {"br", Tag::Other, kVoidSpecial},
    {"button", Tag::Button, kEndsItemSearch},
    {"caption", Tag::Caption, kScoped | kTablePart},
    {"center", Tag::Other, kBlock},
    {"col", Tag::Col, kPart | kVoid},
    {"colgroup", Tag::ColumnGroup, kPart},
    {"dd", Tag::DdOrDt, kBlock | kImpliedEnd},
    {"details", Tag::Other, kBlock},
    {"dialog", Tag::Other, kClosesP},
    {"dir", Tag::Other, kBlock},
    {"div", Tag::Other, kClosesP},
    {"dl", Tag::Other, kBlock},
    {"dt", Tag::DdOrDt, kBlock | kImpliedEnd},
    {"embed", Tag::Other, kVoidSpecial},
    {"fieldset", Tag::Other, kBlock},
    {"figcaption", Tag::Other, kClosesP},
    {"figure", Tag::Other, kBlock},
    {"footer", Tag::Other, kBlock},
    {"form", Tag::Form, kBlock},
    {"frame", Tag::Other, kVoidSpecial | kNeverInPlace},
    {"frameset", Tag::Other, kEndsItemSearch | kNeverInPlace},
    {"h1", Tag::Other, kHeadingTraits},
    {"h2", Tag::Other, kHeadingTraits},
    {"h3", Tag::Other, kHeadingTraits},
    {"h4", Tag::Other, kHeadingTraits},
    {"h5", Tag::Other, kHeadingTraits},
    {"h6", Tag::Other, kHeadingTraits},
    {"head", Tag::Other, kEndsItemSearch | kNeverInPlace},
    {"header", Tag::Other, kBlock},
    {"hgroup", Tag::Other, kClosesP},
    {"hr", Tag::Other, kBlock | kVoid},
    {"html", Tag::Other, kEndsItemSearch | kScopeBoundary | kNeverInPlace},
    {"iframe", Tag::Other, kRaw},
    {"image", Tag::Other, kNeverInPlace},
    {"img", Tag::Other, kVoidSpecial},
    {"input", Tag::Input, kVoidSpecial},
    {"isindex", Tag::Other, kNeverInPlace},
    {"keygen", Tag::Other, kVoidSpecial},
    {"li", Tag::Li, kBlock | kImpliedEnd},
    {"link", Tag::Other, kVoidSpecial},
    {"listing", Tag::Other, kBlock | kDropsLineFeed},
    {"main", Tag::Other, kClosesP},
    {"marquee", Tag::Other, kScoped},
    {"math", Tag::Math, 0},
    {"menu", Tag::Other, kBlock},
    {"meta", Tag::Other, kVoidSpecial},
    {"nav", Tag::Other, kBlock},
    {"nobr", Tag::Nobr, 0},
    {"noembed", Tag::Other, kRaw},
    {"noframes", Tag::Other, kRaw},
    {"noscript", Tag::Other, kRaw},
    {"object", Tag::Other, kScoped},
    {"ol", Tag::Other, kBlock},
    {"optgroup", Tag::Optgroup, kImpliedEnd},
    {"option", Tag::Option, kImpliedEnd},
    {"p", Tag::P, kClosesP | kImpliedEnd},
    {"param", Tag::Other, kVoidSpecial},
    {"plaintext", Tag::Other, kBlock | kEndless | kNeverInPlace},
    {"pre", Tag::Other, kBlock | kDropsLineFeed},
    {"rb", Tag::RubyBase, kImpliedEnd},
    {"rp", Tag::RubyText, kImpliedEnd},
    {"rt", Tag::RubyText, kImpliedEnd},
    {"rtc", Tag::RubyTextContainer, kImpliedEnd},
    {"ruby", Tag::Ruby, 0},
    {"script", Tag::RawInTable, kRaw},
    {"search", Tag::Other, kClosesP},
    {"section", Tag::Other, kBlock},
    {"select", Tag::Other, kEndsItemSearch | kNeverInPlace},
    {"source", Tag::Other, kVoidSpecial},
    {"style", Tag::RawInTable, kRaw},
    {"summary", Tag::Other, kClosesP},
    {"svg", Tag::Svg, 0},
    // Closes a p only in a page that is not in quirks mode: counted as
    // closing it in every page.
    {"table", Tag::Table, kEndsItemSearch | kScopeBoundary | kClosesP},
    {"tbody", Tag::TableSection, kPart},
    {"td", Tag::Cell, kScoped | kTablePart},
    {"template", Tag::Other, kScoped | kNeverInPlace},
    {"textarea", Tag::Other, kEndsItemSearch | kEscapableRawText | kDropsLineFeed},
    {"tfoot", Tag::TableSection, kPart},
    {"th", Tag::Cell, kScoped | kTablePart},
    {"thead", Tag::TableSection, kPart},
    {"title", Tag::Other, kEndsItemSearch | kEscapableRawText},
    {"tr", Tag::Row, kPart},
    {"track", Tag::Other, kVoidSpecial},
    {"ul", Tag::Other, kBlock},
    {"wbr", Tag::Other, kVoidSpecial},
    {"xmp", Tag::Other, kRaw | kClosesP},
});

static_assert(std::ranges::is_sorted(kHtmlNames, {}, &HtmlName::name));
static_assert(kHtmlNames.size() < 255);

constexpr std::size_t kLongestHtmlName = 10;  // "blockquote"

// The entry of the unprefixed `element`'s name, read in lower case; none
// for any other name.
const HtmlName* find_html_name(const XmlElement& element) {
    if (element.prefix || element.name.size() > kLongestHtmlName) return nullptr;
    std::array<char, kLongestHtmlName> lowered{};
    std::ranges::transform(element.name, lowered.begin(), [](char c) { return ascii_lower(c); });
    const std::string_view name(lowered.data(), element.name.size());
    const auto* found = std::ranges::lower_bound(kHtmlNames, name, {}, &HtmlName::name);
    return found != kHtmlNames.end() && found->name == name ? found : nullptr;
}

const HtmlName* parent_entry(const PageContext& context) {
    return context.parent == 0 ? nullptr : &kHtmlNames[context.parent - 1];
}

bool has_name(const XmlElement& element, std::string_view lower_name) {
    return !element.prefix && equals_ignoring_ascii_case(element.name, lower_name);
}

template <std::size_t N>
bool has_one_of_names(const XmlElement& element, const std::array<std::string_view, N>& lower_names) {
    return std::ranges::any_of(lower_names, [&element](std::string_view name) { return has_name(element, name); });
}

// The value of the attribute that the page's tokenizer gives `lower_name`:
// the first written without a prefix under that name in any ASCII case
// (it drops later ones that differ only in case).
std::optional<std::string_view> page_attribute(const XmlElement& element, std::string_view lower_name) {
    for (const StringMapEntry& attribute : element.attributes) {
        if (equals_ignoring_ascii_case(attribute.name, lower_name)) return std::string_view(attribute.value);
    }
    return std::nullopt;
}

// ---- foreign content ----------------------------------------------------------------

// The start tags at which the parser leaves SVG or MathML content (font
// only with some attributes, kFontBreakoutAttributes).
constexpr std::array<std::string_view, 44> kBreakoutNames = {
    "b",    "big",  "blockquote", "body",    "br",   "center", "code", "dd",   "div",    "dl",   "dt",
    "em",   "embed", "h1",        "h2",      "h3",   "h4",     "h5",   "h6",   "head",   "hr",   "i",
    "img",  "li",   "listing",    "menu",    "meta", "nobr",   "ol",   "p",    "pre",    "ruby", "s",
    "small", "span", "strong",    "strike",  "sub",  "sup",    "table", "tt",  "u",      "ul",   "var",
};

constexpr std::array<std::string_view, 3> kFontBreakoutAttributes = {"color", "face", "size"};

bool breaks_out_of_foreign_content(const XmlElement& element) {
    if (has_name(element, "font")) {
        return std::ranges::any_of(element.attributes, [](const StringMapEntry& attribute) {
            return std::ranges::any_of(kFontBreakoutAttributes, [&attribute](std::string_view name) {
                return equals_ignoring_ascii_case(attribute.name, name);
            });
        });
    }
    return has_one_of_names(element, kBreakoutNames);
}

constexpr std::array<std::string_view, 3> kSvgHtmlIntegrationPoints = {"foreignobject", "desc", "title"};
constexpr std::array<std::string_view, 5> kMathTextIntegrationPoints = {"mi", "mo", "mn", "ms", "mtext"};
constexpr std::array<std::string_view, 2> kMathTextMathMlNames = {"mglyph", "malignmark"};
constexpr std::array<std::string_view, 2> kHtmlEncodings = {"text/html", "application/xhtml+xml"};

bool has_html_encoding(const XmlElement& annotation) {
    const std::optional<std::string_view> encoding = page_attribute(annotation, "encoding");
    return encoding && is_html_encoding(*encoding);
}

// The scopes that end at an integration point or MathML text integration
// point (each a boundary of the default scope and a special element).
void enter_scope_boundary(PageContext& inside) {
    inside.p_in_button_scope = false;
    inside.button_in_scope = false;
    inside.nobr_in_scope = false;
    inside.ruby_in_scope = false;
    inside.li_open = false;
    inside.dd_or_dt_open = false;
}

// An element put in place in SVG or MathML content (`space`).
PageReading foreign_element(const PageContext& context, const XmlElement& element, PageNamespace space) {
    PageReading reading{.space = space, .content = HtmlContent::Markup, .in_place = true, .inside = context};
    PageContext& inside = reading.inside;
    inside.parent = 0;
    inside.content = space == PageNamespace::Svg ? PageContext::Content::Svg : PageContext::Content::MathMl;
    if (space == PageNamespace::Svg && has_one_of_names(element, kSvgHtmlIntegrationPoints)) {
        inside.content = PageContext::Content::Html;
    } else if (space == PageNamespace::MathMl && has_one_of_names(element, kMathTextIntegrationPoints)) {
        inside.content = PageContext::Content::MathText;
    } else if (space == PageNamespace::MathMl && has_name(element, "annotation-xml")) {
        inside.content =
            has_html_encoding(element) ? PageContext::Content::Html : PageContext::Content::Annotation;
    } else {
        return reading;
    }
    enter_scope_boundary(inside);
    return reading;
}

// ---- HTML content -------------------------------------------------------------------

HtmlContent html_content_of(std::uint16_t traits) {
    if (traits & kVoid) return HtmlContent::Void;
    if (traits & kRawText) return HtmlContent::RawText;
    if (traits & kEscapableRawText) return HtmlContent::EscapableRawText;
    if (traits & kEndless) return HtmlContent::Endless;
    return HtmlContent::Markup;
}

// True when a table, its body or its row holds `element` in place: the
// style and script elements and a hidden input, which the table modes
// read as "in head" and "in body" would; anything else is moved before the
// table.
bool stays_in_table(Tag tag, const XmlElement& element) {
    if (tag == Tag::RawInTable) return true;
    if (tag != Tag::Input) return false;
    const std::optional<std::string_view> type = page_attribute(element, "type");
    return type && equals_ignoring_ascii_case(*type, "hidden");
}

// True when the HTML rules of the context's insertion mode put an element
// named by `entry` (none: a name no rule singles out) in place.
bool html_start_tag_in_place(const PageContext& context, const HtmlName* entry, const XmlElement& element) {
    const Tag tag = entry ? entry->tag : Tag::Other;
    const std::uint16_t traits = entry ? entry->traits : 0;
    if (traits & kNeverInPlace) return false;
    switch (context.mode) {
        case InsertionMode::ColumnGroup: return tag == Tag::Col;
        case InsertionMode::Table:
            return tag == Tag::Caption || tag == Tag::ColumnGroup || tag == Tag::TableSection ||
                   stays_in_table(tag, element);
        case InsertionMode::TableBody: return tag == Tag::Row || stays_in_table(tag, element);
        case InsertionMode::Row: return tag == Tag::Cell || stays_in_table(tag, element);
        case InsertionMode::Body:
        case InsertionMode::Cell:
        case InsertionMode::Caption: break;  // "in body", but for the parts of a table
    }
    // Outside its place a table part is ignored, or closes the cell or
    // caption that holds it.
    if (traits & kTablePart) return false;
    if ((traits & kClosesP) && context.p_in_button_scope) return false;
    const HtmlName* parent = parent_entry(context);
    const Tag parent_tag = parent ? parent->tag : Tag::Other;
    const std::uint16_t parent_traits = parent ? parent->traits : 0;
    // A heading closes a heading that is the current node.
    if ((traits & kHeading) && (parent_traits & kHeading)) return false;
    // Below a ruby, these close the elements that "generate implied end
    // tags" closes (an older edition closes fewer: either way counts).
    const bool ruby_closes = context.ruby_in_scope && (parent_traits & kImpliedEnd);
    switch (tag) {
        case Tag::Li: return !context.li_open;
        case Tag::DdOrDt: return !context.dd_or_dt_open;
        case Tag::Button: return !context.button_in_scope;
        case Tag::Nobr: return !context.nobr_in_scope;
        case Tag::A: return !context.a_open;
        case Tag::Form: return !context.form_open;
        case Tag::Option:
        case Tag::Optgroup: return parent_tag != Tag::Option;
        case Tag::RubyBase:
        case Tag::RubyTextContainer: return !ruby_closes;
        case Tag::RubyText: return !(ruby_closes && parent_tag != Tag::RubyTextContainer);
        default: return true;
    }
}

// The state inside an HTML element named by `entry` (none: any other name).
PageContext inside_html_element(const PageContext& context, const HtmlName* entry) {
    PageContext inside = context;
    inside.content = PageContext::Content::Html;
    inside.parent = entry ? static_cast<std::uint8_t>(entry - kHtmlNames.data() + 1) : 0;
    if (entry == nullptr) return inside;
    const Tag tag = entry->tag;
    const std::uint16_t traits = entry->traits;
    switch (tag) {
        case Tag::Table: inside.mode = InsertionMode::Table; break;
        case Tag::TableSection: inside.mode = InsertionMode::TableBody; break;
        case Tag::Row: inside.mode = InsertionMode::Row; break;
        case Tag::Cell: inside.mode = InsertionMode::Cell; break;
        case Tag::Caption: inside.mode = InsertionMode::Caption; break;
        case Tag::ColumnGroup: inside.mode = InsertionMode::ColumnGroup; break;
        default: break;
    }
    const bool boundary = (traits & kScopeBoundary) != 0;
    inside.p_in_button_scope = tag == Tag::P || (inside.p_in_button_scope && !boundary && tag != Tag::Button);
    inside.button_in_scope = tag == Tag::Button || (inside.button_in_scope && !boundary);
    inside.nobr_in_scope = tag == Tag::Nobr || (inside.nobr_in_scope && !boundary);
    inside.ruby_in_scope = tag == Tag::Ruby || (inside.ruby_in_scope && !boundary);
    const bool ends_search = (traits & kEndsItemSearch) != 0;
    inside.li_open = tag == Tag::Li || (inside.li_open && !ends_search);
    inside.dd_or_dt_open = tag == Tag::DdOrDt || (inside.dd_or_dt_open && !ends_search);
    inside.a_open = tag == Tag::A || (inside.a_open && !(traits & kMarker));
    inside.form_open = inside.form_open || tag == Tag::Form;
    return inside;
}

// The element that the parser inserts as the parent of an element named by
// `entry` in the context's insertion mode, where it inserts one: a table's
// mode reads a tr as if a tbody start tag came first, and a col as if a
// colgroup one did.
ImpliedParent implied_parent(const PageContext& context, const HtmlName* entry) {
    if (entry == nullptr || context.mode != InsertionMode::Table) return ImpliedParent::None;
    if (entry->tag == Tag::Row) return ImpliedParent::TableBody;
    if (entry->tag == Tag::Col) return ImpliedParent::ColumnGroup;
    return ImpliedParent::None;
}

// A start tag read by the HTML rules of the context's insertion mode.
PageReading read_html_start_tag(const PageContext& context, const XmlElement& element) {
    const HtmlName* entry = find_html_name(element);
    PageReading reading;
    reading.in_place = html_start_tag_in_place(context, entry, element);
    if (!reading.in_place) reading.implied = implied_parent(context, entry);
    const Tag tag = entry ? entry->tag : Tag::Other;
    if (tag == Tag::Svg || tag == Tag::Math) {
        const PageNamespace space = tag == Tag::Svg ? PageNamespace::Svg : PageNamespace::MathMl;
        const bool in_place = reading.in_place;
        reading = foreign_element(context, element, space);
        reading.in_place = in_place;
        return reading;
    }
    reading.space = PageNamespace::Html;
    reading.content = html_content_of(entry ? entry->traits : 0);
    reading.drops_leading_line_feed = entry != nullptr && (entry->traits & kDropsLineFeed) != 0;
    reading.inside = inside_html_element(context, entry);
    return reading;
}

// ---- names ---------------------------------------------------------------------------

// The SVG names whose capitals the parser restores in SVG content. Other SVG names with capitals (meshGradient,
// hatchPath, solidColor) it leaves in lower case.
constexpr std::array<std::string_view, 37> kSvgNamesWithCapitals = {
    "altGlyph",         "altGlyphDef",       "altGlyphItem",       "animateColor",      "animateMotion",
    "animateTransform", "clipPath",          "feBlend",            "feColorMatrix",     "feComponentTransfer",
    "feComposite",      "feConvolveMatrix",  "feDiffuseLighting",  "feDisplacementMap", "feDistantLight",
    "feDropShadow",     "feFlood",           "feFuncA",            "feFuncB",           "feFuncG",
    "feFuncR",          "feGaussianBlur",    "feImage",            "feMerge",           "feMergeNode",
    "feMorphology",     "feOffset",          "fePointLight",       "feSpecularLighting", "feSpotLight",
    "feTile",           "feTurbulence",      "foreignObject",      "glyphRef",          "linearGradient",
    "radialGradient",   "textPath",
};

// A start tag in SVG or MathML content.
PageReading read_foreign_start_tag(const PageContext& context, const XmlElement& element, PageNamespace space) {
    if (breaks_out_of_foreign_content(element)) {
        // The parser leaves the foreign content and reads the tag as HTML.
        PageContext html = context;
        html.content = PageContext::Content::Html;
        PageReading reading = read_html_start_tag(html, element);
        reading.in_place = false;
        return reading;
    }
    return foreign_element(context, element, space);
}

}  // namespace

std::string_view namespace_uri_of(PageNamespace space) {
    switch (space) {
        case PageNamespace::Svg: return kSvgNamespaceUri;
        case PageNamespace::MathMl: return kMathMlNamespaceUri;
        case PageNamespace::Html: break;
    }
    return kXhtmlNamespaceUri;
}

PageContext page_body_context() { return PageContext{}; }

PageReadingStack::PageReadingStack(const XmlElement& root) : contexts_{page_body_context()} {
    if (is_svg_element(root) && !has_name(root, "svg")) contexts_.back().content = PageContext::Content::Svg;
}

PageReading PageReadingStack::read(const XmlElement& element) const { return read_start_tag(contexts_.back(), element); }

std::string page_tag_name(std::string_view written, PageNamespace space) {
    std::string name(written);
    std::ranges::transform(name, name.begin(), [](char c) { return ascii_lower(c); });
    if (space != PageNamespace::Svg) return name;
    const auto* found = std::ranges::find_if(
        kSvgNamesWithCapitals, [&name](std::string_view svg_name) { return equals_ignoring_ascii_case(svg_name, name); });
    return found != kSvgNamesWithCapitals.end() ? std::string(*found) : name;
}

bool starts_a_tag(std::string_view written) {
    return !written.empty() && ascii_lower(written.front()) >= 'a' && ascii_lower(written.front()) <= 'z';
}

PageReading read_start_tag(const PageContext& context, const XmlElement& element) {
    switch (context.content) {
        case PageContext::Content::Html: return read_html_start_tag(context, element);
        case PageContext::Content::Svg: return read_foreign_start_tag(context, element, PageNamespace::Svg);
        case PageContext::Content::MathMl: return read_foreign_start_tag(context, element, PageNamespace::MathMl);
        case PageContext::Content::MathText:
            if (has_one_of_names(element, kMathTextMathMlNames)) {
                return foreign_element(context, element, PageNamespace::MathMl);
            }
            return read_html_start_tag(context, element);
        case PageContext::Content::Annotation:
            if (has_name(element, "svg")) return read_html_start_tag(context, element);
            return read_foreign_start_tag(context, element, PageNamespace::MathMl);
    }
    return read_html_start_tag(context, element);
}

bool is_html_encoding(std::string_view value) {
    return std::ranges::any_of(kHtmlEncodings, [value](std::string_view html) {
        return equals_ignoring_ascii_case(value, html);
    });
}

bool text_stays_in_place(const PageContext& inside, std::string_view text) {
    const HtmlName* parent = parent_entry(inside);
    if (inside.content != PageContext::Content::Html || parent == nullptr) return true;
    const Tag tag = parent->tag;
    if (tag != Tag::Table && tag != Tag::TableSection && tag != Tag::Row && tag != Tag::ColumnGroup) return true;
    return std::ranges::all_of(text, is_css_blank);
}

bool has_html_raw_text_name(const XmlElement& element) {
    const HtmlName* entry = find_html_name(element);
    return entry != nullptr && (entry->traits & (kRawText | kEscapableRawText | kEndless)) != 0;
}

}  // namespace krelo::svg
