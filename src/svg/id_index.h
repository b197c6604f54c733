#pragma once
// The id index: every element of a tree that has an id, found by that id.
//
// Built once from a tree (walk in document order; the id is the value of the
// attribute SVG reads as "id", see get_attr_local; xml:id is none). When two elements
// share an id, the first in document order is the one found, as a renderer
// resolves "#id"; `ids()` still lists every (id, element) pair, duplicates
// included, in document order.
//
// Validity: the index holds pointers into the tree. It is a snapshot: after
// any structural edit (an element removed, inserted, moved or unwrapped, a
// child list rebuilt, which the tree walker does whenever it removes or
// unwraps) or an id changed, build a new index. Attribute edits other than
// ids keep it valid.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svg/xml_tree.h"

namespace krelo::svg {

// One element with an id, as met in document order.
struct IdEntry {
    std::string id;
    XmlElement* element = nullptr;
};

// Invariant: `by_id_` maps each distinct id to the index in `entries_` of its
// first occurrence and to the number of its occurrences.
class IdIndex {
  public:
    explicit IdIndex(XmlElement& root);

    // The first element in document order whose id is `id`; nullptr when none.
    XmlElement* find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id) != nullptr; }
    // How many elements carry `id` (more than one for a duplicated id).
    std::size_t count(std::string_view id) const;

    // Every element with an id, in document order, duplicates included.
    const std::vector<IdEntry>& ids() const { return entries_; }
    // The number of distinct ids.
    std::size_t size() const { return by_id_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct Slot {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<IdEntry> entries_;
    std::unordered_map<std::string, Slot, Hash, std::equal_to<>> by_id_;
};

}  // namespace krelo::svg
