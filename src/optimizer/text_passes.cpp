// The text passes: cuts of the raw text before parsing, and the namespace
// declarations removed from the written text.

#include "optimizer/text_passes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "base/ascii.h"

namespace krelo::optimizer {
namespace {

// Where a construct found at a start marker ends: the offset just after its
// end marker, and whether it stays in the text instead of being cut.
struct ConstructEnd {
    std::size_t end = 0;
    bool keep = false;
};

// Finds the end of the construct that starts at offset 0 of `text`; none
// when its end marker is missing.
using EndFinder = std::optional<ConstructEnd> (*)(std::string_view text);

std::size_t find_marker(std::string_view text, std::string_view marker, bool ignore_case) {
    return ignore_case ? find_ignore_ascii_case(text, marker) : text.find(marker);
}

// Cuts every construct that begins with `marker` and ends where `find_end`
// says, as if searching again from the start after every cut, in one pass.
//
// The text is compacted in place: bytes before `write` are final, bytes from
// `read` on are still to be scanned. A cut can join the bytes before it and
// after it into a new marker, so after each cut the last (marker length - 1)
// final bytes go back in front of `read` and are scanned again; nothing
// earlier can be part of a new match. Every byte is so scanned a bounded
// number of times: linear in the text.
void cut_constructs(std::string& text, std::string_view marker, bool ignore_case, EndFinder find_end) {
    char* data = text.data();
    std::size_t write = 0;
    std::size_t read = 0;
    const std::size_t rescan = marker.size() - 1;
    while (read < text.size()) {
        std::string_view rest(data + read, text.size() - read);
        const std::size_t found = find_marker(rest, marker, ignore_case);
        if (found == std::string_view::npos) break;
        std::memmove(data + write, data + read, found);
        write += found;
        read += found;
        const std::optional<ConstructEnd> end = find_end(std::string_view(data + read, text.size() - read));
        if (!end) break;
        if (end->keep) {
            std::memmove(data + write, data + read, end->end);
            write += end->end;
            read += end->end;
            continue;
        }
        read += end->end;
        const std::size_t back = std::min(rescan, write);
        read -= back;
        write -= back;
        std::memmove(data + read, data + write, back);
    }
    if (write == read) return;  // nothing was cut
    std::memmove(data + write, data + read, text.size() - read);
    text.resize(write + text.size() - read);
}

// The offset just after the first `marker` at or after `from`; none without one.
std::optional<std::size_t> end_after(std::string_view text, std::string_view marker, std::size_t from) {
    const std::size_t at = text.find(marker, from);
    if (at == std::string_view::npos) return std::nullopt;
    return at + marker.size();
}

// Inside a document type declaration's internal subset, starting right after
// its "[": the offset just after the closing "]", and whether the subset
// declares entities or attribute lists. Quoted literals, comments and
// processing instructions are skipped whole, so their "]" and ">" count for
// nothing. None when the subset does not close.
std::optional<std::pair<std::size_t, bool>> skip_internal_subset(std::string_view text, std::size_t at) {
    bool declares = false;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        std::optional<std::size_t> next;
        if (rest.starts_with("<!--")) {
            next = end_after(text, "-->", at + 4);
        } else if (rest.starts_with("<?")) {
            next = end_after(text, "?>", at + 2);
        } else if (rest[0] == '"' || rest[0] == '\'') {
            next = end_after(text, rest.substr(0, 1), at + 1);
        } else if (rest[0] == ']') {
            return std::pair<std::size_t, bool>{at + 1, declares};
        } else {
            declares = declares || rest.starts_with("<!ENTITY") || rest.starts_with("<!ATTLIST");
            next = at + 1;
        }
        if (!next) return std::nullopt;
        at = *next;
    }
    return std::nullopt;
}

std::optional<ConstructEnd> doctype_end(std::string_view text) {
    constexpr std::size_t kMarkerLength = 9;  // "<!doctype"
    bool declares = false;
    bool subset_seen = false;
    for (std::size_t at = kMarkerLength; at < text.size(); ++at) {
        if (text[at] == '>') return ConstructEnd{at + 1, declares};
        if (text[at] == '[' && !subset_seen) {
            subset_seen = true;
            auto subset = skip_internal_subset(text, at + 1);
            if (!subset) return std::nullopt;
            declares = subset->second;
            at = subset->first - 1;
        }
    }
    return std::nullopt;
}

std::optional<ConstructEnd> xml_declaration_end(std::string_view text) {
    auto end = end_after(text, "?>", 1);
    if (!end) return std::nullopt;
    return ConstructEnd{*end, false};
}

std::optional<ConstructEnd> comment_end(std::string_view text) {
    auto end = end_after(text, "-->", 4);
    if (!end) return std::nullopt;
    return ConstructEnd{*end, false};
}

// ---- namespace declarations in written markup ------------------------------

// One attribute of a start tag: [begin, end) covers the blanks before it,
// its name, "=" and its quoted value.
struct AttributeSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view name;
};

bool is_tag_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view prefix_of(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

bool is_declaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

// Reads the markup of a written document: start and end tags with their
// names and attributes; comments, CDATA sections and processing
// instructions are passed over. Fails on anything the writer does not write.
class WrittenMarkup {
  public:
    explicit WrittenMarkup(std::string_view text) : text_(text) {}

    // Collects the prefixes in use and the declarations; false when the
    // text does not read as written markup.
    bool read() {
        std::size_t at = 0;
        while ((at = text_.find('<', at)) != std::string_view::npos) {
            std::optional<std::size_t> next = read_markup(at);
            if (!next) return false;
            at = *next;
        }
        return true;
    }

    // The text without the declarations whose prefix nothing uses.
    std::string without_unused_declarations() const {
        std::string out;
        out.reserve(text_.size());
        std::size_t copied = 0;
        for (const AttributeSpan& declaration : declarations_) {
            std::string_view name = declaration.name;
            if (name != "xmlns" && used_.contains(name.substr(6))) continue;
            out.append(text_.substr(copied, declaration.begin - copied));
            copied = declaration.end;
        }
        out.append(text_.substr(copied));
        return out;
    }

  private:
    std::optional<std::size_t> read_markup(std::size_t at) {
        const std::string_view rest = text_.substr(at);
        if (rest.starts_with("<!--")) return end_after(text_, "-->", at + 4);
        if (rest.starts_with("<![CDATA[")) return end_after(text_, "]]>", at + 9);
        if (rest.starts_with("<?")) return end_after(text_, "?>", at + 2);
        if (rest.starts_with("</")) {
            auto end = end_after(text_, ">", at + 2);
            if (end) use_prefix_of(text_.substr(at + 2, *end - 1 - (at + 2)));
            return end;
        }
        return read_start_tag(at + 1);
    }

    std::optional<std::size_t> read_start_tag(std::size_t at) {
        const std::size_t name_start = at;
        while (at < text_.size() && !is_tag_blank(text_[at]) && text_[at] != '/' && text_[at] != '>') ++at;
        if (at == name_start) return std::nullopt;
        use_prefix_of(text_.substr(name_start, at - name_start));
        while (true) {
            const std::size_t attribute_start = at;
            while (at < text_.size() && is_tag_blank(text_[at])) ++at;
            if (at >= text_.size()) return std::nullopt;
            if (text_[at] == '>') return at + 1;
            if (text_.substr(at).starts_with("/>")) return at + 2;
            if (at == attribute_start) return std::nullopt;  // attributes are separated by blanks
            const std::size_t name_begin = at;
            while (at < text_.size() && text_[at] != '=' && !is_tag_blank(text_[at]) && text_[at] != '>') ++at;
            if (at >= text_.size() || text_[at] != '=' || at == name_begin) return std::nullopt;
            const std::string_view name = text_.substr(name_begin, at - name_begin);
            ++at;
            if (at >= text_.size() || (text_[at] != '"' && text_[at] != '\'')) return std::nullopt;
            auto value_end = end_after(text_, text_.substr(at, 1), at + 1);
            if (!value_end) return std::nullopt;
            at = *value_end;
            if (is_declaration(name)) {
                declarations_.push_back(AttributeSpan{attribute_start, at, name});
            } else {
                use_prefix_of(name);
            }
        }
    }

    void use_prefix_of(std::string_view name) {
        std::string_view prefix = prefix_of(name);
        if (!prefix.empty()) used_.insert(prefix);
    }

    std::string_view text_;
    std::vector<AttributeSpan> declarations_;
    std::set<std::string_view, std::less<>> used_;
};

}  // namespace

void remove_doctype_text(std::string& text) { cut_constructs(text, "<!doctype", true, doctype_end); }

void remove_xml_declaration_text(std::string& text) { cut_constructs(text, "<?xml", true, xml_declaration_end); }

void remove_comments_text(std::string& text) { cut_constructs(text, "<!--", false, comment_end); }

void remove_xmlns_post_pass(std::string& text) {
    WrittenMarkup markup(text);
    if (markup.read()) text = markup.without_unused_declarations();
}

}  // namespace krelo::optimizer
