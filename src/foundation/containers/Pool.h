#pragma once
// Blocks of equal-sized elements with a free list threaded through the
// freed elements' first word. When every block is in use, the pool adds a
// block as large as its first, so a galaxy larger than the pool was sized
// for allocates once as it grows and never again per tick; allocation never
// fails and never reports. Blocks stay until the pool is destroyed; after
// that, and in a pool of no capacity, elements come from the heap and are
// counted as overflow. The pool hands out raw memory: owners construct and
// destroy their objects in it.
//
// Elements never handed out are taken in block order after the free list,
// so a block is touched only as far as it is used: a pool sized for the
// largest game costs a small one only the memory it fills.
//
// The element size is the owner's type size, raised to hold the free-list
// pointer and rounded up to the alignment, so the layout follows the types
// of this build.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarv {

class Pool {
public:
    Pool(int32_t elementSize, int32_t capacity, int32_t alignment = alignof(std::max_align_t));
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    template <class T>
    static Pool For(int32_t capacity)
    {
        return Pool(static_cast<int32_t>(sizeof(T)), capacity, static_cast<int32_t>(alignof(T)));
    }

    // Allocates the first block; Allocate does it on first use when nobody
    // has.
    void Init();
    void* Allocate();
    // Adds blocks until the pool holds at least that many elements, so that
    // a pool expected to grow does so before it is used rather than as it
    // fills; a reserved block is touched only as far as it is used.
    void Reserve(int32_t elements);
    // Null is ignored. Elements outside the blocks go back to the heap.
    void Free(void* element);
    // Frees the blocks; elements still out become invalid. Later allocations
    // come from the heap.
    void Destroy();

    bool Contains(const void* element) const;
    int32_t ElementSize() const { return elementSize_; }
    // The elements of all blocks made so far (of the first before any).
    int32_t Capacity() const;
    int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }
    int32_t Used() const { return used_; }
    int32_t OverflowCount() const { return overflowCount_; }

private:
    void AddBlock();
    bool InBlock(const std::byte* block, const void* element) const;
    void* AllocateFromHeap() const;
    void FreeToHeap(void* element) const;

    int32_t elementSize_;
    int32_t alignment_;
    int32_t used_ = 0;
    // Elements a block holds; 0 once destroyed.
    int32_t blockCapacity_;
    int32_t overflowCount_ = 0;
    // The block whose elements from untouched_ on have never been handed
    // out; the blocks after it were reserved and are untouched whole.
    int32_t carving_ = 0;
    int32_t untouched_ = 0;
    // In the order made; the newest last.
    std::vector<std::byte*> blocks_;
    void* freeHead_ = nullptr;
};

} // namespace Tarv
