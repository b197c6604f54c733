/*
 * Performs the two root-size edits: each parses the text through parse_svg_root, which also
 * refuses a root whose local name is not svg, edits the root's attributes in place and writes the
 * tree back through write_compact_svg. set_svg_viewbox passes failures on as plain messages, while
 * resize_svg_text turns every failure into a value error. resize_svg_text must derive a viewBox
 * from the old width and height before it overwrites them, or the content would lose its scale.
 * Numbers go out through pathdata's number formatting with a fixed count of decimals.
 */
#include "svg/viewbox.h"

#include <cmath>
#include <limits>

#include "pathdata/number_format.h"
#include "pathdata/path_tokenizer.h"
#include "base/decimal.h"
#include "base/xml_text.h"
#include "pathdata/transform_list.h"
#include "svg/element_utils.h"
#include "svg/svg_document.h"
#include "svg/user_units.h"

namespace krelo::svg {

namespace {

constexpr std::string_view kRootNotSvg = "Root element is not <svg>";

// The root of `svg_text` when it parses and its local name is "svg".
Result<XmlElement> parse_svg_root(std::string_view svg_text) {
    auto root = parse_svg_document(svg_text);
    if (!root) return fail(root.error().message);
    // Only the local name is compared; the element's namespace is not checked.
    if (local_name(root->name) != "svg") return fail(std::string(kRootNotSvg));
    return root;
}

// Writes the edited tree compact, as both edits do.
Result<std::string> write_compact_svg(const XmlElement& root) {
    auto text = write_svg_document(root, false, 2);
    if (!text) return fail(text.error().message);
    return text;
}

}  // namespace

std::string format_viewbox_numbers(double min_x, double min_y, double width, double height,
                                   std::optional<std::size_t> precision) {
    // An absent precision means kDefaultViewBoxPrecision, 6 decimals.
    const std::size_t decimals = precision.value_or(kDefaultViewBoxPrecision);
    std::string out;
    pathdata::append_number(out, min_x, decimals, false);
    out.push_back(' ');
    pathdata::append_number(out, min_y, decimals, false);
    out.push_back(' ');
    pathdata::append_number(out, width, decimals, false);
    out.push_back(' ');
    pathdata::append_number(out, height, decimals, false);
    return out;
}

std::string normalize_number_attribute(std::string_view text) {
    // An infinite read, as from an overflowing exponent, falls through to the unchanged copy, so
    // the written size stays exactly what the caller gave.
    if (const auto value = read_real(text); value && std::isfinite(*value)) {
        return pathdata::format_number(*value, 6, false);
    }
    return std::string(text);
}

Result<std::string> set_svg_viewbox(std::string_view svg_text, std::string_view viewbox,
                                    std::optional<std::size_t> precision, bool remove_dimensions) {
    auto root = parse_svg_root(svg_text);
    if (!root) return forward(root.error());
    const std::vector<double> numbers = pathdata::parse_number_list(viewbox);
    // The count is checked first so that indexes 2 and 3 exist below; "0 0 100 50" passes, "0 0
    // 100" fails here.
    if (numbers.size() != 4) return fail("viewBox requires four numbers: min-x min-y width height");
    // Zero sides are accepted; only a negative width or height is refused.
    if (numbers[2] < 0.0 || numbers[3] < 0.0) return fail("viewBox width and height must be non-negative");

    set_attr(*root, "viewBox", format_viewbox_numbers(numbers[0], numbers[1], numbers[2], numbers[3], precision));
    if (remove_dimensions) {
        remove_attrs_matching(*root, "width");
        remove_attrs_matching(*root, "height");
    }
    return write_compact_svg(*root);
}

Result<std::string> resize_svg_text(std::string_view svg_text, std::optional<std::string_view> width,
                                    std::optional<std::string_view> height) {
    auto root = parse_svg_root(svg_text);
    // Here even a parse failure is a value error, unlike in set_svg_viewbox.
    if (!root) return fail_value_error(root.error().message);
    // Both given sizes are checked before any edit, and the option name goes into the message, so
    // a bad --height fails with no change made.
    for (const auto& [option, value] : {std::pair{"--width", width}, std::pair{"--height", height}}) {
        if (!value) continue;
        if (auto fault = xml_text_fault(option, *value)) return fail_value_error(std::move(*fault));
    }

    // Derive the coordinate system from the old size before it changes, so
    // the drawing scales with the new size.
    if (!get_attr_local(*root, "viewBox")) {
        // A root of width="3in" height="2in" gets "0 0 288 192"; a missing or relative size gives
        // no viewBox, and the new sizes are still set below.
        if (const auto box = viewbox_from_size(*root)) {
            set_attr(*root, "viewBox",
                     format_viewbox_numbers(box->min_x, box->min_y, box->width, box->height, kDefaultViewBoxPrecision));
        }
    }
    // These come after the viewBox step, which had to read the old sizes.
    if (width) set_attr(*root, "width", normalize_number_attribute(*width));
    if (height) set_attr(*root, "height", normalize_number_attribute(*height));

    auto text = write_compact_svg(*root);
    if (!text) return fail_value_error(text.error().message);
    return text;
}

}  // namespace krelo::svg
