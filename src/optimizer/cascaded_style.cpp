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
bool resets(const Shorthand& shorthand, std::string_view name) {
    if (name == shorthand.also) return true;
    return name.size() > shorthand.name.size() + 1 && name.starts_with(shorthand.name) &&
           name[shorthand.name.size()] == '-';
}

// The index of the shorthand named `name` in kShorthands; its size when
// `name` is none.
std::size_t shorthand_index(std::string_view name) {
    std::size_t k = 0;
    while (k < kShorthands.size() && kShorthands[k].name != name) ++k;
    return k;
}

// Up to this many entries a scan finds a name faster than hashing it.
constexpr std::size_t kScanLimit = 16;

}  // namespace

std::size_t CascadedStyle::position_of(std::string_view name) {
    if (!indexed_) {
        if (entries_.size() <= kScanLimit) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (!entries_[i].removed && entries_[i].declaration.name == name) return i;
            }
            return entries_.size();
        }
        positions_.reserve(entries_.size() * 2);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].removed) positions_.emplace(entries_[i].declaration.name, i);
        }
        indexed_ = true;
    }
    const auto found = positions_.find(name);
    return found == positions_.end() ? entries_.size() : found->second;
}

void CascadedStyle::note_longhand(std::size_t index) {
    const svg::Declaration& declaration = entries_[index].declaration;
    for (std::size_t k = 0; k < kShorthands.size(); ++k) {
        if (!resets(kShorthands[k], declaration.name)) continue;
        if (resettable_.empty()) resettable_.resize(kShorthands.size());
        (declaration.important ? resettable_[k].important : resettable_[k].normal).push_back(index);
    }
}

void CascadedStyle::remove(std::size_t index) {
    Entry& entry = entries_[index];
    entry.removed = true;
    --live_;
    if (indexed_) positions_.erase(positions_.find(entry.declaration.name));
}

void CascadedStyle::reset_longhands(std::size_t k, const svg::Declaration& declaration) {
    // A normal shorthand resets every normal longhand listed: the normal
    // list empties. An entry listed there and made important since is in
    // the important list too, which only an important shorthand empties.
    if (resettable_.empty()) return;
    Resettable& listed = resettable_[k];
    for (std::size_t index : listed.normal) {
        if (!entries_[index].removed && !entries_[index].declaration.important) remove(index);
    }
    listed.normal.clear();
    if (!declaration.important) return;
    for (std::size_t index : listed.important) {
        if (!entries_[index].removed) remove(index);
    }
    listed.important.clear();
}

void CascadedStyle::add(const svg::Declaration& declaration) {
    if (const std::size_t k = shorthand_index(declaration.name); k < kShorthands.size()) {
        reset_longhands(k, declaration);
    }
    const std::size_t same = position_of(declaration.name);
    if (same == entries_.size()) {
        entries_.push_back(Entry{declaration});
        ++live_;
        if (indexed_) positions_.emplace(declaration.name, same);
        note_longhand(same);
    } else if (svg::declaration_beats(declaration, entries_[same].declaration)) {
        // It takes the place of the later declaration, after every entry
        // added before it, so that the written text keeps it after the
        // related ones it comes after.
        remove(same);
        const std::size_t index = entries_.size();
        entries_.push_back(Entry{declaration});
        ++live_;
        if (indexed_) positions_.emplace(declaration.name, index);
        note_longhand(index);
    }
}

std::vector<svg::Declaration> CascadedStyle::entries() const {
    std::vector<svg::Declaration> kept;
    kept.reserve(live_);
    for (const Entry& entry : entries_) {
        if (!entry.removed) kept.push_back(entry.declaration);
    }
    return kept;
}

std::string CascadedStyle::text() const {
    std::vector<svg::DeclarationText> declarations;
    declarations.reserve(live_);
    for (const Entry& entry : entries_) {
        if (!entry.removed) {
            declarations.push_back(svg::DeclarationText{entry.declaration.name, entry.declaration.value});
        }
    }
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

bool has_capitalised_names(const std::vector<svg::Declaration>& declarations) {
    return std::any_of(declarations.begin(), declarations.end(), [](const svg::Declaration& declaration) {
        return !declaration.name.starts_with("--") && has_ascii_capital(declaration.name);
    });
}

}  // namespace krelo::optimizer
