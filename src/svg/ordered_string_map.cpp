/*
 * The map's entries live in one vector in insertion order. Each lookup scans it from the front.
 * set replaces a value in place or appends a new entry, and remove erases an entry so that later
 * ones shift down, keeping their order.
 */
#include "svg/ordered_string_map.h"

#include <algorithm>

namespace krelo::svg {

const std::string* OrderedStringMap::find(std::string_view name) const {
    for (const StringMapEntry& entry : entries_) {
        if (entry.name == name) return &entry.value;
    }
    return nullptr;
}

std::string* OrderedStringMap::find(std::string_view name) {
    for (StringMapEntry& entry : entries_) {
        if (entry.name == name) return &entry.value;
    }
    return nullptr;
}

void OrderedStringMap::set(std::string_view name, std::string value) {
    // Going through find means an existing key keeps its slot, and only a new key goes to the end.
    if (std::string* slot = find(name)) {
        *slot = std::move(value);
        return;
    }
    entries_.push_back(StringMapEntry{std::string(name), std::move(value)});
}

bool OrderedStringMap::remove(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [name](const StringMapEntry& entry) { return entry.name == name; });
    if (it == entries_.end()) return false;
    // Erasing shifts every later entry, so pointers that find gave into those entries no longer
    // point at the same values.
    entries_.erase(it);
    return true;
}

void OrderedStringMap::append_unchecked(std::string name, std::string value) {
    // Skipping the scan keeps each append constant time on average instead of a pass over every
    // entry.
    entries_.push_back(StringMapEntry{std::move(name), std::move(value)});
}

}  // namespace krelo::svg
