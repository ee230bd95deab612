#pragma once
// The table of the render layer's 34 shader effects, by effect number
// (PipelineEffectNames.h). The effects are loaded when the render device
// is created and released when it is destroyed; without a device every
// entry stays empty and draws nothing.

#include "foundation/Core.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/FixedArray.h"
#include "media/render/PipelineEffect.h"
#include "media/render/PipelineEffectNames.h"

#include <cstdint>

namespace Tarv {

class PipelineEffectSystem final : public D3D9DeviceChangeCallback {
public:
    PipelineEffectSystem();
    PipelineEffectSystem(const PipelineEffectSystem&) = delete;
    PipelineEffectSystem& operator=(const PipelineEffectSystem&) = delete;
    ~PipelineEffectSystem();

    // Null for a number outside the table.
    PipelineEffect* Effect(int32_t number);

    void OnDeviceCreated() override;
    void OnDeviceDestroyed() override;
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}

    // One line per effect, in table order: its chosen technique, or that it
    // has none; drawn at (10, 100) in two columns split at the colon.
    void CollectTechniqueReport(DebugTextRender::StringList& lines) const;
    void WriteTechniqueReport() const;

private:
    FixedArray<PipelineEffect, kPipelineEffectCount> effects_;
};

PipelineEffectSystem& GetPipelineEffectSystem();

} // namespace Tarv
