#include "svg/srcset.h"

#include <cstddef>

#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

// The offset where the descriptors that begin at `at` end: just after the
// comma that closes them, or the end of `value`. A comma inside
// parentheses closes nothing.
std::size_t skip_descriptors(std::string_view value, std::size_t at) {
    bool in_parentheses = false;
    for (; at < value.size(); ++at) {
        const char c = value[at];
        if (in_parentheses) {
            if (c == ')') in_parentheses = false;
        } else if (c == '(') {
            in_parentheses = true;
        } else if (c == ',') {
            return at + 1;
        }
    }
    return at;
}

}  // namespace

std::vector<std::string_view> srcset_urls(std::string_view value) {
    // HTML's ASCII white space is the set is_css_blank tells.
    std::vector<std::string_view> urls;
    std::size_t at = 0;
    while (true) {
        while (at < value.size() && (is_css_blank(value[at]) || value[at] == ',')) ++at;
        if (at == value.size()) return urls;
        const std::size_t start = at;
        while (at < value.size() && !is_css_blank(value[at])) ++at;
        std::string_view url = value.substr(start, at - start);
        if (url.ends_with(',')) {
            // The trailing commas end the candidate: it has no descriptors.
            while (url.ends_with(',')) url.remove_suffix(1);
        } else {
            at = skip_descriptors(value, at);
        }
        if (!url.empty()) urls.push_back(url);
    }
}

}  // namespace krelo::svg
