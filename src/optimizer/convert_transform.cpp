// convertTransform: transforms moved into the geometry they place. See
// convert_transform.h for what moves where.

#include "optimizer/convert_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "optimizer/name_lists.h"
#include "optimizer/plugin_helpers.h"
#include "optimizer/path_geometry.h"
#include "optimizer/render_facts.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/transform_list.h"
#include "svg/element_utils.h"
#include "svg/shapes_to_path.h"
#include "svg/tree_walker.h"

namespace krelo::optimizer {
namespace {

using pathdata::AffineMatrix;
using svg::WalkAction;
using svg::WalkContext;
using svg::XmlElement;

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

// The largest size a product of affine matrices may reach: renderers read a
// transform list in single precision and drop one that holds a number beyond
// its range, so a written matrix stays well within it.
constexpr double kMatrixBound = 1e38;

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
    if (!matrix || !pathdata::is_finite_matrix(*matrix)) return std::nullopt;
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
std::vector<TransformFacts> learn_transform_facts(const XmlElement& root, const DocumentFacts& facts,
                                                  const AttributeGuard& guard,
                                                  std::optional<std::uint64_t> float_precision) {
    std::vector<TransformFacts> learned;
    std::vector<std::size_t> open;         // positions of the open elements
    std::vector<bool> transformed{false};  // a transform on the element or above it
    std::vector<ChainBound> bound{ChainBound{}};  // of the transforms down to the element
    PaintTrail paint;
    auto enter = [&](const XmlElement& element, const svg::ReadWalkContext& context) {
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
            const svg::DeclaredStyle style(element, facts.cascades);
            state = paint_state_of(element, style, paint.parent_state(context, facts), facts);
            f.own_non_isometric = f.own && !is_isometry(*f.own);
            f.effects = has_own_effects(element, style, facts) || (facts.has_markers && is_markable(name));
            f.referenced = is_referenced(element, facts);
            if (f.shape) {
                f.stroked = state->stroke_may_paint;
                // An attribute a sheet's selector tests stays on the shape it is on.
                f.bakeable = f.own && !f.effects && !state->fill_may_be_url && !state->stroke_may_be_url &&
                             !guard.guards_any(element) &&
                             (name == "path" || (!sheet_selects_shape_kind(facts, name) && !facts.sheet_may_set_geometry)) &&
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
    auto leave = [&](const XmlElement&, const svg::ReadWalkContext&) {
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
bool has_transforms(const XmlElement& root) {
    return svg::any_element(root, [](const XmlElement& element) {
        return svg::get_attr_local(element, "transform").has_value();
    });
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
    std::size_t size = 0;
    svg::walk_tree(element, [&size, limit](const XmlElement& visited, const svg::ReadWalkContext&) {
        size += written_size(visited);
        for (const svg::XmlNode& node : visited.children) {
            size += std::visit([](const auto& other) {
                if constexpr (requires { other.text; }) {
                    return other.text.size();
                } else {
                    return std::size_t{0};
                }
            }, node);
        }
        return size > limit ? WalkAction::Stop : WalkAction::Keep;
    });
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
        if (!try_sizes_ || !pathdata::is_identity_matrix(parent) || pathdata::is_identity_matrix(m) ||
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
        if (pathdata::is_identity_matrix(m)) {
            remove_transform(element);
        } else if (!(bakes(f, m) && bake_shape(element, m, context_))) {
            keep_at(element, parent, m);
        }
    }

    AffineMatrix move_through_group(XmlElement& element, const TransformFacts& f, const AffineMatrix& parent,
                                    const AffineMatrix& m) {
        if (pathdata::is_identity_matrix(m) || pushes(f, m)) {
            remove_transform(element);
            return m;
        }
        return keep_at(element, parent, m);
    }

    // The element keeps its own transform, made whole when its parent
    // handed something down; its children get nothing.
    AffineMatrix keep_at(XmlElement& element, const AffineMatrix& parent, const AffineMatrix& m) {
        if (!pathdata::is_identity_matrix(parent)) keep_as_transform(element, m, context_);
        return AffineMatrix{};
    }

    PassContext& context_;
    const std::vector<TransformFacts>& facts_;
    bool try_sizes_;
    std::size_t budget_;
};

}  // namespace

void convert_transform_pass(PassContext& context) {
    const SheetFacts& sheets = context.sheets();
    // Every move rewrites or removes a transform attribute, which "[transform]" sees.
    if (sheets.attributes.guards("transform") || !has_transforms(context.root)) return;
    DocumentFacts facts = gather_document_facts(context.root, sheets);
    facts.cascades = &context.cascades();
    const std::vector<TransformFacts> learned =
        learn_transform_facts(context.root, facts, sheets.attributes, context.float_precision);
    // Tries may cost a few times the document: enough for moves that start
    // at several depths of nested groups, never unbounded.
    constexpr std::size_t kTryBudgetFactor = 4;
    constexpr std::size_t kTryBudgetFloor = std::size_t{1} << 20;
    TransformMover mover(context, learned, !context.flag(kBakeAlways),
                         kTryBudgetFactor * tree_size(context.root) + kTryBudgetFloor);
    mover.move(context.root, 0, AffineMatrix{});
}

}  // namespace krelo::optimizer
