#pragma once
// One of a batcher's dynamic buffers: the device buffer and the write
// position into it. The batcher keeps its positions whether or not a
// device is open; the device buffer is made on the first lock while one is
// and dropped when the device is lost. A buffer that starts over gives up
// what it held on its next lock rather than being made again.

#include "platform/RenderDevice.h"

#include <cstdint>

namespace Tarv {

class DynamicBuffer {
public:
    DynamicBuffer(Platform::BufferKind kind, int32_t capacity) : kind_(kind), capacity_(capacity) {}
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;
    ~DynamicBuffer() { Release(); }

    int32_t Capacity() const { return capacity_; }
    int32_t Position() const { return position_; }
    int32_t Free() const { return capacity_ - position_; }
    bool DiscardPending() const { return discard_; }
    bool IsLocked() const { return locked_; }
    Platform::DeviceBuffer* DeviceBuffer() const { return buffer_; }

    void StartOver()
    {
        position_ = 0;
        discard_ = true;
    }
    // Locks count items at the write position and moves the position past
    // them. Null without a device; the position moves all the same.
    template <class T>
    T* Lock(int32_t count)
    {
        return static_cast<T*>(LockItems(count));
    }
    void Unlock();
    // Drops the device buffer; writing starts again at 0.
    void Release();

private:
    void* LockItems(int32_t count);

    Platform::BufferKind kind_;
    int32_t capacity_;
    Platform::DeviceBuffer* buffer_ = nullptr;
    int32_t position_ = 0;
    bool discard_ = false;
    bool locked_ = false;
};

} // namespace Tarv
