#pragma once
// The background-loading queue of file textures. Textures acquired with a
// load value during the game's loading phase wait here instead of loading
// at once: pending until their image data is ready, then ready until the
// texture system's per-frame step finishes the one asked for most.
//
// The queues and the loadReady and finished flags of queued textures are
// shared with the image-loading side and are touched only under the lock.
// This build has no worker that loads images off the main thread, so
// queued textures stay pending unless MarkReady is called, which is what
// such a worker would do when an image has been read.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <mutex>

namespace Tarv {

class FileTexture;

class TextureLoader {
public:
    TextureLoader() = default;
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // Clears finished and appends the texture to the pending queue, once.
    void Queue(FileTexture* texture);
    // Takes the texture off both queues; its loadReady is cleared.
    void Remove(FileTexture* texture);
    // Takes the texture off both queues; a texture whose data was ready is
    // finished.
    void Cancel(FileTexture* texture);
    // The image-loading side: the texture's data is ready.
    void MarkReady(FileTexture* texture);
    // Finishes the ready texture with the most requests (null when none is
    // ready), then orders the pending queue by requests, most first.
    FileTexture* FinishMostRequested();

    int32_t PendingCount() const;
    int32_t ReadyCount() const;
    bool IsQueued(const FileTexture* texture) const;

    // Set by the game's loading phase: textures acquired meanwhile with a
    // load value load in the background.
    bool active = false;

private:
    static void RemoveAll(DynamicVector<FileTexture*, 1>& queue, FileTexture* texture);
    static void SortByRequests(DynamicVector<FileTexture*, 1>& queue);

    mutable std::mutex lock_;
    DynamicVector<FileTexture*, 1> pending_;
    DynamicVector<FileTexture*, 1> ready_;
};

} // namespace Tarv
