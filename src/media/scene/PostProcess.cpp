/*
 * Turns the file's tuning values into gaussian sample kernels and runs the bloom effect with them.
 * RenderBloom drives a frame: the callback draws the scene first, then the down-sample, horizontal
 * and vertical blur kernels go to the same effect in that order. IsActive gates this, so clearing
 * the target pointers when the device is lost also switches the bloom off. A device reset
 * recomputes the quads, whose corners depend on the display size.
 */
#include "media/scene/PostProcess.h"

#include "files/Settings.h"
#include "foundation/DebugTextRender.h"
#include "foundation/math/FloatMath.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim2D.h"
#include "media/render/Texture.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneGameCallback.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tarv {

namespace {

// Indexes both targets and kTargetNames. The four bloom entries must stay consecutive, since
// DrawDebugTargets reaches them by adding 0 to 3 to kBloomSceneSource.
enum Target : int32_t {
    kSceneSource,
    kSceneDestination,
    kBloomSceneSource,
    kBloomDownSample,
    kBloomBlurH,
    kBloomBlurV,
};

constexpr std::u16string_view kTargetNames[] = {u"m_sceneSrcTexture",        u"m_sceneDstTexture",
                                                u"m_bloomSceneSrcTexture",   u"m_bloomDownSampleTexture",
                                                u"m_bloomBlurHTexture",      u"m_bloomBlurVTexture"};

// Indexed by PostProcess::Value: Load pairs label i with values[i], so a reordering here has to be
// made in that enum as well.
constexpr std::u16string_view kValueLabels[] = {
    u"gaussianMultiplier",          u"gaussianStdDev",           u"particleColorMultiplier",
    u"beamColorMultiplier",         u"shipColorMultiplier",      u"asteroidColorMultiplier",
    u"planetCoronaColorMultiplier", u"starCoronaColorMultiplier", u"skyboxColorMultiplier",
    u"skyboxIntensityThreshold"};

// Offsets as (u, v) pairs and weights four to a tap, as the effect takes
// them.
template <size_t N>
void HandTaps(PipelineEffect& effect, const std::array<PostProcess::Tap, N>& taps)
{
    // Flattened in tap order: the 13 down-sample taps become 26 offsets and 52 weights, the 15
    // blur taps 30 and 60.
    std::vector<float> offsets;
    std::vector<float> weights;
    for (const PostProcess::Tap& tap : taps) {
        offsets.insert(offsets.end(), {tap.u, tap.v});
        weights.insert(weights.end(), tap.weight.begin(), tap.weight.end());
    }
    effect.SetFloats(kParameterSampleOffsets, offsets);
    effect.SetFloats(kParameterSampleWeights, weights);
    effect.Commit();
    effect.RunPasses([] {});
}

} // namespace

std::u16string_view PostProcess::ValueLabel(int32_t value)
{
    return value >= 0 && value < kValueCount ? kValueLabels[value] : std::u16string_view();
}

PostProcess::PostProcess()
{
    for (float& value : values)
        value = 0.0f;
    // Gaussian divides by the squared deviation, so a zero here would make the centre tap 0 / 0.
    // With 1 the kernels stay finite even if no file is read, while the zero multiplier keeps the
    // blur weights at 0.
    values[kGaussianStdDev] = 1.0f;
    for (Texture*& target : targets)
        target = nullptr;
    GetCore().AddDeviceChangeCallback(this);
}

PostProcess::~PostProcess()
{
    // The core was given this object's address in the constructor, so it has to be withdrawn
    // before the object goes.
    GetCore().RemoveDeviceChangeCallback(this);
}

bool PostProcess::Load()
{
    return ReadSceneDataFile(kFileName, [this](Archive& archive) {
        for (int32_t i = 0; i < kValueCount; ++i)
            archive.ReadFloat(kValueLabels[i], values[i]);
    });
}

bool PostProcess::IsActive() const
{
    const PipelineEffect* final = GetPipelineEffectSystem().Effect(kEffectPostProcessFinal);
    return GetSettings().GetBool(kSettingIsPostProcessSceneEnabled) && final && final->chosenTechnique != -1 &&
           targets[kSceneSource] && targets[kBloomSceneSource];
}

bool PostProcess::IsBandBoxActive() const
{
    const PipelineEffect* bandBox = GetPipelineEffectSystem().Effect(kEffectBandBox);
    // Stricter than IsActive: the band-box effect must have chosen its pixel-shader technique, and
    // any other choice counts as inactive.
    return IsActive() && bandBox && bandBox->chosenTechnique == PipelineEffect::kRenderWithPixelShader;
}

// The deviation must not be zero. With deviation 1 the centre gives about 0.399 and a point one
// step away about 0.242.
float PostProcess::Gaussian(float x, float y, float deviation)
{
    const float variance = deviation * deviation;
    const float exponent = -(x * x + y * y) / (2.0f * variance);
    return static_cast<float>(std::exp(static_cast<double>(exponent))) / Sqrt(2.0f * kPi * variance);
}

std::array<PostProcess::Tap, PostProcess::kDownSampleTaps> PostProcess::DownSampleKernel(int32_t width,
                                                                                        int32_t height) const
{
    std::array<Tap, kDownSampleTaps> taps{};
    int32_t n = 0;
    for (int32_t j = -2; j <= 2; ++j) {
        for (int32_t k = -2; k <= 2; ++k) {
            // Leaves a diamond of 1 + 3 + 5 + 3 + 1 = 13 taps out of the 5 by 5 square, exactly
            // filling the array.
            if (std::abs(j) + std::abs(k) > 2)
                continue;
            Tap& tap = taps[n++];
            // A step is one texel of the given size: j = -2 at width 1920 gives about -0.00104. A
            // size of zero gives offset 0 instead of a division by zero.
            tap.u = width > 0 ? static_cast<float>(j) / static_cast<float>(width) : 0.0f;
            tap.v = height > 0 ? static_cast<float>(k) / static_cast<float>(height) : 0.0f;
            tap.weight.fill(Gaussian(static_cast<float>(j), static_cast<float>(k), 1.0f));
        }
    }
    return taps;
}

std::array<PostProcess::Tap, PostProcess::kBlurTaps> PostProcess::BlurKernel(int32_t size, bool horizontal) const
{
    std::array<Tap, kBlurTaps> taps{};
    const float multiplier = values[kGaussianMultiplier];
    const float deviation = values[kGaussianStdDev];
    taps[0].weight.fill(multiplier * Gaussian(0.0f, 0.0f, deviation));
    // Taps 1 to 7 lie on the positive side and 8 to 14 mirror them with the same weight. For size
    // 480, i = 3 puts tap 3 at 0.00625 and tap 10 at -0.00625.
    for (int32_t i = 1; i <= 7; ++i) {
        const float offset = size > 0 ? static_cast<float>(i) / static_cast<float>(size) : 0.0f;
        Tap& tap = taps[i];
        (horizontal ? tap.u : tap.v) = offset;
        tap.weight.fill(multiplier * Gaussian(static_cast<float>(i), 0.0f, deviation));
        Tap& mirrored = taps[i + 7];
        mirrored = tap;
        (horizontal ? mirrored.u : mirrored.v) = -offset;
    }
    return taps;
}

void PostProcess::RenderBloom(PostProcessSceneCallback& scene)
{
    if (!IsActive())
        return;
    // Drawn before the bloom effect is made active, so the scene's own effects are not run inside
    // it.
    scene.RenderScene(true);
    PipelineEffect* bloom = GetPipelineEffectSystem().Effect(kEffectPostProcessBloom);
    if (!bloom)
        return;
    bloom->MakeActive();
    bloom->SetFloats(kParameterPostProcessValues, std::span<const float>(values.Data(), kValueCount));
    // The blur steps in quarter-size texels, so a 1920 by 1080 display blurs with 480 and 270,
    // while the down-sample kernel steps in full-size ones.
    const int32_t width = GetCore().width / 4;
    const int32_t height = GetCore().height / 4;
    HandTaps(*bloom, DownSampleKernel(GetCore().width, GetCore().height));
    // Blurring each direction separately takes 15 + 15 taps where a square kernel would need 225.
    HandTaps(*bloom, BlurKernel(width, true));
    HandTaps(*bloom, BlurKernel(height, false));
    bloom->MakeInactive();
}

void PostProcess::DrawBandBox()
{
    if (PipelineEffect* bandBox = GetPipelineEffectSystem().Effect(kEffectBandBox)) {
        bandBox->MakeActive();
        bandBox->RunPasses([] {});
        bandBox->MakeInactive();
    }
    // The outline does not depend on the band-box effect and is drawn even when that is absent.
    Prim2D& prim2D = GetPrim2D();
    prim2D.Start(kEffectPrim2D, nullptr);
    prim2D.DrawRectOutline(GetSceneGame().GetBandBoxColor(), GetSceneGame().GetDragSelectionRect(), 1);
    prim2D.Stop();
}

void PostProcess::DrawDebugTargets()
{
    static constexpr std::u16string_view kLabels[kBloomTargetCount] = {u"Bloom:SceneSrc", u"Bloom:DownSample",
                                                                      u"Bloom:HBlur", u"Bloom:VBlur"};
    const Color black = Color::Named(NamedColor::Black);
    const Color white = Color::Named(NamedColor::White);
    const Color red = Color::Named(NamedColor::Red);
    Prim2D& prim2D = GetPrim2D();
    for (int32_t i = 0; i < kBloomTargetCount; ++i) {
        Texture* target = targets[kBloomSceneSource + i];
        // Boxes are 240 wide with a gap of 10, so the second spans 250 to 490.
        const IntRect box{250 * i, 0, 250 * i + 240, 200};
        prim2D.Start(kEffectPrim2D, nullptr);
        prim2D.FillRect(black, box);
        prim2D.SetTexture(target);
        prim2D.DrawTexturedRect(white, TextureQuad{}, box, 0.0f);
        prim2D.SetTexture(nullptr);
        prim2D.DrawRectOutline(red, box, 1);
        prim2D.Stop();
        // A target that does not exist still gets its black box and outline, but no label, as the
        // size is read from it.
        if (target) {
            DebugTextRender::StringList label;
            DebugTextRender::PrintPlain(label, red, u"%s [%d x %d]", kLabels[i], target->GetWidth(),
                                        target->GetHeight());
            DebugTextRender::DrawStrings(Point{box.left + 5, box.top + 5}, label, DebugTextRender::kAlignLeft, false,
                                         u' ');
        }
    }
}

void PostProcess::CollectTextureReport(DynamicVector<TextureMemoryInfo>& lines) const
{
    // Sorted apart from the caller's list, so lines already in the report keep their places.
    std::vector<TextureMemoryInfo> found;
    for (int32_t i = 0; i < targets.Count(); ++i) {
        if (Texture* target = targets[i])
            found.push_back(TextureMemoryInfo{FixedString<256>(kTargetNames[i]), target->GetWidth(),
                                              target->GetHeight(), 0, 32, 0});
    }
    std::sort(found.begin(), found.end(),
              [](const TextureMemoryInfo& a, const TextureMemoryInfo& b) { return a.name.View() < b.name.View(); });
    for (const TextureMemoryInfo& line : found)
        lines.PushBack(line);
}

void PostProcess::BuildScreenQuads()
{
    static constexpr int32_t kDivisors[3] = {1, 4, 8};
    for (int32_t q = 0; q < 3; ++q) {
        const auto width = static_cast<float>(GetCore().width / kDivisors[q]);
        const auto height = static_cast<float>(GetCore().height / kDivisors[q]);
        // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels
        // up with pixels. A quarter quad at width 1920 runs from -0.5 to 479.5.
        screenQuads[q].corners = {{{-0.5f, -0.5f, 0.0f, 0.0f},
                                   {width - 0.5f, -0.5f, 1.0f, 0.0f},
                                   {-0.5f, height - 0.5f, 0.0f, 1.0f},
                                   {width - 0.5f, height - 0.5f, 1.0f, 1.0f}}};
    }
}

void PostProcess::DropTargets()
{
    for (Texture*& target : targets)
        target = nullptr;
}

} // namespace Tarv
