#pragma once
// CSS declaration blocks ("name: value; ..."): the one reader and the one
// writer every subsystem uses for `style` attributes and rule bodies, and the
// lexing steps they share with style sheet readers (strings, comments).
//
// Reading follows CSS: comments are dropped outside strings (so
// "/**/filter:x" declares "filter"), the text is cut at ";" outside quotes,
// parentheses and brackets (so "url(data:image/png;base64,...)" and quoted
// font names stay whole), each piece at its first ":". Writing sorts by name
// bytes, so that equal declarations always give equal texts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/white_space.h"
#include "svg/ordered_string_map.h"

namespace krelo::svg {

// Style declarations: name -> value, one value per name, in insertion order
// (a redeclared name keeps its first slot with the later value). Writers
// sort through style_map_to_text.
using StyleMap = OrderedStringMap;

// True when a comment ("/*") opens at `at`.
inline bool starts_css_comment(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at] == '/' && text[at + 1] == '*';
}

// The offset just after the string whose quote is at `at`; a string the
// text never closes runs to the end. A backslash escapes the next byte.
std::size_t skip_css_string(std::string_view text, std::size_t at);

// The offset just after the comment that opens at `at` ("/*"); an
// unterminated one runs to the end.
std::size_t skip_css_comment(std::string_view text, std::size_t at);

// `text` without its comments. Strings are kept whole, comment markers
// inside them included.
std::string strip_css_comments(std::string_view text);

// One "name: value" declaration. `value` is trimmed and keeps an importance
// marker as written; `important` tells whether it ends with one ("!" and
// "important" in any letter case, blanks allowed between).
struct Declaration {
    std::string name;
    std::string value;
    bool important = false;
};

// True when a trimmed value ends with an importance marker (see Declaration).
bool ends_with_important(std::string_view value);

// The pieces of a CSS text between `separator` characters that stand outside
// quotes, parentheses and brackets, as a CSS parser reads them: a ";" inside
// url(data:...;base64,...) or inside 'a;b' does not split, nor a "," inside
// :not(a, b). A backslash escapes the character after it; an unclosed quote,
// parenthesis or bracket runs to the end of the text. Pieces are views into
// `text`, untrimmed, empty ones included (n separators give n + 1 pieces).
std::vector<std::string_view> split_css_outside_nesting(std::string_view text, char separator);

// Calls `visit(name, value)` for each declaration of a declaration block, in
// text order, repeats included: comments dropped, pieces cut as above, each
// at its first ":" (further colons stay in the value), name and value
// trimmed of Unicode White_Space (empty ones kept); pieces without ":" are
// skipped. The views live as long as the call of `visit`.
template <class Visit>
void for_each_css_declaration(std::string_view block, Visit&& visit) {
    std::string stripped;
    if (block.find("/*") != std::string_view::npos) {
        stripped = strip_css_comments(block);
        block = stripped;
    }
    for (std::string_view piece : split_css_outside_nesting(block, ';')) {
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        visit(trim_white_space(piece.substr(0, colon)), trim_white_space(piece.substr(colon + 1)));
    }
}

// The declarations of a block as for_each_css_declaration reads them.
std::vector<Declaration> read_css_declarations(std::string_view block);

// The declarations of a `style` text as a map: a later declaration of a name
// replaces the earlier value (in the earlier slot). Absent text gives an
// empty map. Linear in the text, however many names it declares.
StyleMap parse_style_declarations(std::optional<std::string_view> style_text);

// One declaration to write; views into the caller's texts.
struct DeclarationText {
    std::string_view name;
    std::string_view value;
};

// "name:value" declarations sorted by name bytes, joined by ";" (no spaces,
// no final ";"); empty for none. Names are expected distinct.
std::string write_css_declarations(std::vector<DeclarationText> declarations);

// write_css_declarations for the entries of a map.
std::string style_map_to_text(const StyleMap& styles);

}  // namespace krelo::svg
