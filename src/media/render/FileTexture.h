#pragma once
// A texture loaded from an image file in the textures folder, shared by
// every caller that names the same base file name (folder and extension
// ignored) and counted; TextureSystem creates, shares and deletes them.
//
// A texture acquired with a load value while the background loader is
// active waits in the loader's queue instead of loading at once; until it
// is finished it has no device texture, and every request for its device
// texture is counted so the most wanted one finishes first.

#include "foundation/text/FixedString.h"
#include "media/render/Texture.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

struct TextureLoadOptions {
    bool loadFlag = false;
    // -1 loads at once; other values allow loading in the background.
    int32_t loadValue = -1;
    // Stored with the texture; the texture system does not read it.
    int32_t extra = -1;
};

class TextureLoader;

class FileTexture final : public Texture {
public:
    FileTexture(std::u16string_view path, std::u16string_view baseName, const TextureLoadOptions& options,
                bool fileFound);
    ~FileTexture() override;

    std::u16string_view GetName() const override { return baseName.View(); }
    Platform::DeviceTexture* GetDeviceTexture() override;
    // Loads the image now, or queues it with the background loader.
    void CreateManaged() override;
    // Leaves the loader's queues and drops the device texture.
    void ReleaseManaged() override;
    void CreateDefaultPool() override {}
    void ReleaseDefaultPool() override {}
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;

    // Has the device make the texture of the file, when it was found and
    // none exists yet.
    void LoadDeviceTexture();
    void DropDeviceTexture();

    FixedString<256> path;     // the located image file; empty when none was found
    FixedString<256> baseName; // the sharing key
    TextureLoadOptions options;
    bool fileFound = false;
    int32_t referenceCount = 0;
    Platform::DeviceTexture* deviceTexture = nullptr;
    bool loadsInBackground = false;
    // Kept under the background loader's lock while queued.
    bool loadReady = false;
    bool finished = false;
    int32_t requestCount = 0;
    // The queue it loads through in the background; null for a texture of
    // no texture system.
    TextureLoader* loader = nullptr;
};

} // namespace Tarv
