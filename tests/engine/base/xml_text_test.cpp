#include "base/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlText, ExactlyTheCharactersOfXml10) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"round", true},
        {"\t\n\r", true},
        {"\"><x", true},                 // markup characters are escaped by the writer, not refused
        {"\xc2\x85\xed\x9f\xbf", true},  // U+0085 U+D7FF
        {"\xee\x80\x80\xef\xbf\xbd", true},  // U+E000 U+FFFD
        {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true},  // U+10000 U+10FFFF
        {std::string(1, '\0'), false},
        {"a\x01" "b", false},
        {"\x0b", false},
        {"\x0c", false},
        {"\x1f", false},
        {"\xef\xbf\xbe", false},  // U+FFFE
        {"\xef\xbf\xbf", false},  // U+FFFF
        {"\xed\xa0\x80", false},  // an encoded surrogate: not UTF-8
        {"\xff", false},
        {"\xc3", false},          // truncated
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(krelo::is_xml_text(text), expected) << testing::PrintToString(text);
    }
    // Every code point of one byte below the space but tab, line feed and carriage return.
    for (char c = 0; c < 0x20; ++c) {
        EXPECT_EQ(krelo::is_xml_text(std::string(1, c)), c == '\t' || c == '\n' || c == '\r') << int(c);
    }
    EXPECT_TRUE(krelo::is_xml_text("\x7f"));  // DEL is an XML character
}

TEST(XmlText, FaultNamesTheSubject) {
    EXPECT_EQ(krelo::xml_text_fault("--title", "a"), std::nullopt);
    EXPECT_EQ(krelo::xml_text_fault("--title", "a\x01"), "--title holds a character that XML cannot hold");
}

}  // namespace
