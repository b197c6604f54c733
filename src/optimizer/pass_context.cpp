/*
 * Serves a pass's parameter reads: each typed reader goes through first_present, which asks
 * may_read and then takes the value of the first of the spec's keys present in the params. An
 * absent value, or one of the wrong type, gives the spec's default or nullopt. With
 * KRELO_CHECK_PLUGIN_PARAMS defined, may_read holds every read to the row's list and records the
 * first miss.
 */
#include "optimizer/pass_context.h"

namespace krelo::optimizer {

bool PassContext::may_read(const ParamSpec& spec) const {
#ifdef KRELO_CHECK_PLUGIN_PARAMS
    // Specs are matched by address, so a separate spec with the same keys does not count as
    // listed.
    for (const ParamSpec* entry : listed_) {
        if (entry == &spec) return true;
    }
    // Only the first unlisted read is kept; later ones leave it as it is.
    if (unlisted_read_ == nullptr) unlisted_read_ = &spec;
    return false;
#else
    return true;
#endif
}

const json::Value* PassContext::first_present(const ParamSpec& spec) const {
    if (!may_read(spec)) return nullptr;
    // The first key present wins even when its value has the wrong type; for example, a string
    // under the first key makes flag return the default rather than look for a bool under a later
    // key.
    for (std::size_t i = 0; i < spec.key_count; ++i) {
        if (const json::Value* value = params_.find(spec.keys[i])) return value;
    }
    return nullptr;
}

bool PassContext::flag(const ParamSpec& spec) const {
    const json::Value* value = first_present(spec);
    return value != nullptr && value->is_bool() ? value->as_bool() : spec.flag_default;
}

std::string_view PassContext::text(const ParamSpec& spec) const {
    const json::Value* value = first_present(spec);
    return value != nullptr && value->is_string() ? std::string_view(value->as_string()) : spec.text_default;
}

std::optional<std::vector<std::string_view>> PassContext::texts(const ParamSpec& spec) const {
    const json::Value* value = first_present(spec);
    if (value == nullptr) return std::nullopt;
    // A lone string becomes a one-item list; non-string array items are skipped, so an array
    // holding no strings gives an empty list, not nullopt.
    if (value->is_string()) return std::vector<std::string_view>{value->as_string()};
    if (!value->is_array()) return std::nullopt;
    std::vector<std::string_view> out;
    for (const json::Value& element : value->as_array()) {
        if (element.is_string()) out.emplace_back(element.as_string());
    }
    return out;
}

const json::Object* PassContext::object(const ParamSpec& spec) const {
    return may_read(spec) && params_.is_object() ? &params_.as_object() : nullptr;
}

const json::Value& PassContext::whole(const ParamSpec& spec) const {
    // A static value, so the returned reference stays valid after the call.
    static const json::Value none;
    return may_read(spec) ? params_ : none;
}

}  // namespace krelo::optimizer
