#pragma once
// The bloom post-process: the scene is drawn into an off-screen target, a
// bloom image is taken from it (down-sampled, then blurred horizontally
// and vertically) and the final picture composed. Its tuning values come
// from one data file. The render targets exist only while a render device
// makes them; the device layer of this build makes none, so the process is
// never active and only its data, activity test and kernels run.

#include "foundation/Core.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Vector3.h"
#include "media/render/TextureSystem.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

class Texture;

// What the post-process has draw the scene: with the bloom effects when
// asked for the bloom image.
class PostProcessSceneCallback {
public:
    virtual void RenderScene(bool bloomPass) = 0;

protected:
    ~PostProcessSceneCallback() = default;
};

class PostProcess final : public D3D9DeviceChangeCallback {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"PostProcessData.postprocessdata";

    static constexpr int32_t kValueCount = 10;
    static constexpr int32_t kDownSampleTaps = 13;
    static constexpr int32_t kBlurTaps = 15;
    static constexpr int32_t kBloomTargetCount = 4;

    // The file's values, in file order.
    enum Value : int32_t {
        kGaussianMultiplier,
        kGaussianStdDev,
        kParticleColorMultiplier,
        kBeamColorMultiplier,
        kShipColorMultiplier,
        kAsteroidColorMultiplier,
        kPlanetCoronaColorMultiplier,
        kStarCoronaColorMultiplier,
        kSkyboxColorMultiplier,
        kSkyboxIntensityThreshold,
    };
    static std::u16string_view ValueLabel(int32_t value);

    // One sample of a kernel: where, in texture units, and how much.
    struct Tap {
        float u = 0.0f;
        float v = 0.0f;
        std::array<float, 4> weight{};
    };

    // A pre-transformed quad over a target of the display's size divided
    // by a divisor: x, y in pixels and u, v, corners top-left, top-right,
    // bottom-left, bottom-right.
    struct ScreenQuad {
        std::array<std::array<float, 4>, 4> corners{};
    };

    PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;
    ~PostProcess();

    // Reads "PostProcessData.postprocessdata"; a missing file keeps the
    // values. False when the file was not read.
    bool Load();
    // "IsPostProcessSceneEnabled" on, "PostProcessFinal.fx" with a chosen
    // technique, and the scene and bloom source targets made.
    bool IsActive() const;
    bool IsBandBoxActive() const;
    // Has the callback draw the bloom image and runs the bloom passes.
    void RenderBloom(PostProcessSceneCallback& scene);
    // The drag-selection box with the band-box effect.
    void DrawBandBox();
    // The four bloom targets side by side, each labelled with its size.
    void DrawDebugTargets();
    // The texture report lines of the targets that exist, sorted.
    void CollectTextureReport(DynamicVector<TextureMemoryInfo>& lines) const;

    // The gaussian exp(-(x² + y²) / (2σ²)) / sqrt(2π σ²) in single
    // precision.
    static float Gaussian(float x, float y, float deviation);
    // Every (j, k) with |j| + |k| <= 2, j then k from -2 to 2.
    std::array<Tap, kDownSampleTaps> DownSampleKernel(int32_t width, int32_t height) const;
    // Taps at 0, i / size and -i / size for i = 1 to 7, along u or v.
    std::array<Tap, kBlurTaps> BlurKernel(int32_t size, bool horizontal) const;

    void OnDeviceCreated() override { state = 2; }
    void OnDeviceDestroyed() override {}
    void OnDeviceReset() override { BuildScreenQuads(); }
    void OnDeviceLost() override { DropTargets(); }

    FixedArray<float, kValueCount> values;
    int32_t state = 0;
    // For display divisors 1, 4 and 8.
    std::array<ScreenQuad, 3> screenQuads{};
    // Device targets: scene source and destination, then the bloom scene
    // source, down-sample and horizontal and vertical blur targets. None is
    // made in this build.
    FixedArray<Texture*, 6> targets;

private:
    void BuildScreenQuads();
    void DropTargets();
};

} // namespace Tarv
