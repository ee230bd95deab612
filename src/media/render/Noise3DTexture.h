#pragma once
// The one 3-D noise texture, "turbulence.dds" in the textures folder. It
// lives in the device's default pool: made when the device is reset,
// dropped when it is lost.

#include "media/render/Texture.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Noise3DTexture final : public Texture {
public:
    static constexpr std::u16string_view kFileName = u"turbulence.dds";

    Noise3DTexture() = default;
    ~Noise3DTexture() override { ReleaseDefaultPool(); }

    Platform::DeviceTexture* GetDeviceTexture() override { return deviceTexture; }
    void CreateManaged() override {}
    void ReleaseManaged() override {}
    // Finds the file in the "Textures" data folder (reported when missing)
    // and has the device make the volume texture of it.
    void CreateDefaultPool() override;
    void ReleaseDefaultPool() override;
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }

    Platform::DeviceTexture* deviceTexture = nullptr;
};

} // namespace Tarv
