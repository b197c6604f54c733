// walk_tree: the pre-order walks, with safe edits and read-only (see
// tree_walker.h).
//
// The editing walk:
// Each open element has a frame. A frame starts in place: it reads its
// element's children by index and changes nothing. The first Remove or
// Unwrap among those children turns it into a rebuild: the children not yet
// walked move to `pending`, the child list is cut at the changed child, and
// from then on every node kept is appended to the child list again. The
// children of unwrapped elements wait in `spliced` (last first) and are
// taken before `pending`. Each node is moved at most once per rebuild and
// each frame rebuilds at most once, so a walk stays linear. A Stop puts
// the nodes still waiting in `spliced` and `pending` back into the child
// lists, innermost frame first, so the tree is whole again.

#include "svg/tree_walker.h"

#include <utility>

namespace krelo::svg {
namespace {

// Open elements of a usual document at its deepest point.
constexpr std::size_t kUsualDepth = 32;

}  // namespace

// Invariants: `stack_` and `path_` have the same length; path_[k] is the
// element of stack_[k]; the element of stack_[k + 1] lives in the child list
// of path_[k] (at index next - 1 in place, last when rebuilding), so growing
// a child list never moves an element that a deeper frame points to: deeper
// frames are gone before their parent's list grows again.
class TreeWalk {
  public:
    TreeWalk(XmlElement& root, const WalkCallbacks& callbacks) : root_(root), callbacks_(callbacks) {
        // Every pass walks the whole tree: room for the depth of a usual
        // document up front spares the stacks growing step by step.
        stack_.reserve(kUsualDepth);
        path_.reserve(kUsualDepth);
    }

    // True when a visitor stopped the walk.
    bool run() {
        WalkAction first = enter(root_, nullptr);
        if (stopped_) return true;
        if (first == WalkAction::SkipChildren) {
            leave(root_);
            return stopped_;
        }
        push(root_);
        while (!stack_.empty() && !stopped_) step();
        if (stopped_) restore_all();
        return stopped_;
    }

  private:
    struct Frame {
        XmlElement* element = nullptr;
        std::size_t next = 0;  // in place: next child index; rebuilding: next pending index
        bool rebuilding = false;
        std::vector<XmlNode> pending;
        std::vector<XmlNode> spliced;  // walked before pending, from the back
    };

    WalkAction enter(XmlElement& element, XmlNode* previous) {
        WalkContext context(path_, previous);
        WalkAction action = callbacks_.enter(callbacks_.enter_state, element, context);
        if (action == WalkAction::Stop) stopped_ = true;
        if (&element == &root_ && (action == WalkAction::Remove || action == WalkAction::Unwrap)) {
            return WalkAction::Keep;
        }
        return action;
    }

    // Calls `leave` for an element whose subtree is done; `path_` holds its
    // ancestors. Keep unless a leave callback says otherwise.
    WalkAction leave(XmlElement& element) {
        if (callbacks_.leave == nullptr) return WalkAction::Keep;
        WalkContext context(path_, nullptr);
        WalkAction action = callbacks_.leave(callbacks_.leave_state, element, context);
        if (action == WalkAction::Stop) stopped_ = true;
        if (&element == &root_ || action == WalkAction::SkipChildren || action == WalkAction::Stop) {
            return WalkAction::Keep;
        }
        return action;
    }

    void push(XmlElement& element) {
        stack_.emplace_back();
        stack_.back().element = &element;
        path_.push_back(&element);
    }

    // One step of the innermost frame: one child handled, or the frame closed.
    void step() {
        Frame& frame = stack_.back();
        if (frame.rebuilding) {
            step_rebuilding(frame);
        } else {
            step_in_place(frame);
        }
    }

    void step_in_place(Frame& frame) {
        std::vector<XmlNode>& children = frame.element->children;
        if (frame.next >= children.size()) return close_frame();
        const std::size_t index = frame.next;
        XmlElement* child = as_element(children[index]);
        if (child == nullptr) {
            ++frame.next;
            return;
        }
        XmlNode* previous = index > 0 ? &children[index - 1] : nullptr;
        WalkAction action = enter(*child, previous);
        switch (action) {
            case WalkAction::Keep:
                ++frame.next;
                push(*child);  // `frame` may move; not used below
                return;
            case WalkAction::SkipChildren:
                ++frame.next;
                finish_skipped(*child);
                return;
            case WalkAction::Remove:
                detach_in_place(frame, index);
                return;
            case WalkAction::Unwrap: {
                XmlNode node = detach_in_place(frame, index);
                splice_for_walk(frame, std::get<XmlElement>(node));
                return;
            }
            case WalkAction::Stop:
                return;  // the child stays where it is
        }
    }

    void step_rebuilding(Frame& frame) {
        std::vector<XmlNode>* source = nullptr;
        std::size_t index = 0;
        if (!frame.spliced.empty()) {
            source = &frame.spliced;
            index = frame.spliced.size() - 1;
        } else if (frame.next < frame.pending.size()) {
            source = &frame.pending;
            index = frame.next;
        } else {
            return close_frame();
        }
        XmlNode& node = (*source)[index];
        std::vector<XmlNode>& children = frame.element->children;
        XmlElement* child = as_element(node);
        WalkAction action = WalkAction::SkipChildren;
        if (child != nullptr) action = enter(*child, children.empty() ? nullptr : &children.back());

        XmlNode taken = std::move(node);
        if (source == &frame.spliced) {
            frame.spliced.pop_back();
        } else {
            ++frame.next;
        }
        switch (action) {
            case WalkAction::Keep:
                children.push_back(std::move(taken));
                push(std::get<XmlElement>(children.back()));  // `frame` may move
                return;
            case WalkAction::SkipChildren:
                children.push_back(std::move(taken));
                if (child != nullptr) finish_skipped(std::get<XmlElement>(children.back()));
                return;
            case WalkAction::Remove:
                return;
            case WalkAction::Unwrap:
                splice_for_walk(frame, std::get<XmlElement>(taken));
                return;
            case WalkAction::Stop:
                children.push_back(std::move(taken));
                return;
        }
    }

    // A kept child whose children are not walked: its leave runs at once.
    void finish_skipped(XmlElement& child) {
        WalkAction after = leave(child);
        if (after != WalkAction::Keep) apply_after_leave(stack_.back(), after);
    }

    // Closes the innermost frame, then lets `leave` judge its element.
    void close_frame() {
        Frame& frame = stack_.back();
        XmlElement& element = *frame.element;
        stack_.pop_back();
        path_.pop_back();
        WalkAction after = leave(element);
        if (after != WalkAction::Keep && !stack_.empty()) apply_after_leave(stack_.back(), after);
    }

    // The last handled child of `frame` (its element just left) is removed or
    // unwrapped after its walk: it is the child before `next` in place, or
    // the last child when rebuilding.
    void apply_after_leave(Frame& frame, WalkAction after) {
        XmlNode node = frame.rebuilding ? take_last(frame) : detach_in_place(frame, frame.next - 1);
        if (after != WalkAction::Unwrap) return;
        std::vector<XmlNode>& children = frame.element->children;
        for (XmlNode& grandchild : std::get<XmlElement>(node).children) children.push_back(std::move(grandchild));
    }

    // After a Stop: every frame gives back the nodes it has not walked yet,
    // in order after those it kept. Innermost first, so that no frame is
    // left pointing into a list that has grown.
    void restore_all() {
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            if (frame.rebuilding) {
                std::vector<XmlNode>& children = frame.element->children;
                for (std::size_t i = frame.spliced.size(); i-- > 0;) children.push_back(std::move(frame.spliced[i]));
                for (std::size_t i = frame.next; i < frame.pending.size(); ++i) {
                    children.push_back(std::move(frame.pending[i]));
                }
            }
            stack_.pop_back();
            path_.pop_back();
        }
    }

    static XmlNode take_last(Frame& frame) {
        std::vector<XmlNode>& children = frame.element->children;
        XmlNode node = std::move(children.back());
        children.pop_back();
        return node;
    }

    // Turns an in-place frame into a rebuild that continues after child
    // `index`, which is taken out of the list and returned.
    static XmlNode detach_in_place(Frame& frame, std::size_t index) {
        std::vector<XmlNode>& children = frame.element->children;
        frame.pending.reserve(children.size() - index - 1);
        for (std::size_t i = index + 1; i < children.size(); ++i) frame.pending.push_back(std::move(children[i]));
        XmlNode node = std::move(children[index]);
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(index), children.end());
        frame.next = 0;
        frame.rebuilding = true;
        return node;
    }

    // The children of an unwrapped element are walked next, in order.
    static void splice_for_walk(Frame& frame, XmlElement& unwrapped) {
        std::vector<XmlNode>& moved = unwrapped.children;
        for (std::size_t i = moved.size(); i-- > 0;) frame.spliced.push_back(std::move(moved[i]));
    }

    XmlElement& root_;
    const WalkCallbacks& callbacks_;
    std::vector<Frame> stack_;
    std::vector<XmlElement*> path_;
    bool stopped_ = false;
};

bool walk_tree_with(XmlElement& root, const WalkCallbacks& callbacks) { return TreeWalk(root, callbacks).run(); }

// The read-only walk: the same order as the editing walk with nothing to
// rebuild. Invariant: `stack_` and `path_` have the same length; path_[k] is
// the element of stack_[k], and stack_[k].next indexes its next child.
class ReadWalk {
  public:
    ReadWalk(const XmlElement& root, const ReadWalkCallbacks& callbacks) : root_(root), callbacks_(callbacks) {
        stack_.reserve(kUsualDepth);
        path_.reserve(kUsualDepth);
    }

    // True when a visitor stopped the walk.
    bool run() {
        WalkAction first = enter(root_, nullptr);
        if (first == WalkAction::Stop) return true;
        if (!walks_children(first)) return leave(root_) == WalkAction::Stop;
        push(root_);
        while (!stack_.empty()) {
            if (step() == WalkAction::Stop) return true;
        }
        return false;
    }

  private:
    struct Frame {
        const XmlElement* element = nullptr;
        std::size_t next = 0;
    };

    static bool walks_children(WalkAction action) { return action == WalkAction::Keep || action == WalkAction::Unwrap; }

    WalkAction enter(const XmlElement& element, const XmlNode* previous) {
        return callbacks_.enter(callbacks_.enter_state, element, ReadWalkContext(path_, previous));
    }

    WalkAction leave(const XmlElement& element) {
        if (callbacks_.leave == nullptr) return WalkAction::Keep;
        return callbacks_.leave(callbacks_.leave_state, element, ReadWalkContext(path_, nullptr));
    }

    void push(const XmlElement& element) {
        stack_.push_back(Frame{&element, 0});
        path_.push_back(&element);
    }

    // One child of the innermost frame handled, or the frame closed; Stop
    // when a visitor said so.
    WalkAction step() {
        Frame& frame = stack_.back();
        const std::vector<XmlNode>& children = frame.element->children;
        if (frame.next >= children.size()) {
            const XmlElement& element = *frame.element;
            stack_.pop_back();
            path_.pop_back();
            return leave(element);
        }
        const std::size_t index = frame.next++;
        const XmlElement* child = as_element(children[index]);
        if (child == nullptr) return WalkAction::Keep;
        WalkAction action = enter(*child, index > 0 ? &children[index - 1] : nullptr);
        if (action == WalkAction::Stop) return action;
        if (walks_children(action)) {
            push(*child);  // `frame` may move; not used below
            return WalkAction::Keep;
        }
        return leave(*child);
    }

    const XmlElement& root_;
    const ReadWalkCallbacks& callbacks_;
    std::vector<Frame> stack_;
    std::vector<const XmlElement*> path_;
};

bool walk_tree_with(const XmlElement& root, const ReadWalkCallbacks& callbacks) {
    return ReadWalk(root, callbacks).run();
}

}  // namespace krelo::svg
