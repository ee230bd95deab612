#pragma once
// One shader effect file of the render layer, known by its number in the
// effect table (PipelineEffectSystem.h). It keeps the located file, the
// device effect, the handles of the effect's parameters by the engine's
// parameter number, and which of three named techniques it runs.
//
// Drawing with an effect follows one protocol: make it active, set and
// commit parameters, draw once per pass between BeginPass and EndPass, make
// it inactive. The flags keep that bookkeeping with or without a device;
// without a device effect there are no passes, so nothing is drawn.

#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "platform/RenderDevice.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Texture;

class PipelineEffect {
public:
    static constexpr int32_t kParameterCount = 72;
    static constexpr int32_t kTechniqueCount = 3;

    // Parameter numbers with a role in the render layer.
    enum Parameter : int32_t {
        kParameterBatchState = 1,    // a 3D batch's state value, set as it starts
        kParameterTexture = 4,       // the main texture: 2D and 3D batches, a material's diffuse texture
        kParameterSecondTexture = 5, // the second texture of a 3D batch
        kParameterNormalTexture = 7,
        kParameterTeamColorTexture = 8,
        kParameterSelfIlluminationTexture = 10,
        kParameterMaterialDiffuse = 29,
        kParameterMaterialAmbient = 30,
        kParameterMaterialSpecular = 31,
        kParameterMaterialEmissive = 32,
        kParameterMaterialGlossiness = 34,
    };

    enum Technique : int32_t {
        kRenderWithoutVertexShader = 0,
        kRenderWithoutPixelShader = 1,
        kRenderWithPixelShader = 2,
    };
    // The technique names an effect file offers, by Technique.
    static std::u16string_view TechniqueName(int32_t technique);

    PipelineEffect() = default;
    PipelineEffect(const PipelineEffect&) = delete;
    PipelineEffect& operator=(const PipelineEffect&) = delete;
    ~PipelineEffect();

    // Finds the file in the "PipelineEffect" data folder (reported when
    // missing) and has the device make the effect of it.
    void Load();
    // Takes the device effect (null: none), releasing the one held before,
    // and finds its parameters and techniques: "RenderWithPixelShader" is
    // chosen when offered, else "RenderWithoutPixelShader", else none.
    void SetDeviceEffect(Platform::DeviceEffect* effect);

    // The drawing protocol. MakeActive begins the effect on the device,
    // which tells the pass count.
    void MakeActive();
    void MakeInactive();
    void BeginPass(int32_t pass);
    void EndPass();
    // Calls draw once per pass, inside the pass.
    template <class Draw>
    void RunPasses(Draw draw)
    {
        for (int32_t pass = 0; pass < passCount; ++pass) {
            BeginPass(pass);
            draw();
            EndPass();
        }
    }

    bool HasParameter(int32_t number) const;
    // Each sets only a parameter the effect declares, and marks the
    // parameters changed; the texture's device texture is bound.
    void SetTexture(int32_t number, Texture* texture);
    void SetFloats(int32_t number, std::span<const float> values);
    void Commit();

    FixedString<256> fileName;
    int32_t passCount = -1; // -1 until known
    bool active = false;
    bool inPass = false;
    bool parametersChanged = false;
    FixedArray<Platform::EffectHandle, kParameterCount> parameters;
    FixedArray<Platform::EffectHandle, kTechniqueCount> techniques;
    int32_t chosenTechnique = -1;
    Platform::DeviceEffect* deviceEffect = nullptr;
    int32_t techniqueCount = 0;
    FixedString<256> path;

private:
    bool begun_ = false;
};

} // namespace Tarv
