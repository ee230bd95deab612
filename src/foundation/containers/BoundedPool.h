#pragma once
// Objects of one type in a fixed block whose size is chosen at run time.
// Unlike the plain Pool, a full block refuses: a particle, simulation or
// asteroid that finds no room is simply not made, so the frame never
// allocates and the counts stay within what the settings allow.

#include "foundation/containers/Pool.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Tarv {

template <class T>
class BoundedPool {
public:
    BoundedPool() = default;
    BoundedPool(const BoundedPool&) = delete;
    BoundedPool& operator=(const BoundedPool&) = delete;

    // Builds a block of `capacity` objects (0 or less: none, so every
    // Create refuses); nothing may be out of the block it replaces.
    void Init(int32_t capacity)
    {
        pool_ = std::make_unique<Pool>(static_cast<int32_t>(sizeof(T)), capacity, static_cast<int32_t>(alignof(T)));
        pool_->Init();
    }
    // Frees the block; afterwards every Create refuses.
    void Release() { pool_.reset(); }

    int32_t Capacity() const { return pool_ ? pool_->Capacity() : 0; }
    int32_t Used() const { return pool_ ? pool_->Used() : 0; }
    bool IsFull() const { return Used() >= Capacity(); }

    // A new object in the block; null when the block is full.
    template <class... Args>
    T* Create(Args&&... args)
    {
        if (IsFull())
            return nullptr;
        return new (pool_->Allocate()) T(std::forward<Args>(args)...);
    }
    void Destroy(T* object)
    {
        if (!object)
            return;
        object->~T();
        pool_->Free(object);
    }

private:
    std::unique_ptr<Pool> pool_;
};

} // namespace Tarv
