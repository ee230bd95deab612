#pragma once
// A cube-map texture from an image file, shared by base name and counted
// like file textures (TextureSystem::AcquireCubeTexture).

#include "foundation/text/FixedString.h"
#include "media/render/Texture.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FileCubeTexture final : public Texture {
public:
    FileCubeTexture(std::u16string_view path, std::u16string_view baseName) : path(path), baseName(baseName) {}
    ~FileCubeTexture() override { ReleaseManaged(); }

    Platform::DeviceTexture* GetDeviceTexture() override { return deviceTexture; }
    // Loads the cube map when its file was found and none is loaded.
    void CreateManaged() override;
    void ReleaseManaged() override;
    void CreateDefaultPool() override {}
    void ReleaseDefaultPool() override {}
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }

    FixedString<256> path; // empty when no file was found
    FixedString<256> baseName;
    int32_t referenceCount = 0;
    Platform::DeviceTexture* deviceTexture = nullptr;
};

} // namespace Tarv
