#pragma once
// What a data URL carries, for the unsafe-value test of the sanitizing
// features (url_reading.h, is_unsafe_url_value).
//
// A data URL that a browser reads as a style sheet or a document loads what
// its content names, so its content is judged like the value that holds it,
// decoded as the browser decodes it: percent escapes, then Base64, then the
// text encoding the browser picks (data_url_text).
//
// Where a URL ends: in CSS, where its token ends (the string or the unquoted
// url(...) that holds it, escapes decoded: css_data_urls_read_as_documents).
// A reading of a value that may not be CSS (data_urls_read_as_documents)
// ends a URL that stands after a quote at the next such quote not escaped
// by a backslash, one that stands right after "url(" at the next ")" not so
// escaped, and any other at the next "data:" or the end of the text: never
// before the point where a CSS or XML reader ends it, so it judges more
// than the browser reads, never less. A data URL that begins inside another
// one's text is judged on its own as well.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// The most bytes of content judged in one data URL; a longer one that needs
// judging is taken for unsafe.
inline constexpr std::size_t kMaxJudgedDataUrlBytes = std::size_t{1} << 20;

// The most bytes of content judged in all the data URLs of one reading;
// past it, the next one that needs judging is taken for unsafe. Found by
// where they end, data URLs may overlap (one inside another's string), so
// without it a text could make the judging quadratic.
inline constexpr std::size_t kMaxJudgedDataUrlBytesInAll = 4 * kMaxJudgedDataUrlBytes;

// The parts of a data URL ("data:" in any letter case, the header up to the
// first ",", then the body), read once for every test that needs them, as
// a browser reads them (the data: URL reader of the fetch standard and its
// MIME type reader; Chromium reads so too): the header, trimmed of spaces,
// ends in ";", spaces and "base64" (any case) when the body is Base64; the
// media type is the header's first piece; of the parameters after it, the
// first valid "charset" one gives the charset (a name with a blank before
// "=" or an empty value is no parameter).
//
// Where readers part on a header, `unclear_header` is set, and a data URL
// that a browser reads as a sheet or a document counts as unsafe: a control
// character (Chromium writes a tab as "%09", the URL standard drops it), a
// blank right after "=" (Chromium drops " utf-16le", the standard decodes
// it), a blank before "=", a quote or a backslash (quoted values), a second
// "charset" (readers took the last once), a "base64" that is not the last
// piece, or parameters after a media type that is not type/subtype (their
// charset is then dropped).
//
// Invariants: the views point into the URL read; `media_type` is the
// header's first piece trimmed of CSS blanks (empty when there is none);
// `charset` is the value of the first valid "charset" parameter (name in
// any case, quotes around the value removed), empty when there is none;
// `base64` tells whether the header ends as above.
struct DataUrlParts {
    std::string_view media_type;
    std::string_view charset;
    bool base64 = false;
    bool unclear_header = false;
    std::string_view body;
};

// `value` as the URL reader takes it: tabs and line breaks dropped
// anywhere, C0 controls and spaces trimmed from its ends.
std::string url_parser_stripped(std::string_view value);

// The parts of `url`, or none when it does not start with "data:" or has
// no ",".
std::optional<DataUrlParts> read_data_url(std::string_view url);

// One data URL found in a text.
//
// Invariants: `decoded` is the content as a browser reads it (see
// data_url_text), UTF-8; `too_long` is set, and `decoded` left empty, when
// the content has more than kMaxJudgedDataUrlBytes bytes;
// `unknown_encoding` is set, and `decoded` left empty, when the browser
// would read the content in a text encoding this reader does not decode;
// `unclear_header` is set, and `decoded` left empty, when readers part on
// the URL's header (DataUrlParts). Any of the three makes the URL unsafe.
struct DataUrlContent {
    std::string decoded;
    bool too_long = false;
    bool unknown_encoding = false;
    bool unclear_header = false;

    bool undecided() const { return too_long || unknown_encoding || unclear_header; }
};

// `text` with every "%" and two hex digits decoded (a "%" without them
// stays as it is), up to `max_bytes` bytes of the result.
std::string percent_decoded(std::string_view text, std::size_t max_bytes);

// The bytes of Base64 `text`, up to `max_bytes` of them, read up to its
// first character that is neither in the alphabet nor CSS white space
// (padding included). A browser's decoder fails on such a character, so
// the data a browser decodes, if it decodes any, is a prefix of `text`
// without one: its bytes are a prefix of these.
std::string base64_decoded_prefix(std::string_view text, std::size_t max_bytes);

// The text of a data URL's content `bytes` in UTF-8, decoded in the
// encoding a browser picks: a byte-order mark (UTF-8, UTF-16LE, UTF-16BE)
// first, then the URL's `charset` parameter, then, for a style sheet
// (`sheet`), an "@charset" rule at its very start (where a UTF-16 label
// means UTF-8, as CSS reads it), else UTF-8. A sheet without any of these
// takes the encoding of what imports it (the sheet around it, or the page),
// which may be UTF-16 or ISO-2022-JP: its text is taken as UTF-8 only when
// no NUL or ESC byte is in it, none otherwise. Without those, no encoding
// reads an ASCII character that UTF-8 does not read at the same place: a
// UTF-16 unit below 0x80 needs a NUL byte, an ISO-2022-JP shift an ESC, and
// the ASCII-compatible encodings read every ASCII byte as itself or as part
// of a character that is not ASCII. For a document, an encoding
// that an XML declaration or an HTML meta element may name stands in for
// "@charset": one other than UTF-8 or the ASCII-compatible single-byte
// family counts as not decoded. Decoded are UTF-8, US-ASCII and the
// ISO-8859-1/windows-1252 labels (ASCII bytes read as themselves, which is
// all the tests look at) and UTF-16LE/BE; none for any other encoding.
std::optional<std::string> data_url_text(std::string_view bytes, std::string_view charset, bool sheet);

// The content of every data URL in `reading` (a reading of url_reading.h,
// ASCII letters in "data:" in any case), each ending as the header above
// says, that a browser may read as a style sheet or a document: its media
// type is text/css, image/svg+xml, text/html, application/xhtml+xml,
// text/xml or application/xml, or, whatever its type, it stands right after
// "@import" (blanks, quotes and "url(" between them). Pictures, fonts and
// the like are left out: a browser loads nothing they name.
std::vector<DataUrlContent> data_urls_read_as_documents(std::string_view reading);

// The same for the URLs of `css`, read by the CSS tokenizer: every string
// and unquoted url(...) whose decoded value, as the URL reader sees it
// (tabs and line breaks dropped, controls and spaces trimmed), is a data
// URL; one stands after "@import" when the tokens between are blanks,
// comments and "url(".
std::vector<DataUrlContent> css_data_urls_read_as_documents(std::string_view css);

}  // namespace krelo::svg
