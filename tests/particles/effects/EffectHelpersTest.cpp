/*
 * Checks two helpers that effects use on an entity. One places sounds at an offset from the
 * entity, playing a one-shot within its reach or keeping a looping sound moving and fading as the
 * distance changes. The other walks the points of an entity's mesh and hands those named with a
 * pattern to a callback, up to a given count. The sound tests read the voices of a recording
 * device, and the mesh test collects what the callback receives along with the reports about
 * points that found no room.
 */
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/mesh/Mesh.h"
#include "media/sound/Sound.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSounds.h"
#include "particles/effects/MeshPointEffectCallback.h"
#include "support/EffectTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::EffectRecord;
using TestKit::ReportCapture;

// The entity at 100 units ahead of the listener, turned a quarter to the
// left; a looping sound reaches 1000 units.
class EffectSoundTest : public ::testing::Test {
protected:
    EffectSoundTest()
    {
        SoundDataPool::EffectData engine = EffectRecord(u"Engine");
        engine.isLooping = true;
        engine.fadeInTime = 2.0f;
        engine.fadeOutTime = 1.0f;
        sounds.Load({{}, {EffectRecord(u"Boom"), engine}, {}});
        ship.renderBasis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 100.0f});
        // Row 0 is the entity's right axis, here pointing along -z. The offset of 10 along it
        // therefore moves the sound from z 100 to 90, which an unturned entity would not show.
        ship.renderBasis.orientation.SetRow(0, Vector3{0.0f, 0.0f, -1.0f});
        ship.renderBasis.orientation.SetRow(1, Vector3{0.0f, 1.0f, 0.0f});
        ship.renderBasis.orientation.SetRow(2, Vector3{1.0f, 0.0f, 0.0f});
    }

    // Gives null for no voice as well as for several, so one check catches both a silent and a
    // doubled sound.
    const Platform::RecordingAudioDevice::Voice* OnlyVoice() const
    {
        return sounds.device.Voices().size() == 1 ? &sounds.device.Voices().begin()->second : nullptr;
    }

    TestKit::SoundBench sounds;
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make(500.0f);
    // Ten units along the entity's right axis.
    GalaxyPositionOffset offset{GalaxyPositionOffset::kLocalSpace, Vector3{10.0f, 0.0f, 0.0f}};
};

TEST_F(EffectSoundTest, AOneShotPlaysAtTheEntityWithinItsThreshold)
{
    PlayEffectSoundAtEntity(ship, u"Boom", offset);
    const auto* voice = OnlyVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->file, u"Boom.wav");
    EXPECT_FLOAT_EQ(voice->position[0], 0.0f);
    EXPECT_FLOAT_EQ(voice->position[2], 90.0f);
}

TEST_F(EffectSoundTest, AOneShotNeedsACurrentDistanceWithinReach)
{
    struct Case {
        const char* what;
        float distance;
        int32_t stamp;
        const char16_t* name;
    };
    // Each case breaks one condition. The threshold itself is already out of reach, and a distance
    // from the frame before does not count, even when it is as near as 10.
    const Case cases[] = {
        {"at the threshold", 1000.0f, TestKit::EffectBench::kFrame, u"Boom"},
        {"measured in an earlier frame", 10.0f, TestKit::EffectBench::kFrame - 1, u"Boom"},
        {"no name", 10.0f, TestKit::EffectBench::kFrame, u""},
        {"an unknown name", 10.0f, TestKit::EffectBench::kFrame, u"Nothing"},
    };
    // An unknown name is passed over without a report here, unlike when a beam is created with
    // one.
    ReportCapture capture;
    for (const Case& c : cases) {
        ship.rows[0].cameraDistance = c.distance;
        ship.rows[0].distanceStamp = c.stamp;
        PlayEffectSoundAtEntity(ship, c.name, offset);
        EXPECT_TRUE(sounds.device.Voices().empty()) << c.what;
    }
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
}

TEST_F(EffectSoundTest, ALoopingSoundFollowsItsEntityAndFadesWithReach)
{
    // The caller owns this sound and passes the same one to each update, which is how the voice is
    // found again.
    Sound3D engine;
    UpdateEffectSoundAtEntity(ship, engine, offset); // no data: nothing
    EXPECT_TRUE(sounds.device.Voices().empty());

    engine.data = &sounds.Data(u"Engine");
    UpdateEffectSoundAtEntity(ship, engine, offset);
    ASSERT_TRUE(engine.HoldsVoice());
    EXPECT_EQ(engine.fadeRate, 127.0f); // from 1 to 255 over 2 s
    const int32_t voice = engine.voice;

    ship.renderBasis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 200.0f});
    // After one second the volume is 1 + 127 = 128, the value the fade out further down starts
    // from.
    sounds.Update(1.0);
    UpdateEffectSoundAtEntity(ship, engine, offset);
    sounds.Update();
    // The same voice and an unchanged rate show that a repeated update moves the sound without
    // starting it or its fade anew.
    EXPECT_EQ(engine.voice, voice);
    EXPECT_EQ(engine.fadeRate, 127.0f);
    EXPECT_FLOAT_EQ(sounds.device.FindVoice(voice)->position[2], 190.0f);

    // The position stays at 200, so it is the recorded camera distance that decides about reach.
    ship.rows[0].cameraDistance = 5000.0f;
    UpdateEffectSoundAtEntity(ship, engine, offset);
    EXPECT_EQ(engine.targetVolume, 0.0f);
    EXPECT_EQ(engine.fadeRate, -128.0f); // from 128 to 0 over 1 s

    // Back in reach before the fade out is over, the sound turns round on the voice it already
    // has.
    ship.rows[0].cameraDistance = 50.0f;
    UpdateEffectSoundAtEntity(ship, engine, offset);
    EXPECT_EQ(engine.targetVolume, 255.0f);
    EXPECT_EQ(engine.voice, voice);
    // The sound is local to the test, so its voice is stopped before it goes out of scope.
    GetSoundSystem().StopSound(engine);
}

// Joins the index and the name into one string, so that a single comparison covers the order, the
// pairing and the number of points handed out.
class Points final : public MeshPointEffectCallback {
public:
    void OnMeshPoint(int32_t index, std::u16string_view name) override
    {
        handed.push_back(std::to_string(index) + " " + TestKit::Narrow(name));
    }
    std::vector<std::string> handed;
};

TEST(MeshPointEffects, PointsNamedWithThePatternAreHandedOutUpToTheCount)
{
    TestKit::EffectBench bench;
    TestKit::EffectThing& ship = bench.Make();
    ship.definitionName = u"Frigate";
    Points points;
    // Without a mesh, and later with one not yet loaded, the answer is false and the callback
    // hears nothing.
    EXPECT_FALSE(ForEachNamedMeshPoint(ship, u"Flair", u"Flair-", 3, points));

    Mesh mesh{MeshLoadOptions{}};
    mesh.data.fileName = u"Mesh/Frigate.mesh";
    ship.mesh = &mesh;
    EXPECT_FALSE(ForEachNamedMeshPoint(ship, u"Flair", u"Flair-", 3, points)) << "not loaded";
    mesh.data.loaded = true;
    // The points get the indices 0 to 5. "Weapon-0" does not match and uses up no room, while the
    // bare "Flair-" matches with an empty name and takes the third and last place.
    for (const char16_t* name : {u"Flair-Lamp", u"Weapon-0", u"Flair-Spark", u"Flair-", u"AFlair-Fin", u"Flair-Tip"}) {
        Mesh::Point& point = mesh.data.points.PushBack();
        point.dataString = name;
    }

    ReportCapture capture;
    EXPECT_TRUE(ForEachNamedMeshPoint(ship, u"Flair", u"Flair-", 3, points));
    // The effect name is what follows the pattern's length, wherever the
    // pattern stands.
    EXPECT_EQ(points.handed, (std::vector<std::string>{"0 Lamp", "2 Spark", "3 "}));
    // The pattern is 6 characters long, so cutting 6 from "AFlair-Fin" leaves "-Fin". Both points
    // beyond the count are reported, and the call still returns true.
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{
                  u"*** No more room for 'Flair' effect.\n\nEntity: Frigate\nMesh: Mesh/Frigate.mesh\nMesh Point: "
                  u"AFlair-Fin\nEffect Name: -Fin\nMax Count: 3\n",
                  u"*** No more room for 'Flair' effect.\n\nEntity: Frigate\nMesh: Mesh/Frigate.mesh\nMesh Point: "
                  u"Flair-Tip\nEffect Name: Tip\nMax Count: 3\n"}));
}

} // namespace
} // namespace Tarv
