/*
 * Builds the output form of a document from plain strings: a Base64 encoder, a percent-encoder
 * driven by a 256-entry escape table built at compile time, the data-URI wrapper that picks one of
 * them by name, and rewrites of line endings and the final newline. Each function takes its text
 * and returns a new string, with no state shared between calls.
 */
#include "optimizer/output_form.h"

#include <array>

namespace krelo::optimizer {
namespace {

constexpr std::string_view kSvgDataUri = "data:image/svg+xml,";
constexpr std::string_view kSvgBase64DataUri = "data:image/svg+xml;base64,";

// Marks bytes 0x00 to 0x1F, 0x7F to 0xFF and the listed punctuation; every other byte is copied
// through unescaped.
constexpr std::array<bool, 256> make_escape_set() {
    std::array<bool, 256> set{};
    for (int c = 0; c < 0x20; ++c) set[c] = true;
    for (int c = 0x7F; c < 0x100; ++c) set[c] = true;
    for (unsigned char c : std::string_view(" \"#%<>[\\]^`{|}")) set[c] = true;
    return set;
}
constexpr std::array<bool, 256> kDataUriEscapeSet = make_escape_set();

}  // namespace

std::string base64_encode(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Exact output length: every three bytes, rounded up, give four characters; for example, 4
    // bytes give (6 / 3) * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Each full group forms a 24-bit value that is split into four 6-bit alphabet indexes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte gives two characters and "==", two give three and "="; for example, "M"
    // (0x4D) gives v = 0x4D0000, indexes 19 and 16, so the output is "TQ==".
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string percent_encode_data_uri(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Only a starting size: each escaped byte takes three characters, so the string may grow past
    // it.
    out.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (!kDataUriEscapeSet[byte]) {
            out += c;
            continue;
        }
        // For example, space (0x20) becomes "%20" and '#' (0x23) becomes "%23".
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

Result<std::string> to_data_uri(std::string_view text, std::string_view form) {
    if (form == "base64") return std::string(kSvgBase64DataUri) + base64_encode(text);
    if (form == "enc") return std::string(kSvgDataUri) + percent_encode_data_uri(text);
    if (form == "unenc") return std::string(kSvgDataUri) + std::string(text);
    return fail("--krelo-datauri must be base64, enc, or unenc");
}

std::string apply_line_ending(std::string text, const std::optional<std::string>& eol) {
    if (eol == "crlf") {
        std::string out;
        out.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }
    if (eol == "lf") {
        // Compacts in place: `write` never passes `read`, so no byte is overwritten before it is
        // read, and a CR is skipped only when an LF follows it.
        std::size_t write = 0;
        for (std::size_t read = 0; read < text.size(); ++read) {
            if (text[read] == '\r' && read + 1 < text.size() && text[read + 1] == '\n') continue;
            text[write++] = text[read];
        }
        text.resize(write);
    }
    return text;
}

std::string apply_final_newline(std::string text, bool final_newline) {
    if (final_newline && (text.empty() || text.back() != '\n')) text += '\n';
    return text;
}

}  // namespace krelo::optimizer
