#pragma once
// Texts that may stand in an XML document.
//
// Option and parameter texts that the system writes into documents (a
// title, a line cap, attributes a caller adds) are checked with these
// before anything is written: XML 1.0 cannot hold most control characters,
// not even as character references, so a document holding one would not
// read back.

#include <optional>
#include <string>
#include <string_view>

namespace krelo {

// True when `text` is well-formed UTF-8 and every character is one that
// XML 1.0 allows: tab, line feed, carriage return, U+0020 to U+D7FF,
// U+E000 to U+FFFD and U+10000 to U+10FFFF.
bool is_xml_text(std::string_view text);

// None when `value` may stand in an XML document; otherwise the message
// that refuses it, "{subject} holds a character that XML cannot hold"
// (the subject names the option: "--title").
std::optional<std::string> xml_text_fault(std::string_view subject, std::string_view value);

// True when `text` is an XML name without a colon (an NCName, what an id
// or an xml:id must be): a letter, "_" or another name start character of
// XML 1.0, then name characters (those, digits, "-", ".", U+00B7 and the
// combining ranges). Empty text and invalid UTF-8 are no name.
bool is_xml_ncname(std::string_view text);

}  // namespace krelo
