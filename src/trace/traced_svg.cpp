#include "trace/traced_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/xml_text.h"
#include "json/json_writer.h"
#include "base/huge_page_hint.h"
#include "pathdata/number_format.h"
#include "svg/element_utils.h"
#include "trace/color_groups.h"
#include "trace/contours.h"
#include "trace/regions.h"

namespace krelo::trace {

namespace {

constexpr std::string_view kNoSurvivors = "No traceable components survived --min-area";

// "{width} x {height}", as the scale messages name the image.
std::string image_size_text(const ImageCore& image) {
    return std::to_string(image.width) + " x " + std::to_string(image.height);
}

// The option checks both operations share, after the curve mode. The
// largest coordinate written is the image's larger side times the scale
// (the viewBox and the report's sizes); a scale that takes it past the
// largest double would write "inf" for it, so such a scale is refused. So
// is a scale that makes the smaller side vanish at the decimals written
// (the viewBox would be "0 0 0 0" or collapse to a line, and the paths with
// it).
std::optional<std::string> option_fault(const ImageCore& image, const TraceOptionsCore& options) {
    if (options.max_colors == 0) return "--max-colors must be at least 1";
    if (!std::isfinite(options.scale)) return "--scale must be a finite number";
    if (!(options.scale > 0)) return "--scale must be greater than zero";
    if (!std::isfinite(static_cast<double>(std::max(image.width, image.height)) * options.scale)) {
        return "--scale is too large for a " + image_size_text(image) + " image: coordinates overflow";
    }
    if (options.decimals > pathdata::kMaxWriterCount) return "--decimals must be at most 65535";
    const auto smaller_side = static_cast<double>(std::min(image.width, image.height));
    if (smaller_side > 0 &&
        pathdata::format_number(smaller_side * options.scale, static_cast<std::size_t>(options.decimals), false) == "0") {
        return "--scale is too small for a " + image_size_text(image) + " image: coordinates vanish";
    }
    if (options.title) return xml_text_fault("--title", *options.title);
    return std::nullopt;
}

// Steps shared by both operations: the checks, then grouping and splitting.
Result<RegionMap> traced_regions(const ImageCore& image, const TraceOptionsCore& options,
                                 std::string_view curve_mode_fault) {
    if (options.curve_mode != "pixel" && options.curve_mode != "exact") return fail(std::string(curve_mode_fault));
    if (std::optional<std::string> fault = option_fault(image, options)) return fail(std::move(*fault));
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

// What both operations write from. Invariant: `regions` holds the regions of
// `map` that min_area keeps, at least one and at most kMaxTracedRegions;
// each gives a non-empty outline (a region has an outer boundary of at
// least four corners), so nothing can fail once writing has begun.
struct TracePlan {
    RegionMap map;
    RegionsByGroup regions;
};

// What an operation allows: its curve-mode message, and the most regions it
// writes with the start of the message when there are more.
struct PlanLimits {
    std::string_view curve_mode_fault;
    std::size_t max_regions;
    std::string_view too_many;
};

Result<TracePlan> plan_trace(const ImageCore& image, const TraceOptionsCore& options, const PlanLimits& limits) {
    Result<RegionMap> map = traced_regions(image, options, limits.curve_mode_fault);
    if (!map) return forward(map.error());
    RegionsByGroup regions = kept_regions_by_group(*map, map->groups().size(), options.min_area);
    if (regions.ids.empty()) return fail(std::string(kNoSurvivors));
    if (regions.ids.size() > limits.max_regions) {
        return fail(std::string(limits.too_many) + ": " + std::to_string(regions.ids.size()) + " (at most " +
                    std::to_string(limits.max_regions) + "); raise --min-area");
    }
    return TracePlan{std::move(*map), std::move(regions)};
}

// The text being written. With a sink, it is handed over and cleared each
// time it has grown to a piece, and at the end; without one it stays whole.
class PieceOutput {
  public:
    PieceOutput(std::string& text, TextSink* sink) : text_(text), sink_(sink) {}

    std::string& text() { return text_; }
    Result<void> hand_over_when_full() {
        return sink_ && text_.size() >= TextSink::kPieceSize ? hand_over() : Result<void>{};
    }
    Result<void> finish() { return sink_ && !text_.empty() ? hand_over() : Result<void>{}; }

  private:
    Result<void> hand_over() {
        Result<void> taken = sink_->write(text_);
        text_.clear();
        return taken;
    }

    std::string& text_;
    TextSink* sink_;
};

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

// A region's box in cells. Invariant: min <= max on both axes. Cell
// indexes fit 32 bits (an image has at most kMaxImagePixels cells), so every
// count and position here does too; a report sorts one of these per region.
struct RegionBox {
    std::uint32_t region = 0;
    std::uint32_t area = 0;
    std::uint32_t min_row = 0, max_row = 0, min_column = 0, max_column = 0;
};

RegionBox region_box(const RegionMap& map, std::uint32_t region) {
    // The boundary cells hold the extremes, in row-major order: the first
    // has the smallest row, the last the largest.
    const std::span<const std::uint32_t> cells = map.boundary_cells(region);
    const auto row_of = [&](std::uint32_t index) { return static_cast<std::uint32_t>(map.cell_at(index).row); };
    const auto column_of = [&](std::uint32_t index) { return static_cast<std::uint32_t>(map.cell_at(index).column); };
    RegionBox box;
    box.region = region;
    box.area = static_cast<std::uint32_t>(map.cell_count(region));
    box.min_row = row_of(cells.front());
    box.max_row = row_of(cells.back());
    box.min_column = column_of(cells.front());
    box.max_column = box.min_column;
    for (std::uint32_t index : cells) {
        const std::uint32_t column = column_of(index);
        box.min_column = std::min(box.min_column, column);
        box.max_column = std::max(box.max_column, column);
    }
    return box;
}

// {"height":..,"width":..,"x":..,"y":..} of a box, as floats times `scale`
// or, with scale absent, as integers.
void append_box(std::string& out, const RegionBox& box, std::optional<double> scale) {
    const std::uint64_t values[4] = {std::uint64_t{box.max_row} - box.min_row + 1,
                                     std::uint64_t{box.max_column} + 1 - box.min_column, box.min_column, box.min_row};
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

// The document, written into `out` (see traced_svg.h for its form).
Result<void> write_document(const TracePlan& plan, const ImageCore& image, const TraceOptionsCore& options,
                            PieceOutput& out) {
    std::string& doc = out.text();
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
    ContourTracer tracer(plan.map);
    bool first = true;
    for (std::size_t g = 0; g < plan.map.groups().size(); ++g) {
        if (plan.regions.of(g).empty()) continue;
        if (!std::exchange(first, false)) doc += "\n  ";
        // Path data holds only digits, signs, points, spaces and the letters
        // M, L and Z: nothing that needs escaping in an attribute.
        doc += "<path fill=\"";
        doc += color_text(plan.map.groups()[g].color);
        doc += "\" fill-rule=\"evenodd\" d=\"";
        PathDataWriter writer(doc, options.scale, options.decimals);
        for (std::uint32_t region : plan.regions.of(g)) {
            tracer.append_path(region, writer);
            if (Result<void> handed = out.hand_over_when_full(); !handed) return handed;
        }
        doc += "\"/>";
    }
    doc += "\n</svg>";
    return out.finish();
}

// The components report, written into `out` (see traced_svg.h for its form).
Result<void> write_components(const TracePlan& plan, const ImageCore& image, const TraceOptionsCore& options,
                              PieceOutput& out) {
    std::string& json_text = out.text();
    json_text += "{\"components\":[";
    ContourTracer tracer(plan.map);
    std::vector<RegionBox> boxes;
    std::string d;
    bool first = true;
    for (std::size_t g = 0; g < plan.map.groups().size(); ++g) {
        boxes.clear();
        for (std::uint32_t region : plan.regions.of(g)) boxes.push_back(region_box(plan.map, region));
        std::stable_sort(boxes.begin(), boxes.end(), [](const RegionBox& a, const RegionBox& b) {
            if (a.area != b.area) return a.area > b.area;
            if (a.min_row != b.min_row) return a.min_row < b.min_row;
            return a.min_column < b.min_column;
        });
        const std::string color = color_text(plan.map.groups()[g].color);
        for (const RegionBox& box : boxes) {
            d.clear();
            PathDataWriter writer(d, options.scale, options.decimals);
            tracer.append_path(box.region, writer);
            if (!std::exchange(first, false)) json_text += ',';
            json_text += "{\"area\":";
            append_integer(json_text, box.area);
            json_text += ",\"bbox\":";
            append_box(json_text, box, options.scale);
            json_text += ",\"color\":";
            json::append_string(json_text, color);
            json_text += ",\"d\":";
            json::append_string(json_text, d);
            json_text += ",\"pixel_bbox\":";
            append_box(json_text, box, std::nullopt);
            json_text += '}';
            if (Result<void> handed = out.hand_over_when_full(); !handed) return handed;
        }
    }
    json_text += "],\"height\":";
    json::append_number(json_text, static_cast<double>(image.height) * options.scale);
    json_text += ",\"viewBox\":";
    json::append_string(json_text, "0 0 " + size_text(image.width, options) + " " + size_text(image.height, options));
    json_text += ",\"width\":";
    json::append_number(json_text, static_cast<double>(image.width) * options.scale);
    json_text += '}';
    return out.finish();
}

// One of the two operations: its limits, its writer, and the room a whole
// text needs beyond its path data, per colour group and per region kept.
struct Operation {
    PlanLimits limits;
    Result<void> (*write)(const TracePlan&, const ImageCore&, const TraceOptionsCore&, PieceOutput&);
    std::size_t room_per_group;
    std::size_t room_per_region;
};

constexpr Operation kDocument{
    {"--curve-mode must be pixel or exact for krelo trace; use krelo trace2 for fitted tracing", kMaxTracedRegions,
     "Too many regions to trace"},
    write_document, 64, 0};
constexpr Operation kComponents{{"--curve-mode must be pixel or exact for krelo trace components",
                                 kMaxReportedComponents, "Too many components to report"},
                                write_components, 0, 192};

// The whole text, allocated once from a guess of its length.
Result<std::string> whole_text(const ImageCore& image, const TraceOptionsCore& options, const Operation& operation) {
    Result<TracePlan> plan = plan_trace(image, options, operation.limits);
    if (!plan) return forward(plan.error());
    std::string text;
    text.reserve(path_text_estimate(plan->map, options) + plan->map.groups().size() * operation.room_per_group +
                 plan->regions.ids.size() * operation.room_per_region + 256);
    hint_huge_pages(text.data(), text.capacity());
    PieceOutput out(text, nullptr);
    if (Result<void> written = operation.write(*plan, image, options, out); !written) return forward(written.error());
    return text;
}

// The text handed to `sink` in pieces. Once grouped, only the image's size
// is read, so the pixels' memory goes back before writing starts.
Result<void> text_in_pieces(ImageCore image, const TraceOptionsCore& options, TextSink& sink,
                            const Operation& operation) {
    Result<TracePlan> plan = plan_trace(image, options, operation.limits);
    if (!plan) return forward(plan.error());
    std::vector<Rgba>().swap(image.pixels);
    std::string text;
    text.reserve(2 * TextSink::kPieceSize);  // a piece and the region that passes it
    PieceOutput out(text, &sink);
    return operation.write(*plan, image, options, out);
}

}  // namespace

Result<std::string> trace_image_to_svg(const ImageCore& image, const TraceOptionsCore& options) {
    return whole_text(image, options, kDocument);
}

Result<void> trace_image_to_svg(ImageCore image, const TraceOptionsCore& options, TextSink& sink) {
    return text_in_pieces(std::move(image), options, sink, kDocument);
}

Result<std::string> trace_components_json(const ImageCore& image, const TraceOptionsCore& options) {
    return whole_text(image, options, kComponents);
}

Result<void> trace_components_json(ImageCore image, const TraceOptionsCore& options, TextSink& sink) {
    return text_in_pieces(std::move(image), options, sink, kComponents);
}

}  // namespace krelo::trace
