#pragma once
// GridVector: a std::vector for large per-cell grids whose elements are
// left uninitialised when it grows (no zero pass before the real values are
// written). Every user writes each element before reading it.

#include <memory>
#include <utility>
#include <vector>

namespace krelo::trace {

// An allocator that default-initialises (for integers: leaves as is) what
// a vector value-initialises by default; other constructions pass through.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;

    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using GridVector = std::vector<T, DefaultInitAllocator<T>>;

}  // namespace krelo::trace
