#include "svg/css_declarations.h"

#include <algorithm>
#include <unordered_map>

#include "base/ascii.h"

namespace krelo::svg {
namespace {

// Below this many declarations a style text is deduplicated by scanning the
// map; above it by hashing, which keeps long texts linear.
constexpr std::size_t kScanLimit = 16;

// True when a token that ends with `before` and one that begins with
// `after` stay two tokens without anything between them: a blank on either
// side, or punctuation that always stands alone ("(" only after: "a(" would
// make a function).
bool stay_apart(char before, char after) {
    constexpr std::string_view kAloneAfter = "(){}[];:,";
    constexpr std::string_view kAloneBefore = "){}[];:,";
    return is_css_blank(before) || is_css_blank(after) || kAloneAfter.find(before) != std::string_view::npos ||
           kAloneBefore.find(after) != std::string_view::npos;
}

// Cuts `text` (without comments) into declarations.
void read_declarations(std::string_view text, std::vector<DeclarationSpan>& out) {
    std::size_t piece_start = 0;
    std::size_t colon = std::string_view::npos;
    bool bad_string = false;  // the piece holds a string cut by a line break
    auto finish_piece = [&](std::size_t end) {
        if (colon != std::string_view::npos && !bad_string) {
            out.push_back(DeclarationSpan{trim_white_space(text.substr(piece_start, colon - piece_start)),
                                          trim_white_space(text.substr(colon + 1, end - colon - 1))});
        }
        colon = std::string_view::npos;
        bad_string = false;
    };
    CssBlockStack blocks;
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Semicolon && blocks.empty()) {
            finish_piece(token.start);
            piece_start = token.end;
        } else if (token.kind == CssTokenKind::Colon && colon == std::string_view::npos) {
            colon = token.start;
        } else {
            blocks.see(token.kind);
            if (token.kind == CssTokenKind::BadString) bad_string = true;
        }
    }
    finish_piece(text.size());
}

// How a text ends: whether it leaves anything open, and if so what.
struct TextEnd {
    bool closed = true;
    CssToken last;        // its last token, value cleared (kind Delim for an empty text)
    std::string closers;  // the closers of the blocks left open, innermost first
};

TextEnd read_end(std::string_view text) {
    TextEnd end;
    CssBlockStack blocks;
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        blocks.see(token.kind);
        end.last = token;
    }
    end.last.value = {};  // it viewed the tokenizer's buffer
    const CssToken& last = end.last;
    // A bad URL the text ends inside of is as open as an unclosed one, and
    // a final lone "\" would escape whatever is written after it.
    const bool last_open = !last.closed || (last.kind == CssTokenKind::BadUrl && text[last.end - 1] != ')') ||
                           (last.kind == CssTokenKind::Delim && !text.empty() && text.back() == '\\');
    end.closed = !last_open && blocks.empty();
    end.closers = blocks.closers();
    return end;
}

// True when `mended` reads as the tokens of `original`, then closers only,
// and leaves nothing open.
bool reads_as_closed(std::string_view original, std::string_view mended) {
    if (!read_end(mended).closed) return false;
    CssTokenizer before(original);
    CssTokenizer after(mended);
    CssToken a;
    CssToken b;
    while (before.next(a)) {
        if (!after.next(b) || a.kind != b.kind || a.value != b.value) return false;
    }
    while (after.next(b)) {
        if (!closes_css_block(b.kind)) return false;
    }
    return true;
}

// True when a value may leave something open: only a quote, an opener or
// a backslash can.
bool may_be_open(std::string_view value) { return value.find_first_of("\"'([{\\") != std::string_view::npos; }

// How write_css_declarations writes one value.
enum class ValueEnd : unsigned char { Closed, Mended, LeftOpen };

// Closes `value` when it is open (see write_css_declarations); `mended`
// receives the closed text when the result is Mended.
ValueEnd close_value(std::string_view value, std::string& mended) {
    if (!may_be_open(value)) return ValueEnd::Closed;
    const TextEnd end = read_end(value);
    if (end.closed) return ValueEnd::Closed;
    mended.assign(value);
    // The last token alone can be left open: a string, a URL or a comment.
    const CssToken& last = end.last;
    if (last.kind == CssTokenKind::String && !last.closed) {
        // A final "\" in a string stands for nothing; before the quote it
        // would escape it.
        std::size_t backslashes = 0;
        while (backslashes < mended.size() && mended[mended.size() - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 1) mended.pop_back();
        mended += last.quote;
    } else if ((last.kind == CssTokenKind::Url && !last.closed) ||
               (last.kind == CssTokenKind::BadUrl && value[last.end - 1] != ')')) {
        mended += ')';
    } else if (last.kind == CssTokenKind::Comment && !last.closed) {
        mended += "*/";
    }
    mended += end.closers;
    return reads_as_closed(value, mended) ? ValueEnd::Mended : ValueEnd::LeftOpen;
}

}  // namespace

std::string strip_css_comments(std::string_view text) {
    if (text.find("/*") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    bool dropped = false;  // a comment was dropped right before the next token
    CssTokenizer tokenizer(text);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Comment) {
            dropped = true;
            continue;
        }
        if (dropped && !out.empty() && !stay_apart(out.back(), text[token.start])) out += "/**/";
        dropped = false;
        out.append(text.substr(token.start, token.end - token.start));
    }
    return out;
}

DeclarationBlockReader::DeclarationBlockReader(std::string_view block) {
    if (block.find("/*") != std::string_view::npos) {
        stripped_ = strip_css_comments(block);
        block = stripped_;
    }
    read_declarations(block, declarations_);
}

bool ends_with_important(std::string_view value) {
    if (value.size() < 10) return false;
    if (!equals_ignoring_ascii_case(value.substr(value.size() - 9), "important")) return false;
    std::string_view rest = value.substr(0, value.size() - 9);
    while (!rest.empty() && is_css_blank(rest.back())) rest.remove_suffix(1);
    return !rest.empty() && rest.back() == '!';
}

std::vector<Declaration> read_css_declarations(std::string_view block) {
    std::vector<Declaration> declarations;
    for_each_css_declaration(block, [&declarations](std::string_view name, std::string_view value) {
        declarations.push_back(Declaration{std::string(name), std::string(value), ends_with_important(value)});
    });
    return declarations;
}

StyleMap parse_style_declarations(std::optional<std::string_view> style_text) {
    StyleMap styles;
    if (!style_text) return styles;
    std::vector<Declaration> declarations = read_css_declarations(*style_text);
    if (declarations.size() <= kScanLimit) {
        for (Declaration& declaration : declarations) styles.set(declaration.name, std::move(declaration.value));
        return styles;
    }
    // The last declaration of each name, in the order the names first appear.
    std::unordered_map<std::string_view, std::size_t> slot_of;  // name -> index into `last`
    std::vector<std::size_t> last;
    slot_of.reserve(declarations.size());
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const auto [it, added] = slot_of.try_emplace(declarations[i].name, last.size());
        if (added) {
            last.push_back(i);
        } else {
            last[it->second] = i;
        }
    }
    slot_of.clear();  // its keys view the names moved below
    styles.reserve(last.size());
    for (std::size_t i : last) styles.append_unchecked(std::move(declarations[i].name), std::move(declarations[i].value));
    return styles;
}

std::string write_css_declarations(std::vector<DeclarationText> declarations) {
    // Mended values live here; reserved so that views into them stay valid.
    std::vector<std::string> mended;
    mended.reserve(declarations.size());
    std::vector<DeclarationText> left_open;
    std::string closed;
    std::erase_if(declarations, [&](DeclarationText& declaration) {
        switch (close_value(declaration.value, closed)) {
            case ValueEnd::Closed: return false;
            case ValueEnd::Mended: declaration.value = mended.emplace_back(std::move(closed)); return false;
            case ValueEnd::LeftOpen: left_open.push_back(declaration); return true;
        }
        return false;
    });
    std::sort(declarations.begin(), declarations.end(),
              [](const DeclarationText& a, const DeclarationText& b) { return a.name < b.name; });
    declarations.insert(declarations.end(), left_open.begin(), left_open.end());
    std::size_t size = 0;
    for (const DeclarationText& declaration : declarations) size += declaration.name.size() + declaration.value.size() + 2;
    std::string out;
    out.reserve(size);
    for (const DeclarationText& declaration : declarations) {
        if (&declaration != declarations.data()) out += ';';
        out += declaration.name;
        out += ':';
        out += declaration.value;
    }
    return out;
}

std::string style_map_to_text(const StyleMap& styles) {
    std::vector<DeclarationText> declarations;
    declarations.reserve(styles.size());
    for (const StringMapEntry& entry : styles) declarations.push_back(DeclarationText{entry.name, entry.value});
    return write_css_declarations(std::move(declarations));
}

}  // namespace krelo::svg
