#include "svg/cascaded_style.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "svg/property_grammar.h"
#include "svg/shorthands.h"

namespace krelo::svg {
namespace {

// Up to this many entries a scan finds a name faster than hashing it.
constexpr std::size_t kScanLimit = 16;

}  // namespace

void CascadedStyle::index_positions() const {
    positions_.reserve(entries_.size() * 2);
    for (std::size_t i = 0; i < entries_.size(); ++i) positions_.insert_or_assign(std::string(entries_[i].form()), i);
    indexed_ = true;
}

std::size_t CascadedStyle::last_of(std::string_view form) const {
    if (!indexed_) {
        if (entries_.size() <= kScanLimit) {
            for (std::size_t i = entries_.size(); i-- > 0;) {
                if (entries_[i].form() == form) return i;
            }
            return kNone;
        }
        index_positions();
    }
    const auto found = positions_.find(form);
    return found == positions_.end() ? kNone : found->second;
}

void CascadedStyle::note_longhand(std::size_t index) {
    const Entry& entry = entries_[index];
    for (const ShorthandSetting& setting : shorthands_setting(entry.form())) {
        if (resettable_.empty()) resettable_.resize(shorthand_count());
        Resettable& listed = resettable_[setting.shorthand];
        (entry.declaration.important ? listed.important : listed.normal).push_back(index);
    }
}

void CascadedStyle::remove(std::size_t index) {
    entries_[index].removed = true;
    --live_;
}

void CascadedStyle::reset_longhands(std::size_t k, const Declaration& declaration) {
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

void CascadedStyle::append(Declaration declaration, std::string lowered, ValueVerdict verdict, std::size_t previous) {
    const std::size_t index = entries_.size();
    entries_.push_back(Entry{std::move(declaration), std::move(lowered), verdict, previous});
    ++live_;
    if (indexed_) positions_.insert_or_assign(std::string(entries_[index].form()), index);
    note_longhand(index);
}

template <class Visit>
void CascadedStyle::walk_chain(std::size_t& head, Visit visit) {
    std::size_t* link = &head;
    std::size_t live_seen = 0;
    while (*link != kNone && live_seen < kChainLook) {
        const std::size_t index = *link;
        if (entries_[index].removed) {
            *link = entries_[index].previous;  // spliced out: no later walk meets it
            continue;
        }
        ++live_seen;
        if (!visit(index)) return;
        if (entries_[index].removed) {
            *link = entries_[index].previous;
        } else {
            link = &entries_[index].previous;
        }
    }
}

void CascadedStyle::add(Declaration declaration) {
    // The property form, kept apart only where it differs from the name.
    std::string lowered;
    if (!declaration.name.starts_with("--") && has_ascii_capital(declaration.name)) {
        lowered = property_form(declaration.name);
    }
    const std::string_view form = lowered.empty() ? std::string_view(declaration.name) : std::string_view(lowered);
    const ValueVerdict verdict =
        property_value_verdict(form, value_without_importance(declaration), ValueSource::Style);
    if (verdict == ValueVerdict::Invalid) return;
    // The live entries of the property, newest first (removed ones are
    // spliced out as the walks meet them).
    std::size_t chain = last_of(form);
    const std::string_view value = value_without_importance(declaration);
    // Of two declarations with the same value, both parse or neither does:
    // the later replaces the earlier whenever it beats it, whatever the
    // verdict, and is dropped when it does not.
    const auto same_value = [value](const Entry& earlier) {
        return value_without_importance(earlier.declaration) == value;
    };
    // A normal declaration never beats an earlier important one that surely
    // holds, whatever it holds.
    bool beaten = false;
    walk_chain(chain, [&](std::size_t i) {
        const Entry& earlier = entries_[i];
        beaten = earlier.declaration.important && !declaration.important &&
                 (earlier.verdict == ValueVerdict::Valid || same_value(earlier));
        return !beaten;
    });
    if (beaten) return;
    if (verdict == ValueVerdict::Valid) {
        if (const auto k = shorthand_index(form)) reset_longhands(*k, declaration);
    }
    // It takes the place of what it surely replaces, after every entry
    // added before it, so that the written text keeps it after the related
    // ones it comes after.
    walk_chain(chain, [&](std::size_t i) {
        const Entry& earlier = entries_[i];
        if ((verdict == ValueVerdict::Valid || same_value(earlier)) &&
            declaration_beats(declaration, earlier.declaration)) {
            remove(i);
        }
        return true;
    });
    while (chain != kNone && entries_[chain].removed) chain = entries_[chain].previous;
    append(std::move(declaration), std::move(lowered), verdict, chain);
}

std::vector<Declaration> CascadedStyle::entries() const {
    std::vector<Declaration> kept;
    kept.reserve(live_);
    for (const Entry& entry : entries_) {
        if (!entry.removed) kept.push_back(entry.declaration);
    }
    return kept;
}

std::string CascadedStyle::text() const {
    std::vector<DeclarationText> declarations;
    declarations.reserve(live_);
    for (const Entry& entry : entries_) {
        if (!entry.removed) declarations.push_back(DeclarationText{entry.declaration.name, entry.declaration.value});
    }
    return write_css_declarations(std::move(declarations));
}

const Declaration* CascadedStyle::deciding(std::string_view form) const {
    return deciding(form, shorthands_setting(form)).declaration;
}

DecidingDeclaration CascadedStyle::deciding(std::string_view form, std::span<const ShorthandSetting> setting) const {
    const Entry* found = nullptr;
    std::size_t found_at = 0;
    const auto consider_chain = [&](std::size_t last) {
        for (std::size_t index = last; index != kNone; index = entries_[index].previous) {
            const Entry& entry = entries_[index];
            if (entry.removed) continue;
            // Live entries stand in cascade order: among them the later wins,
            // unless importance says otherwise.
            if (found == nullptr || (entry.declaration.important && !found->declaration.important) ||
                (entry.declaration.important == found->declaration.important && index > found_at)) {
                found = &entry;
                found_at = index;
            }
        }
    };
    consider_chain(last_of(form));
    for (const ShorthandSetting& one : setting) consider_chain(last_of(shorthand_name(one.shorthand)));
    if (found == nullptr) return {};
    return DecidingDeclaration{&found->declaration, found->verdict == ValueVerdict::Valid};
}

bool CascadedStyle::keeps_several(std::string_view form) const {
    std::size_t live = 0;
    for (std::size_t index = last_of(form); index != kNone; index = entries_[index].previous) {
        if (!entries_[index].removed && ++live > 1) return true;
    }
    return false;
}

std::vector<Declaration> cascaded_declarations(std::optional<std::string_view> style_text) {
    if (!style_text) return {};
    CascadedStyle cascade;
    cascade.add_all(read_css_declarations(*style_text));
    return cascade.entries();
}

namespace {

// How is_plain_declaration treats each byte, found with one look-up per
// byte since every style of a document is tested several times.
enum class ByteKind : unsigned char { Plain, Refused, Space, Open, Close, Quote };

constexpr std::array<ByteKind, 256> make_byte_kinds() {
    std::array<ByteKind, 256> kinds{};
    for (std::size_t c = 0; c < 256; ++c) {
        kinds[c] = (c < 0x20 || c >= 0x7F) ? ByteKind::Refused : ByteKind::Plain;
    }
    for (unsigned char c : {'/', '\\', '!', '[', ']'}) kinds[c] = ByteKind::Refused;
    kinds['"'] = ByteKind::Quote;
    kinds['\''] = ByteKind::Quote;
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
            case ByteKind::Quote: {
                // A string of the value, closed in the piece, with nothing in
                // it that a reader would decode or cut.
                if (at <= colon) return false;
                const std::size_t close = piece.find(piece[at], at + 1);
                if (close == std::string_view::npos) return false;
                for (std::size_t in = at + 1; in < close; ++in) {
                    const auto c = static_cast<unsigned char>(piece[in]);
                    if (c < 0x20 || c == 0x7F || c == '\\') return false;
                }
                at = close;
                break;
            }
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
        const std::size_t colon = piece.find(':');
        const std::string_view name = piece.substr(0, colon);
        if (!first && !(previous_name < name)) return false;
        if (!is_valid_property_value(name, piece.substr(colon + 1), ValueSource::Style)) return false;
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

}  // namespace krelo::svg
