#include "particles/effects/ExhaustTrailEffect.h"

#include "media/mesh/Mesh.h"
#include "media/render/PipelineEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ExhaustTrailDef.h"
#include "support/EffectTesting.h"
#include "support/MathPrinters.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TrailEffect = ExhaustTrailEffect::TrailEffect;
constexpr int32_t kView = TestKit::EffectBench::kView;

// A ship moving along x whose mesh has "Exhaust" points at points 0 and 2,
// 5 behind and 5 ahead of its centre. Segments live 100 s and are 5 apart.
// Every frame of 0.25 s is a simulation frame of its own.
class ExhaustTrailTest : public ::testing::Test {
protected:
    ExhaustTrailTest()
    {
        render.root.AddFile("Textures/Trail.dds", "image");
        render.root.AddFile("Textures/Smoke.dds", "image");
        savedDef = GetExhaustTrailDef();
        GetExhaustTrailDef() = ExhaustTrailDef{100.0f, 5.0f, 0.0f};
        mesh.data.loaded = true;
        AddPoints(mesh, {"Exhaust", "Weapon", "Exhaust"});
        mesh.data.points[0].position = Vector3{0.0f, 0.0f, -5.0f};
        mesh.data.points[2].position = Vector3{0.0f, 0.0f, 5.0f};
        ship.mesh = &mesh;
        ship.velocity = Vector3{10.0f, 0.0f, 0.0f};
        effects.scene.trailLists[kView].viewIndex = kView;
        trail.Init(u"Trail", 2.0f);
    }
    ~ExhaustTrailTest() override { GetExhaustTrailDef() = savedDef; }

    static void AddPoints(Mesh& target, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            target.data.points.PushBack().dataString = TestKit::Wide(name);
    }

    ExhaustTrailList& List() { return effects.scene.trailLists[kView]; }

    // One frame: the view's list emptied, the ship moved `step` along x,
    // game time on by 0.25 s, the effect system's update, the trail's for
    // view row 0, and the draw step.
    void Frame(float step = 10.0f)
    {
        List().Clear();
        ship.renderBasis.position.Add(Vector3{step, 0.0f, 0.0f});
        gameTime.time += 0.25;
        ++effects.game.tick;
        system.Update(0.25f);
        trail.Update(0);
        system.Process();
    }

    // The x of every segment of the slot's part, oldest first.
    std::vector<float> Ring(int32_t slot) const
    {
        std::vector<float> xs;
        const TrailEffect* part = trail.slots[slot].part;
        for (int32_t k = 0; part && k < part->segments.Count(); ++k)
            xs.push_back(part->segments.At(k).position.local.x);
        return xs;
    }

    TestKit::RenderBench render;
    TestKit::FakeGameTime gameTime;
    TestKit::EffectBench effects;
    TestKit::ScopedSetting detail{kSettingExhaustTrailDetail, 1.0f};
    TestKit::ScopedSetting realTime{kSettingKxExhaustTrailUpdateInRealTime, false};
    TestKit::EffectThing& ship = effects.Make();
    EffectSystem& system = GetEffectSystem();
    Mesh mesh{MeshLoadOptions{}};
    ExhaustTrailEffect trail{ship};
    ExhaustTrailDef savedDef;
};

TEST_F(ExhaustTrailTest, OnlyTheFirstFourExhaustPointsGetTrails)
{
    ASSERT_EQ(trail.slots.Count(), 2);
    EXPECT_EQ(trail.slots[0].pointIndex, 0);
    EXPECT_EQ(trail.slots[1].pointIndex, 2);
    EXPECT_EQ(trail.width, 2.0f);
    ASSERT_NE(trail.texture, nullptr);

    Mesh six{MeshLoadOptions{}};
    AddPoints(six, {"Exhaust", "Exhaust", "exhaust", "Exhaust", "Exhaust ", "Exhaust", "Exhaust", "Exhaust"});
    ship.mesh = &six;
    ExhaustTrailEffect many(ship);
    many.Init(u"Trail", 1.0f);
    ASSERT_EQ(many.slots.Count(), ExhaustTrailEffect::kMaxSlots);
    EXPECT_EQ(many.slots[2].pointIndex, 3) << "names match exactly";
    EXPECT_EQ(many.slots[3].pointIndex, 5);
}

TEST_F(ExhaustTrailTest, BindingToANewMeshLetsTheOldPartsEmptyOnTheirOwn)
{
    Frame();
    TrailEffect* old = trail.slots[0].part;
    ASSERT_NE(old, nullptr);
    FileTexture* texture = trail.texture;

    Mesh other{MeshLoadOptions{}};
    other.data.loaded = true;
    AddPoints(other, {"Weapon", "Exhaust", "Exhaust", "Exhaust"});
    ship.mesh = &other;
    trail.BindToMesh();
    ASSERT_EQ(trail.slots.Count(), 3);
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(trail.slots[slot].pointIndex, slot + 1);
        EXPECT_EQ(trail.slots[slot].part, nullptr);
    }
    EXPECT_EQ(old->holder, nullptr);
    EXPECT_EQ(trail.texture, texture) << "the texture stays";
    // The new slots take parts of their own as the ship moves on.
    Frame();
    EXPECT_NE(trail.slots[2].part, nullptr);
}

TEST_F(ExhaustTrailTest, SegmentsFollowTheMovingPointAndAgeOutOnGameTime)
{
    GetExhaustTrailDef().segmentLifeTime = 1.0f;
    ship.velocity = Vector3{1.0f, 0.0f, 0.0f};
    Frame(0.0f);
    EXPECT_EQ(trail.slots[0].part, nullptr) << "a ship at 1.0 or less leaves no trail";
    EXPECT_EQ(system.trails.LiveCount(), 0);
    EXPECT_TRUE(List().trails.IsEmpty());

    ship.velocity = Vector3{10.0f, 0.0f, 0.0f};
    Frame(); // at 10, time 0.5
    ASSERT_NE(trail.slots[0].part, nullptr);
    EXPECT_EQ(system.trails.LiveCount(), 2);
    EXPECT_EQ(trail.slots[0].part->holder, &trail);
    EXPECT_EQ(Ring(0), std::vector<float>{10.0f});
    EXPECT_EQ(trail.slots[1].part->segments.Back().position.local, (Vector3{10.0f, 0.0f, 5.0f}));
    ASSERT_EQ(List().trails.Count(), 1);
    EXPECT_EQ(List().trails[0], &trail);

    // A segment is added once the point is more than 5 from the newest.
    Frame(3.0f);
    EXPECT_EQ(Ring(0), std::vector<float>{10.0f});
    Frame(2.0f);
    EXPECT_EQ(Ring(0), std::vector<float>{10.0f}) << "exactly 5 is not enough";
    Frame(3.0f); // at 18, time 1.25
    EXPECT_EQ(Ring(0), (std::vector<float>{10.0f, 18.0f}));

    // At rest nothing is added, and each segment goes once the game time
    // is past its own plus its life.
    ship.velocity = Vector3{};
    Frame(); // 1.5: 0.5 + 1 is not yet past
    EXPECT_EQ(Ring(0), (std::vector<float>{10.0f, 18.0f}));
    Frame(); // 1.75
    EXPECT_EQ(Ring(0), std::vector<float>{18.0f});
    Frame();
    Frame(); // 2.25
    EXPECT_EQ(Ring(0), std::vector<float>{18.0f});
    EXPECT_EQ(List().trails.Count(), 1);
    Frame(); // 2.5: emptied, so freed, and the slots let go
    EXPECT_EQ(trail.slots[0].part, nullptr);
    EXPECT_EQ(trail.slots[1].part, nullptr);
    EXPECT_EQ(system.trails.LiveCount(), 0);
    EXPECT_TRUE(List().trails.IsEmpty());

    // The next movement makes new parts.
    ship.velocity = Vector3{10.0f, 0.0f, 0.0f};
    Frame();
    EXPECT_EQ(system.trails.LiveCount(), 2);
    EXPECT_EQ(Ring(0).size(), 1u);
}

TEST_F(ExhaustTrailTest, TrailsAreUpdatedOncePerSimulationFrameUnlessInRealTime)
{
    Frame();
    ASSERT_EQ(Ring(0).size(), 1u);
    // A second view's update in the same simulation frame adds nothing but
    // still lists the trail.
    List().Clear();
    ship.renderBasis.position.Add(Vector3{10.0f, 0.0f, 0.0f});
    trail.Update(0);
    EXPECT_EQ(Ring(0).size(), 1u);
    EXPECT_EQ(List().trails.Count(), 1);

    TestKit::ScopedSetting everyCall(kSettingKxExhaustTrailUpdateInRealTime, true);
    trail.Update(0);
    EXPECT_EQ(Ring(0).size(), 2u);
    EXPECT_EQ(trail.lastUpdateFrame, effects.game.tick) << "the real-time update leaves the frame alone";
}

TEST_F(ExhaustTrailTest, TheRingHoldsTheDetailSettingsShareOfTwentySegments)
{
    struct Case {
        float detail;
        int32_t ring;
    };
    for (const Case c : {Case{1.0f, 20}, Case{0.5f, 10}, Case{0.25f, 5}, Case{2.0f, 20}, Case{1e30f, 20},
                         Case{0.04f, 0}}) {
        TestKit::ScopedSetting setting(kSettingExhaustTrailDetail, c.detail);
        for (int32_t i = 0; i < 25; ++i)
            Frame();
        if (c.ring == 0) {
            // Each new part holds nothing and goes in the same frame.
            EXPECT_EQ(trail.slots[0].part, nullptr) << c.detail;
            EXPECT_EQ(system.trails.LiveCount(), 0) << c.detail;
            EXPECT_TRUE(List().trails.IsEmpty()) << c.detail;
            continue;
        }
        ASSERT_NE(trail.slots[0].part, nullptr) << c.detail;
        const TrailEffect& part = *trail.slots[0].part;
        EXPECT_EQ(part.MaxSize(), c.ring) << c.detail;
        EXPECT_EQ(part.segments.Count(), c.ring) << c.detail;
        // The newest segments, the oldest dropped to make room.
        const float newest = ship.renderBasis.position.local.x;
        EXPECT_EQ(part.segments.Back().position.local.x, newest) << c.detail;
        EXPECT_EQ(part.segments.At(0).position.local.x, newest - 10.0f * static_cast<float>(c.ring - 1)) << c.detail;
    }

    // A change of the setting empties the ring before it fills again.
    {
        TestKit::ScopedSetting half(kSettingExhaustTrailDetail, 0.5f);
        for (int32_t i = 0; i < 12; ++i)
            Frame();
        ASSERT_EQ(Ring(0).size(), 10u);
        TestKit::ScopedSetting quarter(kSettingExhaustTrailDetail, 0.25f);
        Frame();
        EXPECT_EQ(Ring(0).size(), 1u);
    }

    // Off, trails are left as they are.
    const std::vector<float> before = Ring(0);
    TestKit::ScopedSetting off(kSettingExhaustTrailDetail, 0.0f);
    Frame();
    EXPECT_EQ(Ring(0), before);
    EXPECT_TRUE(List().trails.IsEmpty());
}

TEST_F(ExhaustTrailTest, AViewListsAtMost199TrailsOfOneTexture)
{
    std::vector<std::unique_ptr<ExhaustTrailEffect>> trails;
    ExhaustTrailList list;
    for (int32_t i = 0; i < 200; ++i) {
        trails.push_back(std::make_unique<ExhaustTrailEffect>(ship));
        trails.back()->Init(u"Trail", 1.0f);
        AddToTrailList(list, trails.back().get());
    }
    EXPECT_EQ(list.groupCount, 1);
    ASSERT_EQ(list.trails.Count(), ExhaustTrailList::kMaxTrails);
    EXPECT_EQ(list.trails.Back(), trails[198].get()) << "the 200th is not drawn";

    ExhaustTrailEffect smoke(ship);
    smoke.Init(u"Smoke", 1.0f);
    ExhaustTrailList other;
    AddToTrailList(other, trails[0].get());
    AddToTrailList(other, &smoke);
    EXPECT_EQ(other.trails.Count(), 1) << "one texture a view";
    ExhaustTrailList smokeFirst;
    AddToTrailList(smokeFirst, &smoke);
    AddToTrailList(smokeFirst, trails[0].get());
    ASSERT_EQ(smokeFirst.trails.Count(), 1);
    EXPECT_EQ(smokeFirst.trails[0], &smoke);
}

// Four segments along x, 10 apart, seen by the view's camera from 100
// above the second.
TEST_F(ExhaustTrailTest, APartDrawsAStripThatFadesInFromItsOldestEnd)
{
    TrailEffect* part = TrailEffect::Create(0.0f, &ship);
    ASSERT_NE(part, nullptr);
    for (const float x : {0.0f, 10.0f, 20.0f, 30.0f})
        part->segments.PushBack(ExhaustTrailEffect::Segment(GalaxyPosition(0, 0, 0, Vector3{x, 0.0f, 0.0f}), 0.0f));
    trail.slots[0].part = part;
    part->holder = &trail;
    trail.colour = Color{1.0f, 0.5f, 0.0f, 0.8f};
    effects.game.cameras[kView].position = GalaxyPosition(0, 0, 0, Vector3{10.0f, 100.0f, 0.0f});
    AddToTrailList(List(), &trail);
    render.TakeDraws();
    DrawExhaustTrails(List());
    const std::vector<Platform::DrawRecord> draws = render.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    const Platform::DrawRecord& draw = draws[0];
    EXPECT_EQ(draw.effect, u"Particle_Additive.fx");
    EXPECT_EQ(draw.buffers.batchState, 2);
    EXPECT_EQ(draw.textures.at(PipelineEffect::kParameterTexture), u"Trail.dds");
    ASSERT_EQ(draw.worldVertices.size(), 12u) << "three quads";

    auto at = [&draw](size_t quad, size_t corner) {
        const Platform::WorldVertex& vertex = draw.worldVertices[quad * 4 + corner];
        return Vector3{vertex.x, vertex.y, vertex.z};
    };
    auto alpha = [&draw](size_t quad, size_t corner) {
        return static_cast<int32_t>(draw.worldVertices[quad * 4 + corner].colour >> 24);
    };
    // Two wide across the camera's view (along z), relative to the camera.
    EXPECT_EQ(at(0, 0), (Vector3{-10.0f, -100.0f, 1.0f}));
    EXPECT_EQ(at(0, 1), (Vector3{-10.0f, -100.0f, -1.0f}));
    EXPECT_EQ(at(0, 2), (Vector3{0.0f, -100.0f, -1.0f}));
    EXPECT_EQ(at(0, 3), (Vector3{0.0f, -100.0f, 1.0f}));
    for (size_t quad = 1; quad < 3; ++quad) {
        EXPECT_EQ(at(quad, 0), at(quad - 1, 3)) << "no gap before quad " << quad;
        EXPECT_EQ(at(quad, 1), at(quad - 1, 2)) << "no gap before quad " << quad;
    }
    // The alpha rises by a quarter of 0.8 from quad to quad, from 0.
    const int32_t expected[3][2] = {{0, 0}, {0, 51}, {51, 102}};
    for (size_t quad = 0; quad < 3; ++quad) {
        EXPECT_EQ(alpha(quad, 0), expected[quad][0]) << quad;
        EXPECT_EQ(alpha(quad, 1), expected[quad][0]) << quad;
        EXPECT_EQ(alpha(quad, 2), expected[quad][1]) << quad;
        EXPECT_EQ(alpha(quad, 3), expected[quad][1]) << quad;
    }
    EXPECT_EQ(draw.worldVertices[2].colour & 0xffffffu, (Color{1.0f, 0.5f, 0.0f, 1.0f}.ToARGB() & 0xffffffu));

    // A switched-off trail is not drawn.
    trail.enabled = false;
    DrawExhaustTrails(List());
    const std::vector<Platform::DrawRecord> none = render.TakeDraws();
    EXPECT_TRUE(none.empty() || none[0].worldVertices.empty());
}

TEST(ExhaustTrailDefinition, TheFileIsReadIntoTheOneRecordAndAMissingOneLeavesItAlone)
{
    TestKit::ScopedDataRoot root;
    const ExhaustTrailDef saved = GetExhaustTrailDef();
    ExhaustTrailDef def{1.0f, 2.0f, 3.0f};
    {
        TestKit::ReportCapture reports;
        EXPECT_FALSE(LoadExhaustTrailDef(def));
        EXPECT_TRUE(reports.Contains("ExhaustTrailDef.exhaustTrailDef"));
    }
    EXPECT_EQ(def.segmentLifeTime, 1.0f);
    EXPECT_EQ(def.segmentMaxAngle, 3.0f);

    root.AddFile("GameInfo/ExhaustTrailDef.exhaustTrailDef",
                 TestKit::TextArchiveFile(
                     {"segmentLifeTime 0.750000", "segmentMaxLength 12.500000", "segmentMaxAngle 0.250000"}));
    EXPECT_TRUE(LoadExhaustTrailDef(def));
    EXPECT_EQ(def.segmentLifeTime, 0.75f);
    EXPECT_EQ(def.segmentMaxLength, 12.5f);
    EXPECT_EQ(def.segmentMaxAngle, 0.25f);
    GetExhaustTrailDef() = saved;
}

} // namespace
} // namespace Tarv
