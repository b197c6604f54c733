#include "centerline/centerline_document.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "centerline/centerline.h"
#include "pathdata/affine_matrix.h"
#include "pathdata/finite_geometry.h"
#include "pathdata/number_format.h"
#include "svg/drawn_elements.h"
#include "svg/declared_value.h"
#include "svg/element_utils.h"
#include "svg/svg_document.h"

namespace krelo::centerline {
namespace {

// The presentation properties that reach the centerlines.
constexpr std::array<std::string_view, 5> kPresentationNames = {"fill", "stroke", "opacity", "fill-opacity",
                                                                "stroke-opacity"};
enum PresentationIndex { kFill, kStroke, kOpacity, kFillOpacity, kStrokeOpacity };

// The values in force at an element, by kPresentationNames index; absent
// when neither the element nor an ancestor sets the property.
using Presentation = std::array<std::optional<std::string>, 5>;

// The element's own values over the inherited ones: what it declares
// (svg/declared_value.h: its style declarations by importance and order,
// then its attribute).
Presentation presentation_of(const svg::DeclaredStyle& style, const Presentation& inherited) {
    Presentation own = inherited;
    for (std::size_t i = 0; i < kPresentationNames.size(); ++i) {
        if (const std::optional<std::string_view> declared = style.value(kPresentationNames[i])) {
            own[i] = std::string(*declared);
        }
    }
    return own;
}

std::string stroke_style(const Presentation& p, double stroke_width, const CenterlineOptionsCore& options) {
    std::string colour = "currentColor";
    if (p[kStroke] && *p[kStroke] != "none") {
        colour = *p[kStroke];
    } else if (p[kFill] && *p[kFill] != "none") {
        colour = *p[kFill];
    }
    std::string style = "fill: none; stroke: " + colour + "; stroke-linecap: " + options.linecap + "; stroke-width: ";
    pathdata::append_number(style, stroke_width, options.decimals, false);
    style += "px; stroke-linejoin: " + options.linejoin + ";";
    for (int i : {kStrokeOpacity, kFillOpacity, kOpacity}) {
        if (p[i]) {
            style += " stroke-opacity: " + *p[i] + ";";
            break;
        }
    }
    return style;
}

// ` transform="matrix(...)"` placing a kept outline where the source drew it,
// every number exact; nothing for the identity, and nothing for a matrix
// with a number that is not finite, which no renderer would apply anyway.
std::string transform_attribute(const pathdata::AffineMatrix& m) {
    if (pathdata::is_identity_matrix(m) || !pathdata::is_finite_matrix(m)) return "";
    const std::array<double, 6> values = {m.a, m.b, m.c, m.d, m.e, m.f};
    std::string text = " transform=\"matrix(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ' ';
        pathdata::append_plain_float(text, values[i]);
    }
    return text + ")\"";
}

// The output element of one path placed by `placement` (the composed
// transforms of the path and its ancestors), or the failure that ends the
// walk. The centerline lies in the root's user space; its raster is paid
// from the document's `budget`. A failed path kept with `keep_failed` (also
// one refused because the budget is spent) keeps its own `d` with the
// matrix that places it.
Result<std::string> path_output(std::string_view d, const pathdata::AffineMatrix& placement, const Presentation& p,
                                const CenterlineOptionsCore& options, RasterBudget& budget) {
    auto result = centerline_from_path_data(d, options, placement, budget);
    if (result) {
        return "<path style=\"" + svg::escape_attr_text(stroke_style(p, result->stroke_width, options)) + "\" d=\"" +
               svg::escape_attr_text(result->d) + "\"/>";
    }
    if (!options.keep_failed) return forward(result.error());
    return "<path d=\"" + svg::escape_attr_text(d) + "\" fill=\"" + svg::escape_attr_text(p[kFill] ? *p[kFill] : "black") +
           "\"" + transform_attribute(placement) + "/>";
}

// What an element hands down to its children: the values in force and the
// matrix into the root's user space.
struct Inherited {
    Presentation presentation;
    pathdata::AffineMatrix placement;
};

// Walks the paths a renderer draws, in drawing order (an element before its
// descendants, a use's copy right after the use), calling `take` with each
// one's d text, its placement (the transforms of its ancestors, uses
// included, and its own; one that does not read counts as none, as
// renderers take it) and its presentation (inherited through the uses that
// draw it). `take` returns false to end the walk.
void walk_drawn_paths(const svg::XmlElement& root,
                      const std::function<bool(std::string_view d, const Inherited& own)>& take) {
    // handed[k]: what the open element at depth k hands down. A visit at
    // depth d finds its ancestors' entries at 0..d-1 (pre-order), so the
    // entries of subtrees already walked are dropped first.
    std::vector<Inherited> handed;
    std::vector<std::string> warnings;  // transforms that do not read count as none
    const Presentation nothing{};       // what the root inherits
    svg::walk_drawn_elements(
        root, pathdata::AffineMatrix{},
        [&](const svg::DrawnVisit& visit) {
            const svg::XmlElement& element = *visit.element;
            handed.resize(visit.depth);
            const Presentation& inherited = handed.empty() ? nothing : handed.back().presentation;
            Inherited own{presentation_of(*visit.declared, inherited), visit.matrix};
            if (visit.drawn && element.name == "path") {
                if (auto d = svg::get_attr_local(element, "d"); d && !take(*d, own)) return svg::DrawnStep::Stop;
            }
            handed.push_back(std::move(own));
            return svg::DrawnStep::Continue;
        },
        warnings);
}

// Appends each drawn path's output; the first path that fails ends the
// walk. All paths share one raster budget.
Result<void> centerline_svg_paths(const svg::XmlElement& root, const CenterlineOptionsCore& options,
                                  std::vector<std::string>& out) {
    RasterBudget budget;
    Result<void> outcome;
    walk_drawn_paths(root, [&](std::string_view d, const Inherited& own) {
        auto output = path_output(d, own.placement, own.presentation, options, budget);
        if (!output) {
            outcome = forward(output.error());
            return false;
        }
        out.push_back(std::move(*output));
        return true;
    });
    return outcome;
}

}  // namespace

Result<std::string> centerline_svg_document(std::string_view svg_text, const CenterlineOptionsCore& options) {
    auto root = svg::parse_svg_document(svg_text);
    if (!root) return fail("Could not parse SVG input: " + root.error().message);
    if (options.decimals > pathdata::kMaxWriterCount) return fail("--decimals must be at most 65535");
    std::vector<std::string> paths;
    if (auto walked = centerline_svg_paths(*root, options, paths); !walked) return forward(walked.error());
    if (paths.empty()) return fail("No path elements found in SVG input");

    std::string out = "<svg xmlns=\"" + std::string(svg::kSvgNamespaceUri) + "\"";
    for (std::string_view name : {"viewBox", "width", "height"}) {
        if (auto value = svg::get_attr_local(*root, name)) {
            out += ' ';
            out += name;
            out += "=\"" + svg::escape_attr_text(*value) + "\"";
        }
    }
    out += ">";
    for (const std::string& path : paths) out += "\n  " + path;
    out += "\n</svg>";
    return out;
}

}  // namespace krelo::centerline

namespace krelo::centerline {

Result<std::optional<DrawnPath>> first_drawn_path(std::string_view svg_text) {
    auto root = svg::parse_svg_document(svg_text);
    if (!root) return fail("Could not parse SVG input: " + root.error().message);
    std::optional<DrawnPath> first;
    walk_drawn_paths(*root, [&](std::string_view d, const Inherited& own) {
        first = DrawnPath{std::string(d), own.placement};
        return false;
    });
    return first;
}

}  // namespace krelo::centerline
