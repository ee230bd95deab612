#pragma once
// Summing policies for SummedAs (archive/CheckSumFields.h): each float of a vector
// or a matrix as a term of its own, or each row of a matrix as a block. On
// their own, so that a record whose list names one (a galaxy position, a
// basis), which most sources include, does not bring the checksum's
// visitors with it.

#include "foundation/CheckSum.h"
#include "foundation/math/Matrix3.h"

#include <array>
#include <bit>
#include <cstdint>

namespace Tarv {

struct SumEachFloat {
    template <class T>
    int32_t operator()(const T& value) const
    {
        static_assert(sizeof(T) % sizeof(float) == 0);
        const auto floats = std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(value);
        CheckSumTotal total;
        for (const float component : floats)
            total.AddFloat(component);
        return total.Value();
    }
};
struct SumEachRow {
    int32_t operator()(const Matrix3& value) const
    {
        CheckSumTotal total;
        for (const auto& row : value.m)
            total.AddWords(row);
        return total.Value();
    }
};

} // namespace Tarv
