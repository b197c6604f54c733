// write_svg_document: an element tree back to SVG text.
//
// The tree is serialized into one growing string; in compact mode every
// " />" becomes "/>" (childless elements are closed with "/>" directly, and
// the raw contents of comments, CDATA sections and PIs, where ">" is not
// escaped, are squeezed as they are written; the text of raw-text elements
// in the HTML-page mode, where ">" is not escaped either, is text and stays
// as it is), then whitespace between tags is removed in one linear pass,
// except inside `text` elements, whose spans the writer records; finally
// the ends are trimmed. The two compact rules commute: a removed run is
// followed by "<", a removed space by "/".

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "svg/svg_document.h"
#include "base/white_space.h"
#include "svg/blank_text.h"
#include "svg/element_utils.h"
#include "svg/html_reading.h"
#include "pathdata/number_format.h"

namespace krelo::svg {
namespace {

// Which characters need escaping: 1 in text and attribute values, 2 only in
// attribute values. Every XML reader turns a tab, line feed or carriage
// return written as itself in an attribute value into a space, so those are
// written as character references to read back as they are; in text it
// turns a carriage return (alone, or before a line feed) into a line feed,
// so a carriage return is written as a reference there too.
constexpr std::array<unsigned char, 256> make_escape_table() {
    std::array<unsigned char, 256> table{};
    table['&'] = 1;
    table['<'] = 1;
    table['>'] = 1;
    table['"'] = 2;
    table['\''] = 2;
    table['\t'] = 2;
    table['\n'] = 2;
    table['\r'] = 1;
    return table;
}
constexpr std::array<unsigned char, 256> kEscapeTable = make_escape_table();

std::string_view escape_of(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&apos;";
        case '\t': return "&#9;";
        case '\n': return "&#xA;";
        default: return "&#xD;";  // '\r'
    }
}

// The index of the first byte of `text` at or after `from` that needs
// escaping (table class 1, or 1 and 2 when `max_class` is 2), or its size.
// Most attribute values (path data) need none, so the scan goes sixteen
// bytes at a time where SSE2 is there.
std::size_t find_escape(std::string_view text, std::size_t from, unsigned char max_class) {
    const char* data = text.data();
    std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i quot = _mm_set1_epi8('"');
    const __m128i apos = _mm_set1_epi8('\'');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)),
                                    _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, cr)));
        if (max_class == 2) {
            hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(v, quot), _mm_cmpeq_epi8(v, apos)));
            hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, tab)));
        }
        if (int mask = _mm_movemask_epi8(hits)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < size; ++i) {
        unsigned char cls = kEscapeTable[static_cast<unsigned char>(data[i])];
        if (cls != 0 && cls <= max_class) return i;
    }
    return size;
}

// Appends `text`, escaping the characters of table class 1 (text) or of
// classes 1 and 2 (attribute values): `max_class` 1 or 2.
void append_escaped(std::string& out, std::string_view text, unsigned char max_class) {
    std::size_t run = 0;
    for (std::size_t at = find_escape(text, 0, max_class); at < text.size();
         at = find_escape(text, run, max_class)) {
        out.append(text.data() + run, at - run);
        out.append(escape_of(text[at]));
        run = at + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

// Appends the whole text of an element that a page reads as raw text
// (html_reading.h), where it decodes no reference: as append_escaped for
// text, but with ">" written as it is, so that "div>p" in a style sheet
// reads the same both ways; a ">" that ends "]]>" (which XML forbids in
// text) stays escaped. "<" and "&" stay escaped, as XML needs: a page then
// reads "&lt;" and "&amp;" as they stand, which can never close the element
// (the sanitizer leaves no such text to be read two ways). A carriage
// return is written as the line feed both readers read for one written as
// itself (nothing when a line feed follows it: the pair is one line feed),
// since the page would read a reference to it as it stands.
void append_raw_text_escaped(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t at = find_escape(text, 0, 1); at < text.size(); at = find_escape(text, at + 1, 1)) {
        if (text[at] == '>' && !text.substr(0, at).ends_with("]]")) continue;
        out.append(text.data() + run, at - run);
        if (text[at] != '\r') {
            out.append(escape_of(text[at]));
        } else if (at + 1 == text.size() || text[at + 1] != '\n') {
            out.push_back('\n');
        }
        run = at + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

// Text the compaction keeps, in the output: offsets [begin, end).
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Serializes a tree.
//
// Invariants: `text_depth_` counts the open `text` elements; while it is not
// zero no layout is added. `text_spans_` holds, in output order, the
// [begin, end) offsets of the content of every outermost `text` element
// written so far; `blank_spans_` those of every blank Text node written
// outside them (blank_text.h), which stay only where a sheet may use
// ":empty". `scope_` maps each prefix to the URI that the open elements
// have written for it (the innermost declaration wins; the default binding
// is empty when absent); `undo_` records, for every binding written, the
// prefix and the URI it had before, so closing an element restores the
// scope of its parent. The flag of WriterFlags is told by the page
// readings handed down, present only with it.
class DocumentWriter {
  public:
    // Most documents are icons of a few kilobytes: starting with room for
    // one spares the first rounds of growth.
    DocumentWriter(bool pretty, std::size_t indent)
        : pretty_(pretty), indent_(indent) {
        out_.reserve(4096);
    }

    std::string take() { return std::move(out_); }
    const std::vector<TextSpan>& text_spans() const { return text_spans_; }
    const std::vector<TextSpan>& blank_spans() const { return blank_spans_; }

    // Writes `element`; with the HTML-page flag, `page` is how a page reads
    // its start tag (html_reading.h), and null otherwise.
    void write_element(const XmlElement& element, const NamespaceBindings* parent_bindings, std::size_t depth,
                       const PageReading* page) {
        const bool html_element = page != nullptr && page->space == PageNamespace::Html;
        const HtmlContent content = html_element ? page->content : HtmlContent::Markup;
        std::size_t scope_mark = undo_.size();
        out_ += '<';
        append_name(element);
        if (element.namespaces && element.namespaces.get() != parent_bindings) write_bindings(*element.namespaces);
        for (const StringMapEntry& attribute : element.attributes) {
            out_ += ' ';
            out_ += attribute.name;
            out_ += "=\"";
            append_escaped(out_, attribute.value, 2);
            out_ += '"';
        }
        // An HTML reader takes <style/> outside SVG content for a start tag
        // alone; written with an end tag everywhere, such an element reads
        // the same wherever it lands and wherever it is read again. A void
        // element holds nothing for a page, which closes it at once.
        const bool end_tag = (html_element && content != HtmlContent::Void) ||
                             (page != nullptr && has_html_raw_text_name(element));
        if ((element.children.empty() || content == HtmlContent::Void) && !end_tag) {
            out_ += pretty_ ? " />" : "/>";
        } else {
            out_ += '>';
            const bool opens_text = is_text_element(element);
            const std::size_t content_begin = out_.size();
            if (opens_text) ++text_depth_;
            if (content == HtmlContent::RawText || content == HtmlContent::EscapableRawText) {
                write_text_alone(element, content == HtmlContent::RawText);
            } else {
                write_children(element, depth, page != nullptr ? &page->inside : nullptr);
            }
            if (opens_text && --text_depth_ == 0) text_spans_.push_back(TextSpan{content_begin, out_.size()});
            out_ += "</";
            append_name(element);
            out_ += '>';
        }
        restore_scope(scope_mark);
    }

  private:
    void append_name(const XmlElement& element) {
        if (element.prefix) {
            out_ += *element.prefix;
            out_ += ':';
        }
        out_ += element.name;
    }

    std::optional<std::string_view> binding_in_scope(std::string_view prefix) const {
        auto it = scope_.find(prefix);
        if (it != scope_.end()) return it->second;
        if (prefix.empty()) return std::string_view();
        return std::nullopt;
    }

    void bind(std::string_view prefix, std::string_view uri) {
        auto [it, inserted] = scope_.try_emplace(prefix, uri);
        undo_.emplace_back(prefix, inserted ? std::nullopt : std::optional<std::string_view>(it->second));
        it->second = uri;
    }

    void restore_scope(std::size_t mark) {
        while (undo_.size() > mark) {
            auto& [prefix, previous] = undo_.back();
            if (previous) {
                scope_.find(prefix)->second = *previous;
            } else {
                scope_.erase(prefix);
            }
            undo_.pop_back();
        }
    }

    // Writes the bindings that the output does not have in scope yet: the
    // default one first (the map orders the empty prefix first), then the
    // prefixes in byte order. An empty default binding is written only to
    // undeclare a default namespace that an ancestor declared.
    void write_bindings(const NamespaceBindings& bindings) {
        for (const auto& [prefix, uri] : bindings) {
            if (prefix == "xml" || prefix == "xmlns") continue;
            if (!prefix.empty() && uri.empty()) continue;  // not expressible in XML 1.0
            if (binding_in_scope(prefix) == std::string_view(uri)) continue;
            if (prefix.empty()) {
                out_ += " xmlns=\"";
            } else {
                out_ += " xmlns:";
                out_ += prefix;
                out_ += "=\"";
            }
            append_escaped(out_, uri, 2);
            out_ += '"';
            bind(prefix, uri);
        }
    }

    void new_line(std::size_t levels) {
        out_ += '\n';
        out_.append(indent_ * levels, ' ');
    }

    // Writes the children of an element at `depth` (the root is 0); with
    // the HTML-page flag, `page` is the state in which a page reads their
    // start tags, null otherwise. In pretty mode markup that follows markup
    // starts an indented line, outside `text` elements; text stays where it
    // falls.
    void write_children(const XmlElement& element, std::size_t depth, const PageContext* page) {
        const bool layout = pretty_ && text_depth_ == 0;
        bool last_was_markup = true;  // the element's own start tag
        for (const XmlNode& child : element.children) {
            if (const auto* text = std::get_if<XmlText>(&child)) {
                const std::size_t begin = out_.size();
                append_escaped(out_, text->text, 1);
                if (text_depth_ == 0 && !text->text.empty() && is_xml_blank(text->text)) {
                    blank_spans_.push_back(TextSpan{begin, out_.size()});
                }
                last_was_markup = false;
                continue;
            }
            if (const auto* cdata = std::get_if<XmlCData>(&child)) {
                append_cdata(cdata->text);
                last_was_markup = false;
                continue;
            }
            const auto* sub = std::get_if<XmlElement>(&child);
            std::optional<PageReading> reading;
            if (sub != nullptr && page != nullptr) {
                reading = read_start_tag(*page, *sub);
                // No end tag closes it for a page, which would read the rest
                // of itself as its text.
                if (reading->space == PageNamespace::Html && reading->content == HtmlContent::Endless) continue;
            }
            if (layout && last_was_markup) new_line(depth + 1);
            last_was_markup = true;
            if (sub != nullptr) {
                write_element(*sub, element.namespaces.get(), depth + 1, reading ? &*reading : nullptr);
            } else if (const auto* comment = std::get_if<XmlComment>(&child)) {
                append_comment(comment->text);
            } else {
                append_pi(std::get<XmlProcessingInstruction>(child));
            }
        }
        if (layout && last_was_markup) new_line(depth);
    }

    // Writes the content of an element that a page reads as text alone:
    // its text and CDATA as one text. Its child elements, comments and
    // processing instructions are left out: a page would read their markup
    // as part of the text (a style sheet, for a style element), while an XML
    // reader leaves them out of it. Raw text (`raw`) is written as
    // append_raw_text_escaped writes it, since a page decodes no reference
    // in it; escapable raw text is escaped as any text.
    void write_text_alone(const XmlElement& element, bool raw) {
        const std::string text = style_sheet_text(element);
        if (raw) {
            append_raw_text_escaped(out_, text);
        } else {
            append_escaped(out_, text, 1);
        }
    }

    // In compact mode, replaces every " />" written since `from` by "/>".
    void squeeze_close_marks(std::size_t from) {
        if (pretty_) return;
        std::size_t write = from;
        for (std::size_t read = from; read < out_.size(); ++read) {
            if (out_[read] == ' ' && out_.compare(read, 3, " />") == 0) continue;
            out_[write++] = out_[read];
        }
        out_.resize(write);
    }

    void append_cdata(std::string_view text) {
        std::size_t from = out_.size();
        out_ += "<![CDATA[";
        for (std::size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>")) {
            out_.append(text.substr(0, at));
            out_ += "]]]]><![CDATA[>";
            text.remove_prefix(at + 3);
        }
        out_ += text;
        out_ += "]]>";
        squeeze_close_marks(from);
    }

    void append_comment(std::string_view text) {
        std::size_t from = out_.size();
        out_ += "<!--";
        if (!starts_with_white_space(text)) out_ += ' ';
        out_ += text;
        if (!ends_with_white_space(text)) out_ += ' ';
        out_ += "-->";
        squeeze_close_marks(from);
    }

    void append_pi(const XmlProcessingInstruction& pi) {
        std::size_t from = out_.size();
        out_ += "<?";
        out_ += pi.target;
        if (pi.data && !pi.data->empty()) {
            out_ += ' ';
            out_ += *pi.data;
        }
        out_ += "?>";
        squeeze_close_marks(from);
    }

    bool pretty_;
    std::size_t indent_;
    std::size_t text_depth_ = 0;
    std::string out_;
    std::vector<TextSpan> text_spans_;
    std::vector<TextSpan> blank_spans_;
    std::map<std::string_view, std::string_view, std::less<>> scope_;
    std::vector<std::pair<std::string_view, std::optional<std::string_view>>> undo_;
};

// Removes every run of XML white space that follows a ">" and is followed by
// a "<", in place, except runs that start inside one of `kept` (ascending
// [begin, end) offsets into `text`). Other white space (a no-break space) is
// a character like any other. The scan resumes right after each run,
// which may itself be a ">". Stretches without ">" are moved in bulk.
void remove_space_between_tags(std::string& text, const std::vector<TextSpan>& kept) {
    auto next_kept = kept.begin();
    std::string_view view(text);
    char* data = text.data();
    std::size_t write = 0;
    std::size_t read = 0;
    while (read < view.size()) {
        const void* found = std::memchr(view.data() + read, '>', view.size() - read);
        std::size_t stop = found ? static_cast<std::size_t>(static_cast<const char*>(found) - view.data()) + 1
                                 : view.size();
        if (write != read) std::memmove(data + write, data + read, stop - read);
        write += stop - read;
        read = stop;
        if (!found) break;
        if (read < view.size()) {
            unsigned char next = static_cast<unsigned char>(view[read]);
            if (next == '<' || (next > ' ' && next < 0x80)) continue;  // no whitespace here
        }
        while (next_kept != kept.end() && next_kept->end <= read) ++next_kept;
        if (next_kept != kept.end() && next_kept->begin <= read) continue;
        std::size_t run_end = read;
        while (run_end < view.size() && is_xml_white_space(view[run_end])) ++run_end;
        if (run_end != read && run_end < view.size() && view[run_end] == '<') read = run_end;
    }
    text.resize(write);
}

}  // namespace

Result<std::string> write_svg_document(const XmlElement& root, bool pretty, std::size_t indent, WriterFlags flags) {
    if (pretty && indent > pathdata::kMaxWriterCount) {
        return fail("Could not serialize SVG: indent must be at most " + std::to_string(pathdata::kMaxWriterCount));
    }
    DocumentWriter writer(pretty, indent);
    // A page reads the root's start tag where it reads its body's content.
    if (flags.for_html_pages) {
        const PageReading page = read_start_tag(page_body_context(), root);
        writer.write_element(root, nullptr, 0, &page);
    } else {
        writer.write_element(root, nullptr, 0, nullptr);
    }
    std::string text = writer.take();
    if (!pretty) {
        if (writer.blank_spans().empty() || !sheets_may_match_empty(root)) {
            remove_space_between_tags(text, writer.text_spans());
        } else {
            std::vector<TextSpan> kept;
            kept.reserve(writer.text_spans().size() + writer.blank_spans().size());
            std::merge(writer.text_spans().begin(), writer.text_spans().end(), writer.blank_spans().begin(),
                       writer.blank_spans().end(), std::back_inserter(kept),
                       [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
            remove_space_between_tags(text, kept);
        }
    }
    std::string_view trimmed = trim_white_space(text);
    if (trimmed.size() != text.size()) {
        std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
        text.erase(text.begin() + static_cast<std::ptrdiff_t>(start + trimmed.size()), text.end());
        text.erase(0, start);
    }
    return text;
}

}  // namespace krelo::svg
