/*
 * Splits an image's visible pixels into colour groups. group_pixels_by_color fills cell_group with
 * each visible pixel's colour key, counts the distinct keys, and lets choose_group_colors map
 * every raw colour to a group colour by the palette option or the mode. It then ranks the groups
 * by pixel count and rewrites each cell to its group's index. Group order follows
 * palette_entry_less: most pixels first, ties by colour key. count_keys and the final rewrite
 * cache the last key, which pays off because neighbouring cells often share one.
 */
#include "trace/color_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "base/white_space.h"
#include "base/huge_page_hint.h"

namespace krelo::trace {

namespace {

// The byte value of one hexadecimal digit, or -1.
int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Distinct colour keys with a value each. Node-based, so a reference to an
// entry stays valid while others are added.
template <class V>
using KeyMap = std::unordered_map<std::uint32_t, V>;

// Cells per distinct key in the grid (kNoGroup cells skipped). Pictures hold
// long runs of one colour, so each run costs one lookup.
KeyMap<std::uint64_t> count_keys(const GridVector<std::uint32_t>& grid) {
    KeyMap<std::uint64_t> counts;
    // last_count stays null only until the first visible key; that key always differs from
    // kNoGroup, so the pointer is set before it is dereferenced. A run "A A A B A" costs three
    // lookups.
    std::uint32_t last = ColorGroups::kNoGroup;
    std::uint64_t* last_count = nullptr;
    for (std::uint32_t key : grid) {
        if (key == ColorGroups::kNoGroup) continue;
        if (key != last) {
            last = key;
            last_count = &counts[key];
        }
        ++*last_count;
    }
    return counts;
}

// Entries of a key map, in palette_entry_less order.
std::vector<PaletteEntry> sorted_entries(const KeyMap<std::uint64_t>& counts) {
    std::vector<PaletteEntry> entries;
    entries.reserve(counts.size());
    for (const auto& [key, count] : counts) entries.push_back(PaletteEntry{rgb_from_key(key), count});
    // The map's iteration order does not matter: keys are distinct, so palette_entry_less orders
    // every pair and the sort gives one result.
    std::sort(entries.begin(), entries.end(), palette_entry_less);
    return entries;
}

// The per-channel quantizing table for a step.
std::array<std::uint8_t, 256> quantize_table(std::uint8_t quantize) {
    std::array<std::uint8_t, 256> table{};
    // A step of 0 acts as 1 and leaves every value unchanged. With step 32, 200 becomes 192
    // (200/32 rounds to 6), and 250 rounds to 256, clamped to 255.
    const double q = quantize == 0 ? 1.0 : static_cast<double>(quantize);
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::min(255.0, std::round(static_cast<double>(c) / q) * q));
    }
    return table;
}

// The colour each distinct visible pixel colour (`raw`) ends up with, by the
// palette option or the mode. Fails on a bad palette entry or mode.
Result<KeyMap<std::uint32_t>> choose_group_colors(const KeyMap<std::uint64_t>& raw,
                                                  const TraceOptionsCore& options) {
    KeyMap<std::uint32_t> chosen;
    chosen.reserve(raw.size());
    // A palette overrides the mode entirely: the mode is not even checked, and raw colours are
    // matched unquantized. One unreadable entry fails the whole call.
    if (!options.palette.empty()) {
        std::vector<Rgb> entries;
        entries.reserve(options.palette.size());
        for (const std::string& text : options.palette) {
            Result<Rgb> color = parse_hex_color(text);
            if (!color) return forward(color.error());
            entries.push_back(*color);
        }
        for (const auto& [key, count] : raw) chosen[key] = rgb_key(nearest_color(rgb_from_key(key), entries));
        return chosen;
    }
    const std::string& mode = options.mode;
    if (mode != "palette" && mode != "alpha" && mode != "exact") {
        return fail("--mode must be palette, alpha, or exact");
    }
    const std::array<std::uint8_t, 256> table = quantize_table(options.quantize);
    auto quantized = [&table](std::uint32_t key) {
        const Rgb c = rgb_from_key(key);
        return rgb_key(Rgb{table[c.r], table[c.g], table[c.b]});
    };
    // With step 0 or 1, exact mode keeps every distinct colour as its own group.
    if (mode == "exact") {
        for (const auto& [key, count] : raw) chosen[key] = quantized(key);
        return chosen;
    }
    KeyMap<std::uint64_t> histogram;
    // Raw colours that quantize alike add their counts into one bucket.
    for (const auto& [key, count] : raw) histogram[quantized(key)] += count;
    const std::vector<PaletteEntry> ranked = sorted_entries(histogram);
    if (mode == "alpha") {
        // ranked is never empty: the caller fails before this point when no pixel is visible, so
        // raw holds at least one colour.
        const std::uint32_t only = rgb_key(ranked.front().color);
        for (const auto& [key, count] : raw) chosen[key] = only;
        return chosen;
    }
    // Clamps max_colors to at least 1 and at most the number of quantized colours: 0 keeps one, 8
    // with 5 colours keeps 5.
    const std::size_t keep = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(options.max_colors, 1), ranked.size()));
    std::vector<Rgb> kept;
    kept.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i) kept.push_back(ranked[i].color);
    KeyMap<std::uint32_t> snapped;  // quantized colour -> kept colour
    // Each kept colour snaps to itself at distance 0; the others snap to their nearest kept
    // colour. Every quantized(key) below was added to the histogram, so it has an entry here.
    for (const PaletteEntry& entry : ranked) snapped[rgb_key(entry.color)] = rgb_key(nearest_color(entry.color, kept));
    for (const auto& [key, count] : raw) chosen[key] = snapped[quantized(key)];
    return chosen;
}

}  // namespace

std::string color_text(Rgb color) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t channel : {color.r, color.g, color.b}) {
        // High nibble first, lowercase: a channel of 0xA5 writes "a5".
        text += kDigits[channel >> 4];
        text += kDigits[channel & 15];
    }
    return text;
}

bool palette_entry_less(const PaletteEntry& a, const PaletteEntry& b) {
    // Descending count, then ascending key; distinct keys make this a total order.
    if (a.count != b.count) return a.count > b.count;
    return rgb_key(a.color) < rgb_key(b.color);
}

Rgb quantize_color(Rgb color, std::uint8_t quantize) {
    const std::array<std::uint8_t, 256> table = quantize_table(quantize);
    return Rgb{table[color.r], table[color.g], table[color.b]};
}

Rgb nearest_color(Rgb color, std::span<const Rgb> candidates) {
    auto distance = [color](Rgb other) {
        // Squared RGB distance; at most 3 × 255² = 195075, well within int.
        const int dr = color.r - other.r, dg = color.g - other.g, db = color.b - other.b;
        return dr * dr + dg * dg + db * db;
    };
    // candidates must not be empty. Strict < keeps the earlier candidate on a tie.
    Rgb best = candidates.front();
    int best_distance = distance(best);
    for (Rgb candidate : candidates.subspan(1)) {
        const int d = distance(candidate);
        if (d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

Result<Rgb> parse_hex_color(std::string_view entry) {
    std::string_view digits = trim_white_space(entry);
    while (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    std::array<int, 6> value{};
    bool ok = digits.size() == 6;
    for (std::size_t i = 0; ok && i < 6; ++i) {
        value[i] = hex_digit(digits[i]);
        ok = value[i] >= 0;
    }
    if (!ok) return fail("Invalid palette color: " + std::string(entry));
    // "ff8000" gives 255, 128, 0: each channel is its digit pair, high digit first.
    auto channel = [&value](std::size_t i) { return static_cast<std::uint8_t>(value[i] * 16 + value[i + 1]); };
    return Rgb{channel(0), channel(2), channel(4)};
}

Result<ColorGroups> group_pixels_by_color(const ImageCore& image, const TraceOptionsCore& options) {
    if (std::optional<std::string> reason = untraceable_image_reason(image)) return fail(std::move(*reason));
    ColorGroups out;
    out.width = image.width;
    out.height = image.height;
    const std::size_t cells = static_cast<std::size_t>(image.width * image.height);

    // Scan: each cell holds its pixel's own colour key, or kNoGroup.
    out.cell_group.resize(cells);
    hint_huge_pages(out.cell_group.data(), cells * sizeof(std::uint32_t));
    bool any_visible = false;
    for (std::size_t i = 0; i < cells; ++i) {
        const Rgba& p = image.pixels[i];
        // With white_threshold 250 and drop_white set, (251, 252, 255) is dropped; (249, 255, 255)
        // stays, since all three channels must reach the threshold.
        const bool visible = p[3] >= options.alpha_threshold &&
                             !(options.drop_white && p[0] >= options.white_threshold &&
                               p[1] >= options.white_threshold && p[2] >= options.white_threshold);
        out.cell_group[i] = visible ? rgb_key(Rgb{p[0], p[1], p[2]}) : ColorGroups::kNoGroup;
        any_visible |= visible;
    }
    // This guarantees raw is not empty, which alpha mode and nearest_color rely on.
    if (!any_visible) return fail("No visible pixels found");

    const KeyMap<std::uint64_t> raw = count_keys(out.cell_group);
    Result<KeyMap<std::uint32_t>> chosen = choose_group_colors(raw, options);
    if (!chosen) return forward(chosen.error());

    // Group sizes, then group order, then each raw colour's group index.
    KeyMap<std::uint64_t> sizes;
    // Raw colours mapped to the same group colour add their counts into one group.
    for (const auto& [key, count] : raw) sizes[(*chosen)[key]] += count;
    out.groups = sorted_entries(sizes);
    KeyMap<std::uint32_t> index_of_group;
    for (std::size_t i = 0; i < out.groups.size(); ++i) {
        index_of_group[rgb_key(out.groups[i].color)] = static_cast<std::uint32_t>(i);
    }
    KeyMap<std::uint32_t>& index_of_raw = *chosen;
    // The chosen map is reused in place: its values change from group colour keys to group
    // indices, each found in index_of_group.
    for (auto& [key, group_color] : index_of_raw) group_color = index_of_group[group_color];

    std::uint32_t last = ColorGroups::kNoGroup;
    std::uint32_t last_index = ColorGroups::kNoGroup;
    // Each cell is read once before it is rewritten, and last holds the raw key, so comparing raw
    // keys stays correct. kNoGroup cells keep kNoGroup.
    for (std::uint32_t& cell : out.cell_group) {
        if (cell == ColorGroups::kNoGroup) continue;
        if (cell != last) {
            last = cell;
            last_index = index_of_raw[cell];
        }
        cell = last_index;
    }
    return out;
}

}  // namespace krelo::trace
