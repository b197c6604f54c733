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

// The kinds of markup the text passes know. Each pass cuts constructs of one
// kind and passes over the others whole, so no pass cuts inside another
// construct: "<!--" inside a CDATA section is style sheet text, not a
// comment.
enum class Construct { Comment, CData, Instruction, Doctype, Other };

// A construct found at a "<": its kind and the offset just after its end.
// `declares` tells, for a document type declaration, whether its internal
// subset declares entities or attribute lists (then it stays for the
// reader). Other: a "<" that begins none of the constructs (a tag, stray
// text); `end` is then 1.
struct ConstructAt {
    Construct kind = Construct::Other;
    std::size_t end = 1;
    bool declares = false;
};

// The longest opener a construct is recognized by ("<![CDATA[",
// "<!doctype"): after a cut, this many bytes less one before it are read
// again, since the cut may have joined them with what follows into a new
// opener.
constexpr std::size_t kLongestOpener = 9;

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

// A document type declaration starting at offset 0; none when it does not end.
std::optional<ConstructAt> doctype_at(std::string_view text) {
    constexpr std::size_t kMarkerLength = 9;  // "<!doctype"
    bool declares = false;
    bool subset_seen = false;
    for (std::size_t at = kMarkerLength; at < text.size(); ++at) {
        if (text[at] == '>') return ConstructAt{Construct::Doctype, at + 1, declares};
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

// The construct that begins at offset 0 of `text` (which starts with "<");
// none when it has no end, in which case it and everything after it stay.
std::optional<ConstructAt> construct_at(std::string_view text) {
    auto ending = [&](Construct kind, std::string_view marker, std::size_t from) -> std::optional<ConstructAt> {
        auto end = end_after(text, marker, from);
        if (!end) return std::nullopt;
        return ConstructAt{kind, *end, false};
    };
    if (text.starts_with("<!--")) return ending(Construct::Comment, "-->", 4);
    if (text.starts_with("<![CDATA[")) return ending(Construct::CData, "]]>", 9);
    if (text.starts_with("<?")) return ending(Construct::Instruction, "?>", 2);
    if (text.size() >= 9 && equals_ignoring_ascii_case(text.substr(0, 9), "<!doctype")) return doctype_at(text);
    return ConstructAt{};
}

// Whether a pass cuts the construct `text` (whole, delimiters included) of
// kind `at.kind`.
using CutRule = bool (*)(const ConstructAt& at, std::string_view text);

// Cuts every construct that `cuts` names, passing over the others whole, as
// if searching again from the start after every cut, in one pass.
//
// The text is compacted in place: bytes before `write` are final, bytes from
// `read` on are still to be scanned. A cut can join the bytes before it and
// after it into a new opener, so after each cut the last (kLongestOpener - 1)
// final bytes go back in front of `read` and are scanned again, never those
// of a construct passed over (`floor`): nothing earlier can be part of a new
// match. Every byte is so scanned a bounded number of times: linear in the
// text.
void cut_constructs(std::string& text, CutRule cuts) {
    char* data = text.data();
    std::size_t write = 0;
    std::size_t read = 0;
    std::size_t floor = 0;
    auto keep = [&](std::size_t count) {
        std::memmove(data + write, data + read, count);
        write += count;
        read += count;
    };
    while (read < text.size()) {
        const void* open = std::memchr(data + read, '<', text.size() - read);
        if (open == nullptr) break;
        keep(static_cast<std::size_t>(static_cast<const char*>(open) - (data + read)));
        const std::string_view rest(data + read, text.size() - read);
        const std::optional<ConstructAt> at = construct_at(rest);
        if (!at) break;
        if (at->kind == Construct::Other) {
            keep(1);
        } else if (!cuts(*at, rest.substr(0, at->end))) {
            keep(at->end);
            floor = write;
        } else {
            read += at->end;
            const std::size_t back = std::min(kLongestOpener - 1, write - floor);
            read -= back;
            write -= back;
            std::memmove(data + read, data + write, back);
        }
    }
    if (write == read) return;  // nothing was cut
    std::memmove(data + write, data + read, text.size() - read);
    text.resize(write + text.size() - read);
}

bool is_tag_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The target of the processing instruction `text` ("<?target ...?>").
std::string_view instruction_target(std::string_view text) {
    std::size_t end = 2;
    while (end < text.size() && !is_tag_blank(text[end]) && !text.substr(end).starts_with("?>")) ++end;
    return text.substr(2, end - 2);
}

bool cuts_doctype(const ConstructAt& at, std::string_view) { return at.kind == Construct::Doctype && !at.declares; }

bool cuts_xml_declaration(const ConstructAt& at, std::string_view text) {
    return at.kind == Construct::Instruction && equals_ignoring_ascii_case(instruction_target(text), "xml");
}

bool cuts_comment(const ConstructAt& at, std::string_view) { return at.kind == Construct::Comment; }

// ---- style sheet instructions before the root ----------------------------

// The value of the pseudo-attribute `name` in the data of a style sheet
// instruction (name="value" or name='value' pairs); none when absent or when
// the data does not read as such pairs.
std::optional<std::string_view> pseudo_attribute(std::string_view data, std::string_view name) {
    std::size_t at = 0;
    while (true) {
        while (at < data.size() && is_tag_blank(data[at])) ++at;
        if (at >= data.size()) return std::nullopt;
        const std::size_t name_start = at;
        while (at < data.size() && data[at] != '=' && !is_tag_blank(data[at])) ++at;
        const std::string_view found = data.substr(name_start, at - name_start);
        while (at < data.size() && is_tag_blank(data[at])) ++at;
        if (at >= data.size() || data[at] != '=' || found.empty()) return std::nullopt;
        ++at;
        while (at < data.size() && is_tag_blank(data[at])) ++at;
        if (at >= data.size() || (data[at] != '"' && data[at] != '\'')) return std::nullopt;
        const std::size_t close = data.find(data[at], at + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (found == name) return data.substr(at + 1, close - at - 1);
        at = close + 1;
    }
}

// True for "<?xml-stylesheet ...?>" bringing a CSS style sheet.
bool is_css_style_sheet(std::string_view instruction) {
    if (instruction_target(instruction) != "xml-stylesheet") return false;
    const std::string_view data = instruction.substr(16, instruction.size() - 18);
    const std::optional<std::string_view> type = pseudo_attribute(data, "type");
    return type && *type == "text/css" && pseudo_attribute(data, "href");
}

// ---- namespace declarations in written markup ------------------------------

// One attribute of a start tag: [begin, end) covers the blanks before it,
// its name, "=" and its quoted value.
struct AttributeSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view name;
};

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

void remove_doctype_text(std::string& text) { cut_constructs(text, cuts_doctype); }

void remove_xml_declaration_text(std::string& text) { cut_constructs(text, cuts_xml_declaration); }

void remove_comments_text(std::string& text) { cut_constructs(text, cuts_comment); }

std::vector<std::string_view> leading_css_style_sheets(std::string_view text) {
    std::vector<std::string_view> sheets;
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (true) {
        while (at < text.size() && is_tag_blank(text[at])) ++at;
        if (at >= text.size() || text[at] != '<') return sheets;
        const std::optional<ConstructAt> construct = construct_at(text.substr(at));
        if (!construct || construct->kind == Construct::Other || construct->kind == Construct::CData) return sheets;
        const std::string_view whole = text.substr(at, construct->end);
        if (construct->kind == Construct::Instruction && is_css_style_sheet(whole)) sheets.push_back(whole);
        at += construct->end;
    }
}

void remove_xmlns_post_pass(std::string& text) {
    WrittenMarkup markup(text);
    if (markup.read()) text = markup.without_unused_declarations();
}

}  // namespace krelo::optimizer
