// Saturating arithmetic on the account's counts: a balance, an energy byte or a timer changed by an
// amount from the servers or the tables stops at its type's bounds instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>

namespace AccountArithmetic {

// value cut to the range of T.
template <typename T>
T Saturate(long long value) {
    constexpr long long low = static_cast<long long>(std::numeric_limits<T>::min());
    constexpr long long high = static_cast<long long>(std::numeric_limits<T>::max());
    return static_cast<T>(value < low ? low : (value > high ? high : value));
}

// field += delta, within the range of T.
template <typename T>
void Add(T& field, long long delta) {
    field = Saturate<T>(static_cast<long long>(field) + delta);
}

// a - b for 64-bit counts, stopping at the bounds of int64.
inline std::int64_t SubtractSaturated(std::int64_t a, std::int64_t b) {
    if (b > 0 && a < std::numeric_limits<std::int64_t>::min() + b)
        return std::numeric_limits<std::int64_t>::min();
    if (b < 0 && a > std::numeric_limits<std::int64_t>::max() + b)
        return std::numeric_limits<std::int64_t>::max();
    return a - b;
}

}  // namespace AccountArithmetic
