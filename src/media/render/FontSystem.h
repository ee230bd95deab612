#pragma once
// The 34 fonts of the interface, one per font usage, each defined by
// "<usage name>.font" in the "Font" data folder. Fonts are loaded once at
// start-up and again whenever their files are reloaded; their device fonts
// follow the render device while the font system is loaded.

#include "foundation/Core.h"
#include "foundation/containers/FixedArray.h"
#include "media/render/Font.h"

#include <cstdint>

namespace Tarv {

class FontSystem final : public D3D9DeviceChangeCallback {
public:
    FontSystem();
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;
    ~FontSystem();

    // Reads every usage's definition and joins the device-change receivers
    // (making the device fonts when a device exists). Always true.
    bool LoadFonts();
    // Leaves the receivers (dropping the device fonts when a device
    // exists).
    void UnloadFonts();

    // Null for a usage outside the table.
    Font* GetFont(int32_t usage);

    void OnDeviceCreated() override;
    void OnDeviceDestroyed() override;
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}

private:
    FixedArray<Font, kFontUsageCount> fonts_;
};

FontSystem& GetFontSystem();

} // namespace Tarv
