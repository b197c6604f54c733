#include "svg/reference_scanner.h"

#include "base/ascii.h"
#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::svg {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::size_t skip_blanks(std::string_view text, std::size_t at) {
    while (at < text.size() && is_blank(text[at])) ++at;
    return at;
}

// Reads the reference that starts with "url(" at `start`; none when what
// follows is not "#id" closed as the header describes.
std::optional<UrlReference> read_url_at(std::string_view text, std::size_t start) {
    std::size_t at = skip_blanks(text, start + 4);
    char quote = 0;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) quote = text[at++];
    if (at >= text.size() || text[at] != '#') return std::nullopt;
    const std::size_t id_start = ++at;
    while (at < text.size() && text[at] != ')' && !is_blank(text[at]) && (quote == 0 ? text[at] != '"' && text[at] != '\'' : text[at] != quote)) {
        ++at;
    }
    const std::size_t id_end = at;
    if (id_end == id_start) return std::nullopt;
    if (quote != 0) {
        if (at >= text.size() || text[at] != quote) return std::nullopt;
        ++at;
    }
    at = skip_blanks(text, at);
    if (at >= text.size() || text[at] != ')') return std::nullopt;
    return UrlReference{start, at + 1, text.substr(id_start, id_end - id_start)};
}

void add_url_references(std::string_view text, ReferenceKind kind, const XmlElement& element,
                        std::string_view attribute, std::vector<IdReference>& out) {
    for (const UrlReference& url : find_url_references(text)) out.push_back(IdReference{std::string(url.id), kind, &element, attribute});
}

}  // namespace

std::vector<UrlReference> find_url_references(std::string_view text) {
    std::vector<UrlReference> found;
    std::size_t from = 0;
    while (true) {
        std::size_t start = find_ignore_ascii_case(text, "url(", from);
        if (start == std::string_view::npos) break;
        if (auto url = read_url_at(text, start)) {
            found.push_back(*url);
            from = url->end;
        } else {
            from = start + 4;
        }
    }
    return found;
}

std::optional<std::string_view> href_fragment(std::string_view value) {
    if (value.size() < 2 || value.front() != '#') return std::nullopt;
    return value.substr(1);
}

std::vector<IdReference> scan_references(const XmlElement& root) {
    std::vector<IdReference> out;
    walk_tree(root, [&out](const XmlElement& element, const ReadWalkContext&) {
        for (const StringMapEntry& attribute : element.attributes) {
            const std::optional<std::string_view> name = svg_attr_name(element, attribute.name);
            if (!name) continue;  // another namespace's: no renderer follows it
            if (*name == "href") {
                if (auto id = href_fragment(attribute.value)) {
                    out.push_back(IdReference{std::string(*id), ReferenceKind::Href, &element, attribute.name});
                }
            }
            add_url_references(attribute.value, ReferenceKind::AttributeUrl, element, attribute.name, out);
        }
        if (local_name(element.name) == "style") {
            add_url_references(style_sheet_text(element), ReferenceKind::StyleSheetUrl, element, {}, out);
        }
        return WalkAction::Keep;
    });
    return out;
}

}  // namespace krelo::svg
