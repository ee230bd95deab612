#pragma once
// The display's gamma ramp, owned by the engine core. This build opens no
// display, so the ramp holds nothing: it hears the "Gamma" setting and the
// render device and does nothing with either.

#include "files/Settings.h"
#include "foundation/Core.h"

#include <cstdint>

namespace Tarv {

class GammaRamp final : public SettingsCallback, public D3D9DeviceChangeCallback {
public:
    void OnSettingChanged(int32_t) override {}
    void OnDeviceCreated() override {}
    void OnDeviceDestroyed() override {}
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}
};

} // namespace Tarv
