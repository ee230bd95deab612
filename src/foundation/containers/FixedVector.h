#pragma once
// Up to N elements held in place, with a count. It never allocates. Slots
// past the count keep what they last held; a slot the count has never
// reached holds a value-initialised element when it first comes into use.
// Appending to a full vector is refused rather than written past the end.
//
// Elements that are not trivially copyable (names, records holding names)
// are built only as the count first reaches their slot: a definition holds
// many such lists, most of them nearly empty, and building every slot up
// front was most of the cost of making one. Trivially copyable elements are
// all built at once, so such a vector stays trivially copyable.

#include "foundation/containers/ElementAccess.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Tarv {

// Every slot value-initialised up front.
template <class T, int32_t N>
class FixedVectorSlots {
public:
    T* Data() { return items_; }
    const T* Data() const { return items_; }
    void BuildUpTo(int32_t) {}

private:
    T items_[N] = {};
};

// Slots built the first time they come into use, then kept (as they stand)
// until the vector goes. A copy holds what the source holds, slot for slot.
template <class T, int32_t N>
    requires(!std::is_trivially_copyable_v<T>)
class FixedVectorSlots<T, N> {
public:
    FixedVectorSlots() {}
    FixedVectorSlots(const FixedVectorSlots& other) { BuildFrom<const T&>(other, 0); }
    FixedVectorSlots(FixedVectorSlots&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        BuildFrom<T&&>(other, 0);
    }
    FixedVectorSlots& operator=(const FixedVectorSlots& other)
    {
        AssignFrom<const T&>(other);
        return *this;
    }
    FixedVectorSlots& operator=(FixedVectorSlots&& other) noexcept(
        std::is_nothrow_move_assignable_v<T> && std::is_nothrow_move_constructible_v<T>)
    {
        AssignFrom<T&&>(other);
        return *this;
    }
    ~FixedVectorSlots() { DestroyFrom(0); }

    T* Data() { return items_; }
    const T* Data() const { return items_; }

    // Value-initialises the slots below count not yet built.
    void BuildUpTo(int32_t count)
    {
        int32_t built = built_;
        for (; built < count; ++built)
            ::new (static_cast<void*>(items_ + built)) T{};
        built_ = built;
    }

private:
    // Builds the slots from first up to the source's last built one from
    // the source's elements, copied or moved as Source says.
    template <class Source, class Other>
    void BuildFrom(Other& other, int32_t first)
    {
        int32_t built = first;
        for (; built < other.built_; ++built)
            ::new (static_cast<void*>(items_ + built)) T(static_cast<Source>(other.items_[built]));
        built_ = built;
    }
    // Slots the source has not built are dropped here too, so that they
    // come back value-initialised, as they would in the source.
    template <class Source, class Other>
    void AssignFrom(Other& other)
    {
        if (this == &other)
            return;
        DestroyFrom(other.built_);
        for (int32_t i = 0; i < built_; ++i)
            items_[i] = static_cast<Source>(other.items_[i]);
        BuildFrom<Source>(other, built_);
    }
    // Destroys the built slots from first on, last first.
    void DestroyFrom(int32_t first)
    {
        int32_t built = built_;
        for (; built > first; --built)
            items_[built - 1].~T();
        built_ = built;
    }

    union {
        T items_[N];
    };
    int32_t built_ = 0;
};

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
        slots_.BuildUpTo(count_ + 1);
        return &Data()[count_++];
    }
    // Sets the count, kept within 0 .. N.
    void SetCount(int32_t count)
    {
        count_ = count < 0 ? 0 : (count > N ? N : count);
        slots_.BuildUpTo(count_);
    }
    // Drops the last element; nothing when empty.
    void PopBack() { SetCount(count_ - 1); }
    void Clear() { count_ = 0; }

    T* Data() { return slots_.Data(); }
    const T* Data() const { return slots_.Data(); }

private:
    int32_t count_ = 0;
    FixedVectorSlots<T, N> slots_;
};

} // namespace Tarv
