#include "svg/path_property.h"

#include "pathdata/drawn_path_prefix.h"
#include "svg/css_tokenizer.h"
#include "svg/shorthands.h"

namespace krelo::svg {
namespace {

// The next token that is not a blank or a comment; false at the end.
bool next_significant(CssTokenizer& tokenizer, CssToken& token) {
    while (tokenizer.next(token)) {
        if (token.kind != CssTokenKind::Whitespace && token.kind != CssTokenKind::Comment) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> d_property_path_data(std::string_view value) {
    CssTokenizer tokenizer(value);
    CssToken token;
    if (!next_significant(tokenizer, token)) return std::nullopt;
    std::string data;
    if (token.kind == CssTokenKind::Ident && is_property(token.value, "none")) {
        // data stays empty
    } else if (token.kind == CssTokenKind::Function && is_property(token.value, "path")) {
        if (!next_significant(tokenizer, token) || token.kind != CssTokenKind::String) return std::nullopt;
        data = std::string(token.value);
        // The text may end before the ")": a browser closes the function.
        if (next_significant(tokenizer, token) &&
            !(token.kind == CssTokenKind::CloseParen)) {
            return std::nullopt;
        }
        if (pathdata::drawn_path_prefix(data).error) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (next_significant(tokenizer, token)) return std::nullopt;
    return data;
}

}  // namespace krelo::svg
