#include "svg/css_url_form.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "svg/css_tokenizer.h"
#include "svg/data_url_content.h"

namespace krelo::svg {
namespace {

// A decoded URL as the URL reader takes it, written as the contents of a
// double-quoted CSS string (see the header).
std::string quoted_url(std::string_view url) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : url_parser_stripped(url)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// True when the URL written as `source` (its token or tokens), whose
// decoded value is `url`, is not in its one form already: its source holds
// an escape or a comment, or the URL reader would change its value.
bool needs_rewrite(std::string_view source, std::string_view url) {
    if (source.find('\\') != std::string_view::npos || source.find("/*") != std::string_view::npos) return true;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return !url.empty() && (url.front() == ' ' || url.back() == ' ');
}

bool is_between(CssTokenKind kind) { return kind == CssTokenKind::Whitespace || kind == CssTokenKind::Comment; }

bool lists_image_urls(std::string_view function) {
    static constexpr std::array<std::string_view, 4> kNames = {"image-set", "-webkit-image-set", "image", "cross-fade"};
    for (std::string_view name : kNames) {
        if (equals_ignoring_ascii_case(function, name)) return true;
    }
    return false;
}

// The tokens of a text with the values they carry copied out (a token's
// value lives only until the tokenizer's next call).
struct OwnedToken {
    CssTokenKind kind;
    std::size_t start;
    std::size_t end;
    std::string value;
};

std::vector<OwnedToken> tokens_of(std::string_view css) {
    std::vector<OwnedToken> tokens;
    CssTokenizer tokenizer(css);
    CssToken token;
    while (tokenizer.next(token)) {
        tokens.push_back(OwnedToken{token.kind, token.start, token.end, std::string(token.value)});
    }
    return tokens;
}

// The index of the first token at or after `at` that is no blank or
// comment, or the count of tokens.
std::size_t skip_between(const std::vector<OwnedToken>& tokens, std::size_t at) {
    while (at < tokens.size() && is_between(tokens[at].kind)) ++at;
    return at;
}

}  // namespace

std::string canonical_css_urls(std::string_view css) {
    if (css.find('\\') == std::string_view::npos && css.find("/*") == std::string_view::npos) return std::string(css);
    const std::vector<OwnedToken> tokens = tokens_of(css);
    std::string out;
    out.reserve(css.size());
    std::size_t copied = 0;  // the text before this is in `out`
    auto replace = [&](std::size_t start, std::size_t end, std::string_view with) {
        out.append(css.substr(copied, start - copied));
        out += with;
        copied = end;
    };
    auto source = [css](std::size_t start, std::size_t end) { return css.substr(start, end - start); };
    // Per open block: the closer it awaits, and whether it is a function
    // that lists image URLs.
    std::vector<std::pair<CssTokenKind, bool>> blocks;
    bool after_import = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const OwnedToken& token = tokens[i];
        if (is_between(token.kind)) continue;
        const bool import_string = after_import;
        after_import = false;
        switch (token.kind) {
            case CssTokenKind::Url:
                if (needs_rewrite(source(token.start, token.end), token.value)) {
                    replace(token.start, token.end, "url(" + quoted_url(token.value) + ")");
                }
                continue;
            case CssTokenKind::String:
                if ((import_string || (!blocks.empty() && blocks.back().second)) &&
                    needs_rewrite(source(token.start, token.end), token.value)) {
                    replace(token.start, token.end, quoted_url(token.value));
                }
                continue;
            case CssTokenKind::AtKeyword:
                if (equals_ignoring_ascii_case(token.value, "import")) {
                    if (needs_rewrite(source(token.start, token.end), {})) replace(token.start, token.end, "@import");
                    after_import = true;
                }
                continue;
            case CssTokenKind::Function: {
                const bool url = equals_ignoring_ascii_case(token.value, "url");
                if (url || equals_ignoring_ascii_case(token.value, "src")) {
                    const std::size_t string = skip_between(tokens, i + 1);
                    const std::size_t close = string < tokens.size() ? skip_between(tokens, string + 1) : string;
                    const bool closes = close >= tokens.size() || tokens[close].kind == CssTokenKind::CloseParen;
                    const std::size_t end = close < tokens.size() ? tokens[close].end : css.size();
                    if (string < tokens.size() && tokens[string].kind == CssTokenKind::String && closes &&
                        needs_rewrite(source(token.start, end), tokens[string].value)) {
                        replace(token.start, end, std::string(url ? "url(" : "src(") + quoted_url(tokens[string].value) + ")");
                        i = close;
                        continue;
                    }
                }
                blocks.emplace_back(CssTokenKind::CloseParen, lists_image_urls(token.value));
                continue;
            }
            case CssTokenKind::OpenParen: blocks.emplace_back(CssTokenKind::CloseParen, false); continue;
            case CssTokenKind::OpenBracket: blocks.emplace_back(CssTokenKind::CloseBracket, false); continue;
            case CssTokenKind::OpenBrace: blocks.emplace_back(CssTokenKind::CloseBrace, false); continue;
            case CssTokenKind::CloseParen:
            case CssTokenKind::CloseBracket:
            case CssTokenKind::CloseBrace:
                // A closer that matches no open block is an ordinary token.
                if (!blocks.empty() && blocks.back().first == token.kind) blocks.pop_back();
                continue;
            default: continue;
        }
    }
    out.append(css.substr(copied));
    return out;
}

}  // namespace krelo::svg
