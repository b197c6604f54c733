/*
 * Reads, checks, writes and maps the VTracer-named options. parse_vtracer_options_json reads text
 * through the schema built once from vtracer_option_table, then runs vtracer_option_fault, so any
 * record it returns has passed every value check. write_vtracer_options_json writes the fields
 * back through ObjectWriter in declaration order. vtracer_to_trace_options turns a checked record
 * into the TraceOptionsCore the tracer uses, and relies on those checks to keep its shifts in
 * range.
 */
#include "trace/vtracer_options.h"

#include <algorithm>
#include <charconv>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "pathdata/number_format.h"

namespace krelo::trace {

namespace {

// The value checks, in their order; the first failure is the result.
std::optional<std::string> vtracer_option_fault(const VTracerOptionsCore& o) {
    if (o.color_mode != "color" && o.color_mode != "binary") return "--color-mode must be color or binary";
    if (o.hierarchical != "stacked" && o.hierarchical != "cutout") {
        return "--hierarchical must be stacked or cutout";
    }
    if (o.curve_mode != "pixel" && o.curve_mode != "polygon" && o.curve_mode != "spline") {
        return "--curve-mode must be pixel, polygon, or spline";
    }
    if (o.color_precision < 1 || o.color_precision > 8) return "--color-precision must be between 1 and 8";
    // Written as a negation so that NaN, which compares false with everything, fails here too; an
    // infinite length passes.
    if (!(o.segment_length > 0)) return "--segment-length must be greater than zero";
    // Checked here because vtracer_to_trace_options copies this value straight into decimals.
    if (o.path_precision > pathdata::kMaxWriterCount) return "--path-precision must be at most 65535";
    return std::nullopt;
}

// Writes the members of one compact JSON object in the order given.
class ObjectWriter {
  public:
    // Keys go in unescaped, so every key passed in must need no JSON escaping.
    void member(std::string_view key, const std::string& text) { json::append_string(open(key), text); }
    void member(std::string_view key, std::uint64_t value) {
        // 24 bytes hold the 20 digits of the largest uint64_t with room to spare, so to_chars
        // cannot run out of space and its ptr always marks the end of the digits.
        char digits[24];
        open(key).append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void member(std::string_view key, double value) { json::append_number(open(key), value); }
    // Rvalue-qualified because the text is moved out; the writer is spent after closing.
    std::string close() && { return std::move(out_) + '}'; }

  private:
    std::string& open(std::string_view key) {
        // out_ starts as "{", so a size of 1 means no member has been written yet and no comma
        // goes before the first key.
        out_ += out_.size() == 1 ? "\"" : ",\"";
        out_ += key;
        out_ += "\":";
        return out_;
    }
    std::string out_ = "{";
};

}  // namespace

VTracerOptionsCore default_vtracer_options() { return VTracerOptionsCore{}; }

const json::OptionTable<VTracerOptionsCore>& vtracer_option_table() {
    using O = VTracerOptionsCore;
    // Built once, on the first call; the alias attaches to hierarchical, the field added just
    // before it.
    static const auto table = json::OptionTable<O>()
                                  .field("color_mode", &O::color_mode)
                                  .field("hierarchical", &O::hierarchical)
                                  .alias("--clustering")
                                  .field("color_precision", &O::color_precision)
                                  .field("gradient_step", &O::gradient_step)
                                  .field("filter_speckle", &O::filter_speckle)
                                  .field("curve_mode", &O::curve_mode)
                                  .field("corner_threshold", &O::corner_threshold)
                                  .field("segment_length", &O::segment_length)
                                  .field("max_iterations", &O::max_iterations)
                                  .field("splice_threshold", &O::splice_threshold)
                                  .field("path_precision", &O::path_precision);
    return table;
}

const json::RecordSchema<VTracerOptionsCore>& json_schema(json::Tag<VTracerOptionsCore>) {
    // Made from the same table as the command-line options, so the JSON fields and the option
    // words share one list.
    static const auto schema = vtracer_option_table().record_schema("VTracerOptionsCore");
    return schema;
}

Result<VTracerOptionsCore> parse_vtracer_options_json(std::optional<std::string_view> text) {
    Result<VTracerOptionsCore> options =
        json::read_options_json(text, json_schema(json::Tag<VTracerOptionsCore>{}));
    if (!options) return fail("Invalid VTracer options JSON: " + options.error().message);
    // Value checks run only on a record that was read; a reading failure is returned first.
    if (std::optional<std::string> fault = vtracer_option_fault(*options)) return fail(std::move(*fault));
    return options;
}

std::string write_vtracer_options_json(const VTracerOptionsCore& o) {
    ObjectWriter out;
    out.member("color_mode", o.color_mode);
    out.member("hierarchical", o.hierarchical);
    out.member("color_precision", o.color_precision);
    out.member("gradient_step", o.gradient_step);
    out.member("filter_speckle", o.filter_speckle);
    out.member("curve_mode", o.curve_mode);
    out.member("corner_threshold", o.corner_threshold);
    out.member("segment_length", o.segment_length);
    out.member("max_iterations", o.max_iterations);
    out.member("splice_threshold", o.splice_threshold);
    out.member("path_precision", o.path_precision);
    return std::move(out).close();
}

TraceOptionsCore vtracer_to_trace_options(const VTracerOptionsCore& o) {
    // Starting from the defaults leaves every field not set below at its default.
    TraceOptionsCore t = default_trace_options();
    t.mode = o.color_mode == "binary" ? "alpha" : "palette";
    t.curve_mode = "pixel";
    // color_precision is capped at 4 here: 6 gives 1 << 4 = 16 colours, 3 gives 8, 1 gives 2.
    t.max_colors = std::uint64_t{1} << std::min<std::uint64_t>(o.color_precision, 4);
    // 6 gives 256 >> 6 = 4, 8 gives 1, 1 gives 128; the checked minimum of 1 keeps the result at
    // most 128, so it fits in uint8_t.
    t.quantize = static_cast<std::uint8_t>(256u >> std::min<std::uint64_t>(o.color_precision, 8));
    // A filter_speckle of 0 still gives a min_area of 1.
    t.min_area = std::max<std::uint64_t>(o.filter_speckle, 1);
    t.decimals = o.path_precision;
    return t;
}

}  // namespace krelo::trace
