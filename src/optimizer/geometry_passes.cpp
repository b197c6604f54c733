// The geometry and ordering passes. See geometry_passes.h for what each does.

#include "optimizer/geometry_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/decimal.h"
#include "base/white_space.h"
#include "optimizer/name_lists.h"
#include "optimizer/path_geometry.h"
#include "optimizer/render_facts.h"
#include "optimizer/root_passes.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/number_format.h"
#include "pathdata/path_optimizer.h"
#include "pathdata/path_writer.h"
#include "pathdata/transform_list.h"
#include "svg/element_utils.h"
#include "svg/id_index.h"
#include "svg/shapes_to_path.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

using pathdata::AffineMatrix;
using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;

bool is_shape_name(std::string_view name) { return is_one_of(name, kTransformShapeNames); }

// Shapes that markers decorate.
bool is_markable(std::string_view name) {
    return name == "path" || name == "line" || name == "polyline" || name == "polygon";
}

// ---- convertTransform: what may move where --------------------------------

// What the first walk of convertTransform learns about one element.
// Invariant: the `below_*` fields sum up the element's descendants only.
struct TransformFacts {
    bool shape = false;
    bool group = false;
    std::optional<AffineMatrix> own;  // identity when absent; none when it does not read
    bool own_non_isometric = false;
    bool effects = false;     // clipped, masked, filtered, CSS-transformed, marked
    bool referenced = false;  // something refers to it by id
    bool bakeable = false;    // a shape whose geometry can take a matrix
    bool stroked = false;     // a shape that may be stroked
    bool below_ok = true;     // every descendant can take a matrix from above
    bool below_stroked = false;
    bool below_non_isometric = false;  // a stroked shape below a non-isometric transform below
    bool overflows = false;  // some product of transforms down to it may not be finite
};

// The largest size a product of affine matrices may reach before its
// numbers, or the points it maps, risk overflowing.
constexpr double kMatrixBound = 1e300;

// How far the product of the transforms along a chain of elements may
// grow. For any run of consecutive transforms of the chain, the product's
// linear part stretches by at most `stretch` (the product of the largest
// stretches, each at least 1) and its translation is at most
// stretch * shift. Invariant: stretch >= 1, shift >= 0 (or not finite).
struct ChainBound {
    double stretch = 1.0;
    double shift = 0.0;

    ChainBound then(const AffineMatrix& m) const {
        // The largest singular value of the linear part: 1 for rotations.
        const double squares = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
        const double det = m.a * m.d - m.b * m.c;
        const double largest = std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4 * det * det))) / 2);
        return ChainBound{stretch * std::max(1.0, largest), shift + std::hypot(m.e, m.f)};
    }
    bool safe() const { return stretch * (1 + shift) < kMatrixBound; }
};

std::optional<AffineMatrix> own_transform(const XmlElement& element) {
    auto text = svg::get_attr_local(element, "transform");
    if (!text) return AffineMatrix{};
    Result<AffineMatrix> matrix = pathdata::parse_transform_attribute(*text);
    if (!matrix || !is_finite(*matrix)) return std::nullopt;
    return *matrix;
}

// The path data a shape element draws, before any transform.
std::optional<std::string> shape_path_text(const XmlElement& element, std::string_view name,
                                           std::optional<std::uint64_t> float_precision) {
    if (name == "path") {
        auto d = svg::get_attr_local(element, "d");
        return d ? std::optional<std::string>(*d) : std::nullopt;
    }
    if (!has_plain_shape_geometry(element)) return std::nullopt;
    return svg::shape_element_to_path_d(element, float_precision);
}

bool has_finite_geometry(const XmlElement& element, std::string_view name,
                         std::optional<std::uint64_t> float_precision) {
    std::optional<std::string> d = shape_path_text(element, name, float_precision);
    return d && read_finite_path(*d);
}

// Title, description and metadata do not care about transforms; anything
// else below a shape (animations, say) might.
bool has_only_inert_children(const XmlElement& element) {
    return std::all_of(element.children.begin(), element.children.end(), [](const svg::XmlNode& node) {
        const XmlElement* child = svg::as_element(node);
        if (child == nullptr) return true;
        const std::string_view name = svg::local_name(child->name);
        return name == "title" || name == "desc" || name == "metadata";
    });
}

// Walks the tree once, in the same order as the rewriting walk, and records
// the facts of every element by pre-order position. The costly test of a
// shape's geometry is made only where some transform reaches it.
std::vector<TransformFacts> learn_transform_facts(XmlElement& root, const DocumentFacts& facts,
                                                  std::optional<std::uint64_t> float_precision) {
    std::vector<TransformFacts> learned;
    std::vector<std::size_t> open;         // positions of the open elements
    std::vector<bool> transformed{false};  // a transform on the element or above it
    std::vector<ChainBound> bound{ChainBound{}};  // of the transforms down to the element
    PaintTrail paint;
    auto enter = [&](XmlElement& element, const WalkContext& context) {
        const std::string_view name = svg::local_name(element.name);
        const bool reached = transformed.back() || svg::get_attr_local(element, "transform").has_value();
        TransformFacts f;
        f.shape = is_shape_name(name);
        f.group = name == "g";
        f.own = own_transform(element);
        const ChainBound reach = f.own ? bound.back().then(*f.own) : bound.back();
        f.overflows = !reach.safe();
        std::optional<PaintState> state;
        if (reached) {
            // Only elements that some transform reaches are ever judged.
            const ElementStyle style(element);
            state = paint_state_of(element, style, paint.parent_state(context, facts), facts);
            f.own_non_isometric = f.own && !is_isometry(*f.own);
            f.effects = has_own_effects(element, style, facts) || (facts.has_markers && is_markable(name));
            f.referenced = is_referenced(element, facts);
            if (f.shape) {
                f.stroked = state->stroke_may_paint;
                f.bakeable = f.own && !f.effects && !state->fill_may_be_url && !state->stroke_may_be_url &&
                             (name == "path" || !sheet_selects_shape_kind(facts, name)) &&
                             has_only_inert_children(element) && has_finite_geometry(element, name, float_precision);
            }
        }
        open.push_back(learned.size());
        learned.push_back(f);
        paint.enter(state);
        transformed.push_back(reached);
        bound.push_back(reach);
        return f.shape ? WalkAction::SkipChildren : WalkAction::Keep;
    };
    auto leave = [&](XmlElement&, const WalkContext&) {
        const TransformFacts& f = learned[open.back()];
        open.pop_back();
        paint.leave();
        transformed.pop_back();
        bound.pop_back();
        if (open.empty()) return WalkAction::Keep;
        const bool ok = !f.overflows && (f.shape ? f.bakeable && !f.referenced
                                                 : f.group && f.own && !f.effects && !f.referenced && f.below_ok);
        const bool stroked = f.stroked || f.below_stroked;
        TransformFacts& parent = learned[open.back()];
        parent.below_ok = parent.below_ok && ok;
        parent.below_stroked = parent.below_stroked || stroked;
        parent.below_non_isometric =
            parent.below_non_isometric || (f.own_non_isometric && stroked) || f.below_non_isometric;
        return WalkAction::Keep;
    };
    svg::walk_tree(root, enter, leave);
    return learned;
}

// True when some element of the tree has a transform attribute.
bool has_transforms(XmlElement& root) {
    bool found = false;
    svg::walk_tree(root, [&found](XmlElement& element, const WalkContext&) {
        found = found || svg::get_attr_local(element, "transform").has_value();
        return found ? WalkAction::SkipChildren : WalkAction::Keep;
    });
    return found;
}

// ---- convertTransform: moving matrices ------------------------------------

void remove_transform(XmlElement& element) { svg::remove_attrs_matching(element, "transform"); }

// Bakes `m` into a shape; false when its geometry does not take it.
bool bake_shape(XmlElement& element, const AffineMatrix& m, const PassContext& context) {
    const std::string_view name = svg::local_name(element.name);
    std::optional<std::string> d = shape_path_text(element, name, context.float_precision);
    if (!d) return false;
    std::optional<std::string> moved = transformed_path_text(*d, m, context.precision);
    if (!moved) return false;
    if (name != "path") {
        element.name = "path";
        for (std::string_view attribute : kShapeGeometryAttributes) svg::remove_attrs_matching(element, attribute);
    }
    remove_transform(element);
    svg::set_attr(element, "d", std::move(*moved));
    return true;
}

// The element keeps the whole matrix as its transform: the fallback that
// keeps the drawing when it cannot take what its parent handed down.
void keep_as_transform(XmlElement& element, const AffineMatrix& m, const PassContext& context) {
    remove_transform(element);
    svg::set_attr(element, "transform", matrix_text(m, context.precision));
}

// The size an element's start tag (and end tag) takes when written: what
// moving a transform changes. Values are counted as they stand (the numbers
// and names a move writes need no escaping).
std::size_t written_size(const XmlElement& element) {
    std::size_t name = element.name.size() + (element.prefix ? element.prefix->size() + 1 : 0);
    std::size_t size = element.children.empty() ? name : 2 * name;
    for (const svg::StringMapEntry& attribute : element.attributes) {
        size += attribute.name.size() + attribute.value.size() + 4;  // blank, "=", quotes
    }
    return size;
}

// About the written size of an element and everything in it: the size a
// copy of it takes, and what the sizes of two versions differ by. Counting
// stops early once the size passes `limit` (the result is then above it).
std::size_t tree_size(const XmlElement& element, std::size_t limit = SIZE_MAX) {
    std::size_t size = written_size(element);
    for (const svg::XmlNode& node : element.children) {
        if (size > limit) return size;
        if (const XmlElement* child = svg::as_element(node)) {
            size += tree_size(*child, limit - size);
        } else {
            size += std::visit([](const auto& other) {
                if constexpr (requires { other.text; }) {
                    return other.text.size();
                } else {
                    return std::size_t{0};
                }
            }, node);
        }
    }
    return size;
}

// The rewriting walk: each element gets the matrix its parent hands down
// and says what its children get. Elements are numbered in the order of the
// learning walk (pre-order, a shape's children skipped), so `facts[i]`
// belongs to the element numbered i.
//
// Where a move starts (an element with a transform of its own that nothing
// was handed down to), it is tried on a copy of the element first, and kept
// only when the written elements get no longer: baked path data can be
// longer than the data and the transform it replaces (rotations turn short
// lines into long ones, arcs become curves). Tries that are given up cost
// their work, so the work of all tries is bounded by a budget proportional to
// the document; once it is spent, transforms that start a move stay.
class TransformMover {
  public:
    // `try_sizes`: whether moves are tried for size first (else every move
    // that keeps the drawing is made).
    TransformMover(PassContext& context, const std::vector<TransformFacts>& facts, bool try_sizes,
                   std::size_t budget)
        : context_(context), facts_(facts), try_sizes_(try_sizes), budget_(budget) {}

    // Moves the transforms of `element`, numbered `index`, which its parent
    // hands `parent`; returns the number after its subtree.
    std::size_t move(XmlElement& element, std::size_t index, const AffineMatrix& parent) {
        const TransformFacts& f = facts_[index];
        if (!f.own) {
            // A transform that does not read stays; groups hand nothing into
            // such an element, so `parent` is the identity here.
            return f.shape ? index + 1 : move_children(element, index + 1, AffineMatrix{});
        }
        const AffineMatrix m = pathdata::multiply(parent, *f.own);
        if (!try_sizes_ || !is_identity(parent) || is_identity(m) ||
            !(f.shape ? bakes(f, m) : f.group && pushes(f, m))) {
            return apply(element, index, f, parent, m);
        }
        // A move starts here: try it (counting stops past what the budget
        // still allows, so spent budgets cost no more counting either).
        const std::size_t before = tree_size(element, budget_);
        if (before <= budget_) {
            budget_ -= before;
            XmlElement trial = element;
            const std::size_t next = apply(trial, index, f, parent, m);
            if (tree_size(trial, before) <= before) {
                element = std::move(trial);
                return next;
            }
        }
        // The element keeps its transform; moves may start below it.
        return f.shape ? index + 1 : move_children(element, index + 1, AffineMatrix{});
    }

  private:
    std::size_t move_children(XmlElement& element, std::size_t index, const AffineMatrix& handed) {
        for (svg::XmlNode& node : element.children) {
            if (XmlElement* child = svg::as_element(node)) index = move(*child, index, handed);
        }
        return index;
    }

    std::size_t apply(XmlElement& element, std::size_t index, const TransformFacts& f, const AffineMatrix& parent,
                      const AffineMatrix& m) {
        if (f.shape) {
            move_into_shape(element, f, parent, m);
            return index + 1;
        }
        const AffineMatrix handed = f.group ? move_through_group(element, f, parent, m) : keep_at(element, parent, m);
        return move_children(element, index + 1, handed);
    }

    // Whether a shape takes `m` into its geometry (a stroke only an isometry).
    static bool bakes(const TransformFacts& f, const AffineMatrix& m) {
        return f.bakeable && (!f.stroked || is_isometry(m));
    }

    // Whether a group hands `m` down.
    static bool pushes(const TransformFacts& f, const AffineMatrix& m) {
        const bool strokes_fit = !f.below_stroked || (is_isometry(m) && !f.below_non_isometric);
        return !f.effects && f.below_ok && strokes_fit;
    }

    void move_into_shape(XmlElement& element, const TransformFacts& f, const AffineMatrix& parent,
                         const AffineMatrix& m) {
        if (is_identity(m)) {
            remove_transform(element);
        } else if (!(bakes(f, m) && bake_shape(element, m, context_))) {
            keep_at(element, parent, m);
        }
    }

    AffineMatrix move_through_group(XmlElement& element, const TransformFacts& f, const AffineMatrix& parent,
                                    const AffineMatrix& m) {
        if (is_identity(m) || pushes(f, m)) {
            remove_transform(element);
            return m;
        }
        return keep_at(element, parent, m);
    }

    // The element keeps its own transform, made whole when its parent
    // handed something down; its children get nothing.
    AffineMatrix keep_at(XmlElement& element, const AffineMatrix& parent, const AffineMatrix& m) {
        if (!is_identity(parent)) keep_as_transform(element, m, context_);
        return AffineMatrix{};
    }

    PassContext& context_;
    const std::vector<TransformFacts>& facts_;
    bool try_sizes_;
    std::size_t budget_;
};

// ---- cleanupNumericValues ---------------------------------------------------

bool starts_number(char c) { return is_ascii_digit(c) || c == '.' || c == '+' || c == '-'; }

// The end of the number token starting at `at`: sign, digits, a point with
// digits, an exponent letter with its sign and digits.
std::size_t number_token_end(std::string_view text, std::size_t at) {
    std::size_t i = at;
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_ascii_digit(text[i])) ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        while (i < text.size() && is_ascii_digit(text[i])) ++i;
    }
    return i;
}

// True when `next`, written right after `previous` with nothing between,
// would read as part of it ("1" then "5", or "1" then ".5").
bool would_join(std::string_view previous, std::string_view next) {
    if (next.empty() || previous.empty()) return false;
    if (is_ascii_digit(next.front())) return true;
    return next.front() == '.' && previous.find('.') == std::string_view::npos;
}

std::string rewrite_numbers(std::string_view value, std::size_t precision) {
    std::string out;
    std::size_t copied = 0;       // text before it is in `out`
    std::size_t last_end = std::string_view::npos;  // end of the last number written
    std::string last_text;
    std::size_t i = 0;
    while (i < value.size()) {
        if (!starts_number(value[i])) {
            ++i;
            continue;
        }
        const std::size_t end = number_token_end(value, i);
        const std::optional<double> number = read_decimal(value.substr(i, end - i));
        if (number && std::isfinite(*number)) {
            std::string text = pathdata::format_number(*number, precision, true);
            out.append(value.substr(copied, i - copied));
            if (last_end == i && would_join(last_text, text)) out += ' ';
            out += text;
            copied = last_end = end;
            last_text = std::move(text);
        }
        i = end;
    }
    out.append(value.substr(copied));
    return out;
}

// The attributes cleanupNumericValues rewrites, sorted for a binary search.
constexpr auto kNumericNames = [] {
    std::array<std::string_view, kNumericValueAttributes.size() + kNumberValuedAttributes.size()> names{};
    auto next = std::copy(kNumericValueAttributes.begin(), kNumericValueAttributes.end(), names.begin());
    std::copy(kNumberValuedAttributes.begin(), kNumberValuedAttributes.end(), next);
    std::sort(names.begin(), names.end());
    return names;
}();
static_assert(std::adjacent_find(kNumericNames.begin(), kNumericNames.end()) == kNumericNames.end());

bool has_numeric_value(std::string_view name) {
    return std::binary_search(kNumericNames.begin(), kNumericNames.end(), name);
}

// ---- mergePaths -------------------------------------------------------------

// The attributes of a path besides `d`, sorted: two paths merge only when
// these are equal.
std::vector<std::pair<std::string_view, std::string_view>> attributes_except_d(const XmlElement& element) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (const svg::StringMapEntry& attribute : element.attributes) {
        if (!svg::attr_local_name_is(attribute.name, "d")) pairs.emplace_back(attribute.name, attribute.value);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

bool opacity_is_full(const XmlElement& element, const ElementStyle& style) {
    for (std::string_view name : {"opacity", "fill-opacity", "stroke-opacity"}) {
        auto value = style.value(element, name);
        if (!value) continue;
        const std::optional<double> number = read_decimal(trim_white_space(*value));
        if (!number || !(*number >= 1)) return false;
    }
    return true;
}

// True when the element itself sets a marker property to something other
// than "none": joined, its markers would stand at other vertices.
bool has_own_markers(const XmlElement& element, const ElementStyle& style) {
    for (std::string_view name : {"marker", "marker-start", "marker-mid", "marker-end"}) {
        auto value = style.value(element, name);
        if (value && !equals_ignoring_ascii_case(trim_white_space(*value), "none")) return true;
    }
    return false;
}

bool has_element_children(const XmlElement& element) {
    return std::any_of(element.children.begin(), element.children.end(),
                       [](const svg::XmlNode& node) { return svg::is_element(node); });
}

// A path that may take part in a merge as far as its own markup tells: the
// cheap tests, made for every path.
bool is_merge_candidate(const XmlElement& element) {
    return svg::local_name(element.name) == "path" && svg::get_attr_local(element, "d") &&
           !svg::get_attr_local(element, "id") && !has_element_children(element);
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
    Bounds bounds;
};

// The merging walk. Paths are judged in two steps: the markup tests for
// every path, and, only for a path that follows a path with the same
// attributes, the document facts (learned once, at the first such pair),
// its paint state (from its ancestors, each computed at most once) and the
// overlap of the drawings.
class PathMerger {
  public:
    explicit PathMerger(XmlElement& root) : root_(root) {}

    WalkAction enter(XmlElement& element, const WalkContext& context) {
        if (context.depth() > 0) {
            MergeRun& run = run_at(context);
            // A switch draws only its first child that passes its tests.
            const bool candidate = is_merge_candidate(element) && svg::local_name(context.parent()->name) != "switch";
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
        if (!facts_) facts_ = gather_document_facts(root_);
        return *facts_;
    }

    // Whether `next` draws the same when joined to the run that `first` begins.
    bool joins_faithfully(const XmlElement& next, const WalkContext& context) {
        if (facts().has_markers || facts().sheet_has_sibling_selectors) return false;
        const ElementStyle style(next);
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
        const Bounds bounds = path_bounds(*path);
        if (bounds.meets(run.bounds)) return false;
        if (!run.joined) {
            *first_d = std::string(trim_white_space(*first_d));
            run.joined = true;
        }
        *first_d += ' ';
        *first_d += with_absolute_first_move(*next_d);
        run.bounds.add(bounds);
        return true;
    }

    XmlElement& root_;
    std::optional<DocumentFacts> facts_;
    PaintTrail paint_;
    std::vector<MergeRun> runs_;                    // by depth
};

// ---- sortDefsChildren -------------------------------------------------------

// Elements that keep their place: a style sheet's order decides the cascade.
bool stays_in_place(const svg::XmlNode& node) {
    const XmlElement* element = svg::as_element(node);
    if (element == nullptr) return true;
    const std::string_view name = svg::local_name(element->name);
    return name == "style" || name == "script";
}

bool defs_child_less(const svg::XmlNode& p, const svg::XmlNode& q) {
    const XmlElement& a = std::get<XmlElement>(p);
    const XmlElement& b = std::get<XmlElement>(q);
    const std::string_view name_a = svg::local_name(a.name);
    const std::string_view name_b = svg::local_name(b.name);
    if (name_a != name_b) return name_a < name_b;
    return svg::get_attr_local(a, "id").value_or("") < svg::get_attr_local(b, "id").value_or("");
}

// Sorts one run of movable elements unless an id in it is used twice in the
// document (the first of a duplicated id is the one references find).
void sort_run(std::vector<svg::XmlNode>::iterator first, std::vector<svg::XmlNode>::iterator last,
              const svg::IdIndex& ids) {
    for (auto it = first; it != last; ++it) {
        auto id = svg::get_attr_local(std::get<XmlElement>(*it), "id");
        if (id && ids.count(*id) > 1) return;
    }
    std::stable_sort(first, last, defs_child_less);
}

void sort_defs_children(XmlElement& defs, const svg::IdIndex& ids) {
    std::vector<svg::XmlNode>& children = defs.children;
    auto run_start = children.begin();
    for (auto it = children.begin();; ++it) {
        if (it == children.end() || stays_in_place(*it)) {
            if (it - run_start > 1) sort_run(run_start, it, ids);
            if (it == children.end()) break;
            run_start = it + 1;
        }
    }
}

// The bindings of a shape that becomes an unprefixed path: its own, so that
// the prefixes of the attributes it keeps stay bound, with its parent's
// default namespace, in which the path's name is read.
std::shared_ptr<const svg::NamespaceBindings> bindings_as_path(const XmlElement& shape, const XmlElement& parent) {
    if (!shape.namespaces || shape.namespaces == parent.namespaces) return parent.namespaces;
    svg::NamespaceBindings bindings = *shape.namespaces;
    std::string parent_default;
    if (parent.namespaces) {
        if (auto it = parent.namespaces->find(std::string_view()); it != parent.namespaces->end()) {
            parent_default = it->second;
        }
    }
    bindings.insert_or_assign(std::string(), std::move(parent_default));
    if (parent.namespaces && bindings == *parent.namespaces) return parent.namespaces;
    return std::make_shared<const svg::NamespaceBindings>(std::move(bindings));
}

}  // namespace

void convert_path_data_pass(PassContext& context) {
    // Markers stand at the vertices, so a path they may decorate keeps its
    // segments as written (zero-length ones included). Known only in
    // documents that have a marker element at all.
    bool markers = false;
    svg::walk_tree(context.root, [&markers](XmlElement& element, const WalkContext&) {
        markers = markers || svg::local_name(element.name) == "marker";
        return markers ? WalkAction::SkipChildren : WalkAction::Keep;
    });
    const DocumentFacts facts = markers ? gather_document_facts(context.root, false) : DocumentFacts{};
    const Result<pathdata::PathPassFlags> safe = pathdata::resolve_path_optimize_profile("safe");  // once, not per path
    if (!safe) return;
    std::vector<bool> marked{false};  // per open element: markers may reach it
    auto enter = [&](XmlElement& element, const WalkContext&) {
        const bool here = facts.has_markers && (marked.back() || facts.sheet_may_add_effects ||
                                                has_own_markers(element, ElementStyle(element)));
        marked.push_back(here);
        if (here || svg::local_name(element.name) != "path") return WalkAction::Keep;
        auto d = svg::get_attr_local(element, "d");
        if (!d) return WalkAction::Keep;
        std::optional<pathdata::PathData> path = read_finite_path(*d);
        if (!path || !pathdata::optimize_path(*path, *safe)) return WalkAction::Keep;
        svg::set_attr(element, "d",
                      pathdata::write_path_data(*path, context.precision, true, pathdata::ArcRounding::Faithful));
        return WalkAction::Keep;
    };
    svg::walk_tree(context.root, enter, [&marked](XmlElement&, const WalkContext&) {
        marked.pop_back();
        return WalkAction::Keep;
    });
}

void convert_transform_pass(PassContext& context) {
    if (!has_transforms(context.root)) return;
    const DocumentFacts facts = gather_document_facts(context.root);
    const std::vector<TransformFacts> learned = learn_transform_facts(context.root, facts, context.float_precision);
    // Tries may cost a few times the document: enough for moves that start
    // at several depths of nested groups, never unbounded.
    constexpr std::size_t kTryBudgetFactor = 4;
    constexpr std::size_t kTryBudgetFloor = std::size_t{1} << 20;
    TransformMover mover(context, learned, !context.flag(kBakeAlways),
                         kTryBudgetFactor * tree_size(context.root) + kTryBudgetFloor);
    mover.move(context.root, 0, AffineMatrix{});
}

void convert_shape_to_path_pass(PassContext& context) {
    convert_root_shape_to_path(context.root, context.float_precision);
    std::optional<DocumentFacts> facts;  // learned at the first shape that needs them
    svg::walk_below(context.root, [&](XmlElement& element, const WalkContext& where) {
        const std::string_view name = svg::local_name(element.name);
        if (!is_shape_name(name) || name == "path" || !has_plain_shape_geometry(element)) return WalkAction::Keep;
        // Rules of a sheet that select by type would select another element
        // kind; markers would start to decorate a rect, circle or ellipse;
        // a circle's or ellipse's dashes would start elsewhere.
        if (!facts) facts = gather_document_facts(context.root, false);
        if (sheet_selects_shape_kind(*facts, name)) return WalkAction::Keep;
        const bool round = name == "circle" || name == "ellipse";
        if ((round || name == "rect") && facts->has_markers) return WalkAction::Keep;
        if (round && facts->mentions_dasharray) return WalkAction::Keep;
        std::optional<std::string> d = svg::shape_element_to_path_d(element, context.float_precision);
        if (!d) return WalkAction::Keep;
        element.name = "path";
        element.prefix.reset();
        element.namespaces = bindings_as_path(element, *where.parent());
        for (std::string_view attribute : kShapeGeometryAttributes) svg::remove_attrs_matching(element, attribute);
        svg::set_attr(element, "d", std::move(*d));
        return WalkAction::Keep;
    });
}

void cleanup_numeric_values_pass(PassContext& context) {
    svg::walk_tree(context.root, [&context](XmlElement& element, const WalkContext&) {
        for (svg::StringMapEntry& attribute : element.attributes) {
            const std::string_view name = svg::local_name(attribute.name);
            if (name != "d" && has_numeric_value(name)) attribute.value = rewrite_numbers(attribute.value, context.precision);
        }
        return WalkAction::Keep;
    });
}

void merge_paths_pass(PassContext& context) {
    PathMerger merger(context.root);
    svg::walk_tree(
        context.root,
        [&merger](XmlElement& element, const WalkContext& where) { return merger.enter(element, where); },
        [&merger](XmlElement&, const WalkContext&) {
            merger.leave();
            return WalkAction::Keep;
        });
}

void sort_defs_children_pass(PassContext& context) {
    std::optional<svg::IdIndex> ids;  // built at the first defs to sort
    svg::walk_tree(context.root, [&](XmlElement& element, const WalkContext&) {
        if (svg::local_name(element.name) == "defs" && element.children.size() > 1) {
            if (!ids) ids.emplace(context.root);
            sort_defs_children(element, *ids);
        }
        return WalkAction::Keep;
    });
}

}  // namespace krelo::optimizer
