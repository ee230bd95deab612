/*
 * Checks the beam drawn between a shooter and a target as two textured quads, a steady glow and a
 * core that fades in and out. Update ages the beam, and Process draws it or removes it once its
 * duration has passed, so the tests move time on in frames and read the recorded draws. They cover
 * the fade, the quad's corners and texture repetition, the cases in which nothing is drawn, and
 * the sound a beam carries.
 */
#include "particles/effects/BeamEffect.h"

#include "media/render/PipelineEffect.h"
#include "media/render/TextureSystem.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSystem.h"
#include "support/EffectTesting.h"
#include "support/MathPrinters.h"
#include "support/RenderTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

// Keeps the positions alone, in drawing order, so that a quad's corners can be compared in one
// step without its colours and texture coordinates.
std::vector<Vector3> VertexPositions(const Platform::DrawRecord& draw)
{
    std::vector<Vector3> positions;
    for (const Platform::WorldVertex& vertex : draw.worldVertices)
        positions.push_back({vertex.x, vertex.y, vertex.z});
    return positions;
}

// A beam 4 wide from the shooter at the origin to the target 100 along z,
// seen by camera 0 from 100 above its middle. The glow texture is twice
// as wide as high.
class BeamEffectTest : public ::testing::Test {
protected:
    BeamEffectTest()
    {
        for (const char* name : {"Glow", "Core"})
            render.root.AddFile(std::string("Textures/") + name + ".dds", "image");
        // The ratio 64 / 32 = 2 is the factor that halves the number of repetitions along the
        // beam.
        render.device.images[u"Glow.dds"] = Platform::TextureDescription{64, 32, 1, 2};
        target.renderBasis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 100.0f});
        SceneCamera& camera = effects.game.cameras[0];
        camera.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 100.0f, 50.0f});
        spawn.glowTextureName = u"Glow";
        spawn.coreTextureName = u"Core";
        spawn.glowColor = Color{0.0f, 0.5f, 1.0f, 0.5f};
        spawn.coreColor = Color{1.0f, 1.0f, 1.0f, 0.8f};
        spawn.width = 4.0f;
        // The beam keeps referring to these two entities: moving the target after creation changes
        // what is drawn.
        spawn.shooter = &shooter;
        spawn.target = &target;
        spawn.duration = 3.0f;
    }

    // Moves the game on and runs the draw step, giving its draws.
    std::vector<Platform::DrawRecord> Frame(float seconds)
    {
        system.Update(seconds);
        // Throws away what was recorded before Process, so the result holds this frame's draws and
        // nothing older.
        render.TakeDraws();
        system.Process();
        return render.TakeDraws();
    }

    TestKit::RenderBench render;
    TestKit::SoundBench sounds;
    TestKit::EffectBench effects;
    TestKit::EffectThing& shooter = effects.Make();
    TestKit::EffectThing& target = effects.Make();
    EffectSystem& system = GetEffectSystem();
    BeamEffectSpawn spawn;
};

TEST_F(BeamEffectTest, TheCoreFadesInAndOutOverItsThirds)
{
    BeamEffect* beam = BeamEffect::Create(0.0f, spawn);
    ASSERT_NE(beam, nullptr);
    std::vector<Platform::DrawRecord> draws = Frame(0.0f);
    ASSERT_EQ(draws.size(), 1u) << "at age 0 the core is not drawn";

    // The seconds are increments, so the beam is looked at when 0.5, 1.5 and 2.5 s old. With
    // thirds of 1 s the fade is 0.5, 1 and 0.5, and times the core's alpha of 0.8 that gives 0.4,
    // 0.8 and 0.4.
    struct Step {
        float seconds;
        float coreAlpha;
    };
    for (const Step step : {Step{0.5f, 0.4f}, Step{1.0f, 0.8f}, Step{1.0f, 0.4f}}) {
        draws = Frame(step.seconds);
        ASSERT_EQ(draws.size(), 2u) << beam->age;
        EXPECT_EQ(draws[0].effect, u"Beam_Additive.fx");
        EXPECT_EQ(draws[0].textures.at(PipelineEffect::kParameterTexture), u"Glow.dds");
        EXPECT_EQ(draws[0].worldVertices[0].colour, spawn.glowColor.ToARGB());
        EXPECT_EQ(draws[1].textures.at(PipelineEffect::kParameterTexture), u"Core.dds");
        EXPECT_EQ(draws[1].worldVertices[0].colour, (Color{1.0f, 1.0f, 1.0f, step.coreAlpha}.ToARGB())) << beam->age;
        EXPECT_EQ(draws[1].buffers.batchState, 2);
    }

    // Past its duration it goes, drawing nothing more.
    EXPECT_TRUE(Frame(0.49f).size() == 2u) << "at 2.99 s it still draws";
    // The age is now 2.99 + 0.02 = 3.01 s, past the duration of 3. Removing the beam also has to
    // release its two textures, which the count of 0 shows.
    EXPECT_TRUE(Frame(0.02f).empty());
    EXPECT_EQ(system.beams.LiveCount(), 0);
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0);
}

TEST_F(BeamEffectTest, TheQuadLiesAlongTheBeamFacingTheCameraAndRepeatsItsTexture)
{
    ASSERT_NE(BeamEffect::Create(0.0f, spawn), nullptr);
    Frame(0.0f);
    // At 1 s the core has just reached full strength, so both layers are there to compare.
    const std::vector<Platform::DrawRecord> draws = Frame(1.0f);
    ASSERT_EQ(draws.size(), 2u);
    // Centred 100 below the camera, 4 across x, 100 along z; corners 0 and
    // 1 at the target's end.
    const std::vector<Vector3> corners = {
        {-2.0f, -100.0f, 50.0f}, {2.0f, -100.0f, 50.0f}, {2.0f, -100.0f, -50.0f}, {-2.0f, -100.0f, -50.0f}};
    // Vertices are relative to the camera at (0, 100, 50): the target at z 100 becomes (0, -100,
    // 50) and the shooter at the origin (0, -100, -50), each widened by 2 to both sides.
    EXPECT_EQ(VertexPositions(draws[0]), corners);
    EXPECT_EQ(VertexPositions(draws[1]), corners);
    // 100 / (2 x 4) repetitions along the beam.
    EXPECT_EQ(draws[0].worldVertices[2].v, 12.5f);
    EXPECT_EQ(draws[0].worldVertices[2].u, 1.0f);
    // The core has to repeat as often as the glow, although only "Glow.dds" is given a size in the
    // fixture.
    EXPECT_EQ(draws[1].worldVertices[2].v, 12.5f);
}

TEST_F(BeamEffectTest, NothingIsDrawnWithoutACameraOrLength)
{
    ASSERT_NE(BeamEffect::Create(0.0f, spawn), nullptr);
    effects.game.cameras.clear();
    EXPECT_TRUE(Frame(1.0f).empty());
    effects.game.cameras[0] = SceneCamera();
    // A beam without length has no direction to lay a quad along. At 1.1 s it is still alive, so
    // the empty frame comes from the length and not from its end.
    target.renderBasis.position = shooter.renderBasis.position;
    EXPECT_TRUE(Frame(0.1f).empty());
}

TEST_F(BeamEffectTest, FadeOverTheThirds)
{
    struct Case {
        float age;
        float fade;
    };
    // In the last third the fade is the time left over the length of a third: at 2.25 of 3 s, 0.75
    // / 1 = 0.75. The value at 2.0 is still 1, as the fall only begins there.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{2.0f, 1.0f},
                         Case{2.25f, 0.75f}, Case{3.0f, 0.0f}})
        EXPECT_FLOAT_EQ(BeamEffect::Fade(c.age, 3.0f), c.fade) << c.age;
}

TEST_F(BeamEffectTest, ALoopingSoundFollowsTheShooterAndAMissingOneIsReported)
{
    SoundDataPool::EffectData hum = TestKit::EffectRecord(u"Hum");
    hum.isLooping = true;
    sounds.Load({{}, {hum, TestKit::EffectRecord(u"Zap")}, {}});

    spawn.soundName = u"Hum";
    BeamEffect* looping = BeamEffect::Create(0.0f, spawn);
    spawn.soundName = u"Zap";
    ASSERT_NE(BeamEffect::Create(0.0f, spawn), nullptr);
    TestKit::ReportCapture reports;
    // An unknown sound is reported, but the beam is made all the same and simply stays silent.
    spawn.soundName = u"Nothing";
    ASSERT_NE(BeamEffect::Create(0.0f, spawn), nullptr);
    EXPECT_TRUE(reports.Contains("Sound not found: Nothing"));

    Frame(0.0f);
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->sound.HoldsVoice());
    // Three beams but two voices: "Hum" and "Zap".
    EXPECT_EQ(sounds.device.Voices().size(), 2u);
    // 3.5 s is past the duration of all three beams.
    Frame(3.5f);
    EXPECT_EQ(system.beams.LiveCount(), 0);
    // The held sound fades out through a copy; the one-shot plays on.
    EXPECT_EQ(GetSoundSystem().PlayingCount(), 2);
}

} // namespace
} // namespace Tarv
