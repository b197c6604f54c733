#include "svg/data_url_content.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/ascii.h"
#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

constexpr std::array<std::string_view, 6> kDocumentMediaTypes = {
    "text/css", "image/svg+xml", "text/html", "application/xhtml+xml", "text/xml", "application/xml",
};

bool is_url_quote(char c) { return c == '"' || c == '\''; }

// True when the data URL at `at` in `reading` stands right after "@import",
// where a browser reads it as a style sheet whatever its media type says.
bool follows_import(std::string_view reading, std::size_t at) {
    std::string_view before = reading.substr(0, at);
    auto trim_back = [&before] {
        while (!before.empty() && (is_css_blank(before.back()) || is_url_quote(before.back()))) before.remove_suffix(1);
    };
    trim_back();
    constexpr std::string_view kUrlCall = "url(";
    if (before.size() >= kUrlCall.size() &&
        equals_ignoring_ascii_case(before.substr(before.size() - kUrlCall.size()), kUrlCall)) {
        before.remove_suffix(kUrlCall.size());
        trim_back();
    }
    constexpr std::string_view kImport = "@import";
    return before.size() >= kImport.size() &&
           equals_ignoring_ascii_case(before.substr(before.size() - kImport.size()), kImport);
}

std::string_view trim_css_blanks(std::string_view text) {
    while (!text.empty() && is_css_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_css_blank(text.back())) text.remove_suffix(1);
    return text;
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

// The content of the data URL `url` ("data:" and what follows it), when its
// media type or `after_import` makes it one that is read as a document.
std::optional<DataUrlContent> document_content(std::string_view url, bool after_import) {
    constexpr std::size_t kScheme = 5;  // "data:"
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view header = url.substr(kScheme, comma - kScheme);
    const std::string_view media_type = trim_css_blanks(header.substr(0, header.find(';')));
    const bool document_type = std::ranges::any_of(
        kDocumentMediaTypes, [media_type](std::string_view type) { return equals_ignoring_ascii_case(media_type, type); });
    if (!document_type && !after_import) return std::nullopt;
    const std::size_t last_semicolon = header.rfind(';');
    const bool base64 = last_semicolon != std::string_view::npos &&
                        equals_ignoring_ascii_case(trim_css_blanks(header.substr(last_semicolon + 1)), "base64");
    const std::string_view body = url.substr(comma + 1);
    // Neither decoding makes the text longer.
    if (body.size() > kMaxJudgedDataUrlBytes) return DataUrlContent{.decoded = {}, .too_long = true};
    std::string decoded = percent_decoded(body, body.size());
    if (base64) decoded = base64_decoded_prefix(decoded, decoded.size());
    return DataUrlContent{.decoded = std::move(decoded), .too_long = false};
}

// The offset of the next "data:" in `reading` at or after `from` (ASCII
// letters in any case), or npos.
std::size_t find_data_scheme(std::string_view reading, std::size_t from) {
    constexpr std::string_view kScheme = "data:";
    for (std::size_t at = from; at + kScheme.size() <= reading.size(); ++at) {
        if (equals_ignoring_ascii_case(reading.substr(at, kScheme.size()), kScheme)) return at;
    }
    return std::string_view::npos;
}

}  // namespace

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

std::vector<DataUrlContent> data_urls_read_as_documents(std::string_view reading) {
    std::vector<DataUrlContent> found;
    for (std::size_t at = find_data_scheme(reading, 0); at != std::string_view::npos;) {
        const std::size_t next = find_data_scheme(reading, at + 1);
        const std::string_view url = reading.substr(at, next == std::string_view::npos ? next : next - at);
        if (std::optional<DataUrlContent> content = document_content(url, follows_import(reading, at))) {
            found.push_back(std::move(*content));
        }
        at = next;
    }
    return found;
}

}  // namespace krelo::svg
