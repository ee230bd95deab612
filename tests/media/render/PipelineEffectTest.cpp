/*
 * Checks how the shared table of pipeline effects follows the render device. Making a bench
 * creates the effects and destroying it releases them, while the table and its file names live on
 * between tests. Tests that need another technique list or parameter set change the device's
 * description of an effect first and then load it again, since the choice is made at load. The
 * rest checks that values reach only declared parameters, and that the technique report has a line
 * for each effect, loaded or not.
 */
#include "media/render/FileTexture.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/Prim2D.h"
#include "support/DebugTextCapture.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(PipelineEffectSystem, WithoutADeviceEveryEntryIsEmpty)
{
    PipelineEffectSystem& system = GetPipelineEffectSystem();
    // Valid numbers go from 0 to one less than the count; the number just outside either end gives
    // null, not a clamped entry.
    EXPECT_EQ(system.Effect(-1), nullptr);
    EXPECT_EQ(system.Effect(kPipelineEffectCount), nullptr);
    for (int32_t number = 0; number < kPipelineEffectCount; ++number) {
        const PipelineEffect& effect = *system.Effect(number);
        EXPECT_EQ(effect.fileName.View(), GetPipelineEffectFileName(number));
        EXPECT_EQ(effect.passCount, -1);
        EXPECT_EQ(effect.chosenTechnique, -1);
        EXPECT_EQ(effect.deviceEffect, nullptr);
    }
}

TEST(PipelineEffectSystem, EffectsComeAndGoWithTheDevice)
{
    // The table outlives the bench, so its entries can still be looked at after the inner scope
    // ends.
    PipelineEffectSystem& system = GetPipelineEffectSystem();
    {
        // The device lives only as long as this scope, and the closing brace is what sets off the
        // release checked below.
        TestKit::RenderBench bench;
        // One creation for each table entry, made by setting up the bench alone; no test code asks
        // for a load.
        EXPECT_EQ(bench.Calls("CreateEffect").size(), static_cast<size_t>(kPipelineEffectCount));
        const PipelineEffect& prim3D = *system.Effect(4);
        EXPECT_NE(prim3D.deviceEffect, nullptr);
        EXPECT_EQ(prim3D.chosenTechnique, PipelineEffect::kRenderWithPixelShader);
        EXPECT_EQ(prim3D.techniqueCount, 2);
        EXPECT_TRUE(prim3D.path.View().ends_with(u"/PipelineEffect/Prim3D_Mesh.fx"));
        EXPECT_TRUE(prim3D.HasParameter(PipelineEffect::kParameterTexture));
        // The count is one past the last parameter, so it has to be turned down rather than used
        // as an index.
        EXPECT_FALSE(prim3D.HasParameter(PipelineEffect::kParameterCount));
    }
    // Destroyed with the device: no technique, no handle, nothing left on it.
    for (int32_t number = 0; number < kPipelineEffectCount; ++number) {
        const PipelineEffect& effect = *system.Effect(number);
        EXPECT_EQ(effect.deviceEffect, nullptr) << number;
        EXPECT_EQ(effect.chosenTechnique, -1) << number;
        // The handles came from the device effect, so they have to go with it; one left behind
        // would refer to an effect that no longer exists.
        for (const Platform::EffectHandle handle : effect.parameters)
            EXPECT_EQ(handle, nullptr) << number;
        for (const Platform::EffectHandle handle : effect.techniques)
            EXPECT_EQ(handle, nullptr) << number;
    }
}

TEST(PipelineEffect, TheBestTechniqueOnOfferIsChosen)
{
    TestKit::RenderBench bench;
    // Number 26 is KX_BandBox.fx, the name used below to change what the device offers.
    PipelineEffect& effect = *GetPipelineEffectSystem().Effect(26);
    struct Case {
        std::vector<std::u16string> techniques;
        int32_t chosen;
    };
    // The chosen value stands for a kind of technique, not a place in the list: the pixel shader
    // technique gives 2 both as second entry in the first case and as first entry in the third.
    // The last case shows that names are matched with their capitals.
    const Case cases[] = {
        {{u"RenderWithoutPixelShader", u"RenderWithPixelShader"}, 2},
        {{u"RenderWithoutPixelShader"}, 1},
        {{u"RenderWithPixelShader", u"RenderWithoutVertexShader"}, 2},
        // Only the technique without vertex shader: none is chosen, even
        // after an effect that had one.
        {{u"RenderWithoutVertexShader"}, -1},
        {{u"Something", u"renderwithpixelshader"}, -1},
    };
    for (const Case& c : cases) {
        bench.device.effects[u"KX_BandBox.fx"].techniques = c.techniques;
        effect.Load();
        EXPECT_EQ(effect.chosenTechnique, c.chosen) << TestKit::Narrow(c.techniques[0]);
        // Counts what the effect offers, including techniques that are not chosen or not known by
        // name.
        EXPECT_EQ(effect.techniqueCount, static_cast<int32_t>(c.techniques.size()));
    }
    // Each load released the effect it replaced.
    EXPECT_EQ(bench.Calls("CreateEffect KX_BandBox").size(), 6u);
    // The bench's own load and the five above make six creations. The sixth effect is still in
    // use, so only five are released.
    EXPECT_EQ(bench.Calls("ReleaseEffect KX_BandBox").size(), 5u);
}

TEST(PipelineEffect, ParametersAreSetOnlyWhereDeclared)
{
    TestKit::RenderBench bench;
    bench.device.effects[u"Prim2D.fx"].missingParameters = {PipelineEffect::kParameterTexture};
    PipelineEffect& effect = *GetPipelineEffectSystem().Effect(1);
    // The bench has already loaded this effect with the parameter in place; only a new load
    // notices that it is missing.
    effect.Load();
    EXPECT_FALSE(effect.HasParameter(PipelineEffect::kParameterTexture));

    FileTexture texture(u"", u"Ship", TextureLoadOptions{}, false);
    Prim2D& prim2D = GetPrim2D();
    // The batch is given a texture, yet neither the draw nor the call log shows one, because the
    // effect does not declare the parameter.
    prim2D.Start(1, &texture);
    prim2D.FillRect(Color{1, 1, 1, 1}, IntRect{0, 0, 4, 4});
    prim2D.Stop();
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].textures.empty());
    EXPECT_TRUE(bench.Calls("SetTexture Prim2D.fx").empty());

    const float values[2] = {1.0f, 2.0f};
    // Setting an undeclared parameter does nothing, so it must not leave a change waiting. A
    // declared one does, until Commit clears it.
    effect.SetFloats(PipelineEffect::kParameterTexture, values);
    EXPECT_FALSE(effect.parametersChanged);
    effect.SetFloats(PipelineEffect::kParameterMaterialGlossiness, values);
    EXPECT_TRUE(effect.parametersChanged);
    effect.Commit();
    EXPECT_FALSE(effect.parametersChanged);
}

TEST(PipelineEffectSystem, TheTechniqueReportNamesEachEffectsTechnique)
{
    TestKit::RenderBench bench;
    // In place before the device is made again, as the missing file is reported during that load.
    TestKit::ReportCapture reports;
    // Star effect file gone, then the device is made again.
    bench.root.RemoveFile("PipelineEffect/KX_Star.fx");
    bench.device.effects[u"Beam_Additive.fx"].techniques = {u"RenderWithoutPixelShader"};
    GetCore().NotifyDeviceDestroyed();
    GetCore().NotifyDeviceCreated();
    // The whole text is compared: an effect with just the lesser technique is no cause for a
    // report.
    EXPECT_EQ(reports.Text(), "Failed to find data file 'KX_Star.fx'. (SubPath = PipelineEffect)\n");

    // Has to exist before the report is written, or the block would not be caught.
    TestKit::DebugTextCapture capture;
    GetPipelineEffectSystem().WriteTechniqueReport();
    ASSERT_EQ(capture.blocks.size(), 1u);
    const TestKit::DebugTextCapture::Block& block = capture.blocks[0];
    EXPECT_EQ(block.position, (Point{10, 100}));
    EXPECT_TRUE(block.split);
    EXPECT_EQ(block.separator, u':');
    const std::vector<std::string> texts = block.Texts();
    ASSERT_EQ(texts.size(), static_cast<size_t>(kPipelineEffectCount));
    EXPECT_EQ(texts[0], "SetupDefaultStates.fx : Technique=RenderWithPixelShader");
    EXPECT_EQ(texts[11], "Beam_Additive.fx : Technique=RenderWithoutPixelShader");
    // A failed effect keeps its line, so the line index still equals the effect number. Its red
    // backdrop sets it apart from the white of the others checked here.
    EXPECT_EQ(texts[20], "KX_Star.fx : No Valid Technique Available");
    EXPECT_EQ(block.lines[0].colour, Color::Named(NamedColor::Black));
    EXPECT_EQ(block.lines[0].backdrop, Color::Named(NamedColor::White));
    EXPECT_EQ(block.lines[20].colour, Color::Named(NamedColor::Black));
    EXPECT_EQ(block.lines[20].backdrop, Color::Named(NamedColor::Red));
}

} // namespace
} // namespace Tarv
