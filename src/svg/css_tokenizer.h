#pragma once
// The CSS tokenizer: a text cut into tokens the way a browser's CSS reader
// cuts it, so that every reader of CSS in the system (declaration blocks,
// style sheets, references, the sanitizer's URL reader) agrees with the
// renderer on where a string, a comment or a URL starts and ends and on what
// a name means once its escapes are decoded.
//
// What matters for those readers:
//   - a comment ("/* ... */") stands only between tokens, never inside a
//     string or an unquoted "url(...)";
//   - a string runs to its closing quote; an unescaped line break ends it as
//     a bad string (the break itself is not part of it); "\" and a line
//     break inside it continue the line;
//   - "url(" followed by anything but a quote reads an unquoted URL up to
//     ")"; quotes, "(" and blanks inside it make it a bad URL, which runs to
//     the next ")";
//   - an escape is "\" and one to six hex digits with one optional white
//     space after them (a code point), or "\" and any other character but a
//     line break (that character itself).
// Every token carries its byte offsets in the text, so callers can rewrite
// a text in place, and its decoded value.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// CSS's white space: space, tab, line feed, carriage return, form feed; the
// same five are HTML's ASCII white space.
inline bool is_css_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The two characters that open and close a CSS string (and an attribute
// value or a quoted URL).
inline bool is_css_quote(char c) { return c == '"' || c == '\''; }

// Decodes the CSS escape whose backslash stands right before `at` (which
// must be inside `text`) and appends it to `out` as UTF-8: one to six hex
// digits and one optional white space ("\r\n" counting as one) give that
// code point (U+FFFD for zero, surrogates and values beyond Unicode); any
// other character stands for itself. Returns the offset just after it.
std::size_t decode_css_escape(std::string_view text, std::size_t at, std::string& out);

enum class CssTokenKind : unsigned char {
    Whitespace,
    Comment,    // "/* ... */"; `closed` false when the text ends inside it
    Ident,      // value: the decoded name
    Function,   // "name(": value the decoded name
    AtKeyword,  // "@name": value the decoded name
    Hash,       // "#name": value the decoded name
    String,     // value: the decoded contents; `closed` false at an early end
    BadString,  // a string cut by a line break
    Url,        // unquoted "url(...)": value the decoded URL; `closed` as for String
    BadUrl,     // an unquoted url(...) with a quote, "(" or inner blank
    Number,
    Percentage,
    Dimension,  // value: the decoded unit
    Delim,  // any other single character ("\" before a line break included)
    Cdo,    // "<!--"
    Cdc,    // "-->"
    Colon,
    Semicolon,
    Comma,
    OpenParen,
    CloseParen,
    OpenBracket,
    CloseBracket,
    OpenBrace,
    CloseBrace,
};

// One token. Invariant: start < end <= the text's size, and the token's
// source is text.substr(start, end - start). `value` is set for the kinds
// that say so above and empty otherwise; it views the text or the
// tokenizer's buffer and is valid until the tokenizer's next call.
struct CssToken {
    CssTokenKind kind = CssTokenKind::Delim;
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view value;
    // False for a String, Url or Comment that the text ends inside of
    // (which a browser reads as if closed there).
    bool closed = true;
    // For a String: the quote that opened it.
    char quote = 0;
    // For a Number, Percentage or Dimension: the offset where its number
    // ends (its "%" or unit follows).
    std::size_t number_end = 0;
};

// Reads the tokens of a text one by one, in order. Linear in the text.
class CssTokenizer {
  public:
    // Reads `text` from offset `start` (a token boundary).
    explicit CssTokenizer(std::string_view text, std::size_t start = 0) : text_(text), at_(start) {}

    // Fills `token` with the next token; false when the text is used up.
    bool next(CssToken& token);

    // The offset where the next token starts.
    std::size_t offset() const { return at_; }

  private:
    // Reads a name from at_ (escapes decoded) into `value`.
    std::string_view consume_name();
    // True when the string or URL being read ends at at_: at the text's
    // end (`token` left open) or at `closer` (consumed). `content_end`
    // receives where its contents end.
    bool ends_here(CssToken& token, char closer, std::size_t& content_end);
    void consume_string(CssToken& token);
    void consume_url(CssToken& token);
    void consume_numeric(CssToken& token);
    void consume_ident_like(CssToken& token);
    void skip_bad_url_rest();

    std::string_view text_;
    std::size_t at_ = 0;
    std::string buffer_;  // decoded values that differ from their source
};

// True for the tokens that open a nested block: "(", "[", "{" and a function.
bool opens_css_block(CssTokenKind kind);

// True for the tokens that close one: ")", "]", "}".
bool closes_css_block(CssTokenKind kind);

// The blocks open at some point of a token stream, innermost last, fed one
// token at a time. A closer that matches no open block is an ordinary
// token, as CSS reads it ("(]" leaves the parenthesis open).
class CssBlockStack {
  public:
    void see(CssTokenKind kind);
    bool empty() const { return expected_.empty(); }
    std::size_t depth() const { return expected_.size(); }
    // The closing characters of the open blocks, innermost first.
    std::string closers() const;

  private:
    std::vector<CssTokenKind> expected_;  // the closer each open block awaits
};

// The offset just after the string or comment that starts at `at`, as the
// tokenizer reads it (a string ends at an unescaped line break, an unclosed
// one or comment at the end); `at` itself when neither starts there.
std::size_t skip_css_string_or_comment(std::string_view text, std::size_t at);

// The pieces of a CSS text between the `separator` tokens (',' or ';') that
// stand outside every block, as CSS cuts a list: a separator inside a
// string, a url(...), a comment or a "(...)", "[...]" or "{...}" block does
// not cut, and an escaped one ("\;") is no separator token. Pieces are views
// into `text`, untrimmed, empty ones included (n separators give n + 1).
std::vector<std::string_view> split_css_at_top_level(std::string_view text, char separator);

// The text with every CSS escape decoded (a "\" before a line break or at
// the end kept as written) and, when `drop_comments`, the comments between
// tokens dropped. A text without "\" and "/*" comes back as it is.
std::string css_decoded_text(std::string_view text, bool drop_comments);

}  // namespace krelo::svg
