#pragma once
// The tree walker: the one way to visit, and edit while visiting, every
// element of a tree.
//
// walk_tree(root, enter) visits the root, then every element below it, in
// document order (each element before its children, children in order).
// `enter(element, context)` is called once per element and says what happens
// to it by its return value:
//
//   Keep          keep the element and walk its children next;
//   SkipChildren  keep the element and do not walk its children;
//   Remove        drop the element with its whole subtree (not walked);
//   Unwrap        replace the element by its children (nodes of every
//                 kind, in order), which are then walked in its place as
//                 if they had always been children of the parent.
//
// walk_tree(root, enter, leave) also calls `leave(element, context)` after
// the subtree of every element that `enter` kept (Keep or SkipChildren) has
// been walked: post-order work such as "drop this container if nothing is
// left in it". `leave` returns Keep, Remove (drop the element now) or Unwrap
// (its children, already walked, take its place and are not walked again);
// SkipChildren from `leave` means Keep.
//
// The root is never removed or unwrapped: Remove and Unwrap returned for the
// root mean Keep.
//
// What a visitor may change during a call, safely:
//   - the visited element itself: its name, prefix, bindings, attributes and
//     its `children` list (insert, erase, reorder, replace). During `enter`
//     the children have not been walked yet, so the walker walks whatever
//     list the element holds when `enter` returns;
//   - the node kept just before it in its parent (`previous_sibling()`),
//     whose subtree has been walked already (merging into it, for example);
//   - the attributes of its ancestors.
// What a visitor must not do: change the `children` list of the parent or of
// any other ancestor (ask the walker with Remove or Unwrap instead), or keep
// pointers to nodes from one call to the next. During a walk the parent's
// `children` holds the siblings already walked and may or may not hold those
// still to come; only `previous_sibling()` is defined.
//
// Cost: linear in the number of nodes, whatever the edits. Removals and
// unwraps in one parent are gathered into one rebuild of its child list;
// a parent in which nothing is removed or unwrapped is never copied. The walk
// keeps an explicit stack, so any depth is fine (readers allow 1024).

#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "svg/xml_tree.h"

namespace krelo::svg {

enum class WalkAction : unsigned char { Keep, SkipChildren, Remove, Unwrap };

// Where the visited element stands. Valid only during the call it is given to.
class WalkContext {
  public:
    // The parent of the visited element; nullptr for the root.
    XmlElement* parent() const { return ancestors_.empty() ? nullptr : ancestors_.back(); }
    // The ancestors of the visited element, root first, parent last; empty
    // for the root.
    std::span<XmlElement* const> ancestors() const { return ancestors_; }
    // The number of ancestors (0 for the root).
    std::size_t depth() const { return ancestors_.size(); }
    // The node of any kind kept in the parent right before the visited
    // element (after earlier removals and unwraps); nullptr when the element
    // comes first or is the root.
    XmlNode* previous_sibling() const { return previous_; }

  private:
    friend class TreeWalk;
    WalkContext(std::span<XmlElement* const> ancestors, XmlNode* previous)
        : ancestors_(ancestors), previous_(previous) {}
    std::span<XmlElement* const> ancestors_;
    XmlNode* previous_;
};

// The type-erased form of the callbacks; use walk_tree below.
struct WalkCallbacks {
    void* enter_state = nullptr;
    WalkAction (*enter)(void*, XmlElement&, const WalkContext&) = nullptr;
    void* leave_state = nullptr;
    WalkAction (*leave)(void*, XmlElement&, const WalkContext&) = nullptr;
};

// The walk itself (tree_walker.cpp).
void walk_tree_with(XmlElement& root, const WalkCallbacks& callbacks);

namespace detail {
template <class F>
WalkAction call_visitor(void* state, XmlElement& element, const WalkContext& context) {
    return (*static_cast<F*>(state))(element, context);
}
}  // namespace detail

// Visits the root and every element below it in document order; see above.
// `enter` is callable as WalkAction(XmlElement&, const WalkContext&).
template <class Enter>
void walk_tree(XmlElement& root, Enter&& enter) {
    using E = std::remove_reference_t<Enter>;
    WalkCallbacks callbacks;
    callbacks.enter_state = const_cast<void*>(static_cast<const void*>(&enter));
    callbacks.enter = &detail::call_visitor<E>;
    walk_tree_with(root, callbacks);
}

// As above, with `leave` called after each kept element's subtree.
template <class Enter, class Leave>
void walk_tree(XmlElement& root, Enter&& enter, Leave&& leave) {
    using E = std::remove_reference_t<Enter>;
    using L = std::remove_reference_t<Leave>;
    WalkCallbacks callbacks;
    callbacks.enter_state = const_cast<void*>(static_cast<const void*>(&enter));
    callbacks.enter = &detail::call_visitor<E>;
    callbacks.leave_state = const_cast<void*>(static_cast<const void*>(&leave));
    callbacks.leave = &detail::call_visitor<L>;
    walk_tree_with(root, callbacks);
}

// Visits every element below the root (not the root itself), as walk_tree
// does: the form of passes that only ever judge children.
template <class Enter>
void walk_below(XmlElement& root, Enter&& enter) {
    walk_tree(root, [&enter](XmlElement& element, const WalkContext& context) {
        if (context.depth() == 0) return WalkAction::Keep;
        return enter(element, context);
    });
}

}  // namespace krelo::svg
