#pragma once
// Sums of saved counters (coins, experience) that stop at the type's limits instead of wrapping.
#include <limits>

namespace cab {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace cab
