#include "svg/path_d_scan.h"

namespace krelo::svg {
namespace {

// The blanks the attribute scan skips around "=".
bool is_scan_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// A byte that, standing before a "d", makes it part of a longer name: a
// letter or digit (id=), or a colon (u:d=, another namespace's `d`).
bool ends_longer_name(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':';
}

}  // namespace

std::vector<PathDAttribute> find_path_d_attributes(std::string_view text) {
    std::vector<PathDAttribute> hits;
    const std::size_t size = text.size();
    std::size_t p = 0;
    while (p + 2 < size) {
        if (text[p] != 'd' || (p > 0 && ends_longer_name(text[p - 1]))) {
            ++p;
            continue;
        }
        std::size_t q = p + 1;
        while (q < size && is_scan_blank(text[q])) ++q;
        if (q + 1 >= size || text[q] != '=') {
            ++p;
            continue;
        }
        ++q;
        while (q < size && is_scan_blank(text[q])) ++q;
        if (q >= size || (text[q] != '"' && text[q] != '\'')) {
            ++p;
            continue;
        }
        const char quote = text[q];
        const std::size_t close = text.find(quote, q + 1);
        if (close == std::string_view::npos) {
            ++p;
            continue;
        }
        hits.push_back(PathDAttribute{p, close + 1, quote, std::string(text.substr(q + 1, close - q - 1))});
        p = close + 1;
    }
    return hits;
}

}  // namespace krelo::svg
