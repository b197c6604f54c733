#pragma once
// What a grammar says of one value: CSS surely keeps it, surely drops it, or
// the grammar cannot tell.

namespace krelo::svg {

// Valid: every browser parses the value for its property, so a declaration
// of it replaces an earlier one. Invalid: no browser does, so the declaration
// is dropped and an earlier or inherited value stands. Unknown: browsers
// part, the property has no grammar here, or the grammar cannot tell (a
// math function, a keyword only some engine knows): a reader keeps what came
// before it, since that may still decide.
enum class ValueVerdict : unsigned char { Valid, Invalid, Unknown };

// The verdict of a value that holds `first` and then `second` where both
// must parse: Invalid when either is, else Unknown when either is.
constexpr ValueVerdict both(ValueVerdict first, ValueVerdict second) {
    if (first == ValueVerdict::Invalid || second == ValueVerdict::Invalid) return ValueVerdict::Invalid;
    if (first == ValueVerdict::Unknown || second == ValueVerdict::Unknown) return ValueVerdict::Unknown;
    return ValueVerdict::Valid;
}

// Valid when `valid`, else Invalid: a grammar that is sure either way.
constexpr ValueVerdict sure(bool valid) { return valid ? ValueVerdict::Valid : ValueVerdict::Invalid; }

}  // namespace krelo::svg
