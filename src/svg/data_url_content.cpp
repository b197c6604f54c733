#include "svg/data_url_content.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/ascii.h"
#include "base/unicode.h"
#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

constexpr std::array<std::string_view, 6> kDocumentMediaTypes = {
    "text/css", "image/svg+xml", "text/html", "application/xhtml+xml", "text/xml", "application/xml",
};

std::string_view trim_css_blanks(std::string_view text) {
    while (!text.empty() && is_css_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_css_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view lower_word) {
    return text.size() >= lower_word.size() &&
           equals_ignoring_ascii_case(text.substr(text.size() - lower_word.size()), lower_word);
}

// True when the data URL at `at` in `reading` stands right after "@import",
// where a browser reads it as a style sheet whatever its media type says.
bool follows_import(std::string_view reading, std::size_t at) {
    std::string_view before = reading.substr(0, at);
    auto trim_back = [&before] {
        while (!before.empty() && (static_cast<unsigned char>(before.back()) <= 0x20 || is_css_quote(before.back()))) {
            before.remove_suffix(1);
        }
    };
    trim_back();
    if (ends_with_ignoring_case(before, "url(")) {
        before.remove_suffix(4);
        trim_back();
    }
    return ends_with_ignoring_case(before, "@import");
}

// ---- data URL headers -----------------------------------------------------------

// The one blank a data URL's header holds is the space: the URL reader
// percent-encodes the other controls ("\f" becomes "%0C"), and drops tabs
// and line breaks (Chromium encodes them too).
std::string_view trim_end_spaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return trim_end_spaces(text);
}

bool is_ascii_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A character of an HTTP token; bytes above ASCII count too, since the URL
// reader writes them as percent escapes, which are.
bool is_token_character(char c) {
    static constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           kPunctuation.find(c) != std::string_view::npos;
}

bool is_token(std::string_view text) { return !text.empty() && std::ranges::all_of(text, is_token_character); }

// True for "type/subtype", each a token.
bool is_type_and_subtype(std::string_view media_type) {
    const std::size_t slash = media_type.find('/');
    return slash != std::string_view::npos && is_token(media_type.substr(0, slash)) &&
           is_token(media_type.substr(slash + 1));
}

// Reads the parameters of a data URL's header (what follows the media
// type's ";") into `parts`: the first valid "charset" gives the charset;
// what readers read differently sets `unclear_header` (see DataUrlParts).
// A quoted value may hold a ";" that this split does not see: a quote
// makes the header unclear anyway.
void read_parameters(std::string_view parameters, DataUrlParts& parts) {
    if (parameters.find_first_of("\"\\") != std::string_view::npos) parts.unclear_header = true;
    bool have_charset = false;
    for (std::size_t start = 0; start <= parameters.size();) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        const std::string_view piece = trim_spaces(parameters.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            // Only the last piece marks Base64, and it was taken off.
            if (equals_ignoring_ascii_case(piece, "base64")) parts.unclear_header = true;
            continue;
        }
        const std::string_view name = piece.substr(0, equals);
        std::string_view value = piece.substr(equals + 1);
        if (name.ends_with(' ') || value.starts_with(' ')) {
            parts.unclear_header = true;
            continue;
        }
        if (value.empty() || !equals_ignoring_ascii_case(name, "charset")) continue;
        if (have_charset) {
            parts.unclear_header = true;
            continue;
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        parts.charset = value;
        have_charset = true;
    }
}

// The value of a Base64 digit, or -1 for a character outside the alphabet.
int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// ---- text encodings ----------------------------------------------------------------

enum class TextEncoding : unsigned char { AsciiCompatible, Utf16Le, Utf16Be, Unknown };

// The encoding an encoding label names: the labels of UTF-8, US-ASCII and
// ISO-8859-1/windows-1252 (whose ASCII bytes read as themselves) and of
// UTF-16; Unknown for every other label.
TextEncoding encoding_of_label(std::string_view label) {
    static constexpr std::array<std::string_view, 21> kAsciiCompatible = {
        "utf-8",      "utf8",           "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8",
        "us-ascii",   "ascii",          "ansi_x3.4-1968",    "iso-8859-1",    "iso8859-1",     "iso88591",
        "iso_8859-1", "iso_8859-1:1987", "latin1",           "l1",            "cp819",         "ibm819",
        "windows-1252", "cp1252",       "x-cp1252",
    };
    static constexpr std::array<std::string_view, 8> kUtf16Le = {
        "utf-16le", "utf-16", "unicode", "ucs-2", "csunicode", "iso-10646-ucs-2", "unicodefeff", "utf16",
    };
    static constexpr std::array<std::string_view, 2> kUtf16Be = {"utf-16be", "unicodefffe"};
    label = trim_css_blanks(label);
    auto listed = [label](auto& list) {
        return std::ranges::any_of(list, [label](std::string_view l) { return equals_ignoring_ascii_case(label, l); });
    };
    if (listed(kAsciiCompatible)) return TextEncoding::AsciiCompatible;
    if (listed(kUtf16Le)) return TextEncoding::Utf16Le;
    if (listed(kUtf16Be)) return TextEncoding::Utf16Be;
    return TextEncoding::Unknown;
}

// UTF-16 `bytes` as UTF-8; a lone surrogate or an odd last byte is U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool little_endian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit_at = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(little_endian ? (b << 8 | a) : (a << 8 | b));
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t unit = unit_at(at);
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit_at(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        append_utf8(out, unit >= 0xD800 && unit <= 0xDFFF ? char32_t{0xFFFD} : unit);
    }
    if (at < bytes.size()) append_utf8(out, 0xFFFD);
    return out;
}

std::optional<std::string> decoded_as(TextEncoding encoding, std::string_view bytes) {
    switch (encoding) {
        case TextEncoding::AsciiCompatible: return std::string(bytes);
        case TextEncoding::Utf16Le: return utf16_to_utf8(bytes, true);
        case TextEncoding::Utf16Be: return utf16_to_utf8(bytes, false);
        case TextEncoding::Unknown: break;
    }
    return std::nullopt;
}

// The label of an "@charset "...";" rule at the very start of a sheet, as
// CSS looks for it (exact bytes), or none.
std::optional<std::string_view> sheet_charset_label(std::string_view bytes) {
    constexpr std::string_view kStart = "@charset \"";
    if (!bytes.starts_with(kStart)) return std::nullopt;
    const std::size_t close = bytes.find("\";", kStart.size());
    if (close == std::string_view::npos) return std::nullopt;
    return bytes.substr(kStart.size(), close - kStart.size());
}

// True when a sheet left to the encoding of what imports it reads, in any
// encoding that may be, as its UTF-8 reading does wherever that reading is
// ASCII: true without a NUL or ESC byte (see data_url_text).
bool takes_importers_encoding_as_utf8(std::string_view bytes) {
    return bytes.find('\0') == std::string_view::npos && bytes.find('\x1B') == std::string_view::npos;
}

// True when a document's first kilobyte names an encoding other than the
// ASCII-compatible ones decoded here: "encoding" or "charset", then blanks,
// "=" or ":", blanks and quotes, then a label that is not one of them. An
// XML declaration and an HTML meta element name theirs that way; anything
// that merely looks like it counts as well.
bool document_names_other_encoding(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 1024);
    for (std::string_view word : {std::string_view("encoding"), std::string_view("charset")}) {
        for (std::size_t at = find_ignore_ascii_case(head, word); at != std::string_view::npos;
             at = find_ignore_ascii_case(head, word, at + 1)) {
            std::size_t next = at + word.size();
            while (next < head.size() && is_css_blank(head[next])) ++next;
            if (next >= head.size() || (head[next] != '=' && head[next] != ':')) continue;
            ++next;
            while (next < head.size() && (is_css_blank(head[next]) || is_css_quote(head[next]))) ++next;
            std::size_t end = next;
            while (end < head.size() && !is_css_blank(head[end]) && !is_css_quote(head[end]) && head[end] != ';' &&
                   head[end] != '>' && head[end] != '?' && head[end] != '/') {
                ++end;
            }
            if (encoding_of_label(head.substr(next, end - next)) != TextEncoding::AsciiCompatible) return true;
        }
    }
    return false;
}

// ---- finding data URLs -----------------------------------------------------------

// Content that is not judged but taken for unsafe, for the reason `flag`.
DataUrlContent marked(bool DataUrlContent::* flag) {
    DataUrlContent content;
    content.*flag = true;
    return content;
}

// The content of the data URL `url` ("data:" and what follows it), when its
// media type or `after_import` makes it one that is read as a document.
// `budget` is what is left of kMaxJudgedDataUrlBytesInAll; the content
// judged is taken from it.
std::optional<DataUrlContent> document_content(std::string_view url, bool after_import, std::size_t& budget) {
    const std::optional<DataUrlParts> parts = read_data_url(url);
    if (!parts) return std::nullopt;
    const bool document_type = std::ranges::any_of(
        kDocumentMediaTypes, [&](std::string_view type) { return equals_ignoring_ascii_case(parts->media_type, type); });
    if (!document_type && !after_import) return std::nullopt;
    if (parts->unclear_header) return marked(&DataUrlContent::unclear_header);
    // Neither decoding makes the text longer.
    if (parts->body.size() > std::min(kMaxJudgedDataUrlBytes, budget)) {
        return marked(&DataUrlContent::too_long);
    }
    budget -= parts->body.size();
    std::string bytes = percent_decoded(parts->body, parts->body.size());
    if (parts->base64) bytes = base64_decoded_prefix(bytes, bytes.size());
    const bool sheet = after_import || equals_ignoring_ascii_case(parts->media_type, "text/css");
    std::optional<std::string> text = data_url_text(bytes, parts->charset, sheet);
    if (!text) return marked(&DataUrlContent::unknown_encoding);
    DataUrlContent content;
    content.decoded = std::move(*text);
    return content;
}

// The offset of the next "data:" in `reading` at or after `from` (ASCII
// letters in any case), or npos.
std::size_t find_data_scheme(std::string_view reading, std::size_t from) {
    return find_ignore_ascii_case(reading, "data:", from);
}

// Where the next unescaped quote or ")" stands at or after an offset, for
// offsets that only grow. An escape is an odd run of backslashes before a
// character; the offsets asked for start "data:", so no run begins before
// them, and each answer holds until the offset passes it: every character
// is looked at once per closer, however many data URLs share a closer.
class Closers {
public:
    explicit Closers(std::string_view text) : text_(text) {}

    // The offset of the first `closer` ('"', '\'' or ')') at or after
    // `from` that no backslash escapes, or the text's size.
    std::size_t next(char closer, std::size_t from) {
        std::size_t& found = found_[closer == '"' ? 0 : closer == '\'' ? 1 : 2];
        if (found != kUnknown && found >= from) return found;
        found = text_.size();
        std::size_t backslashes = 0;
        for (std::size_t at = from; at < text_.size(); ++at) {
            if (text_[at] == closer && backslashes % 2 == 0) {
                found = at;
                break;
            }
            backslashes = text_[at] == '\\' ? backslashes + 1 : 0;
        }
        return found;
    }

    // The offset of the first "," at or after `from` (where a data URL's
    // header ends), or npos.
    std::size_t comma(std::size_t from) {
        if (comma_ != kUnknown && comma_ >= from) return comma_;
        comma_ = text_.find(',', from);
        if (comma_ == std::string_view::npos) comma_ = text_.size();
        return comma_ == text_.size() ? std::string_view::npos : comma_;
    }

private:
    static constexpr std::size_t kUnknown = std::string_view::npos;
    std::string_view text_;
    std::array<std::size_t, 3> found_{kUnknown, kUnknown, kUnknown};
    std::size_t comma_ = kUnknown;
};

// Where the data URL at `at` in `reading` ends (see the header).
std::size_t data_url_end(std::string_view reading, std::size_t at, Closers& closers) {
    std::size_t before = at;
    while (before > 0 && static_cast<unsigned char>(reading[before - 1]) <= 0x20) --before;
    if (before > 0 && is_css_quote(reading[before - 1])) return closers.next(reading[before - 1], at);
    if (ends_with_ignoring_case(reading.substr(0, before), "url(")) return closers.next(')', at);
    const std::size_t next = find_data_scheme(reading, at + 1);
    return next == std::string_view::npos ? reading.size() : next;
}

}  // namespace

// `value` as the URL reader sees it: tabs and line breaks dropped, C0
// controls and spaces trimmed from its ends.
std::string url_parser_stripped(std::string_view value) {
    std::string kept;
    for (char c : value) {
        if (c != '\t' && c != '\n' && c != '\r') kept += c;
    }
    std::size_t start = 0;
    while (start < kept.size() && static_cast<unsigned char>(kept[start]) <= 0x20) ++start;
    std::size_t end = kept.size();
    while (end > start && static_cast<unsigned char>(kept[end - 1]) <= 0x20) --end;
    return kept.substr(start, end - start);
}

std::optional<DataUrlParts> read_data_url(std::string_view url) {
    constexpr std::size_t kScheme = 5;  // "data:"
    if (url.size() < kScheme || !equals_ignoring_ascii_case(url.substr(0, kScheme), "data:")) return std::nullopt;
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    DataUrlParts parts;
    parts.body = url.substr(comma + 1);
    std::string_view header = trim_spaces(url.substr(kScheme, comma - kScheme));
    parts.unclear_header = std::ranges::any_of(header, is_ascii_control);
    if (ends_with_ignoring_case(header, "base64")) {
        const std::string_view before = trim_end_spaces(header.substr(0, header.size() - 6));
        if (before.ends_with(';')) {
            parts.base64 = true;
            header = before.substr(0, before.size() - 1);
        }
    }
    const std::size_t semicolon = header.find(';');
    parts.media_type = trim_css_blanks(header.substr(0, semicolon));
    if (semicolon == std::string_view::npos) return parts;
    // Parameters after a media type that is not type/subtype are dropped
    // with it (the URL reads as text/plain); an empty one is text/plain.
    if (!parts.media_type.empty() && !is_type_and_subtype(parts.media_type)) parts.unclear_header = true;
    read_parameters(header.substr(semicolon + 1), parts);
    return parts;
}

std::string percent_decoded(std::string_view text, std::size_t max_bytes) {
    std::string out;
    out.reserve(std::min(text.size(), max_bytes));
    for (std::size_t at = 0; at < text.size() && out.size() < max_bytes;) {
        if (text[at] == '%' && at + 2 < text.size() && is_ascii_hex_digit(text[at + 1]) &&
            is_ascii_hex_digit(text[at + 2])) {
            out += static_cast<char>(ascii_hex_value(text[at + 1]) * 16 + ascii_hex_value(text[at + 2]));
            at += 3;
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::string base64_decoded_prefix(std::string_view text, std::size_t max_bytes) {
    std::string out;
    out.reserve(std::min(text.size() / 4 * 3 + 3, max_bytes));
    unsigned bits = 0;
    int pending = 0;
    for (char c : text) {
        if (out.size() >= max_bytes) break;
        if (is_css_blank(c)) continue;
        const int digit = base64_value(c);
        if (digit < 0) break;
        bits = (bits << 6) | static_cast<unsigned>(digit);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out += static_cast<char>((bits >> pending) & 0xFF);
        }
    }
    return out;
}

std::optional<std::string> data_url_text(std::string_view bytes, std::string_view charset, bool sheet) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"sv)) return utf16_to_utf8(bytes.substr(2), true);
    if (bytes.starts_with("\xFE\xFF"sv)) return utf16_to_utf8(bytes.substr(2), false);
    if (!charset.empty()) return decoded_as(encoding_of_label(charset), bytes);
    if (sheet) {
        const std::optional<std::string_view> label = sheet_charset_label(bytes);
        if (!label) return takes_importers_encoding_as_utf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
        const TextEncoding encoding = encoding_of_label(*label);
        // CSS reads a sheet that calls itself UTF-16 as UTF-8.
        if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) return std::string(bytes);
        return decoded_as(encoding, bytes);
    }
    if (document_names_other_encoding(bytes)) return std::nullopt;
    return std::string(bytes);
}

std::vector<DataUrlContent> data_urls_read_as_documents(std::string_view reading) {
    std::vector<DataUrlContent> found;
    Closers closers(reading);
    std::size_t budget = kMaxJudgedDataUrlBytesInAll;
    for (std::size_t at = find_data_scheme(reading, 0); at != std::string_view::npos;
         at = find_data_scheme(reading, at + 1)) {
        const std::size_t end = data_url_end(reading, at, closers);
        const std::size_t comma = closers.comma(at);
        if (comma == std::string_view::npos || comma >= end) continue;  // no header end: no data URL
        // Headers of data URLs that overlap are read again for each: they
        // take from the budget like content does.
        if (comma - at > budget) {
            found.push_back(marked(&DataUrlContent::too_long));
            budget = 0;
            continue;
        }
        budget -= comma - at;
        const std::string_view url = reading.substr(at, end - at);
        if (std::optional<DataUrlContent> content = document_content(url, follows_import(reading, at), budget)) {
            found.push_back(std::move(*content));
        }
    }
    return found;
}

std::vector<DataUrlContent> css_data_urls_read_as_documents(std::string_view css) {
    std::vector<DataUrlContent> found;
    // Tokens never overlap, so the text itself bounds what is judged.
    std::size_t unbounded = std::numeric_limits<std::size_t>::max();
    CssTokenizer tokenizer(css);
    CssToken token;
    // 0: no @import pending; 1: after "@import"; 2: after "@import url(".
    int import_state = 0;
    while (tokenizer.next(token)) {
        const CssTokenKind kind = token.kind;
        if (kind == CssTokenKind::Whitespace || kind == CssTokenKind::Comment) continue;
        if (kind == CssTokenKind::String || kind == CssTokenKind::Url) {
            const std::string url = url_parser_stripped(token.value);
            if (url.size() >= 5 && equals_ignoring_ascii_case(std::string_view(url).substr(0, 5), "data:")) {
                if (std::optional<DataUrlContent> content = document_content(url, import_state != 0, unbounded)) {
                    // A tab or line break the stripping dropped from the
                    // header is read differently by Chromium (see read_data_url).
                    const std::string_view header = std::string_view(token.value).substr(0, token.value.find(','));
                    if (header.find_first_of("\t\n\r") != std::string_view::npos) {
                        *content = marked(&DataUrlContent::unclear_header);
                    }
                    found.push_back(std::move(*content));
                }
            }
            import_state = 0;
            continue;
        }
        if (kind == CssTokenKind::AtKeyword && equals_ignoring_ascii_case(token.value, "import")) {
            import_state = 1;
        } else if (kind == CssTokenKind::Function && import_state == 1 && equals_ignoring_ascii_case(token.value, "url")) {
            import_state = 2;
        } else {
            import_state = 0;
        }
    }
    return found;
}

}  // namespace krelo::svg
