// The CSS tokenizer. See css_tokenizer.h.

#include "svg/css_tokenizer.h"

#include "base/ascii.h"
#include "base/decimal.h"

namespace krelo::svg {
namespace {

bool is_newline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// Any byte from 0x80 up counts, so UTF-8 sequences pass through names byte by byte without being
// decoded or checked.
bool is_name_start(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || u >= 0x80;
}

// Digits and "-" may continue a name but cannot start one; starts_identifier decides when a
// leading "-" begins an identifier.
bool is_name_char(char c) { return is_name_start(c) || is_ascii_digit(c) || c == '-'; }

// Characters that make an unquoted URL bad.
bool is_non_printable(char c) {
    // Tab, LF, 0x0C and CR are outside this set, so they are left to the blank and newline checks.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x08 || u == 0x0B || (u >= 0x0E && u <= 0x1F) || u == 0x7F;
}

// True when a "\" at `at` begins an escape: some character other than a
// line break follows it.
bool is_valid_escape(std::string_view text, std::size_t at) {
    // A "\" that is the last byte is not an escape here either, so callers treat it as a delimiter
    // or as a bad URL.
    return at + 1 < text.size() && text[at] == '\\' && !is_newline(text[at + 1]);
}

// True when an identifier starts at `at`.
bool starts_identifier(std::string_view text, std::size_t at) {
    if (at >= text.size()) return false;
    if (text[at] == '-') {
        // A leading "-" starts an identifier only before a name start, a second "-" ("--x") or an
        // escape; a lone "-" or "-1" does not.
        return at + 1 < text.size() && (is_name_start(text[at + 1]) || text[at + 1] == '-' || is_valid_escape(text, at + 1));
    }
    return is_name_start(text[at]) || is_valid_escape(text, at);
}

bool digit_at(std::string_view text, std::size_t at) { return at < text.size() && is_ascii_digit(text[at]); }

// True when a number starts at `at`.
bool starts_number(std::string_view text, std::size_t at) {
    // "5", ".5", "+5" and "-.5" start numbers; "+.", "." and "+" alone do not and fall through to
    // other token kinds.
    if (digit_at(text, at)) return true;
    if (at >= text.size()) return false;
    if (text[at] == '+' || text[at] == '-') {
        return digit_at(text, at + 1) || (at + 1 < text.size() && text[at + 1] == '.' && digit_at(text, at + 2));
    }
    return text[at] == '.' && digit_at(text, at + 1);
}

void append_code_point(std::string& out, unsigned long cp) {
    // NUL, values past U+10FFFF and surrogates become U+FFFD, so "\0" decodes to the bytes EF BF
    // BD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    // Standard UTF-8 encoding by range; for example 0xE9 (from "\e9") falls in the second branch
    // and gives C3 A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Appends `text` with each "\" that has a character after it decoded.
void append_decoded(std::string_view text, std::string& out) {
    for (std::size_t at = 0; at < text.size();) {
        // A "\" before a line break is dropped and the break kept, since decode_css_escape copies
        // a non-hex character as it is; a final lone "\" is copied unchanged.
        if (text[at] == '\\' && at + 1 < text.size()) {
            at = decode_css_escape(text, at + 1, out);
        } else {
            out += text[at++];
        }
    }
}

}  // namespace

// `at` is the index just after the "\" and must be inside `text`. Returns the index after the
// escape: "\69ll" reads hex "69" as 0x69, appends "i" and returns the index of the first "l".
std::size_t decode_css_escape(std::string_view text, std::size_t at, std::string& out) {
    // A non-hex character stands for itself, so "\:" gives ":".
    if (!is_ascii_hex_digit(text[at])) {
        out += text[at];
        return at + 1;
    }
    unsigned long code = 0;
    // At most six hex digits are read: "\0000411" appends "A" and leaves the final "1" as text.
    for (std::size_t digits = 0; at < text.size() && digits < 6 && is_ascii_hex_digit(text[at]); ++digits, ++at) {
        code = code * 16 + static_cast<unsigned long>(ascii_hex_value(text[at]));
    }
    // One white space ends the escape; "\r\n" is one.
    if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') {
        at += 2;
    } else if (at < text.size() && is_css_blank(text[at])) {
        ++at;
    }
    append_code_point(out, code);
    return at;
}

// Returns a view into the text when the name has no escapes, else into buffer_, which is filled
// lazily from the undecoded prefix. A later token that decodes reassigns buffer_, so such a view
// must be used before the next call of next.
std::string_view CssTokenizer::consume_name() {
    const std::size_t start = at_;
    bool decoded = false;
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (is_name_char(c)) {
            if (decoded) buffer_ += c;
            ++at_;
        } else if (is_valid_escape(text_, at_)) {
            if (!decoded) buffer_.assign(text_.substr(start, at_ - start));
            decoded = true;
            at_ = decode_css_escape(text_, at_ + 1, buffer_);
        } else {
            break;
        }
    }
    return decoded ? std::string_view(buffer_) : text_.substr(start, at_ - start);
}

// The end of the text also ends the construct, marking the token unclosed and the content running
// to the end. Otherwise this consumes the closer and reports the content end before it.
bool CssTokenizer::ends_here(CssToken& token, char closer, std::size_t& content_end) {
    if (at_ >= text_.size()) {
        token.closed = false;
        content_end = at_;
        return true;
    }
    if (text_[at_] != closer) return false;
    content_end = at_++;
    return true;
}

// The value is a view into the text or into buffer_, as in consume_name. A raw line break makes a
// BadString that keeps the default empty value.
void CssTokenizer::consume_string(CssToken& token) {
    token.kind = CssTokenKind::String;
    token.quote = text_[at_++];
    const std::size_t start = at_;
    std::size_t content_end = text_.size();
    bool decoded = false;
    auto start_decoding = [&] {
        if (!decoded) buffer_.assign(text_.substr(start, at_ - start));
        decoded = true;
    };
    while (!ends_here(token, token.quote, content_end)) {
        const char c = text_[at_];
        if (is_newline(c)) {
            // The break is not consumed: it is the white space after the token.
            token.kind = CssTokenKind::BadString;
            content_end = at_;
            break;
        }
        if (c == '\\') {
            start_decoding();
            if (at_ + 1 >= text_.size()) {
                // A final "\" is consumed and adds nothing, so an unclosed string ending in "\"
                // loses it.
                ++at_;  // a final "\" stands for nothing
            } else if (is_newline(text_[at_ + 1])) {
                // An escaped line break is a continuation and adds nothing to the value; "\r\n"
                // counts as one break, hence three bytes.
                at_ += text_.substr(at_ + 1, 2) == "\r\n" ? 3 : 2;  // a continued line
            } else {
                at_ = decode_css_escape(text_, at_ + 1, buffer_);
            }
            continue;
        }
        if (decoded) buffer_ += c;
        ++at_;
    }
    if (token.kind == CssTokenKind::String) {
        token.value = decoded ? std::string_view(buffer_) : text_.substr(start, content_end - start);
    }
}

// Consumes up to and including the next ")" or to the end; escapes are stepped over so "\)" does
// not end the bad URL.
void CssTokenizer::skip_bad_url_rest() {
    std::string ignored;
    while (at_ < text_.size()) {
        if (text_[at_] == ')') {
            ++at_;
            return;
        }
        if (is_valid_escape(text_, at_)) {
            at_ = decode_css_escape(text_, at_ + 1, ignored);
        } else {
            ++at_;
        }
    }
}

// Called with at_ just past "url(". Leading blanks are skipped and trailing blanks before ")" are
// cut, so "url( a )" has the value "a".
void CssTokenizer::consume_url(CssToken& token) {
    token.kind = CssTokenKind::Url;
    while (at_ < text_.size() && is_css_blank(text_[at_])) ++at_;
    const std::size_t start = at_;
    std::size_t content_end = text_.size();
    bool decoded = false;
    auto bad = [&] {
        skip_bad_url_rest();
        token.kind = CssTokenKind::BadUrl;
        token.value = {};
    };
    while (!ends_here(token, ')', content_end)) {
        const char c = text_[at_];
        if (is_css_blank(c)) {
            // Blanks are allowed only before ")" or the end; "url(a b)" becomes BadUrl.
            content_end = at_;
            while (at_ < text_.size() && is_css_blank(text_[at_])) ++at_;
            if (at_ >= text_.size()) {
                token.closed = false;
                break;
            }
            if (text_[at_] == ')') {
                ++at_;
                break;
            }
            return bad();
        }
        // Quotes, "(" and non-printable bytes make the whole URL bad, and the rest up to ")" is
        // swallowed.
        if (is_css_quote(c) || c == '(' || is_non_printable(c)) return bad();
        if (c == '\\') {
            // A "\" before a line break or at the end is not an escape and makes the URL bad.
            if (!is_valid_escape(text_, at_)) return bad();
            if (!decoded) buffer_.assign(text_.substr(start, at_ - start));
            decoded = true;
            at_ = decode_css_escape(text_, at_ + 1, buffer_);
            continue;
        }
        if (decoded) buffer_ += c;
        ++at_;
    }
    token.value = decoded ? std::string_view(buffer_) : text_.substr(start, content_end - start);
}

// Reads sign, digits, a fraction only when a digit follows the ".", and an exponent only when a
// digit follows the "e" and its optional sign. "1e3" is one number, while "1em" keeps "e" for the
// unit.
void CssTokenizer::consume_numeric(CssToken& token) {
    if (text_[at_] == '+' || text_[at_] == '-') ++at_;
    while (digit_at(text_, at_)) ++at_;
    if (at_ < text_.size() && text_[at_] == '.' && digit_at(text_, at_ + 1)) {
        ++at_;
        while (digit_at(text_, at_)) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        const std::size_t sign = at_ + 1 < text_.size() && (text_[at_ + 1] == '+' || text_[at_ + 1] == '-') ? 1 : 0;
        if (digit_at(text_, at_ + 1 + sign)) {
            at_ += 1 + sign;
            while (digit_at(text_, at_)) ++at_;
        }
    }
    // number_end marks where the numeric part stops; for a Dimension the value is the unit only,
    // as in "px" from "12px".
    token.number_end = at_;
    if (starts_identifier(text_, at_)) {
        token.value = consume_name();
        token.kind = CssTokenKind::Dimension;
    } else if (at_ < text_.size() && text_[at_] == '%') {
        ++at_;
        token.kind = CssTokenKind::Percentage;
    } else {
        token.kind = CssTokenKind::Number;
    }
}

// A name followed directly by "(" is a Function; "url(" is a Url token unless its first non-blank
// character is a quote. In that case "url" stays a Function and the string is read as its own
// token.
void CssTokenizer::consume_ident_like(CssToken& token) {
    const std::string_view name = consume_name();
    if (at_ >= text_.size() || text_[at_] != '(') {
        token.kind = CssTokenKind::Ident;
        token.value = name;
        return;
    }
    ++at_;
    // Matched in any letter case, so "URL(a)" is a Url token too.
    if (equals_ignoring_ascii_case(name, "url")) {
        std::size_t after = at_;
        while (after < text_.size() && is_css_blank(text_[after])) ++after;
        if (after >= text_.size() || !is_css_quote(text_[after])) return consume_url(token);
    }
    token.kind = CssTokenKind::Function;
    token.value = name;
}

bool CssTokenizer::next(CssToken& token) {
    if (at_ >= text_.size()) return false;
    // Each call resets every field, so closed, quote, value and number_end from the previous token
    // never leak into this one.
    token = CssToken{};
    token.start = at_;
    const char c = text_[at_];
    auto single = [&](CssTokenKind kind) {
        token.kind = kind;
        ++at_;
    };
    switch (c) {
        case '(': single(CssTokenKind::OpenParen); break;
        case ')': single(CssTokenKind::CloseParen); break;
        case '[': single(CssTokenKind::OpenBracket); break;
        case ']': single(CssTokenKind::CloseBracket); break;
        case '{': single(CssTokenKind::OpenBrace); break;
        case '}': single(CssTokenKind::CloseBrace); break;
        case ',': single(CssTokenKind::Comma); break;
        case ':': single(CssTokenKind::Colon); break;
        case ';': single(CssTokenKind::Semicolon); break;
        case '"':
        case '\'': consume_string(token); break;
        default:
            if (is_css_blank(c)) {
                token.kind = CssTokenKind::Whitespace;
                while (at_ < text_.size() && is_css_blank(text_[at_])) ++at_;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
                token.kind = CssTokenKind::Comment;
                // An unclosed comment runs to the end of the text with closed set to false.
                const std::size_t close = text_.find("*/", at_ + 2);
                token.closed = close != std::string_view::npos;
                at_ = token.closed ? close + 2 : text_.size();
            } else if (c == '#' && at_ + 1 < text_.size() && (is_name_char(text_[at_ + 1]) || is_valid_escape(text_, at_ + 1))) {
                ++at_;
                token.kind = CssTokenKind::Hash;
                token.value = consume_name();
            } else if (c == '@' && starts_identifier(text_, at_ + 1)) {
                ++at_;
                token.kind = CssTokenKind::AtKeyword;
                token.value = consume_name();
            } else if (c == '<' && text_.substr(at_, 4) == "<!--") {
                token.kind = CssTokenKind::Cdo;
                at_ += 4;
            } else if (c == '-' && text_.substr(at_, 3) == "-->") {
                token.kind = CssTokenKind::Cdc;
                at_ += 3;
            } else if (starts_number(text_, at_)) {
                consume_numeric(token);
            } else if (starts_identifier(text_, at_)) {
                consume_ident_like(token);
            } else {
                single(CssTokenKind::Delim);
            }
    }
    token.end = at_;
    return true;
}

// A Function opens a block that a ")" closes, like "(".
bool opens_css_block(CssTokenKind kind) {
    return kind == CssTokenKind::OpenParen || kind == CssTokenKind::OpenBracket || kind == CssTokenKind::OpenBrace ||
           kind == CssTokenKind::Function;
}

bool closes_css_block(CssTokenKind kind) {
    return kind == CssTokenKind::CloseParen || kind == CssTokenKind::CloseBracket || kind == CssTokenKind::CloseBrace;
}

namespace {

// The closing token a block opener awaits.
CssTokenKind closer_of(CssTokenKind opener) {
    switch (opener) {
        case CssTokenKind::OpenBracket: return CssTokenKind::CloseBracket;
        case CssTokenKind::OpenBrace: return CssTokenKind::CloseBrace;
        default: return CssTokenKind::CloseParen;
    }
}

}  // namespace

// The stack holds the closers awaited, innermost last. A closer that is not the awaited one is
// ignored, so "(]" still awaits ")", and a closer at top level changes nothing.
void CssBlockStack::see(CssTokenKind kind) {
    if (opens_css_block(kind)) {
        expected_.push_back(closer_of(kind));
    } else if (!expected_.empty() && kind == expected_.back()) {
        expected_.pop_back();
    }
}

// Innermost first, so after "([" this gives "])".
std::string CssBlockStack::closers() const {
    std::string out;
    for (auto it = expected_.rbegin(); it != expected_.rend(); ++it) {
        out += *it == CssTokenKind::CloseBracket ? ']' : *it == CssTokenKind::CloseBrace ? '}' : ')';
    }
    return out;
}

std::size_t skip_css_string_or_comment(std::string_view text, std::size_t at) {
    const bool opens = is_css_quote(text[at]) || (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '*');
    if (!opens) return at;
    CssTokenizer tokenizer(text, at);
    CssToken token;
    tokenizer.next(token);
    return token.end;
}

std::vector<std::string_view> split_css_at_top_level(std::string_view text, char separator) {
    // Any separator other than ";" is treated as a comma.
    const CssTokenKind separator_kind = separator == ';' ? CssTokenKind::Semicolon : CssTokenKind::Comma;
    std::vector<std::string_view> pieces;
    std::size_t piece_start = 0;
    CssBlockStack blocks;
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        // Separators inside blocks, strings, comments or URLs never split, because only top-level
        // Semicolon or Comma tokens count. There is always at least one piece: "a;b;" gives "a",
        // "b" and "".
        if (token.kind == separator_kind && blocks.empty()) {
            pieces.push_back(text.substr(piece_start, token.start - piece_start));
            piece_start = token.end;
        }
        blocks.see(token.kind);
    }
    pieces.push_back(text.substr(piece_start));
    return pieces;
}

std::string css_decoded_text(std::string_view text, bool drop_comments) {
    const bool has_comment = drop_comments && text.find("/*") != std::string_view::npos;
    if (!has_comment && text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Comment && drop_comments) continue;
        append_decoded(text.substr(token.start, token.end - token.start), out);
    }
    return out;
}

}  // namespace krelo::svg
