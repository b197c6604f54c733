#include "svg/css_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace krelo::svg {
namespace {

// The tokens of a text, one per line as "Kind:value" (only the kinds with
// a value show it), with "!" after a token the text ends inside of.
std::string describe(std::string_view text) {
    static constexpr std::string_view kNames[] = {
        "ws", "comment", "ident", "function", "at", "hash", "string", "bad-string", "url", "bad-url", "number",
        "percentage", "dimension", "delim", "cdo", "cdc", ":", ";", ",", "(", ")", "[", "]", "{", "}",
    };
    std::string out;
    CssTokenizer tokenizer(text);
    CssToken token;
    std::size_t expected_start = 0;
    while (tokenizer.next(token)) {
        EXPECT_EQ(token.start, expected_start) << text;
        expected_start = token.end;
        if (!out.empty()) out += ' ';
        out += kNames[static_cast<std::size_t>(token.kind)];
        if (!token.value.empty()) {
            out += '=';
            out += token.value;
        }
        if (!token.closed) out += '!';
    }
    EXPECT_EQ(expected_start, text.size()) << text;
    return out;
}

TEST(CssTokenizer, TokensAsABrowserCutsThem) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"fill:red", "ident=fill : ident=red"},
        {"a /*x*/b", "ident=a ws comment ident=b"},
        {"/* open", "comment!"},
        // No comment inside a string or an unquoted url(...).
        {R"("/*" x)", "string=/* ws ident=x"},
        {"url(/*)x", "url=/* ident=x"},
        {"URL(  a/*b*/c  )", "url=a/*b*/c"},
        {"url( 'a' )", "function=url ws string=a ws )"},
        // Escapes: hex with one optional blank, any other character.
        {R"(u\72l(\68ttp://h))", "url=http://h"},
        {R"(#\6c ong)", "hash=long"},
        {"#\\31\r\n2", "hash=12"},
        {R"(\"a)", "ident=\"a"},
        {R"('a\'b' 'c\)", "string=a'b ws string=c!"},
        {"'a\\\nb'", "string=ab"},
        // A line break ends a string as a bad one; a "\" before it is a delim.
        {"'a\nb", "bad-string ws ident=b"},
        {"\\\nx", "delim ws ident=x"},
        // A quote, "(" or an inner blank make a URL bad, up to the next ")".
        {"url(a b) c", "bad-url ws ident=c"},
        {"url(a'b\\)c) d", "bad-url ws ident=d"},
        {"url(#a", "url=#a!"},
        {"@import x;", "at=import ws ident=x ;"},
        {"@\\6d edia{}", "at=media { }"},
        {"1.5e3px -2% +.5 7", "dimension=px ws percentage ws number ws number"},
        {"<!-- a-->", "cdo ws ident=a-- delim"},
        {"<!-- a -->", "cdo ws ident=a ws cdc"},
        {"-x --y -1", "ident=-x ws ident=--y ws number"},
        {"rgb(1,2)[a]", "function=rgb number , number ) [ ident=a ]"},
        {"#", "delim"},
        {"\\", "delim"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(describe(text), expected) << text;
}

TEST(CssTokenizer, DecodedTextDropsCommentsBetweenTokensOnly) {
    EXPECT_EQ(css_decoded_text(R"(a/**/b "/*" url(/*)c)", true), R"(ab "/*" url(/*)c)");
    EXPECT_EQ(css_decoded_text(R"(url(\68ttp:/*x*/))", true), "url(http:/*x*/)");
    EXPECT_EQ(css_decoded_text(R"(a/**/\62)", false), "a/**/b");
    EXPECT_EQ(css_decoded_text("plain text", true), "plain text");
}

TEST(CssBlockStack, ClosersInnermostFirstAndStrayClosersIgnored) {
    CssBlockStack blocks;
    for (CssTokenKind kind : {CssTokenKind::Function, CssTokenKind::OpenBracket, CssTokenKind::CloseParen,
                              CssTokenKind::OpenBrace}) {
        blocks.see(kind);
    }
    EXPECT_EQ(blocks.closers(), "}])");
    blocks.see(CssTokenKind::CloseBrace);
    blocks.see(CssTokenKind::CloseBracket);
    EXPECT_EQ(blocks.depth(), 1u);
}

TEST(SkipCssStringOrComment, EndsAsTheTokenizerReads) {
    EXPECT_EQ(skip_css_string_or_comment("'a}b' c", 0), 5u);
    EXPECT_EQ(skip_css_string_or_comment("'a\n}'", 0), 2u);
    EXPECT_EQ(skip_css_string_or_comment("/* } */ x", 0), 7u);
    EXPECT_EQ(skip_css_string_or_comment("x", 0), 0u);
}

}  // namespace
}  // namespace krelo::svg
