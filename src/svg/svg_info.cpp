#include "svg/svg_info.h"

#include <set>
#include <vector>

#include "svg/declared_value.h"
#include "svg/element_utils.h"
#include "svg/style_sheet.h"
#include "svg/svg_report_source.h"
#include "base/white_space.h"
#include "base/ascii.h"

namespace krelo::svg {

namespace {

// Family names, each once, in ascending byte order.
using FontSet = std::set<std::string, std::less<>>;

// Splits `text` at every `separator` into views of it.
std::vector<std::string_view> split_at(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Adds the families of a font list ("A, 'B C', D") to `fonts`.
void add_font_list(std::string_view list, FontSet& fonts) {
    const std::vector<std::string_view> pieces = split_at(list, ',');
    for (std::string& family : split_quoted_list(pieces)) fonts.insert(std::move(family));
}

// The font-family declarations of a style sheet: those of every rule, at
// any depth (at-rules and nested rules alike, down to kMaxSheetNesting),
// read by the declaration reader. Property names are compared without
// regard to ASCII case, as CSS compares them.
void add_style_sheet_fonts(std::string_view sheet, FontSet& fonts) {
    for_each_sheet_rule(sheet, [&fonts](const SheetRule& rule) {
        if (rule.unread) return;
        for_each_css_declaration(rule.declarations, [&fonts](std::string_view name, std::string_view value) {
            if (equals_ignoring_ascii_case(name, "font-family")) add_font_list(value, fonts);
        });
    });
}

void add_element_fonts(const XmlElement& element, FontSet& fonts) {
    if (const auto family = get_attr_local(element, "font-family")) add_font_list(*family, fonts);
    // The style's deciding family, its name in any case, a `font`
    // shorthand's included.
    const DeclaredStyle declared(element);
    if (const auto family = declared.declared("font-family"); family && family->source == ValueSource::Style) {
        add_font_list(family->text, fonts);
    }
    if (is_style_element(element)) add_style_sheet_fonts(style_sheet_text(element), fonts);
}

json::Value attr_or_null(const XmlElement& element, std::string_view name) {
    const auto value = get_attr_local(element, name);
    return value ? json::Value(*value) : json::Value(nullptr);
}

std::uint64_t count_of(const std::map<std::string, std::uint64_t, std::less<>>& counts,
                       std::string_view name) {
    const auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

json::Value get_svg_info(std::string_view svg_argument) {
    const ReportDocument document = read_report_document(svg_argument);
    if (document.error) return json::Object{{"error", *document.error}};
    const XmlElement& root = *document.root;

    const std::vector<const XmlElement*> elements = collect_descendant_elements(root);
    std::map<std::string, std::uint64_t, std::less<>> counts;
    FontSet fonts;
    for (const XmlElement* element : elements) {
        const std::string_view name = local_name(element->name);
        auto it = counts.find(name);
        if (it == counts.end()) it = counts.emplace(std::string(name), 0).first;
        ++it->second;
        add_element_fonts(*element, fonts);
    }

    std::uint64_t shapes = 0;
    for (const std::string_view shape : {"rect", "circle", "ellipse", "line", "polyline", "polygon"}) {
        shapes += count_of(counts, shape);
    }
    json::Object element_counts;
    for (const auto& [name, count] : counts) element_counts.emplace(name, count);
    json::Array font_list(fonts.begin(), fonts.end());

    json::Object report;
    report.emplace("bytes", document.source.text.size());
    report.emplace("element_counts", std::move(element_counts));
    report.emplace("elements", elements.size());
    report.emplace("fonts", std::move(font_list));
    report.emplace("height", attr_or_null(root, "height"));
    report.emplace("images", count_of(counts, "image"));
    report.emplace("paths", count_of(counts, "path"));
    report.emplace("shapes", shapes);
    report.emplace("source", document.source.source_path ? json::Value(*document.source.source_path)
                                                         : json::Value(nullptr));
    report.emplace("text", count_of(counts, "text") + count_of(counts, "tspan"));
    report.emplace("viewBox", attr_or_null(root, "viewBox"));
    report.emplace("width", attr_or_null(root, "width"));
    return report;
}

}  // namespace krelo::svg
