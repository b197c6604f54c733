#include "svg/url_reading.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "base/ascii.h"
#include "base/white_space.h"
#include "svg/css_tokenizer.h"
#include "svg/data_url_content.h"

namespace krelo::svg {
namespace {

// A browser drops these anywhere in a URL ("java\tscript:" is "javascript:").
bool is_url_ignored(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// How the tests compare a reading's characters: ASCII letters lower-cased,
// and a backslash read as the slash that the URL reader takes it for.
char folded(char c) { return c == '\\' ? '/' : ascii_lower(c); }

bool matches_at(std::string_view reading, std::size_t at, std::string_view lower_word) {
    if (reading.size() - at < lower_word.size()) return false;
    for (std::size_t i = 0; i < lower_word.size(); ++i) {
        if (folded(reading[at + i]) != lower_word[i]) return false;
    }
    return true;
}

// Whitespace by Unicode, a C0 control, a space or a quote, which a browser
// trims around a URL (the quotes: a value written as 'javascript:...').
std::string_view trim_url_ends(std::string_view text) {
    while (true) {
        std::string_view trimmed = trim_white_space(text);
        auto is_end_junk = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || is_css_quote(c); };
        while (!trimmed.empty() && is_end_junk(trimmed.front())) trimmed.remove_prefix(1);
        while (!trimmed.empty() && is_end_junk(trimmed.back())) trimmed.remove_suffix(1);
        if (trimmed.size() == text.size()) return trimmed;
        text = trimmed;
    }
}

// The URL reader's rules on a text: ignored characters dropped, ends trimmed.
std::string as_url_reader_sees(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (!is_url_ignored(c)) kept += c;
    }
    return std::string(trim_url_ends(kept));
}

// ---- data URLs ------------------------------------------------------------------

// True when the bytes begin a PNG, JPEG, GIF or WebP image.
bool has_picture_signature(std::string_view bytes) {
    using namespace std::string_view_literals;
    return bytes.starts_with("\x89PNG\r\n\x1A\n"sv) || bytes.starts_with("\xFF\xD8\xFF"sv) ||
           bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv) ||
           (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv);
}

}  // namespace

std::vector<std::string> url_readings(std::string_view value) {
    std::vector<std::string> readings;
    readings.push_back(as_url_reader_sees(value));
    if (value.find('\\') != std::string_view::npos || value.find("/*") != std::string_view::npos) {
        readings.push_back(as_url_reader_sees(css_decoded_text(value, true)));
    }
    return readings;
}

bool reading_starts_with(std::string_view reading, std::string_view lower_word) {
    return matches_at(reading, 0, lower_word);
}

bool reading_contains(std::string_view reading, std::string_view lower_word) {
    for (std::size_t at = 0; at < reading.size(); ++at) {
        if (matches_at(reading, at, lower_word)) return true;
    }
    return false;
}

bool names_external_url(std::string_view reading) {
    return reading_starts_with(reading, "http:") || reading_starts_with(reading, "https:") ||
           reading_starts_with(reading, "//");
}

bool loads_external_url(std::string_view reading) {
    // Each start jumps past what it skipped, so the scan stays linear.
    for (std::size_t at = 0; at < reading.size(); ++at) {
        std::size_t after = std::string_view::npos;
        if (matches_at(reading, at, "url(")) {
            after = at + 4;
        } else if (matches_at(reading, at, "@import")) {
            after = at + 7;
        } else if (is_css_quote(reading[at])) {
            after = at + 1;
        }
        if (after == std::string_view::npos) continue;
        // The URL reader trims C0 controls and spaces from a URL's ends, so
        // "url('\1 http://h/')" loads from "http://h/".
        while (after < reading.size() &&
               (static_cast<unsigned char>(reading[after]) <= 0x20 || is_css_quote(reading[after]))) {
            ++after;
        }
        if (names_external_url(reading.substr(after))) return true;
        at = after - 1;
    }
    return false;
}

bool calls_css_loader(std::string_view value) {
    static constexpr std::array<std::string_view, 6> kLoaders = {"url(",       "src(",        "image(",
                                                                 "image-set(", "cross-fade(", "@import"};
    // Without an escape, a loader's name stands in the text as CSS reads it.
    if (value.find('\\') == std::string_view::npos) {
        return std::ranges::any_of(
            kLoaders, [value](std::string_view loader) { return find_ignore_ascii_case(value, loader) != std::string_view::npos; });
    }
    for (const std::string& reading : url_readings(value)) {
        if (std::ranges::any_of(kLoaders, [&reading](std::string_view loader) { return reading_contains(reading, loader); })) {
            return true;
        }
    }
    return false;
}

bool is_picture_data_url(std::string_view reading) {
    const std::optional<DataUrlParts> parts = read_data_url(reading);
    if (!parts) return false;
    if (reading_starts_with(parts->media_type, "image/")) return true;
    if (!parts->media_type.empty() && !equals_ignoring_ascii_case(parts->media_type, "application/octet-stream")) {
        return false;
    }
    // Enough bytes for the longest signature: "RIFF", the size, "WEBP".
    constexpr std::size_t kSignatureBytes = 12;
    if (!parts->base64) return has_picture_signature(percent_decoded(parts->body, kSignatureBytes));
    // Base64 text is percent-decoded first; four characters give three
    // bytes, and blanks between them are skipped.
    constexpr std::size_t kBase64Window = 256;
    return has_picture_signature(base64_decoded_prefix(percent_decoded(parts->body, kBase64Window), kSignatureBytes));
}

namespace {

// Data URLs inside data URLs are judged this many levels deep; a deeper one
// that needs judging is taken for unsafe.
constexpr int kMaxDataUrlDepth = 4;

bool is_unsafe_value_at(std::string_view value, UrlSafetyFlags flags, int depth);

// True when one of `contents` is unsafe, judged as a value `depth` levels
// down, or is too long, too deep, in an encoding not decoded or behind a
// header that readers read differently.
bool any_unsafe_content(const std::vector<DataUrlContent>& contents, UrlSafetyFlags flags, int depth) {
    for (const DataUrlContent& content : contents) {
        if (content.undecided() || depth >= kMaxDataUrlDepth) return true;
        if (is_unsafe_value_at(content.decoded, flags, depth + 1)) return true;
    }
    return false;
}

// True when a data URL in `reading` that a browser reads as a sheet or a
// document (data_url_content.h) carries unsafe content.
bool carries_unsafe_document(std::string_view reading, UrlSafetyFlags flags, int depth) {
    if (!reading_contains(reading, "data:")) return false;
    return any_unsafe_content(data_urls_read_as_documents(reading), flags, depth);
}

// One reading (url_readings) judged by the rules of is_unsafe_url_value,
// `depth` data URLs down.
bool is_unsafe_reading(std::string_view v, UrlSafetyFlags flags, int depth) {
    if (reading_contains(v, "javascript:") || reading_contains(v, "vbscript:") || reading_contains(v, "expression(")) {
        return true;
    }
    if (reading_starts_with(v, "data:")) {
        if (!flags.allow_data_images || !reading_starts_with(v, "data:image/") || reading_starts_with(v, "data:image/svg")) {
            return true;
        }
    }
    if (carries_unsafe_document(v, flags, depth)) return true;
    if (!flags.remove_external_refs) return false;
    return names_external_url(v) || loads_external_url(v);
}

bool is_unsafe_value_at(std::string_view value, UrlSafetyFlags flags, int depth) {
    for (const std::string& reading : url_readings(value)) {
        if (is_unsafe_reading(reading, flags, depth)) return true;
    }
    // Chromium keeps a tab or line break inside a data URL (as "%09"), where
    // the readings above drop it: the headers of the value as written are
    // judged too, so that one holding such a character counts as unclear.
    if (value.find_first_of("\t\n\r") != std::string_view::npos &&
        any_unsafe_content(data_urls_read_as_documents(value), flags, depth)) {
        return true;
    }
    // Read as CSS, a data URL ends where its token does, and its escapes are
    // decoded before its percent escapes: without a backslash the readings
    // above already hold each such URL whole.
    return value.find('\\') != std::string_view::npos &&
           any_unsafe_content(css_data_urls_read_as_documents(value), flags, depth);
}

}  // namespace

bool is_unsafe_url_value(std::string_view value, UrlSafetyFlags flags) { return is_unsafe_value_at(value, flags, 0); }

bool is_unsafe_image_source(std::string_view value, UrlSafetyFlags flags) {
    for (const std::string& reading : url_readings(value)) {
        // A picture cannot run script, whatever its data holds.
        if (flags.allow_data_images && is_picture_data_url(reading)) continue;
        if (is_unsafe_reading(reading, flags, 0)) return true;
    }
    return false;
}

}  // namespace krelo::svg
