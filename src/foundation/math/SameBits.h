#pragma once
// Equality to the bit, for values kept to skip work when their sources have
// not changed: a zero of the other sign, or a value that is not a number,
// counts as a change. For plain values without padding (floats, vectors,
// matrices).

#include <cstring>
#include <type_traits>

namespace Tarv {

template <class Value>
bool SameBits(const Value& a, const Value& b)
{
    static_assert(std::is_trivially_copyable_v<Value>);
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

} // namespace Tarv
