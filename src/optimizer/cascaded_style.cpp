#include "optimizer/cascaded_style.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "svg/css_declarations.h"
#include "svg/declared_value.h"

namespace krelo::optimizer {
namespace {

// A shorthand and what it resets besides the names that begin with its
// name and "-".
struct Shorthand {
    std::string_view name;
    std::string_view also;
};
constexpr std::array<Shorthand, 6> kShorthands = {{
    {"font", "line-height"},
    {"font-variant", ""},
    {"marker", ""},
    {"mask", ""},
    {"text-decoration", ""},
    {"overflow", ""},
}};

// True when declaring `shorthand` resets `name`.
bool resets(std::string_view shorthand, std::string_view name) {
    for (const Shorthand& entry : kShorthands) {
        if (entry.name != shorthand) continue;
        if (name == entry.also) return true;
        return name.size() > shorthand.size() + 1 && name.starts_with(shorthand) && name[shorthand.size()] == '-';
    }
    return false;
}

bool is_shorthand(std::string_view name) {
    return std::any_of(kShorthands.begin(), kShorthands.end(),
                       [name](const Shorthand& entry) { return entry.name == name; });
}

// Up to this many entries a scan finds a name faster than hashing it.
constexpr std::size_t kScanLimit = 16;

// True when some shorthand resets `name`.
bool is_longhand(std::string_view name) {
    return std::any_of(kShorthands.begin(), kShorthands.end(),
                       [name](const Shorthand& entry) { return resets(entry.name, name); });
}

}  // namespace

std::size_t CascadedStyle::position_of(std::string_view name) {
    if (positions_.empty()) {
        if (entries_.size() <= kScanLimit) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].name == name) return i;
            }
            return entries_.size();
        }
        positions_.reserve(entries_.size() * 2);
        for (std::size_t i = 0; i < entries_.size(); ++i) positions_.emplace(entries_[i].name, i);
    }
    const auto found = positions_.find(name);
    return found == positions_.end() ? entries_.size() : found->second;
}

void CascadedStyle::add(const Declaration& declaration) {
    // Only a shorthand resets anything, and only while there is a longhand.
    if (longhands_ > 0 && is_shorthand(declaration.name)) {
        const std::size_t removed = std::erase_if(entries_, [&](const Declaration& earlier) {
            return earlier.name != declaration.name && resets(declaration.name, earlier.name) &&
                   svg::declaration_beats(declaration, earlier);
        });
        if (removed > 0) {
            longhands_ -= removed;
            positions_.clear();  // indexes moved; rebuilt when needed
        }
    }
    const std::size_t same = position_of(declaration.name);
    if (same == entries_.size()) {
        entries_.push_back(declaration);
        if (!positions_.empty()) positions_.emplace(declaration.name, same);
        if (is_longhand(declaration.name)) ++longhands_;
    } else if (svg::declaration_beats(declaration, entries_[same])) {
        entries_[same] = declaration;
    }
}

std::string CascadedStyle::text() const {
    std::vector<svg::DeclarationText> declarations;
    declarations.reserve(entries_.size());
    for (const Declaration& entry : entries_) declarations.push_back(svg::DeclarationText{entry.name, entry.value});
    return svg::write_css_declarations(std::move(declarations));
}

namespace {

// How is_plain_declaration treats each byte, found with one look-up per
// byte since every style of a document is tested several times.
enum class ByteKind : unsigned char { Plain, Refused, Space, Open, Close };

constexpr std::array<ByteKind, 256> make_byte_kinds() {
    std::array<ByteKind, 256> kinds{};
    for (std::size_t c = 0; c < 256; ++c) {
        kinds[c] = (c < 0x20 || c >= 0x7F) ? ByteKind::Refused : ByteKind::Plain;
    }
    for (unsigned char c : {'"', '\'', '/', '\\', '!', '[', ']'}) kinds[c] = ByteKind::Refused;
    kinds[' '] = ByteKind::Space;
    kinds['('] = ByteKind::Open;
    kinds[')'] = ByteKind::Close;
    return kinds;
}
constexpr std::array<ByteKind, 256> kByteKinds = make_byte_kinds();

// True when one "name:value" piece (no ";" in it) reads back as itself: see
// is_cascaded_style_text.
bool is_plain_declaration(std::string_view piece) {
    const std::size_t colon = piece.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    std::size_t depth = 0;  // open parentheses
    for (std::size_t at = 0; at < piece.size(); ++at) {
        switch (kByteKinds[static_cast<unsigned char>(piece[at])]) {
            case ByteKind::Plain: break;
            case ByteKind::Refused: return false;
            case ByteKind::Space:  // a blank in the name or at either end of the value
                if (at <= colon + 1 || at + 1 == piece.size()) return false;
                break;
            case ByteKind::Open: ++depth; break;
            case ByteKind::Close:
                if (depth-- == 0) return false;
                break;
        }
    }
    return depth == 0;
}

}  // namespace

bool is_cascaded_style_text(std::string_view text) {
    std::string_view previous_name;
    bool first = true;
    while (true) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        if (!is_plain_declaration(piece)) return false;
        const std::string_view name = piece.substr(0, piece.find(':'));
        if (!first && !(previous_name < name)) return false;
        previous_name = name;
        first = false;
        if (end == text.size()) return true;
        text.remove_prefix(end + 1);
    }
}

bool has_ascii_capital(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool has_capitalised_names(const std::vector<Declaration>& declarations) {
    return std::any_of(declarations.begin(), declarations.end(), [](const Declaration& declaration) {
        return !declaration.name.starts_with("--") && has_ascii_capital(declaration.name);
    });
}

}  // namespace krelo::optimizer
