#pragma once
// Which fixed runs the convert command chains, derived from its flags.

namespace krelo::cli {

// The convert command's flags, as given (all off by default).
struct ConvertFlags {
    bool to_plain = false;
    bool shapes_to_paths = false;
    bool flatten_transforms = false;
    bool flatten_groups = false;
    bool inline_styles = false;
    bool sanitize = false;
    bool all = false;
};

// The one conversion run that always ends the chain.
enum class ConversionRun { Plain, ConvertShapes, Flatten };

// The runs in order: sanitize (when asked), inline styles (when asked), then
// the conversion. Invariant: the four switches are those handed to the
// flatten run; Plain and ConvertShapes are chosen exactly when their switch
// is the only one on.
struct ConvertPlan {
    bool sanitize = false;
    bool inline_styles = false;
    ConversionRun conversion = ConversionRun::ConvertShapes;
    bool plain = false;
    bool shapes = false;
    bool flatten_transforms = false;
    bool flatten_groups = false;
};

// `--all` turns every step on; with no flag at all, shapes are converted.
ConvertPlan plan_convert(const ConvertFlags& flags);

}  // namespace krelo::cli
