#pragma once
// A growable array on the heap. It grows to twice its capacity plus one, so
// the capacities from empty run 1, 3, 7, 15, ... and reallocations stay
// logarithmic. Every slot of the storage is a constructed element: slots past
// the count keep whatever they last held (default values, or elements moved
// down by a removal). Removal keeps the order of the rest.
//
// The flag is part of the type only; both values behave the same.
//
// Storage of a megabyte or more (a mesh's vertices) comes in huge pages
// made present at once (platform/LargeBlock.h): filling it then costs no
// page fault per 4 KB.

#include "foundation/containers/ElementAccess.h"
#include "platform/LargeBlock.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Tarv {

template <class T, int32_t Flag = 0>
class DynamicVector : public ElementAccess<DynamicVector<T, Flag>, T> {
public:
    DynamicVector() = default;
    DynamicVector(const DynamicVector& other) { *this = other; }
    DynamicVector(DynamicVector&& other) noexcept { Swap(other); }
    virtual ~DynamicVector() { Release(); }

    // The copy takes the source's capacity, not just its count.
    DynamicVector& operator=(const DynamicVector& other)
    {
        if (this == &other)
            return *this;
        Release();
        if (other.capacity_ > 0) {
            items_ = Allocate(other.capacity_);
            capacity_ = other.capacity_;
            CopyElements(other.items_, other.count_, items_);
            count_ = other.count_;
        }
        return *this;
    }
    DynamicVector& operator=(DynamicVector&& other) noexcept
    {
        if (this != &other) {
            Release();
            Swap(other);
        }
        return *this;
    }

    // Replaces the storage by one of newCapacity slots. Kept elements that do
    // not fit are dropped; without keepElements the vector ends empty. A
    // capacity of 0 or less gives the memory back.
    void Reserve(int32_t newCapacity, bool keepElements = true)
    {
        T* newItems = newCapacity > 0 ? Allocate(newCapacity) : nullptr;
        int32_t newCount = 0;
        if (newItems && keepElements) {
            newCount = count_ < newCapacity ? count_ : newCapacity;
            CopyElements(items_, newCount, newItems);
        }
        Free(items_, capacity_);
        items_ = newItems;
        capacity_ = newItems ? newCapacity : 0;
        count_ = newCount;
    }

    // Storage of at least that many slots, the elements kept; nothing when
    // it has them already.
    void ReserveAtLeast(int32_t capacity)
    {
        if (capacity_ < capacity)
            Reserve(capacity, true);
    }

    // Appends a copy of value (which may be one of this vector's elements)
    // and returns the new element.
    T& PushBack(const T& value)
    {
        if (count_ >= capacity_) {
            T copy(value);
            Grow();
            return Append(copy);
        }
        return Append(value);
    }
    // Appends a default element and returns it.
    T& PushBack() { return PushBack(T()); }
    // Inserts a copy of value at position, moving the later elements up one.
    T& InsertAt(int32_t position, const T& value)
    {
        assert(position >= 0 && position <= count_);
        PushBack(value);
        for (int32_t i = count_ - 1; i > position; --i)
            items_[i] = items_[i - 1];
        items_[position] = value;
        return items_[position];
    }

    // Removes the first element equal to value; false when there is none.
    bool Remove(const T& value)
    {
        const int32_t position = IndexOf(value);
        if (position < 0)
            return false;
        RemoveAt(position);
        return true;
    }
    // Removes the element at position and returns position, which now holds
    // the element that followed.
    int32_t RemoveAt(int32_t position)
    {
        assert(position >= 0 && position < count_);
        for (int32_t i = position + 1; i < count_; ++i)
            items_[i - 1] = items_[i];
        --count_;
        return position;
    }
    // Drops the last element; nothing when empty.
    void PopBack() { count_ = count_ > 0 ? count_ - 1 : 0; }
    void Clear() { count_ = 0; }

    int32_t IndexOf(const T& value) const
    {
        for (int32_t i = 0; i < count_; ++i) {
            if (items_[i] == value)
                return i;
        }
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    T* Data() { return items_; }
    const T* Data() const { return items_; }

    void Swap(DynamicVector& other) noexcept
    {
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
        std::swap(capacity_, other.capacity_);
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    // Every slot constructed, as new T[] would.
    static T* Allocate(int32_t capacity)
    {
        const size_t bytes = sizeof(T) * static_cast<size_t>(capacity);
        T* items = static_cast<T*>(Platform::AllocateBlock(bytes));
        try {
            std::uninitialized_default_construct_n(items, capacity);
        } catch (...) {
            Platform::FreeBlock(items, bytes);
            throw;
        }
        return items;
    }
    static void Free(T* items, int32_t capacity)
    {
        if (!items)
            return;
        std::destroy_n(items, capacity);
        Platform::FreeBlock(items, sizeof(T) * static_cast<size_t>(capacity));
    }
    static void CopyElements(const T* source, int32_t count, T* destination)
    {
        for (int32_t i = 0; i < count; ++i)
            destination[i] = source[i];
    }
    void Grow() { Reserve(capacity_ * 2 + 1, true); }
    T& Append(const T& value)
    {
        items_[count_] = value;
        return items_[count_++];
    }
    void Release()
    {
        Free(items_, capacity_);
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

    T* items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

} // namespace Tarv
