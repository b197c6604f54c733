#include "svg/drawn_elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "base/ascii.h"
#include "base/white_space.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/transform_list.h"
#include "svg/aspect_ratio.h"
#include "svg/conditional_processing.h"
#include "svg/declared_value.h"
#include "svg/element_transform.h"
#include "svg/element_utils.h"
#include "svg/number_list.h"
#include "svg/qualified_names.h"
#include "svg/reference_scanner.h"

namespace krelo::svg {
namespace {

using pathdata::AffineMatrix;

// Elements whose content is never drawn where it stands: it is referenced
// (paint servers, clips, masks, markers, filters, symbols, defs) or it
// describes the document.
constexpr std::array<std::string_view, 12> kUndrawnContainers = {
    "defs",           "clipPath",       "mask",   "symbol", "pattern", "marker",
    "linearGradient", "radialGradient", "filter", "title",  "desc",    "metadata",
};

bool is_undrawn_container(std::string_view name) {
    return std::find(kUndrawnContainers.begin(), kUndrawnContainers.end(), name) != kUndrawnContainers.end();
}

// Elements that draw their children where they stand (a `switch` only the
// one it chooses); a shape below any other element, known or not, is not
// drawn.
constexpr std::array<std::string_view, 4> kRenderingContainers = {"svg", "g", "a", "switch"};

bool renders_children(std::string_view name) {
    return std::find(kRenderingContainers.begin(), kRenderingContainers.end(), name) != kRenderingContainers.end();
}

// How the element's `display` lets it draw.
enum class Display : unsigned char {
    Shown,
    None,      // neither it nor anything below it
    Contents,  // its children as if in its parent's place (no viewport of its own)
    Unknown,   // a value that may not parse: another may decide
};

// "none" hides; "contents" leaves a `g` or `svg` only its children, and
// hides every other SVG element, as CSS says of SVG elements.
Display display_of(const DeclaredStyle& declared, std::string_view name) {
    const auto found = declared.declared("display");
    if (!found) return Display::Shown;
    if (!found->sure) return Display::Unknown;
    const std::string_view display = found->text;
    if (equals_ignoring_ascii_case(display, "none")) return Display::None;
    if (equals_ignoring_ascii_case(display, "contents")) {
        return name == "g" || name == "svg" ? Display::Contents : Display::None;
    }
    return Display::Shown;
}

// One link of the chain of uses that led to a copy.
struct UseLink {
    const XmlElement* target;
    std::size_t up;  // the link before (kNoLink at the first use)
};
constexpr std::size_t kNoLink = static_cast<std::size_t>(-1);

// One element waiting for its visit, with what it inherits.
// Invariant: `link` is kNoLink exactly for document visits.
struct Pending {
    const XmlElement* element;
    AffineMatrix inherited;
    LengthContext lengths;  // the viewport it stands in, its parent's font size
    std::size_t depth;
    bool parent_drawn;
    std::size_t link;
    std::size_t nesting;  // uses on the chain
    bool symbol_copy;     // the symbol a use draws, a viewport rather than undrawn
    const XmlElement* sized_by = nullptr;  // the use whose width and height an svg target takes, if any
};

// What a viewport element gives the elements below it.
// Invariant: when `shows` is false, nothing below is drawn.
struct Viewport {
    AffineMatrix matrix;
    LengthContext lengths;
    bool shows = true;
};

// A viewBox as SVG reads it: four numbers separated by white space and at
// most one comma each. A zero side disables rendering; a negative side, a
// number that is not finite and any other text make the attribute invalid,
// as if absent.
struct ViewBox {
    std::array<double, 4> numbers{};
    bool disables = false;  // a side is zero: nothing inside is drawn
};

std::optional<ViewBox> viewbox_of(const XmlElement& element) {
    const auto text = get_attr_local(element, "viewBox");
    if (!text) return std::nullopt;
    const auto list = read_number_list_strictly(*text);
    if (!list || list->size() != 4) return std::nullopt;
    const std::array<double, 4> numbers = {(*list)[0], (*list)[1], (*list)[2], (*list)[3]};
    for (double n : numbers) {
        if (!std::isfinite(n)) return std::nullopt;
    }
    if (numbers[2] < 0.0 || numbers[3] < 0.0) return std::nullopt;
    return ViewBox{numbers, numbers[2] == 0.0 || numbers[3] == 0.0};
}

// The matrix that maps `box` (of positive sides) into a viewport of `width`
// × `height` under the preserveAspectRatio text.
AffineMatrix viewbox_matrix(const std::array<double, 4>& box, double width, double height,
                            std::optional<std::string_view> aspect) {
    const double sx = width / box[2];
    const double sy = height / box[3];
    const AspectRatio ratio = aspect_ratio_of(aspect);
    if (ratio.align == "none") {
        return pathdata::multiply(pathdata::scaling(sx, sy), pathdata::translation(-box[0], -box[1]));
    }
    const double s = ratio.slice ? std::max(sx, sy) : std::min(sx, sy);
    const auto offset = [](std::string_view where, double room) {
        if (where == "Mid") return room / 2.0;
        if (where == "Max") return room;
        return 0.0;
    };
    const double tx = offset(ratio.align.substr(1, 3), width - box[2] * s);
    const double ty = offset(ratio.align.substr(5, 3), height - box[3] * s);
    return pathdata::multiply(pathdata::translation(tx, ty),
                              pathdata::multiply(pathdata::scaling(s, s), pathdata::translation(-box[0], -box[1])));
}

// The id a use refers to: its plain `href`, else an `href` written with a
// prefix bound to XLink, as "#id".
std::optional<std::string_view> use_target_id(const XmlElement& use) {
    std::optional<std::string_view> value = get_attr_local(use, "href");
    if (!value) return std::nullopt;
    return href_fragment(trim_white_space(*value));
}

// The walk's state: the pending elements, the chains of uses and what it
// has looked up about the document.
class DrawnWalk {
  public:
    DrawnWalk(const XmlElement& root, std::vector<std::string>& warnings) : root_(root), warnings_(warnings) {}

    void run(const AffineMatrix& start, const std::function<DrawnStep(const DrawnVisit&)>& visit) {
        stack_.push_back(Pending{&root_, start, LengthContext{}, 0, true, kNoLink, 0, false, nullptr});
        while (!stack_.empty()) {
            const Pending pending = stack_.back();
            stack_.pop_back();
            if (!step(pending, visit)) return;
        }
    }

  private:
    // Visits one element and queues what lies below it; false to stop.
    bool step(const Pending& pending, const std::function<DrawnStep(const DrawnVisit&)>& visit) {
        const XmlElement& element = *pending.element;
        const std::string_view name = local_name(element.name);
        const bool instance = pending.link != kNoLink;
        const DeclaredStyle declared(element);  // read once: the visit hands it on
        const Display display = display_of(declared, name);
        // The root's own conditions hide nothing: a renderer shows the
        // document whatever they say.
        const bool root = pending.depth == 0;
        bool drawn = pending.parent_drawn && (root || is_svg_element(element, root_)) &&
                     (pending.symbol_copy || !is_undrawn_container(name)) && display != Display::None &&
                     (root || conditions_hold(element));
        if (display == Display::Unknown) {
            // Whether it is drawn at all is not known: left out, with what lies below.
            if (drawn && !instance) {
                warnings_.push_back(unresolved_length_warning(name, "display", declared.value("display").value_or("")));
            }
            drawn = false;
        }
        const LengthContext lengths = own_lengths(declared, pending.lengths);
        AffineMatrix matrix = pending.inherited;
        const TransformReading transform = element_transform(declared, lengths);
        if (transform.status == TransformReading::Status::Unresolved) {
            // Placed where the system cannot tell: left out, with what lies below.
            if (drawn && !instance) {
                warnings_.push_back(unresolved_length_warning(name, transform.property, transform.text));
            }
            drawn = false;
        } else {
            if (transform.status == TransformReading::Status::Unparsed && !instance) {
                warnings_.push_back("Could not parse transform on <" + std::string(name) + ">: " + transform.message);
            }
            if (!pathdata::is_identity_matrix(transform.matrix)) matrix = pathdata::multiply(matrix, transform.matrix);
        }
        if (instance && (!drawn || !within_copy_budget(element))) return true;

        const DrawnVisit here{&element, matrix, lengths, pending.depth, drawn, instance, &declared};
        const DrawnStep next = visit(here);
        if (next == DrawnStep::Stop) return false;
        if (next == DrawnStep::SkipChildren) return true;

        Viewport inside{here.matrix, here.lengths, true};
        if (name == "svg" && !pending.symbol_copy && display != Display::Contents) {
            inside = pending.depth == 0 ? Viewport{here.matrix, viewport_inside(element, here.lengths), true}
                                        : nested_viewport(element, pending.sized_by, here);
        }
        const bool renders = drawn && inside.shows && (pending.symbol_copy || renders_children(name));
        const XmlElement* chosen = renders && name == "switch" ? chosen_switch_case(element, root_) : nullptr;
        // Children go on in reverse, so the first child is walked next.
        for (auto child = element.children.rbegin(); child != element.children.rend(); ++child) {
            if (const XmlElement* child_element = as_element(*child)) {
                const bool child_drawn = renders && (name != "switch" || child_element == chosen);
                stack_.push_back(Pending{child_element, inside.matrix, inside.lengths, pending.depth + 1, child_drawn,
                                         pending.link, pending.nesting, false, nullptr});
            }
        }
        // The copy a use draws comes right after the use.
        if (name == "use" && drawn) queue_copy(element, here, pending);
        return true;
    }

    // What the element's own lengths resolve against: the viewport around
    // it and its own font size (its parent's when it sets none).
    static LengthContext own_lengths(const DeclaredStyle& declared, const LengthContext& around) {
        LengthContext lengths = around;
        if (const auto font_size = declared.declared("font-size")) {
            // A size that may not parse leaves the size unknown, as one
            // that cannot be computed does.
            lengths.font_size =
                font_size->sure ? font_size_in_user_units(font_size->text, around.font_size) : std::nullopt;
        }
        return lengths;
    }

    // True while the copies together, `element` included, stay within
    // kMaxCopiedVisits visits and kMaxCopiedBytes of attribute text.
    bool within_copy_budget(const XmlElement& element) {
        std::size_t bytes = 0;
        for (const StringMapEntry& attribute : element.attributes) bytes += attribute.value.size();
        if (copied_visits_ < kMaxCopiedVisits && bytes <= kMaxCopiedBytes - copied_bytes_) {
            ++copied_visits_;
            copied_bytes_ += bytes;
            return true;
        }
        if (!budget_warned_) {
            budget_warned_ = true;
            warnings_.push_back("Left out <use> content beyond " + std::to_string(kMaxCopiedVisits) +
                                " drawn elements or " + std::to_string(kMaxCopiedBytes >> 20) +
                                " MiB of their attributes");
        }
        return false;
    }

    // The viewport the root svg gives its children: its viewBox size, else
    // its width and height (100% when absent), each where known. The root's
    // own viewBox and size place nothing.
    LengthContext viewport_inside(const XmlElement& svg, const LengthContext& around) {
        LengthContext inside = around;
        if (const auto box = viewbox_of(svg); box && !box->disables) {
            inside.viewport_width = box->numbers[2];
            inside.viewport_height = box->numbers[3];
            return inside;
        }
        const auto known = [](const ViewportSide& side) { return side.unresolved ? std::nullopt : side.value; };
        inside.viewport_width = known(viewport_side(&svg, "width", LengthAxis::Horizontal, around));
        inside.viewport_height = known(viewport_side(&svg, "height", LengthAxis::Vertical, around));
        return inside;
    }

    // The viewport a nested svg (or the svg a use draws, sized by that
    // use's width and height where it gives them) opens: its content moves
    // to its x and y and maps through its viewBox onto its width and height.
    // It shows nothing when it has no area (a side of zero or less, a
    // viewBox side of zero), and nothing, with a warning on a drawn document
    // visit, when x, y or a side does not resolve. Its x, y, width and
    // height are its attributes, as browsers read them on an svg.
    Viewport nested_viewport(const XmlElement& svg, const XmlElement* sized_by, const DrawnVisit& here) {
        Viewport inside{here.matrix, here.lengths, false};
        const auto x = placement_length(svg, "x", get_attr_local(svg, "x"), LengthAxis::Horizontal, here);
        const auto y = placement_length(svg, "y", get_attr_local(svg, "y"), LengthAxis::Vertical, here);
        if (!x || !y) return inside;
        const auto side = [&](std::string_view attribute, LengthAxis axis) {
            const bool from_use = sized_by != nullptr && gives_size(*sized_by, attribute);
            return viewport_side(from_use ? sized_by : &svg, attribute, axis, here.lengths);
        };
        const ViewportSide width = side("width", LengthAxis::Horizontal);
        const ViewportSide height = side("height", LengthAxis::Vertical);
        if (!opens(svg, width, height, here)) return inside;
        inside.shows = true;
        inside.matrix = pathdata::multiply(here.matrix, pathdata::translation(*x, *y));
        open_viewport(svg, width.value, height.value, inside.matrix, inside.lengths);
        return inside;
    }

    // One side of a viewport, from `element`'s attribute (none: 100% of the
    // viewport around it).
    // Invariant: `value` is set only when the side resolves and is known.
    struct ViewportSide {
        std::optional<double> value;
        bool hides = false;       // zero or negative: the viewport draws nothing
        bool unresolved = false;  // a length the system does not compute
        std::string_view text;    // the attribute, when unresolved
    };

    static ViewportSide viewport_side(const XmlElement* element, std::string_view attribute, LengthAxis axis,
                                      const LengthContext& around) {
        const std::optional<double> full =
            axis == LengthAxis::Horizontal ? around.viewport_width : around.viewport_height;
        const auto text = element != nullptr ? get_attr_local(*element, attribute) : std::nullopt;
        if (!text) return ViewportSide{full, false, false, {}};
        const LengthReading reading = resolve_length(*text, axis, around);
        // "auto", and what is no length, stand for 100%.
        if (reading.invalid()) return ViewportSide{full, false, false, {}};
        if (reading.unresolved) return ViewportSide{std::nullopt, false, true, *text};
        // A negative size is drawn as no viewport at all, as a zero one.
        if (!(*reading.value > 0.0)) return ViewportSide{std::nullopt, true, false, {}};
        return ViewportSide{reading.value, false, false, {}};
    }

    // True when a use's attribute sizes the viewport it draws: it reads as
    // a length (not "auto", not invalid).
    static bool gives_size(const XmlElement& use, std::string_view attribute) {
        const auto text = get_attr_local(use, attribute);
        return text && !resolve_length(*text, LengthAxis::Other, LengthContext{0.0, 0.0, 16.0}).invalid();
    }

    // True when a viewport of these sides with `element`'s viewBox draws
    // anything; an unresolved side warns on a drawn document visit.
    bool opens(const XmlElement& element, const ViewportSide& width, const ViewportSide& height,
               const DrawnVisit& here) {
        for (const ViewportSide* side : {&width, &height}) {
            if (side->unresolved) {
                if (here.drawn && !here.instance) {
                    const std::string_view attribute = side == &width ? "width" : "height";
                    warnings_.push_back(unresolved_length_warning(local_name(element.name), attribute, side->text));
                }
                return false;
            }
        }
        if (width.hides || height.hides) return false;
        const auto box = viewbox_of(element);
        return !box || !box->disables;
    }

    // Opens `element`'s viewport of `width` × `height` for its content:
    // with a viewBox, percentages inside resolve against the box and, where
    // both sides are known, `matrix` gains the viewBox mapping (with the
    // element's preserveAspectRatio); without one, they resolve against
    // the sides themselves.
    static void open_viewport(const XmlElement& element, std::optional<double> width, std::optional<double> height,
                              AffineMatrix& matrix, LengthContext& lengths) {
        if (const auto box = viewbox_of(element)) {
            lengths.viewport_width = box->numbers[2];
            lengths.viewport_height = box->numbers[3];
            if (width && height) {
                const auto aspect = get_attr_local(element, "preserveAspectRatio");
                matrix = pathdata::multiply(matrix, viewbox_matrix(box->numbers, *width, *height, aspect));
            }
            return;
        }
        lengths.viewport_width = width;
        lengths.viewport_height = height;
    }

    // The x or y (`text`, none when absent) that places a use's copy or a
    // nested svg's content, in user units: 0 when absent or no length; none
    // (with a warning on a drawn document visit) when it does not resolve or
    // is "inherit" or may not parse (not `sure`).
    std::optional<double> placement_length(const XmlElement& element, std::string_view attribute,
                                           std::optional<std::string_view> text, LengthAxis axis,
                                           const DrawnVisit& here, bool sure = true) {
        if (!text) return 0.0;
        const LengthReading reading = resolve_length(*text, axis, here.lengths);
        // "inherit" (set in style) takes the parent's value, which the walk
        // does not hand down.
        if (reading.unresolved || !sure || equals_ignoring_ascii_case(*text, "inherit")) {
            if (here.drawn && !here.instance) {
                warnings_.push_back(unresolved_length_warning(local_name(element.name), attribute, *text));
            }
            return std::nullopt;
        }
        return reading.value.value_or(0.0);
    }
    std::optional<double> placement_length(const XmlElement& element, std::string_view attribute,
                                           const std::optional<DeclaredValue>& declared, LengthAxis axis,
                                           const DrawnVisit& here) {
        if (!declared) return 0.0;
        return placement_length(element, attribute, declared->text, axis, here, declared->sure);
    }

    // Queues the copy of the use's target, unless it is missing, forms a
    // cycle, nests too deep or cannot be placed.
    void queue_copy(const XmlElement& use, const DrawnVisit& here, const Pending& pending) {
        const auto id = use_target_id(use);
        if (!id) return;
        const XmlElement* target = find_by_id(*id);
        if (target == nullptr || forms_cycle(use, target, pending.link)) return;
        if (pending.nesting >= kMaxUseNesting) {
            if (!nesting_warned_) {
                nesting_warned_ = true;
                warnings_.push_back("Left out <use> content nested deeper than " + std::to_string(kMaxUseNesting) +
                                    " references");
            }
            return;
        }
        // A use's x and y are geometry properties: its style may set them.
        const auto x = placement_length(use, "x", here.declared->declared("x"), LengthAxis::Horizontal, here);
        const auto y = placement_length(use, "y", here.declared->declared("y"), LengthAxis::Vertical, here);
        if (!x || !y) return;
        Pending copy{target,        pathdata::multiply(here.matrix, pathdata::translation(*x, *y)),
                     here.lengths,  pending.depth + 1,
                     true,          links_.size(),
                     pending.nesting + 1, false, nullptr};
        if (local_name(target->name) == "symbol" && !place_symbol(use, *target, here, copy)) return;
        if (local_name(target->name) == "svg") copy.sized_by = &use;
        links_.push_back(UseLink{target, pending.link});
        stack_.push_back(copy);
    }

    // Makes `copy` draw a symbol as the use's viewport, moved to the
    // symbol's own x and y (resolved where the use stands, with the
    // symbol's font size); false when the viewport draws nothing (see
    // nested_viewport) or x or y does not resolve.
    bool place_symbol(const XmlElement& use, const XmlElement& symbol, const DrawnVisit& here, Pending& copy) {
        copy.symbol_copy = true;
        DrawnVisit at_symbol = here;
        at_symbol.lengths = own_lengths(DeclaredStyle(symbol), here.lengths);
        const auto x = placement_length(symbol, "x", get_attr_local(symbol, "x"), LengthAxis::Horizontal, at_symbol);
        const auto y = placement_length(symbol, "y", get_attr_local(symbol, "y"), LengthAxis::Vertical, at_symbol);
        if (!x || !y) return false;
        copy.inherited = pathdata::multiply(copy.inherited, pathdata::translation(*x, *y));
        const auto side = [&](std::string_view attribute, LengthAxis axis) {
            return viewport_side(gives_size(use, attribute) ? &use : &symbol, attribute, axis, here.lengths);
        };
        const ViewportSide width = side("width", LengthAxis::Horizontal);
        const ViewportSide height = side("height", LengthAxis::Vertical);
        if (!opens(symbol, width, height, here)) return false;
        open_viewport(symbol, width.value, height.value, copy.inherited, copy.lengths);
        return true;
    }

    // True when drawing `target` for `use` would draw the use again: the
    // target is the use or one of its ancestors, or a target on the chain
    // of uses that led here.
    bool forms_cycle(const XmlElement& use, const XmlElement* target, std::size_t link) {
        for (const XmlElement* at = &use; at != nullptr; at = parent_of(at)) {
            if (at == target) return true;
        }
        for (std::size_t at = link; at != kNoLink; at = links_[at].up) {
            if (links_[at].target == target) return true;
        }
        return false;
    }

    const XmlElement* find_by_id(std::string_view id) {
        index_document();
        const auto found = by_id_.find(id);
        return found == by_id_.end() ? nullptr : found->second;
    }

    const XmlElement* parent_of(const XmlElement* element) {
        index_document();
        const auto found = parents_.find(element);
        return found == parents_.end() ? nullptr : found->second;
    }

    // Builds the id and parent lookups on first need: most documents have
    // no use.
    void index_document() {
        if (indexed_) return;
        indexed_ = true;
        std::vector<const XmlElement*> open{&root_};
        while (!open.empty()) {
            const XmlElement* element = open.back();
            open.pop_back();
            if (const auto id = get_attr_local(*element, "id")) by_id_.try_emplace(*id, element);
            for (auto child = element->children.rbegin(); child != element->children.rend(); ++child) {
                if (const XmlElement* child_element = as_element(*child)) {
                    parents_.emplace(child_element, element);
                    open.push_back(child_element);
                }
            }
        }
    }

    const XmlElement& root_;
    std::vector<std::string>& warnings_;
    std::vector<Pending> stack_;
    std::vector<UseLink> links_;
    std::size_t copied_visits_ = 0;
    std::size_t copied_bytes_ = 0;  // at most kMaxCopiedBytes
    bool budget_warned_ = false;
    bool nesting_warned_ = false;
    bool indexed_ = false;
    std::unordered_map<std::string_view, const XmlElement*> by_id_;  // first in document order wins
    std::unordered_map<const XmlElement*, const XmlElement*> parents_;
};

}  // namespace

void walk_drawn_elements(const XmlElement& root, const AffineMatrix& start,
                         const std::function<DrawnStep(const DrawnVisit&)>& visit,
                         std::vector<std::string>& warnings) {
    DrawnWalk(root, warnings).run(start, visit);
}

std::string unresolved_length_warning(std::string_view element, std::string_view attribute, std::string_view value) {
    std::string text(kUnresolvedLengthLead);
    text += element;
    text += ">: ";
    text += attribute;
    text += "=\"";
    text += value;
    text += "\"";
    return text;
}

}  // namespace krelo::svg
