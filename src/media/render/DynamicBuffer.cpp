/*
 * Hands out stretches of a device buffer from front to back, making the buffer on first need.
 */
#include "media/render/DynamicBuffer.h"

#include "foundation/Core.h"

namespace Tarv {

void* DynamicBuffer::LockItems(int32_t count)
{
    Platform::RenderDevice& device = GetCore().RenderDevice();
    const int32_t first = position_;
    position_ += count;
    if (!buffer_ && device.IsOpen())
        buffer_ = device.CreateBuffer(kind_, capacity_);
    if (!buffer_)
        return nullptr;
    void* items = device.LockBuffer(buffer_, first, count, discard_);
    // Only the first lock after StartOver discards; later ones must keep what was written since.
    discard_ = false;
    locked_ = items != nullptr;
    return items;
}

void DynamicBuffer::Unlock()
{
    // Makes an Unlock after a failed lock harmless.
    if (!locked_)
        return;
    GetCore().RenderDevice().UnlockBuffer(buffer_);
    locked_ = false;
}

void DynamicBuffer::Release()
{
    if (buffer_)
        GetCore().RenderDevice().ReleaseBuffer(buffer_);
    buffer_ = nullptr;
    position_ = 0;
    discard_ = false;
    locked_ = false;
}

} // namespace Tarv
