/*
 * Moves file textures from the pending queue to the ready queue and hands them out one at a time,
 * the most requested first. Each public method takes the lock for its whole length; the private
 * helpers rely on the caller holding it, and must not take it themselves because the mutex is not
 * recursive.
 */
#include "media/render/TextureLoader.h"

#include "media/render/FileTexture.h"

#include <algorithm>

namespace Tarv {

void TextureLoader::Queue(FileTexture* texture)
{
    const std::lock_guard<std::mutex> guard(lock_);
    texture->finished = false;
    // Listed twice, a texture deleted later would stay behind in the queue.
    if (!pending_.Contains(texture) && !ready_.Contains(texture))
        pending_.PushBack(texture);
}

void TextureLoader::Remove(FileTexture* texture)
{
    const std::lock_guard<std::mutex> guard(lock_);
    RemoveAll(pending_, texture);
    RemoveAll(ready_, texture);
    texture->loadReady = false;
}

void TextureLoader::Cancel(FileTexture* texture)
{
    const std::lock_guard<std::mutex> guard(lock_);
    // Only a texture whose data was ready counts as finished; one still pending leaves the queue
    // with finished unchanged.
    if (texture->loadReady) {
        texture->loadReady = false;
        texture->finished = true;
    }
    RemoveAll(pending_, texture);
    RemoveAll(ready_, texture);
}

void TextureLoader::MarkReady(FileTexture* texture)
{
    const std::lock_guard<std::mutex> guard(lock_);
    // A texture that was removed or cancelled meanwhile is no longer pending, so a late call
    // cannot put it back in a queue.
    if (!pending_.Remove(texture))
        return;
    texture->loadReady = true;
    ready_.PushBack(texture);
}

FileTexture* TextureLoader::FinishMostRequested()
{
    const std::lock_guard<std::mutex> guard(lock_);
    FileTexture* finished = nullptr;
    if (ready_.Count() > 0) {
        // Sorted on every call, since request counts may have changed while textures waited.
        // Counts of 2, 7 and 5 hand out the 7. Making the device texture is left to the caller,
        // after the lock is released.
        SortByRequests(ready_);
        FileTexture* texture = ready_[0];
        ready_.RemoveAt(0);
        if (texture->loadReady) {
            texture->loadReady = false;
            texture->finished = true;
            finished = texture;
        }
    }
    SortByRequests(pending_);
    return finished;
}

int32_t TextureLoader::PendingCount() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return pending_.Count();
}

int32_t TextureLoader::ReadyCount() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return ready_.Count();
}

bool TextureLoader::IsQueued(const FileTexture* texture) const
{
    const std::lock_guard<std::mutex> guard(lock_);
    FileTexture* key = const_cast<FileTexture*>(texture);
    return pending_.Contains(key) || ready_.Contains(key);
}

void TextureLoader::RemoveAll(DynamicVector<FileTexture*, 1>& queue, FileTexture* texture)
{
    while (queue.Remove(texture)) {
    }
}

void TextureLoader::SortByRequests(DynamicVector<FileTexture*, 1>& queue)
{
    // Equal counts come in no particular order.
    std::sort(queue.begin(), queue.end(),
              [](const FileTexture* a, const FileTexture* b) { return a->requestCount > b->requestCount; });
}

} // namespace Tarv
