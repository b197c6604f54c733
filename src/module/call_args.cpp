/*
 * Out-of-line checks behind CallArgs: each misuse by a body, whether a slot beyond the record's
 * parameters, a read of the wrong kind, or a missing or non-exclusive receiver, throws
 * std::logic_error naming the record.
 */
#include "module/call_args.h"

#include <stdexcept>
#include <string>

#include "module/path_data_object.h"

namespace krelo::module {

const ArgValue& CallArgs::slot(std::size_t i) const {
    if (i >= record_.param_count) {
        throw std::logic_error(std::string(record_.name) + " has no parameter " + std::to_string(i));
    }
    return values_[i];
}

void CallArgs::wrong_kind(std::size_t i) const {
    throw std::logic_error(std::string(record_.name) + ": parameter '" + record_.params[i].name +
                           "' read as the wrong kind");
}

pathdata::PathData& CallArgs::path_data() {
    // Both conditions are needed: a Shared method has a receiver, but it may only read it through
    // path_data_view().
    if (receiver_ == nullptr || record_.access != Access::Exclusive) {
        throw std::logic_error(std::string(record_.name) + " changes its receiver without exclusive access");
    }
    return receiver_->value;
}

const pathdata::PathData& CallArgs::path_data_view() const {
    if (receiver_ == nullptr) throw std::logic_error(std::string(record_.name) + " has no receiver");
    return receiver_->value;
}

}  // namespace krelo::module
