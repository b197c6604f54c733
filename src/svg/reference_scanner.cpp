#include "svg/reference_scanner.h"

#include "base/ascii.h"
#include "svg/css_tokenizer.h"
#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::svg {
namespace {

// Where the written id begins in a URL whose decoded text starts with "#"
// and whose written text starts at `at`: after the "#", or after the
// escape that wrote it.
std::size_t id_start_after_hash(std::string_view text, std::size_t at) {
    if (text[at] != '\\') return at + 1;
    std::string ignored;
    return decode_css_escape(text, at + 1, ignored);
}

// A reference when the decoded URL `url` is "#" and an id.
std::optional<UrlReference> reference_to(std::string_view url, std::string_view text, std::size_t start,
                                         std::size_t end, std::size_t written_url_start) {
    if (url.size() < 2 || url.front() != '#') return std::nullopt;
    return UrlReference{start, end, id_start_after_hash(text, written_url_start), std::string(url.substr(1))};
}

void add_url_references(std::string_view text, ReferenceKind kind, const XmlElement& element,
                        std::string_view attribute, std::vector<IdReference>& out) {
    for (UrlReference& url : find_url_references(text)) out.push_back(IdReference{std::move(url.id), kind, &element, attribute});
}

}  // namespace

std::vector<UrlReference> find_url_references(std::string_view text) {
    std::vector<UrlReference> found;
    // "url(" stands in the text as it is unless an escape wrote it.
    if (text.find('(') == std::string_view::npos) return found;
    if (text.find('\\') == std::string_view::npos && find_ignore_ascii_case(text, "url(") == std::string_view::npos) {
        return found;
    }
    // The quoted form is read across tokens: "url(", blanks, the string,
    // blanks, ")". `open` is the offset of its "url(" while one is read.
    std::size_t open = std::string_view::npos;
    std::string quoted;            // the string's decoded value, once read
    std::size_t quoted_at = 0;     // where its text begins, after the quote
    bool have_string = false;
    auto finish_quoted = [&](std::size_t end) {
        if (open != std::string_view::npos && have_string) {
            if (auto url = reference_to(quoted, text, open, end, quoted_at)) found.push_back(std::move(*url));
        }
        open = std::string_view::npos;
        have_string = false;
    };
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        if (open != std::string_view::npos) {
            if (token.kind == CssTokenKind::String && !have_string) {
                quoted.assign(token.value);
                quoted_at = token.start + 1;
                have_string = true;
                continue;
            }
            if (token.kind == CssTokenKind::CloseParen) {
                finish_quoted(token.end);
                continue;
            }
            open = std::string_view::npos;
            have_string = false;
        }
        if (token.kind == CssTokenKind::Url) {
            std::size_t written = text.find('(', token.start) + 1;
            while (written < text.size() && is_css_blank(text[written])) ++written;
            if (auto url = reference_to(token.value, text, token.start, token.end, written)) found.push_back(std::move(*url));
        } else if (token.kind == CssTokenKind::Function && equals_ignoring_ascii_case(token.value, "url")) {
            open = token.start;
        }
    }
    finish_quoted(text.size());  // a browser closes what the text leaves open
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
        if (is_style_element(element)) {
            add_url_references(style_sheet_text(element), ReferenceKind::StyleSheetUrl, element, {}, out);
        }
        return WalkAction::Keep;
    });
    return out;
}

}  // namespace krelo::svg
