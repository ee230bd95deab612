#pragma once
// Up to N elements held in place, with a count. It never allocates. Slots
// past the count keep what they last held. Appending to a full vector is
// refused rather than written past the end.

#include "foundation/containers/ElementAccess.h"

#include <cstdint>

namespace Tarv {

template <class T, int32_t N>
class FixedVector : public ElementAccess<FixedVector<T, N>, T> {
    static_assert(N > 0);

public:
    static constexpr int32_t kCapacity = N;

    static constexpr int32_t Capacity() { return N; }
    int32_t Count() const { return count_; }
    bool IsFull() const { return count_ >= N; }

    // Appends a copy of value; false (and nothing changed) when full.
    bool PushBack(const T& value)
    {
        T* slot = AppendSlot();
        if (!slot)
            return false;
        *slot = value;
        return true;
    }
    // Takes the next slot into use as it stands and returns it; null when full.
    T* AppendSlot()
    {
        if (IsFull())
            return nullptr;
        return &items_[count_++];
    }
    // Sets the count, kept within 0 .. N.
    void SetCount(int32_t count) { count_ = count < 0 ? 0 : (count > N ? N : count); }
    // Drops the last element; nothing when empty.
    void PopBack() { SetCount(count_ - 1); }
    void Clear() { count_ = 0; }

    T* Data() { return items_; }
    const T* Data() const { return items_; }

private:
    int32_t count_ = 0;
    T items_[N] = {};
};

} // namespace Tarv
