#pragma once
// The tree walker: the one way to visit every element of a tree, reading it
// or editing it while visiting.
//
// Two forms, chosen by the root's constness:
//   walk_tree(XmlElement& root, ...)        the editing walk: the visitor
//                                           gets XmlElement& and WalkContext;
//   walk_tree(const XmlElement& root, ...)  the read-only walk: the visitor
//                                           gets const XmlElement& and
//                                           ReadWalkContext, and nothing in
//                                           the tree can change.
// Operations that only read take a const root and use the read-only form.
//
// Order: the root first, then every element below it in document order
// (each element before its children, children in order). Nodes of the other
// kinds are not visited (they are seen through `children` and
// `previous_sibling()`).
//
// walk_tree(root, enter) calls `enter(element, context)` once per visited
// element; its return value says what happens next:
//
//   Keep          keep the element and walk its children next;
//   SkipChildren  keep the element and do not walk its children;
//   Remove        drop the element with its whole subtree (not walked);
//   Unwrap        replace the element by its children (nodes of every
//                 kind, in order), which are then walked in its place as
//                 if they had always been children of the parent;
//   Stop          keep the element and end the walk at once: no further
//                 call of `enter` or `leave`, for any element.
//
// walk_tree(root, enter, leave) also calls `leave(element, context)` after
// the subtree of every element that `enter` kept (Keep or SkipChildren) has
// been walked: post-order work such as "drop this container if nothing is
// left in it". `leave` returns Keep, Remove (drop the element now), Unwrap
// (its children, already walked, take its place and are not walked again)
// or Stop (keep it and end the walk); SkipChildren from `leave` means Keep.
//
// Both forms return true when the walk ended at a Stop, false when it
// walked the whole tree. A stopped editing walk leaves the tree whole: the
// edits made up to the Stop stand, every node not yet walked stays where it
// was, in order.
//
// The root is never removed or unwrapped: Remove and Unwrap returned for the
// root mean Keep. The read-only walk edits nothing: there, Remove and Unwrap
// from `enter` mean SkipChildren and Keep (the element stays and is left as
// such), and from `leave` they mean Keep.
//
// The editing walk tolerates these edits by the visitor during a call:
//   - the visited element itself: its name, prefix, bindings, attributes and
//     its `children` list (insert, erase, reorder, replace). During `enter`
//     the children have not been walked yet, so the walker walks whatever
//     list the element holds when `enter` returns;
//   - the node kept just before it in its parent (`previous_sibling()`),
//     whose subtree has been walked already (merging into it, for example);
//   - the attributes of its ancestors.
// What a visitor must not do: change the `children` list of the parent or of
// any other ancestor (ask the walker with Remove or Unwrap instead), or keep
// pointers to nodes from one call to the next. During an editing walk the
// parent's `children` holds the siblings already walked and may or may not
// hold those still to come; only `previous_sibling()` is defined. In the
// read-only walk the tree stands still: pointers into it stay valid during
// and after the walk.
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

enum class WalkAction : unsigned char { Keep, SkipChildren, Remove, Unwrap, Stop };

class TreeWalk;
class ReadWalk;

// Where the visited element stands. Valid only during the call it is given
// to. `Element` and `Node` are XmlElement and XmlNode for the editing walk,
// their const forms for the read-only walk.
template <class Element, class Node>
class BasicWalkContext {
  public:
    // The parent of the visited element; nullptr for the root.
    Element* parent() const { return ancestors_.empty() ? nullptr : ancestors_.back(); }
    // The ancestors of the visited element, root first, parent last; empty
    // for the root.
    std::span<Element* const> ancestors() const { return ancestors_; }
    // The number of ancestors (0 for the root).
    std::size_t depth() const { return ancestors_.size(); }
    // The node of any kind kept in the parent right before the visited
    // element (after earlier removals and unwraps); nullptr when the element
    // comes first or is the root, and during `leave`.
    Node* previous_sibling() const { return previous_; }

  private:
    friend class TreeWalk;
    friend class ReadWalk;
    BasicWalkContext(std::span<Element* const> ancestors, Node* previous)
        : ancestors_(ancestors), previous_(previous) {}
    std::span<Element* const> ancestors_;
    Node* previous_;
};

using WalkContext = BasicWalkContext<XmlElement, XmlNode>;
using ReadWalkContext = BasicWalkContext<const XmlElement, const XmlNode>;

// The type-erased form of the callbacks; use walk_tree below.
template <class Element, class Context>
struct BasicWalkCallbacks {
    void* enter_state = nullptr;
    WalkAction (*enter)(void*, Element&, const Context&) = nullptr;
    void* leave_state = nullptr;
    WalkAction (*leave)(void*, Element&, const Context&) = nullptr;
};

using WalkCallbacks = BasicWalkCallbacks<XmlElement, WalkContext>;
using ReadWalkCallbacks = BasicWalkCallbacks<const XmlElement, ReadWalkContext>;

// The walks themselves (tree_walker.cpp); true when stopped.
bool walk_tree_with(XmlElement& root, const WalkCallbacks& callbacks);
bool walk_tree_with(const XmlElement& root, const ReadWalkCallbacks& callbacks);

namespace detail {
template <class F, class Element, class Context>
WalkAction call_visitor(void* state, Element& element, const Context& context) {
    return (*static_cast<F*>(state))(element, context);
}

template <class Element, class Context, class Enter>
BasicWalkCallbacks<Element, Context> enter_callbacks(Enter& enter) {
    using E = std::remove_reference_t<Enter>;
    BasicWalkCallbacks<Element, Context> callbacks;
    callbacks.enter_state = const_cast<void*>(static_cast<const void*>(&enter));
    callbacks.enter = &call_visitor<E, Element, Context>;
    return callbacks;
}

template <class Element, class Context, class Enter, class Leave>
BasicWalkCallbacks<Element, Context> both_callbacks(Enter& enter, Leave& leave) {
    using L = std::remove_reference_t<Leave>;
    BasicWalkCallbacks<Element, Context> callbacks = enter_callbacks<Element, Context>(enter);
    callbacks.leave_state = const_cast<void*>(static_cast<const void*>(&leave));
    callbacks.leave = &call_visitor<L, Element, Context>;
    return callbacks;
}
}  // namespace detail

// The editing walk; see above. `enter` is callable as
// WalkAction(XmlElement&, const WalkContext&). True when stopped.
template <class Enter>
bool walk_tree(XmlElement& root, Enter&& enter) {
    return walk_tree_with(root, detail::enter_callbacks<XmlElement, WalkContext>(enter));
}

// As above, with `leave` called after each kept element's subtree.
template <class Enter, class Leave>
bool walk_tree(XmlElement& root, Enter&& enter, Leave&& leave) {
    return walk_tree_with(root, detail::both_callbacks<XmlElement, WalkContext>(enter, leave));
}

// The read-only walk; see above. `enter` is callable as
// WalkAction(const XmlElement&, const ReadWalkContext&). True when stopped.
template <class Enter>
bool walk_tree(const XmlElement& root, Enter&& enter) {
    return walk_tree_with(root, detail::enter_callbacks<const XmlElement, ReadWalkContext>(enter));
}

// As above, with `leave` called after each kept element's subtree.
template <class Enter, class Leave>
bool walk_tree(const XmlElement& root, Enter&& enter, Leave&& leave) {
    return walk_tree_with(root, detail::both_callbacks<const XmlElement, ReadWalkContext>(enter, leave));
}

// Visits every element below the root (not the root itself), as walk_tree
// does: the form of passes that only ever judge children.
template <class Enter>
bool walk_below(XmlElement& root, Enter&& enter) {
    return walk_tree(root, [&enter](XmlElement& element, const WalkContext& context) {
        if (context.depth() == 0) return WalkAction::Keep;
        return enter(element, context);
    });
}

// True when `test(element)` holds for the root or an element below it; the
// walk stops at the first such element, in document order.
template <class Test>
bool any_element(const XmlElement& root, Test&& test) {
    return walk_tree(root, [&test](const XmlElement& element, const ReadWalkContext&) {
        return test(element) ? WalkAction::Stop : WalkAction::Keep;
    });
}

}  // namespace krelo::svg
