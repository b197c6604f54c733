#pragma once
// A small map from text keys to text values that keeps insertion order.
//
// Element attributes and style declarations are both such maps: the order in
// which their entries are visited is the order in which they are written, so
// it must be stable and predictable. Insertion order is that order: entries
// added first come first; replacing the value of an existing key keeps its
// slot; a new key goes to the end.
//
// Lookups are linear scans. Elements and style texts hold a handful of
// entries, for which a scan beats any hashing. The XML reader looks nothing
// up: expat has already refused repeated attribute names, so it appends with
// `append_unchecked`, and a document with thousands of attributes on one
// element still reads in linear time. Long style texts are handled the same
// way: the declaration reader settles repeated names with a hash table of its
// own, then appends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace krelo::svg {

// One key and its value.
struct StringMapEntry {
    std::string name;
    std::string value;

    bool operator==(const StringMapEntry&) const = default;
};

// Invariant: no two entries have the same `name` (byte-for-byte).
class OrderedStringMap {
  public:
    using iterator = std::vector<StringMapEntry>::iterator;
    using const_iterator = std::vector<StringMapEntry>::const_iterator;

    OrderedStringMap() = default;

    // The value stored under exactly `name`, or nullptr. The pointer is valid
    // until the map changes.
    const std::string* find(std::string_view name) const;
    std::string* find(std::string_view name);
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Inserts `name` at the end, or replaces its value in place when present.
    void set(std::string_view name, std::string value);

    // Removes the entry of exactly `name`, keeping the others in order;
    // false when there was none.
    bool remove(std::string_view name);

    // Appends an entry without looking for an existing one. The caller
    // guarantees that `name` is not present yet (the XML reader uses it after
    // its own duplicate check).
    void append_unchecked(std::string name, std::string value);

    void clear() { entries_.clear(); }
    void reserve(std::size_t count) { entries_.reserve(count); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entries in insertion order. Renaming an entry through an iterator is
    // the caller's responsibility: it must not create a duplicate name.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const std::vector<StringMapEntry>& entries() const { return entries_; }

    // Removes every entry for which `pred(entry)` is true, keeping order.
    template <class Pred>
    std::size_t remove_if(Pred pred) {
        return std::erase_if(entries_, pred);
    }

    bool operator==(const OrderedStringMap&) const = default;

  private:
    std::vector<StringMapEntry> entries_;
};

}  // namespace krelo::svg
