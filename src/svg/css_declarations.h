#pragma once
// CSS declaration blocks ("name: value; ..."): the one reader and the one
// writer every subsystem uses for `style` attributes and rule bodies.
//
// Reading follows CSS, through its tokenizer (css_tokenizer.h): comments
// between tokens are dropped (so "/**/filter:x" declares "filter"), while a
// "/*" inside a string or an unquoted "url(...)" is part of it; the text is
// cut at the ";" tokens outside blocks (so "url(data:image/png;base64,...)"
// and quoted font names stay whole, and a string cut by a line break ends
// there), each piece at its first ":", a name's escapes decoded. Writing
// sorts by name bytes where that keeps what the text declares, so that equal
// declarations in equal orders give equal texts.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/white_space.h"
#include "svg/css_tokenizer.h"
#include "svg/ordered_string_map.h"

namespace krelo::svg {

// Style declarations: name -> value, one value per name, in insertion order
// (a redeclared name keeps its first slot with the later value). Writers
// sort through style_map_to_text.
using StyleMap = OrderedStringMap;

// `text` without the comments that stand between its tokens. A comment
// whose removal would join its neighbours into other tokens ("a/**/b",
// "1/**/%") is kept as "/**/"; strings and URLs are kept whole, comment
// markers inside them included.
std::string strip_css_comments(std::string_view text);

// One "name: value" declaration. `value` is trimmed and keeps an importance
// marker as written; `important` tells whether it ends with one.
struct Declaration {
    std::string name;
    std::string value;
    bool important = false;
};

// The offset of the importance marker's "!" in a value: when the last two
// tokens that are neither blanks nor comments are "!" and "important" (in
// any letter case), as CSS reads them ("1 ! important", "1 !/**/important");
// none otherwise.
std::optional<std::size_t> importance_start(std::string_view value);

// True when a value ends with an importance marker (importance_start).
bool ends_with_important(std::string_view value);

// A declaration's value without its importance marker, trimmed. A view into
// `declaration`.
std::string_view value_without_importance(const Declaration& declaration);

// One declaration as the block reader finds it: views into the block
// read, into the reader's copy of it without comments, or into the names
// it decoded.
struct DeclarationSpan {
    std::string_view name;
    std::string_view value;
};

// The declarations of a declaration block, in text order, repeats included:
// comments between tokens dropped (strip_css_comments), the text cut at the
// ";" tokens that stand outside every block ("(...)", "[...]", "{...}", a
// function), each piece at its first ":" token (further colons stay in the
// value), name and value trimmed of CSS's (ASCII) white space (empty ones
// kept: a no-break space is part of a name or value, as CSS reads it),
// a name that is one identifier token with escapes decoded as the tokenizer
// decodes it ("f\69ll" declares "fill"; other names stay as written);
// pieces without ":" are skipped, and so are those that hold a string cut
// by a line break, which a browser drops as invalid (written back, the cut
// string would read as a closed one). Linear in the block.
class DeclarationBlockReader {
  public:
    explicit DeclarationBlockReader(std::string_view block);
    // Valid as long as the reader and the block it read.
    const std::vector<DeclarationSpan>& declarations() const { return declarations_; }

  private:
    std::string stripped_;  // the block without comments, when it had some
    std::deque<std::string> decoded_names_;  // never moves its strings
    std::vector<DeclarationSpan> declarations_;
};

// Calls `visit(name, value)` for each declaration of a block as
// DeclarationBlockReader reads it. The views live as long as the call of
// `visit`.
template <class Visit>
void for_each_css_declaration(std::string_view block, Visit&& visit) {
    const DeclarationBlockReader reader(block);
    for (const DeclarationSpan& declaration : reader.declarations()) visit(declaration.name, declaration.value);
}

// The declarations of a block as for_each_css_declaration reads them.
std::vector<Declaration> read_css_declarations(std::string_view block);

// One declaration to write; views into the caller's texts.
struct DeclarationText {
    std::string_view name;
    std::string_view value;
};

// "name:value" declarations joined by ";" (no spaces, no final ";"); empty
// for none. They are sorted by name bytes, except that a declaration never
// moves across one whose name is related to its own (the same property, or
// a shorthand and its longhands, see shorthands.h): those keep the order
// given, which decides between them. Past a few hundred declarations
// the order given is kept whole. A name that would not read back as itself
// ("a:b", decoded from "a\:b") is written escaped.
//
// A value left open, as the last declaration of a text may be ("url(#a",
// an unclosed string or block), would swallow what is written after it; it
// is written closed as a browser closes it at the end of the text ("url(#a)",
// the string's quote, the blocks' ")", "]" or "}"), which reads back as the
// same tokens. A value that no closing reads back the same (one that ends
// in a lone "\") is written as it is, after the others.
std::string write_css_declarations(std::vector<DeclarationText> declarations);

// write_css_declarations for the entries of a map.
std::string style_map_to_text(const StyleMap& styles);

}  // namespace krelo::svg
