// One galaxy tick: which pass runs on which frame, the debris system's
// stagger updater, and the lists an entity joins and leaves.
#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/spawned/IDebris.h"
#include "galaxy/systems/GalaxyPass.h"
#include "galaxy/systems/PeriodicSystems.h"
#include "platform/FileSystem.h"
#include "support/AllocationCounter.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::IdsOf;

class PassLog final : public GalaxyObserver {
public:
    void OnPassRun(GalaxyPass pass, int32_t frame) override
    {
        frames[pass].push_back(frame);
        order.push_back(pass);
    }
    std::map<GalaxyPass, std::vector<int32_t>> frames;
    std::vector<GalaxyPass> order;
};

// The passes in tick order with their periods in frames, as the schedule
// of the tick gives them.
struct ExpectedPass {
    GalaxyPass pass;
    int32_t period;
};
constexpr ExpectedPass kExpected[] = {
    {GalaxyPass::RenderBasis, 1},      {GalaxyPass::SensorUpdate, 50},     {GalaxyPass::SensorStagger, 1},
    {GalaxyPass::PlayerResearch, 100}, {GalaxyPass::PlayerUpdate, 100},    {GalaxyPass::PlayerRankings, 5000},
    {GalaxyPass::CapitalShips, 100},   {GalaxyPass::OrbitSystem, 50},      {GalaxyPass::PlanetSystem, 50},
    {GalaxyPass::AIUpdate, 1},         {GalaxyPass::SpaceMines, 100},      {GalaxyPass::Stars, 1},
    {GalaxyPass::StarBases, 1},        {GalaxyPass::Squads, 50},           {GalaxyPass::SquadBasis, 10},
    {GalaxyPass::EntryVehicles, 10},   {GalaxyPass::Frigates, 100},        {GalaxyPass::Damage, 1},
    {GalaxyPass::ShipPhysics, 10},     {GalaxyPass::CollisionBubbles, 10}, {GalaxyPass::SmallCraftPhysics, 10},
    {GalaxyPass::AntiMatter, 50},      {GalaxyPass::Buffs, 50},            {GalaxyPass::CannonShells, 10},
    {GalaxyPass::Abilities, 50},       {GalaxyPass::Cargo, 100},           {GalaxyPass::PirateRaids, 100},
    {GalaxyPass::DebrisStagger, 1},    {GalaxyPass::PlanetModules, 1},     {GalaxyPass::Market, 1},
    {GalaxyPass::VictoryCheck, 1},     {GalaxyPass::DeadPass, 1},          {GalaxyPass::Flush, 1}};

TEST(GalaxyTick, EachPassRunsOnTheMultiplesOfItsPeriodInTickOrder)
{
    GalaxyScenario scenario;
    PassLog log;
    scenario.World().SetObserver(&log);
    scenario.World().Start();
    constexpr int32_t kTicks = 5000;
    scenario.RunTicks(kTicks);
    for (const ExpectedPass& expected : kExpected) {
        SCOPED_TRACE(TestKit::Narrow(GalaxyPassName(expected.pass)));
        std::vector<int32_t> frames;
        for (int32_t frame = 0; frame < kTicks; frame += expected.period)
            frames.push_back(frame);
        EXPECT_EQ(log.frames[expected.pass], frames);
    }
    // Frame 0 runs every pass once, in the schedule's order.
    std::vector<GalaxyPass> firstFrame(log.order.begin(), log.order.begin() + std::size(kExpected));
    std::vector<GalaxyPass> all;
    for (const ExpectedPass& expected : kExpected)
        all.push_back(expected.pass);
    EXPECT_EQ(firstFrame, all);
    // The physics and squad periods of the galaxy agree with the schedule.
    EXPECT_EQ(Galaxy::kShipPhysicsPeriod, 10);
    EXPECT_EQ(Galaxy::kSquadPeriod, 50);
    scenario.World().SetObserver(nullptr);
}

// Not simulating, a tick only clears the load screen's mark.
TEST(GalaxyTick, DoesNothingElseWhileNotSimulating)
{
    GalaxyScenario scenario;
    PassLog log;
    scenario.World().SetObserver(&log);
    scenario.World().hideLoadScreenOnNextTick = true;
    scenario.RunTicks(3);
    EXPECT_FALSE(scenario.World().hideLoadScreenOnNextTick);
    EXPECT_TRUE(log.order.empty());
    scenario.World().SetObserver(nullptr);
}

TEST(GalaxyTick, PeriodicSystemsActOnEveryFiftiethFrame)
{
    TestKit::GameSimulationClock clock;
    std::vector<int32_t> due;
    for (; clock.tick < 151; clock.EndTick()) {
        if (PeriodicEntitySystem::IsDue())
            due.push_back(clock.tick);
    }
    EXPECT_EQ(due, (std::vector<int32_t>{0, 50, 100, 150}));
}

class GalaxyDebris : public testing::Test {
protected:
    void SetUp() override
    {
        star = scenario.PlaceStar(u"StarYellow", {});
        scenario.Flush();
        scenario.World().Start();
    }
    Entity* Throw() { return scenario.SpawnDebris(*star, *star, u"DebrisChunk"); }

    GalaxyScenario scenario;
    Galaxy& galaxy = scenario.World();
    Entity* star = nullptr;
};

// A piece lives 2.4 to 3.6 s and is visited once every 50 frames, so it
// leaves at most 0.5 s after its lifetime ends.
TEST_F(GalaxyDebris, APieceAgesOutWithinHalfASecondOfItsLifetime)
{
    Entity* piece = Throw();
    ASSERT_NE(piece, nullptr);
    const int32_t id = piece->id;
    const float lifetime = piece->GetIDebris()->Lifetime();
    EXPECT_GE(lifetime, 2.4f);
    EXPECT_LE(lifetime, 3.6f);
    EXPECT_EQ(piece->GetIChild()->GetParent(), star);
    int32_t gone = -1;
    scenario.actions = [&](GalaxyScenario& s, int32_t tick) {
        if (gone < 0 && !s.World().FindEntityByID(id) && tick > 0)
            gone = tick;
    };
    scenario.RunTicks(500);
    ASSERT_GT(gone, 0);
    // Removed by the flush of the tick that found it expired.
    EXPECT_GE(static_cast<float>(gone) * 0.01f, lifetime);
    EXPECT_LE(static_cast<float>(gone) * 0.01f, lifetime + 0.51f);
    EXPECT_TRUE(star->GetIParent()->Children().IsEmpty());
}

// With 10 pieces and a period of 50 frames, one piece is visited every fifth
// frame; the cursor comes back where it was after a save.
TEST_F(GalaxyDebris, TheUpdaterSpreadsThePiecesAndItsCursorSurvivesASave)
{
    for (int32_t i = 0; i < 10; ++i)
        Throw();
    scenario.Flush();
    const EntityStaggerUpdater& updater = galaxy.Debris().Updater();
    // After the star and its four pip clouds.
    EXPECT_EQ(IdsOf(updater.Entities()), (std::vector<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    scenario.RunTicks(23);
    // 23 frames at 0.2 a frame: 4 visits and 0.6 carried.
    EXPECT_EQ(updater.FastCursorIndex(), 4);
    EXPECT_NEAR(updater.FastCarry(), 0.6f, 1e-5f);
    const int32_t sum = galaxy.ComputeChecksum(true);

    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Load(scenario.Save(binary)));
        const EntityStaggerUpdater& loaded = scenario.World().Debris().Updater();
        EXPECT_EQ(loaded.FastCursorIndex(), 4);
        EXPECT_NEAR(loaded.FastCarry(), 0.6f, 1e-5f);
        EXPECT_EQ(IdsOf(loaded.Entities()), (std::vector<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
        EXPECT_EQ(scenario.World().ComputeChecksum(true), sum);
    }
}

// A piece that dies stays in the lists a dead entity stays in; taken out of
// the galaxy it leaves them all.
TEST_F(GalaxyDebris, PartialAndFullUnregistration)
{
    Entity* piece = Throw();
    scenario.Flush();
    galaxy.UnregisterEntity(piece, false);
    EXPECT_EQ(galaxy.SpatialEntities().Count(), 2);
    EXPECT_EQ(galaxy.Debris().Updater().Entities().Count(), 1);
    // Died: filed anew by its parent, which keeps the link.
    EXPECT_EQ(piece->GetIChild()->GetParent(), star);
    galaxy.QueueEntityRemoval(piece);
    galaxy.FlushPendingRemovals();
    EXPECT_EQ(galaxy.SpatialEntities().Count(), 1);
    EXPECT_TRUE(galaxy.Debris().Updater().Entities().IsEmpty());
    EXPECT_TRUE(star->GetIParent()->Children().IsEmpty());
}

// Later pieces of a name share the mesh its first piece was given, and look
// no file up: not even when the working folder has changed since, which has
// a bare name looked up there anew (listing the folder, allocating).
TEST_F(GalaxyDebris, LaterPiecesOfANameShareItsMeshWithoutAllocating)
{
    const Entity* first = Throw();
    ASSERT_NE(first, nullptr);
    const HeldMesh& firstMesh = first->GetIDebris()->Mesh();
    ASSERT_NE(firstMesh.Get(), nullptr);
    Throw(); // a second piece's room made, as a warm galaxy has it
    const int64_t stamp = Platform::StatPath(".").lastWriteTime;
    const std::string probe = "galaxy-debris-probe";
    while (Platform::StatPath(".").lastWriteTime == stamp) {
        TestKit::WriteFileBytes(probe, "probe");
        std::filesystem::remove(probe);
    }

    const int64_t allocationsBefore = TestKit::AllocationCount();
    const Entity* later = Throw();
    if (TestKit::CountsAllocations()) {
        EXPECT_EQ(TestKit::AllocationCount(), allocationsBefore);
    }
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetIDebris()->Mesh().Get(), firstMesh.Get());
    EXPECT_EQ(later->GetIDebris()->Mesh().Name(), firstMesh.Name());
}

// A piece is thrown only where its source is at an orbit body: an asteroid
// that belongs to no body throws none.
TEST_F(GalaxyDebris, NoPieceAwayFromAnOrbitBody)
{
    Entity* stray = scenario.Create(u"ResourceAsteroidMetal");
    scenario.Flush();
    const int32_t before = galaxy.NextEntityID();
    EXPECT_EQ(galaxy.Debris().SpawnDebrisPiece(*stray, u"DebrisChunk"), nullptr);
    EXPECT_EQ(galaxy.NextEntityID(), before);
}

} // namespace
} // namespace Tarv
