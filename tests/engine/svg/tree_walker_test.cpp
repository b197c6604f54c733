/*
 * Tests walk_tree and walk_below on parsed trees: what each visitor answer (Keep, Remove,
 * SkipChildren, Unwrap, Stop) does to the visit order and to the tree, and what the context offers
 * (ancestors, parent, depth, previous sibling). Most cases parse a source, walk it while logging
 * the names entered or left, then compare that log and the tree written compact against expected
 * strings. A const tree gets a read-only walk that must match the editing walk call for call and
 * leave the tree unchanged. The last test walks a document at the parser's depth limit and one
 * with 20000 siblings.
 */
#include "svg/tree_walker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "svg/element_utils.h"
#include "svg/svg_document.h"

namespace krelo::svg {
namespace {

using Visitor = std::function<WalkAction(XmlElement&, const WalkContext&)>;

// On a parse failure the test is marked failed and a placeholder element is returned, so later
// comparisons fail visibly instead of crashing.
XmlElement parse_ok(std::string_view text) {
    Result<XmlElement> tree = parse_svg_document(text);
    EXPECT_TRUE(tree.has_value()) << (tree ? "" : tree.error().message);
    return tree ? std::move(*tree) : XmlElement("parse-failed");
}

// A write failure becomes a fixed text that no expected tree equals.
std::string compact(const XmlElement& root) { return write_svg_document(root, false, 0).value_or("write failed"); }

// An enter rule by element name: `action` for elements called `name`, Keep
// for the others.
Visitor on_name(std::string name, WalkAction action) {
    // The name and action are captured by value, so the visitor outlives this call. Elements are
    // never named "", so on_name("", Keep) serves as a visitor that keeps everything.
    return [name, action](XmlElement& element, const WalkContext&) {
        return element.name == name ? action : WalkAction::Keep;
    };
}

struct WalkCase {
    const char* name;
    const char* source;
    Visitor enter;
    // An empty leave makes run use the one-visitor overload.
    Visitor leave;  // empty: walk without leave
    const char* visits;  // names passed to enter, space-separated
    const char* result;  // the tree written compact after the walk
};

// Walks `source` and returns (visit order, written result).
std::pair<std::string, std::string> run(const WalkCase& c) {
    XmlElement root = parse_ok(c.source);
    std::string visits;
    // Logs the name before delegating, so elements that are then removed or unwrapped still appear
    // in the visit order.
    auto enter = [&](XmlElement& element, const WalkContext& context) {
        if (!visits.empty()) visits += ' ';
        visits += element.name;
        return c.enter(element, context);
    };
    if (c.leave) {
        walk_tree(root, enter, c.leave);
    } else {
        walk_tree(root, enter);
    }
    return {visits, compact(root)};
}

TEST(TreeWalker, ActionsAndEditsDuringAWalk) {
    // Remove drops the subtree unwalked, so no x under the removed b is visited, while text and
    // the comment stay in place. Unwrap splices the children into the parent at the element's
    // position and walks them there. The root cannot be removed or unwrapped. Children added by
    // enter are walked, because the children are read after enter returns. Leave runs after a
    // node's children, even when they were skipped.
    const WalkCase cases[] = {
        {"keep: document order, nothing changes", "<svg><g><a/><b>t</b></g><c/></svg>",
         on_name("", WalkAction::Keep), {}, "svg g a b c", "<svg><g><a/><b>t</b></g><c/></svg>"},
        {"remove drops the subtree unwalked and keeps other nodes in order",
         "<svg><g><b/>1<a/><!--c--><b><x/></b>2</g><b/></svg>", on_name("b", WalkAction::Remove), {},
         "svg g b a b b", "<svg><g>1<a/><!-- c -->2</g></svg>"},
        {"skip children keeps them unwalked", "<svg><g><a/></g><b/></svg>", on_name("g", WalkAction::SkipChildren),
         {}, "svg g b", "<svg><g><a/></g><b/></svg>"},
        {"unwrap walks the moved children in place, nested unwraps too",
         "<svg><g><a/><g><b/></g>t<c/></g><d/></svg>", on_name("g", WalkAction::Unwrap), {}, "svg g a g b c d",
         "<svg><a/><b/>t<c/><d/></svg>"},
        {"remove and unwrap mixed in one parent", "<svg><x/><g><a/></g><x/>t<g/><b/></svg>",
         [](XmlElement& e, const WalkContext&) {
             if (e.name == "x") return WalkAction::Remove;
             return e.name == "g" ? WalkAction::Unwrap : WalkAction::Keep;
         },
         {}, "svg x g a x g b", "<svg><a/>t<b/></svg>"},
        {"the root is never removed or unwrapped", "<svg><a/></svg>", on_name("svg", WalkAction::Remove), {},
         "svg a", "<svg><a/></svg>"},
        {"the root unwrapped is kept too", "<svg><a/></svg>", on_name("svg", WalkAction::Unwrap), {}, "svg a",
         "<svg><a/></svg>"},
        {"children added by enter are walked", "<svg><g/><h/></svg>",
         [](XmlElement& e, const WalkContext&) {
             if (e.name == "g") e.children.emplace_back(XmlElement("new"));
             return WalkAction::Keep;
         },
         {}, "svg g new h", "<svg><g><new/></g><h/></svg>"},
        {"leave removes what is empty after the walk",
         "<svg><box><x/></box><box><y/></box><box>t</box></svg>", on_name("x", WalkAction::Remove),
         [](XmlElement& e, const WalkContext&) {
             bool has_element = false;
             for (const XmlNode& child : e.children) has_element = has_element || is_element(child);
             return e.name == "box" && !has_element ? WalkAction::Remove : WalkAction::Keep;
         },
         "svg box x box y box", "<svg><box><y/></box></svg>"},
        {"leave unwraps after the walk: the children are not walked twice",
         "<svg><a/><g><b/><g><c/></g></g><d/></svg>", on_name("", WalkAction::Keep),
         on_name("g", WalkAction::Unwrap), "svg a g b g c d", "<svg><a/><b/><c/><d/></svg>"},
        {"leave on an element whose children were skipped", "<svg><g><a/></g><b/></svg>",
         on_name("g", WalkAction::SkipChildren), on_name("g", WalkAction::Remove), "svg g b", "<svg><b/></svg>"},
        {"merging into the previous sibling", "<svg><p d=\"1\"/><p d=\"2\"/>t<p d=\"3\"/><q/><p d=\"4\"/><p d=\"5\"/></svg>",
         [](XmlElement& e, const WalkContext& context) {
             // The previous sibling is the last node kept before this one, text included, so the
             // "t" between p2 and p3 keeps p3 apart.
             XmlElement* before = context.previous_sibling() ? as_element(*context.previous_sibling()) : nullptr;
             if (e.name != "p" || before == nullptr || before->name != "p") return WalkAction::Keep;
             *before->attributes.find("d") += " " + *e.attributes.find("d");
             return WalkAction::Remove;
         },
         {}, "svg p p p q p p", "<svg><p d=\"1 2\"/>t<p d=\"3\"/><q/><p d=\"4 5\"/></svg>"},
    };
    for (const WalkCase& c : cases) {
        // Names the case in any failure raised inside this iteration.
        SCOPED_TRACE(c.name);
        auto [visits, result] = run(c);
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(result, c.result);
    }
}

TEST(TreeWalker, ParentAncestorsAndPreviousSibling) {
    XmlElement root = parse_ok("<svg><g><a/>text<b><c/></b></g></svg>");
    std::vector<std::string> seen;
    // Ancestors run from the root down and exclude the element itself. The parent is the last
    // ancestor, and the depth equals the number of ancestors.
    walk_tree(root, [&](XmlElement& element, const WalkContext& context) {
        std::string line = element.name + ":";
        for (XmlElement* ancestor : context.ancestors()) line += " " + ancestor->name;
        line += " | parent " + (context.parent() ? context.parent()->name : std::string("none"));
        line += " | depth " + std::to_string(context.depth());
        XmlNode* previous = context.previous_sibling();
        line += " | previous ";
        if (previous == nullptr) {
            line += "none";
        } else if (XmlElement* e = as_element(*previous)) {
            line += e->name;
        } else {
            line += "text";
        }
        seen.push_back(line);
        return WalkAction::Keep;
    });
    // b's previous sibling is the text node "text", not the element a.
    const std::vector<std::string> expected = {
        "svg: | parent none | depth 0 | previous none",
        "g: svg | parent svg | depth 1 | previous none",
        "a: svg g | parent g | depth 2 | previous none",
        "b: svg g | parent g | depth 2 | previous text",
        "c: svg g b | parent b | depth 3 | previous none",
    };
    EXPECT_EQ(seen, expected);
}

TEST(TreeWalker, PreviousSiblingAfterRemovalsIsTheLastKeptNode) {
    XmlElement root = parse_ok("<svg><a/><x/><x/><b/></svg>");
    std::string previous_of_b;
    // Removed elements do not count as previous siblings, so b sees a after both x elements are
    // gone.
    walk_tree(root, [&](XmlElement& element, const WalkContext& context) {
        if (element.name == "x") return WalkAction::Remove;
        if (element.name == "b") previous_of_b = as_element(*context.previous_sibling())->name;
        return WalkAction::Keep;
    });
    EXPECT_EQ(previous_of_b, "a");
}

TEST(TreeWalker, WalkBelowNeverVisitsTheRoot) {
    XmlElement root = parse_ok("<g><g><g/></g></g>");
    int visits = 0;
    // The root is not offered to the visitor, so depth is at least 1. Removing the first child
    // takes its subtree with it, hence one visit and "<g/>".
    walk_below(root, [&](XmlElement&, const WalkContext& context) {
        ++visits;
        EXPECT_GT(context.depth(), 0u);
        return WalkAction::Remove;
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(compact(root), "<g/>");
}

// ---- Stop and the read-only walk ------------------------------------------

// What `enter` answers for the elements called `name` (Keep for others),
// and what `leave` answers for those called `leave_name`.
struct StopCase {
    const char* name;
    const char* source;
    std::vector<std::pair<std::string, WalkAction>> enter_rules;
    // Only leave answers Stop, and only for this name.
    const char* leave_name;  // leave answers Stop for it; nullptr: no leave rule
    const char* log;         // "+name" per enter, "-name" per leave
    const char* result;      // the tree written compact after the walk
};

// The first rule with a matching name decides, and any other name is kept.
WalkAction rule_for(const std::vector<std::pair<std::string, WalkAction>>& rules, std::string_view name) {
    for (const auto& [rule_name, action] : rules) {
        if (rule_name == name) return action;
    }
    return WalkAction::Keep;
}

TEST(TreeWalker, StopEndsTheWalkAndLeavesTheTreeWhole) {
    // Stop ends the walk at once, with no later enter and no leave for the open ancestors, and it
    // removes nothing. Edits made before the stop stay, such as removals and an unwrap whose
    // children are already spliced in, but siblings not yet reached keep their place even when a
    // rule would have removed them.
    const StopCase cases[] = {
        {"stop in enter: no further enter or leave", "<svg><a><b/><c/></a><d/></svg>", {{"b", WalkAction::Stop}},
         nullptr, "+svg +a +b", "<svg><a><b/><c/></a><d/></svg>"},
        {"stop at the root", "<svg><a/></svg>", {{"svg", WalkAction::Stop}}, nullptr, "+svg", "<svg><a/></svg>"},
        {"stop after a removal: the siblings still to come stay, in order",
         "<svg><x/><b><y/></b>t<x/><c/></svg>", {{"x", WalkAction::Remove}, {"b", WalkAction::Stop}}, nullptr,
         "+svg +x +b", "<svg><b><y/></b>t<x/><c/></svg>"},
        {"stop among the children of an unwrapped element",
         "<svg><g><a/><b/>t<c/></g><x/><d/></svg>",
         {{"g", WalkAction::Unwrap}, {"x", WalkAction::Remove}, {"b", WalkAction::Stop}}, nullptr, "+svg +g +a -a +b",
         "<svg><a/><b/>t<c/><x/><d/></svg>"},
        {"stop in a deeper frame while outer frames rebuild",
         "<svg><x/><g><x/><h><s/><k/></h>t<x/></g><x/><e/></svg>",
         {{"x", WalkAction::Remove}, {"s", WalkAction::Stop}}, nullptr, "+svg +x +g +x +h +s",
         "<svg><g><h><s/><k/></h>t<x/></g><x/><e/></svg>"},
        {"stop in leave: the element stays, its ancestors are not left",
         "<svg><x/><a><b/></a><x/><c/></svg>", {{"x", WalkAction::Remove}}, "b", "+svg +x +a +b -b",
         "<svg><a><b/></a><x/><c/></svg>"},
        {"no stop: the whole tree", "<svg><a/></svg>", {}, nullptr, "+svg +a -a -svg", "<svg><a/></svg>"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmlElement root = parse_ok(c.source);
        std::string log;
        auto note = [&log](char mark, const std::string& name) {
            if (!log.empty()) log += ' ';
            log += mark + name;
        };
        const bool stopped = walk_tree(
            root,
            [&](XmlElement& element, const WalkContext&) {
                note('+', element.name);
                return rule_for(c.enter_rules, element.name);
            },
            [&](XmlElement& element, const WalkContext&) {
                note('-', element.name);
                return c.leave_name != nullptr && element.name == c.leave_name ? WalkAction::Stop : WalkAction::Keep;
            });
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(compact(root), c.result);
        // walk_tree returns true exactly when a Stop ended the walk, which in these cases is
        // whenever the root's leave never ran.
        EXPECT_EQ(stopped, std::string_view(c.log).find("-svg") == std::string_view::npos);
    }
}

// One line per call of either walk: the call, the element, its ancestors,
// and the kind of node before it.
template <class Element, class Context>
std::string describe(char mark, Element& element, const Context& context) {
    std::string line(1, mark);
    line += element.name + " [";
    for (const auto* ancestor : context.ancestors()) line += ancestor->name + "/";
    line += "] after ";
    const auto* previous = context.previous_sibling();
    // Non-element siblings appear as "node", so text and comments are told apart from elements
    // without naming them.
    line += previous == nullptr ? "-" : (is_element(*previous) ? as_element(*previous)->name : "node");
    return line;
}

TEST(TreeWalker, ReadOnlyWalkVisitsAsTheEditingWalkDoes) {
    const char* sources[] = {
        "<svg><g><a/>t<b><c/></b></g><!--n--><d><e/></d><f/></svg>",
        "<svg/>",
        "<svg><skip><a/></skip><stop><z/></stop><after/></svg>",
    };
    // Only SkipChildren and Stop are answered, since the read-only walk cannot remove or unwrap.
    auto answer = [](std::string_view name) {
        if (name == "skip") return WalkAction::SkipChildren;
        return name == "stop" ? WalkAction::Stop : WalkAction::Keep;
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        XmlElement root = parse_ok(source);
        const std::string before = compact(root);
        std::vector<std::string> editing;
        const bool editing_stopped = walk_tree(
            root,
            [&](XmlElement& element, const WalkContext& context) {
                editing.push_back(describe('+', element, context));
                return answer(element.name);
            },
            [&](XmlElement& element, const WalkContext& context) {
                editing.push_back(describe('-', element, context));
                return WalkAction::Keep;
            });
        std::vector<std::string> reading;
        const XmlElement& const_root = root;
        const bool reading_stopped = walk_tree(
            const_root,
            [&](const XmlElement& element, const ReadWalkContext& context) {
                reading.push_back(describe('+', element, context));
                return answer(element.name);
            },
            [&](const XmlElement& element, const ReadWalkContext& context) {
                reading.push_back(describe('-', element, context));
                return WalkAction::Keep;
            });
        EXPECT_EQ(reading, editing);
        EXPECT_EQ(reading_stopped, editing_stopped);
        // Neither walk changed the tree, since no answer here edits it.
        EXPECT_EQ(compact(root), before);
    }
    // any_element stops at the first match.
    const XmlElement root = parse_ok("<svg><a/><b id=\"x\"><c/></b><d id=\"y\"/></svg>");
    std::string seen;
    // any_element visits in pre-order and stops at the first true: b has an id, so c and d are
    // never seen and the log reads "svgab".
    EXPECT_TRUE(any_element(root, [&seen](const XmlElement& element) {
        seen += element.name;
        return get_attr_local(element, "id").has_value();
    }));
    EXPECT_EQ(seen, "svgab");
    EXPECT_FALSE(any_element(root, [](const XmlElement& element) { return element.name == "q"; }));
}

// Builds a chain of `depth` g elements around one leaf, which sits at depth `depth` when the
// outermost g is the root.
std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "<g>";
    text += "<leaf/>";
    for (std::size_t i = 0; i < depth; ++i) text += "</g>";
    return text;
}

TEST(TreeWalker, DeepAndWideDocuments) {
    // The deepest document the reader takes: the walk has no recursion.
    XmlElement deep = parse_ok(nested(kMaxXmlDepth - 1));
    std::size_t deepest = 0;
    walk_tree(deep, [&](XmlElement& element, const WalkContext& context) {
        deepest = std::max(deepest, context.depth());
        return element.name == "leaf" ? WalkAction::Remove : WalkAction::Keep;
    });
    EXPECT_EQ(deepest, kMaxXmlDepth - 1);
    // Unwrapping every group leaves nothing below the root.
    walk_tree(deep, on_name("g", WalkAction::Unwrap));
    EXPECT_EQ(compact(deep), "<g/>");

    // Every other child removed, every other unwrapped, among many siblings.
    XmlElement wide("svg");
    // Even indices are x and odd indices g, and each has one "a" child.
    for (int i = 0; i < 20000; ++i) {
        XmlElement child(i % 2 == 0 ? "x" : "g");
        child.children.emplace_back(XmlElement("a"));
        wide.children.emplace_back(std::move(child));
    }
    std::size_t visits = 0;
    walk_tree(wide, [&](XmlElement& element, const WalkContext&) {
        ++visits;
        if (element.name == "x") return WalkAction::Remove;
        return element.name == "g" ? WalkAction::Unwrap : WalkAction::Keep;
    });
    // 1 root, plus 20000 children, plus 10000 a elements from the unwrapped g's; the a elements
    // under removed x's are never walked.
    EXPECT_EQ(visits, 1u + 20000u + 10000u);
    ASSERT_EQ(wide.children.size(), 10000u);
    for (const XmlNode& child : wide.children) EXPECT_EQ(std::get<XmlElement>(child).name, "a");
}

}  // namespace
}  // namespace krelo::svg
