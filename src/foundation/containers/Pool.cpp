/*
 * Carves equal-sized elements out of large aligned blocks and recycles them through a list linked
 * inside the freed elements themselves. Allocate tries that list first, then the untouched part of
 * the current block, then the next reserved or a newly added block. Free uses the address to
 * decide whether an element rejoins the list or returns to the heap. Destroy sets the block
 * capacity to zero, which is what sends later allocations to the heap.
 */
#include "foundation/containers/Pool.h"

#include <cstring>
#include <functional>
#include <new>

// Under AddressSanitizer the elements not handed out are poisoned, so a use
// of an entity after it went back to its pool is reported as one of freed
// heap memory would be, though the pool keeps the memory.
#if defined(__SANITIZE_ADDRESS__)
#define TARV_POOL_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARV_POOL_POISONING 1
#endif
#endif
#ifdef TARV_POOL_POISONING
#include <sanitizer/asan_interface.h>
#endif

namespace Tarv {

namespace {

void Poison([[maybe_unused]] const void* begin, [[maybe_unused]] size_t size)
{
#ifdef TARV_POOL_POISONING
    ASAN_POISON_MEMORY_REGION(begin, size);
#endif
}

void Unpoison([[maybe_unused]] const void* begin, [[maybe_unused]] size_t size)
{
#ifdef TARV_POOL_POISONING
    ASAN_UNPOISON_MEMORY_REGION(begin, size);
#endif
}

size_t BlockBytes(int32_t capacity, int32_t elementSize)
{
    // Both factors are widened before multiplying, as 50,000 elements of 50,000 bytes would
    // already overflow an int32_t.
    return static_cast<size_t>(capacity) * static_cast<size_t>(elementSize);
}

int32_t RoundUp(int32_t value, int32_t multiple)
{
    // The integer division drops the remainder: 20 to a multiple of 16 is 35 / 16 * 16 = 32.
    return (value + multiple - 1) / multiple * multiple;
}

// The link is read and written through an unpoisoned window that is
// poisoned again at once, so a freed element stays poisoned whole.
void* NextFree(void* element)
{
    void* next;
    Unpoison(element, sizeof next);
    std::memcpy(&next, element, sizeof next);
    Poison(element, sizeof next);
    return next;
}

void SetNextFree(void* element, void* next)
{
    Unpoison(element, sizeof next);
    std::memcpy(element, &next, sizeof next);
    Poison(element, sizeof next);
}

} // namespace

Pool::Pool(int32_t elementSize, int32_t capacity, int32_t alignment)
    : alignment_(alignment < static_cast<int32_t>(alignof(void*)) ? static_cast<int32_t>(alignof(void*)) : alignment),
      blockCapacity_(capacity < 0 ? 0 : capacity)
{
    const int32_t pointerSize = static_cast<int32_t>(sizeof(void*));
    // Set in the body because elementSize_ is declared before alignment_, so an initializer for it
    // would read alignment_ too early.
    elementSize_ = RoundUp(elementSize < pointerSize ? pointerSize : elementSize, alignment_);
}

Pool::~Pool()
{
    Destroy();
}

void Pool::Init()
{
    if (blocks_.empty() && blockCapacity_ > 0)
        AddBlock();
}

void Pool::AddBlock()
{
    const size_t bytes = BlockBytes(blockCapacity_, elementSize_);
    blocks_.push_back(static_cast<std::byte*>(::operator new(bytes, std::align_val_t(static_cast<size_t>(alignment_)))));
    Poison(blocks_.back(), bytes);
}

void Pool::Reserve(int32_t elements)
{
    // Without a block capacity, Capacity() would stay 0 and the loop below would never end.
    if (blockCapacity_ <= 0)
        return;
    // Must come first: with no blocks Capacity() already reports one, so the loop could stop with
    // nothing allocated.
    Init();
    while (Capacity() < elements)
        AddBlock();
}

void* Pool::Allocate()
{
    Init();
    // The element freed last is handed out first, and its link must be read before the owner
    // overwrites it.
    if (freeHead_) {
        void* element = freeHead_;
        freeHead_ = NextFree(element);
        ++used_;
        Unpoison(element, static_cast<size_t>(elementSize_));
        return element;
    }
    // After Init, blocks are missing only when the block capacity is 0.
    if (blocks_.empty()) {
        ++overflowCount_;
        return AllocateFromHeap();
    }
    // With blocks of 4 and a single block, the fifth element finds untouched_ at 4 and carving_ +
    // 1 equal to 1, so a block is added and carving restarts at its element 0.
    if (untouched_ == blockCapacity_) {
        // Blocks reserved ahead are carved in turn before one is added.
        if (carving_ + 1 == BlockCount())
            AddBlock();
        ++carving_;
        untouched_ = 0;
    }
    ++used_;
    std::byte* element = blocks_[static_cast<size_t>(carving_)] + static_cast<ptrdiff_t>(untouched_++) * elementSize_;
    Unpoison(element, static_cast<size_t>(elementSize_));
    return element;
}

void Pool::Free(void* element)
{
    if (!element)
        return;
    // Only the address range is tested, so the caller must pass a pointer exactly as Allocate
    // returned it, and only once; a second Free would link the element to itself.
    if (Contains(element)) {
        Poison(element, static_cast<size_t>(elementSize_));
        SetNextFree(element, freeHead_);
        freeHead_ = element;
        --used_;
        return;
    }
    FreeToHeap(element);
    --overflowCount_;
}

void Pool::Destroy()
{
    for (std::byte* block : blocks_) {
        // Lifts the poison before the memory goes back to the heap; the size needs blockCapacity_,
        // which is therefore cleared only after the loop.
        Unpoison(block, BlockBytes(blockCapacity_, elementSize_));
        ::operator delete(block, std::align_val_t(static_cast<size_t>(alignment_)));
    }
    blocks_.clear();
    blocks_.shrink_to_fit();
    used_ = 0;
    blockCapacity_ = 0;
    carving_ = 0;
    untouched_ = 0;
    freeHead_ = nullptr;
}

int32_t Pool::Capacity() const
{
    const int32_t blocks = blocks_.empty() ? 1 : static_cast<int32_t>(blocks_.size());
    return blockCapacity_ * blocks;
}

bool Pool::Contains(const void* element) const
{
    // Newest first: a grown pool serves most of its elements from there.
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        if (InBlock(*block, element))
            return true;
    }
    return false;
}

bool Pool::InBlock(const std::byte* block, const void* element) const
{
    const std::byte* end = block + static_cast<ptrdiff_t>(BlockBytes(blockCapacity_, elementSize_));
    // std::less orders pointers into unrelated allocations consistently, which the built-in < does
    // not promise.
    std::less<const void*> before;
    return !before(element, block) && before(element, end);
}

void* Pool::AllocateFromHeap() const
{
    return ::operator new(static_cast<size_t>(elementSize_), std::align_val_t(static_cast<size_t>(alignment_)));
}

void Pool::FreeToHeap(void* element) const
{
    ::operator delete(element, std::align_val_t(static_cast<size_t>(alignment_)));
}

} // namespace Tarv
