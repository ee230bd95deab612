#include "foundation/containers/Pool.h"

#include <cstring>
#include <functional>
#include <new>

namespace Tarv {

namespace {

int32_t RoundUp(int32_t value, int32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

void* NextFree(void* element)
{
    void* next;
    std::memcpy(&next, element, sizeof next);
    return next;
}

void SetNextFree(void* element, void* next)
{
    std::memcpy(element, &next, sizeof next);
}

} // namespace

Pool::Pool(int32_t elementSize, int32_t capacity, int32_t alignment)
    : alignment_(alignment < static_cast<int32_t>(alignof(void*)) ? static_cast<int32_t>(alignof(void*)) : alignment),
      capacity_(capacity < 0 ? 0 : capacity)
{
    const int32_t pointerSize = static_cast<int32_t>(sizeof(void*));
    elementSize_ = RoundUp(elementSize < pointerSize ? pointerSize : elementSize, alignment_);
}

Pool::~Pool()
{
    Destroy();
}

void Pool::Init()
{
    if (blockMade_ || capacity_ == 0)
        return;
    block_ = static_cast<std::byte*>(::operator new(static_cast<size_t>(capacity_) * static_cast<size_t>(elementSize_),
                                                    std::align_val_t(static_cast<size_t>(alignment_))));
    untouched_ = 0;
    freeHead_ = nullptr;
    blockMade_ = true;
}

void* Pool::Allocate()
{
    Init();
    if (freeHead_) {
        void* element = freeHead_;
        freeHead_ = NextFree(element);
        ++used_;
        return element;
    }
    if (untouched_ < capacity_) {
        ++used_;
        return block_ + static_cast<ptrdiff_t>(untouched_++) * elementSize_;
    }
    ++overflowCount_;
    return AllocateFromHeap();
}

void Pool::Free(void* element)
{
    if (!element)
        return;
    if (Contains(element)) {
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
    if (blockMade_)
        ::operator delete(block_, std::align_val_t(static_cast<size_t>(alignment_)));
    blockMade_ = false;
    used_ = 0;
    capacity_ = 0;
    untouched_ = 0;
    block_ = nullptr;
    freeHead_ = nullptr;
}

bool Pool::Contains(const void* element) const
{
    if (!block_)
        return false;
    const std::byte* end = block_ + static_cast<ptrdiff_t>(capacity_) * elementSize_;
    std::less<const void*> before;
    return !before(element, block_) && before(element, end);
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
