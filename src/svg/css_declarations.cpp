#include "svg/css_declarations.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <deque>
#include <queue>

#include "base/ascii.h"
#include "base/unicode.h"
#include "svg/shorthands.h"

namespace krelo::svg {
namespace {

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

// The name a declaration's name text declares: an identifier with escapes
// is read as the tokenizer reads it ("f\69ll" is "fill"); any other text
// is taken as written. A decoded name is kept in `decoded`.
std::string_view declared_name(std::string_view text, std::deque<std::string>& decoded) {
    if (text.find('\\') == std::string_view::npos) return text;
    CssTokenizer tokenizer(text);
    CssToken token;
    if (!tokenizer.next(token) || token.kind != CssTokenKind::Ident || token.end != text.size()) return text;
    return decoded.emplace_back(token.value);
}

// Cuts `text` (without comments) into declarations; `decoded` keeps the
// names whose escapes were decoded.
void read_declarations(std::string_view text, std::vector<DeclarationSpan>& out, std::deque<std::string>& decoded) {
    std::size_t piece_start = 0;
    std::size_t colon = std::string_view::npos;
    bool bad_string = false;  // the piece holds a string cut by a line break
    auto finish_piece = [&](std::size_t end) {
        if (colon != std::string_view::npos && !bad_string) {
            out.push_back(DeclarationSpan{declared_name(trim_ascii_white_space(text.substr(piece_start, colon - piece_start)), decoded),
                                          trim_ascii_white_space(text.substr(colon + 1, end - colon - 1))});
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

// True when a name written as it is reads back as itself: it holds nothing
// that cuts, opens, escapes or comments in a declaration block, and no
// White_Space at either end (which the reader trims).
bool name_reads_back(std::string_view name) {
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("\\:;\"'()[]{}/").find(c) != std::string_view::npos) return false;
    }
    return !starts_with_white_space(name) && !ends_with_white_space(name);
}

// Appends the code point whose UTF-8 sequence starts at `at` as a hex
// escape ("\a0 "); returns the offset after the sequence.
std::size_t append_hex_escape(std::string_view text, std::size_t at, std::string& out) {
    // Names come from documents and Python strings, so they are UTF-8; a
    // stray byte would be escaped as the byte itself.
    const Utf8Char decoded = decode_utf8(text, at);
    const auto code = decoded.valid ? static_cast<std::uint32_t>(decoded.code_point)
                                    : std::uint32_t{static_cast<unsigned char>(text[at])};
    std::array<char, 8> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), code, 16);
    out += '\\';
    out.append(digits.data(), written.ptr);
    out += ' ';
    return at + decoded.length;
}

// Appends `name` so that the declaration reader reads it back as `name`:
// as it is when that reads back (see name_reads_back), else as an escaped
// identifier (a name the reader decoded from one, such as "a:b" read from
// "a\:b", goes back to escapes).
void append_name(std::string_view name, std::string& out) {
    if (name_reads_back(name)) {
        out += name;
        return;
    }
    for (std::size_t at = 0; at < name.size();) {
        const char c = name[at];
        const bool digit = c >= '0' && c <= '9';
        const bool plain = digit || ascii_lower(c) != c || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80 ||
                           (c == '-' && (at > 0 || name.size() > 1));
        const bool digit_first = digit && (at == 0 || (at == 1 && name[0] == '-'));
        const bool blank_end = static_cast<unsigned char>(c) >= 0x80 &&
                               (at == 0 || at + white_space_length_at(name, at) == name.size()) &&
                               white_space_length_at(name, at) > 0;
        if (plain && !digit_first && !blank_end) {
            out += c;
            ++at;
        } else {
            at = append_hex_escape(name, at, out);
        }
    }
}

// Above this many declarations a text is written in the order given: the
// sort below compares every pair.
constexpr std::size_t kSortLimit = 256;

// Sorts `declarations` by name bytes without moving one across another it
// is related to (properties_related): related ones keep the order given.
// Among the orders that keep it, the one that takes the smallest name ready
// at each step, so that texts without such constraints come out fully
// sorted and equal declarations in equal orders give equal texts.
void sort_keeping_related(std::vector<DeclarationText>& declarations) {
    const std::size_t n = declarations.size();
    if (n < 2 || n > kSortLimit) return;
    // Given in name order, the first left is always the smallest and ready:
    // the order comes out as given (styles already written so, mostly).
    if (std::is_sorted(declarations.begin(), declarations.end(),
                       [](const DeclarationText& a, const DeclarationText& b) { return a.name < b.name; })) {
        return;
    }
    std::vector<PropertyRelation> relations;
    relations.reserve(n);
    for (const DeclarationText& declaration : declarations) relations.push_back(property_relation(declaration.name));
    std::vector<std::vector<std::size_t>> after(n);  // related declarations given later
    std::vector<std::size_t> waiting(n, 0);          // related declarations given earlier, not yet placed
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (properties_related(relations[i], relations[j])) {
                after[i].push_back(j);
                ++waiting[j];
            }
        }
    }
    auto later_name = [&declarations](std::size_t a, std::size_t b) {
        return declarations[a].name != declarations[b].name ? declarations[a].name > declarations[b].name : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later_name)> ready(later_name);
    for (std::size_t i = 0; i < n; ++i) {
        if (waiting[i] == 0) ready.push(i);
    }
    std::vector<DeclarationText> sorted;
    sorted.reserve(n);
    while (!ready.empty()) {
        const std::size_t i = ready.top();
        ready.pop();
        sorted.push_back(declarations[i]);
        for (std::size_t j : after[i]) {
            if (--waiting[j] == 0) ready.push(j);
        }
    }
    declarations = std::move(sorted);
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
    read_declarations(block, declarations_, decoded_names_);
}

std::optional<std::size_t> importance_start(std::string_view value) {
    if (value.find('!') == std::string_view::npos) return std::nullopt;
    // The last two tokens that are neither blanks nor comments must be a
    // "!" and the identifier "important" (in any case), as CSS reads them.
    std::optional<std::size_t> bang;       // the last "!" seen
    bool after_bang = false;               // the last significant token was that "!"
    bool important_after_bang = false;     // ... then "important", and nothing since
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        if (token.kind == CssTokenKind::Delim && value[token.start] == '!') {
            bang = token.start;
            after_bang = true;
            important_after_bang = false;
            continue;
        }
        important_after_bang = after_bang && token.kind == CssTokenKind::Ident &&
                               equals_ignoring_ascii_case(token.value, "important");
        after_bang = false;
    }
    if (!important_after_bang) return std::nullopt;
    return bang;
}

bool ends_with_important(std::string_view value) { return importance_start(value).has_value(); }

std::string_view value_without_importance(const Declaration& declaration) {
    std::string_view value = declaration.value;
    if (declaration.important) {
        if (const auto bang = importance_start(value)) value = value.substr(0, *bang);
    }
    return trim_ascii_white_space(value);
}

std::vector<Declaration> read_css_declarations(std::string_view block) {
    std::vector<Declaration> declarations;
    for_each_css_declaration(block, [&declarations](std::string_view name, std::string_view value) {
        declarations.push_back(Declaration{std::string(name), std::string(value), ends_with_important(value)});
    });
    return declarations;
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
    sort_keeping_related(declarations);
    declarations.insert(declarations.end(), left_open.begin(), left_open.end());
    std::size_t size = 0;
    for (const DeclarationText& declaration : declarations) size += declaration.name.size() + declaration.value.size() + 2;
    std::string out;
    out.reserve(size);
    for (const DeclarationText& declaration : declarations) {
        if (&declaration != declarations.data()) out += ';';
        append_name(declaration.name, out);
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
