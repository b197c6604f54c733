/*
 * Runs every call through bind, receiver access, conversion into a CallArgs, the writer bound, and
 * mapping the body's Reply, in that order. run_call stops at the first failing step and returns
 * null with the Python exception already set. call_entry wraps it so that a C++ exception becomes
 * a Python one. The AccessGuard is declared before the conversions and lives until run_call
 * returns, so the access covers conversion and the body.
 */
#include "module/call_entry.h"

#include <exception>
#include <new>
#include <string>

#include "module/argument_binding.h"
#include "module/call_args.h"
#include "module/conversions.h"
#include "module/module_state.h"
#include "module/path_data_object.h"
#include "module/python_errors.h"

namespace krelo::module {

namespace {

// An omitted argument gets its stored default; None and Required both yield Absent, so given() is
// false for them.
ArgValue default_value(const Default& fallback) {
    switch (fallback.tag) {
        case Default::Tag::Number: return fallback.number;
        case Default::Tag::Count: return fallback.count;
        case Default::Tag::Flag: return fallback.flag;
        case Default::Tag::None:
        case Default::Tag::Required: break;  // a missing required one was refused by binding
    }
    return Absent{};
}

// Step 3: converts in declaration order; the first failure gets the note
// naming its parameter, and nothing after it is converted.
bool convert_arguments(const FunctionRecord& record, const BoundArgs& bound, CallArgs& values) {
    for (std::size_t i = 0; i < record.param_count; ++i) {
        const Param& param = record.params[i];
        PyObject* given = bound[i].get();
        if (given == nullptr) {
            values.set(i, default_value(param.fallback));
            continue;
        }
        // A None passed to an "or None" parameter is stored as Absent without conversion, the same
        // as a None default.
        if (param.accepts_none && given == Py_None) {
            values.set(i, Absent{});
            continue;
        }
        ArgValue value;
        if (!convert_by_kind(param.kind, given, value, values.alive())) {
            add_note_to_pending_exception(std::string("while processing '") + param.name + "'");
            return false;
        }
        values.set(i, std::move(value));
    }
    return true;
}

// Step 4: counts that reach the number writer are bounded.
bool check_writer_bounds(const FunctionRecord& record, const CallArgs& values) {
    for (std::size_t i = 0; i < record.param_count; ++i) {
        if (!record.params[i].bounded_by_writer || !values.given(i)) continue;
        // get<std::uint64_t> cannot throw here, because param_list allows bounded_by_writer only
        // on counts; Absent slots were skipped above.
        if (values.get<std::uint64_t>(i) > pathdata::kMaxWriterCount) {
            raise_error(PyExc_ValueError, std::string(record.params[i].name) + " must be at most " +
                                              std::to_string(pathdata::kMaxWriterCount));
            return false;
        }
    }
    return true;
}

// Step 5: a Reply to a result or a raised exception.
PyObject* deliver(ModuleState& state, Reply reply) {
    if (!reply) {
        raise_engine_error(reply.error());
        return nullptr;
    }
    // An empty result with no exception set breaks the Reply contract, so an internal error is
    // raised; release() of the empty PyRef then returns null.
    if (!*reply && PyErr_Occurred() == nullptr) {
        raise_internal_error(state, "a function returned no result and raised no exception");
    }
    return reply->release();
}

PyObject* run_call(const FunctionRecord& record, ModuleState& state, PyObject* self, PyObject* args,
                   PyObject* kwargs) {
    BoundArgs bound;
    if (!bind_arguments(record, args, kwargs, bound)) return nullptr;
    PathDataObject* target = nullptr;
    AccessGuard access;
    if (has_receiver(record.access)) {
        // has_receiver holds only for instance methods, whose self is the PathData instance.
        target = reinterpret_cast<PathDataObject*>(self);
        if (!access.acquire(*target, record.access)) return nullptr;
    }
    CallArgs values(record, state, target);
    if (!convert_arguments(record, bound, values)) return nullptr;
    if (!check_writer_bounds(record, values)) return nullptr;
    return deliver(state, record.body(values));
}

}  // namespace

PyObject* call_entry(const FunctionRecord& record, PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    // The state is looked up before the try block because the catch handler reports through it.
    ModuleState* state = module_state_for_call(record.access, self);
    if (state == nullptr) return nullptr;
    try {
        return run_call(record, *state, self, args, kwargs);
    } catch (...) {
        raise_from_current_exception(*state);
    }
    return nullptr;
}

}  // namespace krelo::module
