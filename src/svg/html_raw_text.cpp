#include "svg/html_raw_text.h"

#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

// The escape that writes `c` when it must not stand as itself in `out`
// (which ends where it would go); empty when it may.
std::string_view escape_for(char c, const std::string& out) {
    if (c == '<') return "\\3c ";
    if (c == '&') return "\\26 ";
    if (c == '>' && out.ends_with("]]")) return "\\3e ";
    return {};
}

// Appends the source of a token in which CSS reads escapes (a string, a
// url(...), a name): each such character, written as itself or escaped
// ("\<"), becomes its escape; every other escape stays as written.
void append_escaping(std::string& out, std::string_view source) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const bool escaped = source[i] == '\\' && i + 1 < source.size();
        const char c = escaped ? source[i + 1] : source[i];
        if (const std::string_view escape = escape_for(c, out); !escape.empty()) {
            out += escape;
        } else if (escaped) {
            out += source.substr(i, 2);
        } else {
            out += c;
            continue;
        }
        if (escaped) ++i;
    }
}

// Appends a comment's source with each such character escaped: no escape
// counts inside it, nor does anything else it holds.
void append_comment(std::string& out, std::string_view source) {
    for (char c : source) {
        if (const std::string_view escape = escape_for(c, out); !escape.empty()) {
            out += escape;
        } else {
            out += c;
        }
    }
}

}  // namespace

bool reads_alike_as_raw_text(std::string_view text) {
    return text.find_first_of("<&") == std::string_view::npos && text.find("]]>") == std::string_view::npos;
}

std::optional<std::string> css_as_raw_text(std::string_view css) {
    if (reads_alike_as_raw_text(css)) return std::string(css);
    std::string out;
    out.reserve(css.size() + 16);
    CssTokenizer tokenizer(css);
    CssToken token;
    while (tokenizer.next(token)) {
        const std::string_view source = css.substr(token.start, token.end - token.start);
        switch (token.kind) {
            case CssTokenKind::Delim:
            case CssTokenKind::Cdo:
                for (char c : source) {
                    if (!escape_for(c, out).empty()) return std::nullopt;
                }
                out += source;
                break;
            case CssTokenKind::Comment: append_comment(out, source); break;
            default: append_escaping(out, source); break;
        }
    }
    if (!reads_alike_as_raw_text(out)) return std::nullopt;
    return out;
}

}  // namespace krelo::svg
