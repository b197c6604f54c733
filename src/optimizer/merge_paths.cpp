// mergePaths: runs of adjacent sibling paths joined into one. See
// merge_paths.h for which paths join.

#include "optimizer/merge_paths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal.h"
#include "base/white_space.h"
#include "optimizer/path_geometry.h"
#include "optimizer/render_facts.h"
#include "optimizer/selector_matching.h"
#include "pathdata/bounding_box.h"
#include "pathdata/path_model.h"
#include "svg/element_utils.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {
using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;

// The attributes of a path besides `d`, sorted: two paths merge only when
// these are equal.
std::vector<std::pair<std::string_view, std::string_view>> attributes_except_d(const XmlElement& element) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (const svg::StringMapEntry& attribute : element.attributes) {
        if (!svg::is_svg_attr(element, attribute.name, "d")) pairs.emplace_back(attribute.name, attribute.value);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

bool opacity_is_full(const XmlElement& element, const svg::DeclaredStyle& style) {
    for (std::string_view name : {"opacity", "fill-opacity", "stroke-opacity"}) {
        auto value = style.declared(name);
        if (!value) continue;
        if (!value->sure) return false;
        const std::optional<double> number = read_decimal(trim_white_space(value->text));
        if (!number || !(*number >= 1)) return false;
    }
    return true;
}

bool has_element_children(const XmlElement& element) {
    return std::any_of(element.children.begin(), element.children.end(),
                       [](const svg::XmlNode& node) { return svg::is_element(node); });
}

// A path that may take part in a merge as far as its own markup tells: the
// cheap tests, made for every path. A merge rewrites the first path's `d`
// and removes the second: neither may carry an attribute a sheet's selector
// tests.
bool is_merge_candidate(const XmlElement& element, const AttributeGuard& guard) {
    return svg::local_name(element.name) == "path" && svg::get_attr_local(element, "d") &&
           !svg::get_attr_local(element, "id") && !has_element_children(element) && !guard.guards_any(element);
}

// True when the attributes besides `d` are equal (their order aside).
bool same_attributes(const XmlElement& a, const XmlElement& b) {
    return a.attributes.size() == b.attributes.size() && attributes_except_d(a) == attributes_except_d(b);
}

// The run of merged paths in one parent: its first path is the previous
// element child entered there, and `bounds` holds what the run draws.
struct MergeRun {
    MergeRun() = default;
    MergeRun(const XmlElement* in, bool may_take) : parent(in), open(may_take) {}

    const XmlElement* parent = nullptr;
    bool open = false;      // the previous element child may take more paths
    bool measured = false;  // `bounds` is known
    bool joined = false;    // something was appended (its `d` is trimmed)
    std::optional<pathdata::BoundingBox> bounds;  // none while the run draws nothing
};

// The merging walk. Paths are judged in two steps: the markup tests for
// every path, and, only for a path that follows a path with the same
// attributes, the document facts (learned once, at the first such pair),
// its paint state (from its ancestors, each computed at most once) and the
// overlap of the drawings.
class PathMerger {
  public:
    PathMerger(XmlElement& root, const SheetFacts& sheets, svg::StyleCascades& cascades)
        : root_(root), sheets_(sheets), cascades_(cascades) {}

    WalkAction enter(XmlElement& element, const WalkContext& context) {
        if (context.depth() > 0) {
            MergeRun& run = run_at(context);
            // A switch draws only its first child that passes its tests.
            const bool candidate = is_merge_candidate(element, sheets_.attributes) && !is_switch_case(element, context);
            XmlNode* previous_node = context.previous_sibling();
            XmlElement* previous = previous_node != nullptr ? svg::as_element(*previous_node) : nullptr;
            if (candidate && run.open && previous != nullptr && merge_into(*previous, element, context, run)) {
                return WalkAction::Remove;
            }
            run = MergeRun(context.parent(), candidate);
        }
        paint_.enter();
        return WalkAction::Keep;
    }

    void leave() { paint_.leave(); }

  private:
    using XmlNode = svg::XmlNode;

    MergeRun& run_at(const WalkContext& context) {
        if (runs_.size() <= context.depth()) runs_.resize(context.depth() + 1);
        MergeRun& run = runs_[context.depth()];
        if (run.parent != context.parent()) run = MergeRun(context.parent(), false);
        return run;
    }

    const DocumentFacts& facts() {
        if (!facts_) {
            facts_ = gather_document_facts(root_, sheets_);
            facts_->cascades = &cascades_;
        }
        return *facts_;
    }

    // Whether `next` draws the same when joined to the run that `first` begins.
    bool joins_faithfully(const XmlElement& next, const WalkContext& context) {
        if (facts().has_markers) return false;
        const svg::DeclaredStyle style(next, &cascades_);
        if (has_own_effects(next, style, facts()) || has_own_markers(next, style) || !opacity_is_full(next, style)) {
            return false;
        }
        const PaintState state = paint_state_of(next, style, paint_.parent_state(context, facts()), facts());
        return !state.stroke_may_paint && !state.stroke_may_be_url && !state.fill_may_be_url;
    }

    bool merge_into(XmlElement& first, const XmlElement& next, const WalkContext& context, MergeRun& run) {
        if (!same_attributes(first, next) || !joins_faithfully(next, context)) return false;
        std::string* first_d = first.attributes.find("d");
        const std::optional<std::string_view> next_d = svg::get_attr_local(next, "d");
        if (first_d == nullptr || !next_d) return false;
        if (!run.measured) {
            std::optional<pathdata::PathData> path = read_finite_path(*first_d);
            if (!path) {
                run.open = false;
                return false;
            }
            run.bounds = path_bounds(*path);
            run.measured = true;
        }
        std::optional<pathdata::PathData> path = read_finite_path(*next_d);
        if (!path) return false;
        const std::optional<pathdata::BoundingBox> bounds = path_bounds(*path);
        if (bounds && run.bounds && pathdata::boxes_meet(*bounds, *run.bounds)) return false;
        if (!run.joined) {
            *first_d = std::string(trim_white_space(*first_d));
            run.joined = true;
        }
        *first_d += ' ';
        *first_d += with_absolute_first_move(*next_d);
        if (bounds) pathdata::merge_box(run.bounds, *bounds);
        return true;
    }

    XmlElement& root_;
    const SheetFacts& sheets_;
    svg::StyleCascades& cascades_;
    std::optional<DocumentFacts> facts_;
    PaintTrail paint_;
    std::vector<MergeRun> runs_;                    // by depth
};

}  // namespace

void merge_paths_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    // Merging removes the later path of each pair.
    if (sheets.sees_element_order) return;
    PathMerger merger(context.root, sheets, context.cascades());
    svg::walk_tree(
        context.root,
        [&merger](XmlElement& element, const WalkContext& where) { return merger.enter(element, where); },
        [&merger](XmlElement&, const WalkContext&) {
            merger.leave();
            return WalkAction::Keep;
        });
}

}  // namespace krelo::optimizer
