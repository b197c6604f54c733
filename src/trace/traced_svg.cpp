#include "trace/traced_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/xml_text.h"
#include "json/json_writer.h"
#include "pathdata/huge_page_hint.h"
#include "pathdata/number_format.h"
#include "svg/element_utils.h"
#include "trace/color_groups.h"
#include "trace/contours.h"
#include "trace/regions.h"

namespace krelo::trace {

namespace {

constexpr std::string_view kNoSurvivors = "No traceable components survived --min-area";

// The option checks both operations share, after the curve mode.
std::optional<std::string> option_fault(const TraceOptionsCore& options) {
    if (options.max_colors == 0) return "--max-colors must be at least 1";
    if (!(options.scale > 0) || !std::isfinite(options.scale)) return "--scale must be greater than zero";
    if (options.decimals > pathdata::kMaxWriterCount) return "--decimals must be at most 65535";
    if (options.title) return xml_text_fault("--title", *options.title);
    return std::nullopt;
}

// Steps shared by both operations: the checks, then grouping and splitting.
Result<RegionMap> traced_regions(const ImageCore& image, const TraceOptionsCore& options,
                                 std::string_view curve_mode_fault) {
    if (options.curve_mode != "pixel" && options.curve_mode != "exact") return fail(std::string(curve_mode_fault));
    if (std::optional<std::string> fault = option_fault(options)) return fail(std::move(*fault));
    Result<ColorGroups> groups = group_pixels_by_color(image, options);
    if (!groups) return forward(groups.error());
    return split_4_connected(std::move(*groups));
}

// The regions of each group in ascending (discovery) order, skipping those
// below min_area. Invariant: regions of group g are
// ids[start[g] .. start[g + 1]).
struct RegionsByGroup {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> ids;

    std::span<const std::uint32_t> of(std::size_t group) const {
        return {ids.data() + start[group], ids.data() + start[group + 1]};
    }
};

RegionsByGroup kept_regions_by_group(const RegionMap& map, std::size_t group_count, std::uint64_t min_area) {
    RegionsByGroup out;
    out.start.assign(group_count + 1, 0);
    const auto region_count = static_cast<std::uint32_t>(map.region_count());
    auto kept = [&](std::uint32_t r) { return map.cell_count(r) >= min_area; };
    for (std::uint32_t r = 0; r < region_count; ++r) {
        if (kept(r)) ++out.start[map.group_of(r) + 1];
    }
    for (std::size_t g = 0; g < group_count; ++g) out.start[g + 1] += out.start[g];
    out.ids.resize(out.start[group_count]);
    std::vector<std::uint32_t> next(out.start.begin(), out.start.end() - 1);
    for (std::uint32_t r = 0; r < region_count; ++r) {
        if (kept(r)) out.ids[next[map.group_of(r)]++] = r;
    }
    return out;
}

// A generous guess of the length of all path data, so that a long output is
// allocated once instead of growing by copies (which briefly holds it twice).
// Every boundary edge gives at most one written vertex: a letter or space,
// two numbers and a space. A guess too small only costs the usual growth;
// room reserved and not used is never touched. Capped so that an absurd
// number of decimals cannot ask for absurd room.
std::size_t path_text_estimate(const RegionMap& map, const TraceOptionsCore& options) {
    const double largest = static_cast<double>(std::max(map.width(), map.height())) * options.scale;
    const std::size_t whole_digits = largest < 10 ? 1 : static_cast<std::size_t>(std::log10(largest)) + 1;
    const std::size_t number = whole_digits + (options.decimals > 0 ? 1 + std::min<std::size_t>(options.decimals, 17) : 0);
    const std::uint64_t estimate = map.boundary_edge_count() * (2 * number + 3);
    return static_cast<std::size_t>(std::min<std::uint64_t>(estimate, std::uint64_t{1} << 30));
}

// width × scale or height × scale as the document writes it.
std::string size_text(std::uint64_t size, const TraceOptionsCore& options) {
    return pathdata::format_number(static_cast<double>(size) * options.scale, options.decimals, false);
}

void append_integer(std::string& out, std::uint64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A region's box in cells. Invariant: min <= max on both axes.
struct RegionBox {
    std::uint32_t region = 0;
    std::uint64_t area = 0;
    std::uint64_t min_row = 0, max_row = 0, min_column = 0, max_column = 0;
};

RegionBox region_box(const RegionMap& map, std::uint32_t region) {
    // The boundary cells hold the extremes, in row-major order: the first
    // has the smallest row, the last the largest.
    const std::span<const std::uint32_t> cells = map.boundary_cells(region);
    RegionBox box;
    box.region = region;
    box.area = map.cell_count(region);
    box.min_row = map.cell_at(cells.front()).row;
    box.max_row = map.cell_at(cells.back()).row;
    box.min_column = map.cell_at(cells.front()).column;
    box.max_column = box.min_column;
    for (std::uint32_t index : cells) {
        const std::uint64_t column = map.cell_at(index).column;
        box.min_column = std::min(box.min_column, column);
        box.max_column = std::max(box.max_column, column);
    }
    return box;
}

// {"height":..,"width":..,"x":..,"y":..} of a box, as floats times `scale`
// or, with scale absent, as integers.
void append_box(std::string& out, const RegionBox& box, std::optional<double> scale) {
    const std::uint64_t values[4] = {box.max_row - box.min_row + 1, box.max_column + 1 - box.min_column,
                                     box.min_column, box.min_row};
    const char* keys[4] = {"{\"height\":", ",\"width\":", ",\"x\":", ",\"y\":"};
    for (int i = 0; i < 4; ++i) {
        out += keys[i];
        if (scale) {
            json::append_number(out, static_cast<double>(values[i]) * *scale);
        } else {
            append_integer(out, values[i]);
        }
    }
    out += '}';
}

}  // namespace

Result<std::string> trace_image_to_svg(const ImageCore& image, const TraceOptionsCore& options) {
    Result<RegionMap> map = traced_regions(
        image, options, "--curve-mode must be pixel or exact for krelo trace; use krelo trace2 for fitted tracing");
    if (!map) return forward(map.error());
    const std::size_t group_count = map->groups().size();
    const RegionsByGroup regions = kept_regions_by_group(*map, group_count, options.min_area);

    std::string doc;
    doc.reserve(path_text_estimate(*map, options) + group_count * 64 + 256);
    pathdata::hint_huge_pages(doc.data(), doc.capacity());
    doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
    doc += size_text(image.width, options);
    doc += ' ';
    doc += size_text(image.height, options);
    doc += "\">\n  ";
    if (options.title) {
        doc += "<title>";
        doc += svg::escape_attr_text(*options.title);
        doc += "</title>\n  ";
    }
    const std::size_t first_element = doc.size();
    ContourTracer tracer(*map);
    for (std::size_t g = 0; g < group_count; ++g) {
        const std::size_t element = doc.size();
        if (element > first_element) doc += "\n  ";
        // Path data holds only digits, signs, points, spaces and the letters
        // of M, L, Z, inf and NaN: nothing that needs escaping in an attribute.
        doc += "<path fill=\"";
        doc += color_text(map->groups()[g].color);
        doc += "\" fill-rule=\"evenodd\" d=\"";
        PathDataWriter writer(doc, options.scale, options.decimals);
        for (std::uint32_t region : regions.of(g)) tracer.append_path(region, writer);
        if (writer.empty()) {
            doc.resize(element);
        } else {
            doc += "\"/>";
        }
    }
    if (doc.size() == first_element) return fail(std::string(kNoSurvivors));
    doc += "\n</svg>";
    return doc;
}

Result<std::string> trace_components_json(const ImageCore& image, const TraceOptionsCore& options) {
    Result<RegionMap> map =
        traced_regions(image, options, "--curve-mode must be pixel or exact for krelo trace components");
    if (!map) return forward(map.error());
    const std::size_t group_count = map->groups().size();
    const RegionsByGroup regions = kept_regions_by_group(*map, group_count, options.min_area);

    std::string out;
    out.reserve(path_text_estimate(*map, options) + regions.ids.size() * 192 + 256);
    pathdata::hint_huge_pages(out.data(), out.capacity());
    out += "{\"components\":[";
    const std::size_t first_entry = out.size();
    ContourTracer tracer(*map);
    std::vector<RegionBox> boxes;
    std::string d;
    for (std::size_t g = 0; g < group_count; ++g) {
        boxes.clear();
        for (std::uint32_t region : regions.of(g)) boxes.push_back(region_box(*map, region));
        std::stable_sort(boxes.begin(), boxes.end(), [](const RegionBox& a, const RegionBox& b) {
            if (a.area != b.area) return a.area > b.area;
            if (a.min_row != b.min_row) return a.min_row < b.min_row;
            return a.min_column < b.min_column;
        });
        const std::string color = color_text(map->groups()[g].color);
        for (const RegionBox& box : boxes) {
            d.clear();
            PathDataWriter writer(d, options.scale, options.decimals);
            tracer.append_path(box.region, writer);
            if (d.empty()) continue;
            if (out.size() > first_entry) out += ',';
            out += "{\"area\":";
            append_integer(out, box.area);
            out += ",\"bbox\":";
            append_box(out, box, options.scale);
            out += ",\"color\":";
            json::append_string(out, color);
            out += ",\"d\":";
            json::append_string(out, d);
            out += ",\"pixel_bbox\":";
            append_box(out, box, std::nullopt);
            out += '}';
        }
    }
    if (out.size() == first_entry) return fail(std::string(kNoSurvivors));
    out += "],\"height\":";
    json::append_number(out, static_cast<double>(image.height) * options.scale);
    out += ",\"viewBox\":";
    json::append_string(out, "0 0 " + size_text(image.width, options) + " " + size_text(image.height, options));
    out += ",\"width\":";
    json::append_number(out, static_cast<double>(image.width) * options.scale);
    out += '}';
    return out;
}

}  // namespace krelo::trace
