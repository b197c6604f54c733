/*
 * Tests the scanner that finds d attributes in raw markup without parsing it. It reports each
 * hit's byte range, quote character and value as written.
 */
#include "svg/path_d_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace krelo::svg {
namespace {

// The hits as "start,end,quote,value" lines, for compact comparison.
std::string describe_hits(std::string_view text) {
    std::string out;
    for (const PathDAttribute& hit : find_path_d_attributes(text)) {
        // The end is one past the closing quote: in <path d="M0 0"/> the d sits at 6 and the
        // closing quote at 13, giving "6,14".
        out += std::to_string(hit.start) + "," + std::to_string(hit.end) + "," + hit.quote + "," + hit.value + ";";
    }
    return out;
}

TEST(FindPathDAttributes, ScansTextWithoutParsingIt) {
    struct Case {
        std::string_view text;
        std::string hits;
    } cases[] = {
        {R"(<path d="M0 0"/>)", "6,14,\",M0 0;"},
        {R"(d='x')", "0,5,',x;"},                       // at offset 0
        {R"(<g id="d" data-d="M0 0"/>)", "15,23,\",M0 0;"},  // id's value is no hit, data-d is one
        {R"(<p pd="1" xd="2" 3d="3" u:d="4"/>)", ""},  // u:d is another namespace's
        {"<p d \t\n= \r 'a\"b'/>", "3,16,',a\"b;"},
        {R"(<!-- d="c" --><text>d="t"</text>)", "5,10,\",c;20,25,\",t;"},
        {R"(d="unclosed)", ""},
        {R"(d=)", ""},
        {R"(d ="")", "0,5,\",;"},
        {R"(d=x d="y")", "4,9,\",y;"},
        {R"(d="a"d="b")", "0,5,\",a;5,10,\",b;"},
        {"d=", ""},
        {"d", ""},
        {"", ""},
        {R"(d = )", ""},
        {R"(d="a" d='b"c')", "0,5,\",a;6,13,',b\"c;"},
        {R"(<path d="M0 0&#10;L1 1"/>)", "6,23,\",M0 0&#10;L1 1;"},  // entities stay as written
    };
    // A d preceded by a letter, digit or colon (pd, xd, 3d, u:d) is no hit, while data-d, preceded
    // by "-", is one. An unclosed quote or a missing value gives nothing, and comments and element
    // text are scanned like markup.
    for (const auto& c : cases) EXPECT_EQ(describe_hits(c.text), c.hits) << c.text;
}

TEST(FindPathDAttributes, EqualsSignMayNotBeTheLastByte) {
    // A trailing "=" with nothing or only blanks after it must end the scan without a hit.
    EXPECT_EQ(describe_hits("xx d ="), "");
    EXPECT_EQ(describe_hits("xx d = "), "");
}

}  // namespace
}  // namespace krelo::svg
