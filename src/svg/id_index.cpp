/*
 * Builds the index in one walk of the tree: each element with an id is added to the entries in
 * document order, and the map keeps, for each distinct id, the position of its first entry and how
 * many elements carry it.
 */
#include "svg/id_index.h"

#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::svg {

IdIndex::IdIndex(XmlElement& root) {
    walk_tree(root, [this](XmlElement& element, const WalkContext&) {
        if (auto id = get_attr_local(element, "id")) {
            entries_.push_back(IdEntry{std::string(*id), &element});
            // try_emplace leaves an existing slot alone, so a duplicate only raises the count: ids
            // "a", "b", "a" give "a" first 0, count 2.
            auto [slot, added] = by_id_.try_emplace(entries_.back().id, Slot{entries_.size() - 1, 0});
            ++slot->second.count;
        }
        return WalkAction::Keep;
    });
}

XmlElement* IdIndex::find(std::string_view id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : entries_[it->second.first].element;
}

std::size_t IdIndex::count(std::string_view id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? 0 : it->second.count;
}

}  // namespace krelo::svg
