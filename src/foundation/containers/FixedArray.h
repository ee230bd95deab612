#pragma once
// Exactly N elements held in place, constructed and destroyed with the
// owner; it never allocates, so records holding it can live in fixed pools.

#include "foundation/containers/ElementAccess.h"

#include <cstdint>

namespace Tarv {

template <class T, int32_t N>
class FixedArray : public ElementAccess<FixedArray<T, N>, T> {
    static_assert(N > 0);

public:
    static constexpr int32_t kSize = N;

    FixedArray() = default;
    FixedArray(const FixedArray&) = default;
    FixedArray& operator=(const FixedArray&) = default;
    virtual ~FixedArray() = default;

    static constexpr int32_t Size() { return N; }
    static constexpr int32_t Count() { return N; }
    T* Data() { return items; }
    const T* Data() const { return items; }

    T items[N] = {};
};

} // namespace Tarv
