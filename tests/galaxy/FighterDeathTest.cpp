// A fighter's death: an interceptor of player 1 (race "PlayerSurveyor",
// whose small debris list holds one mesh) at a Terran planet, killed by
// damage. Its definition leaves one small piece. With the test explosion
// "FighterBurst" (mesh hidden at 0.5 s, over at 1.5 s) the debris comes as
// the mesh goes and the fighter leaves when the explosion ends; without an
// explosion it breaks up and leaves at once. Capital ships and frigates
// die alike: the lancer plays the test data's "ShipBurst" (mesh hidden at
// 0.5 s, over at 1 s); the cruiser plays none. A planet module throws out
// its debris as its explosion hides it too.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/Fighter.h"
#include "entitytypes/bases/BuiltShip.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "entitytypes/definitions/FighterDef.h"
#include "facets/ICheckSum.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/spawned/IDebris.h"
#include "facets/squads/IFighter.h"
#include "particles/effects/ExplosionData.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// The game's explosion data holds "FighterBurst" while it lives.
class ScopedFighterBurst {
public:
    ScopedFighterBurst()
    {
        ExplosionData& data = GetExplosionData();
        ExplosionEffectDefGroup& group = data.groups.PushBack();
        group.groupName = u"FighterBurst";
        ExplosionEffectDef& burst = group.explosions.PushBack();
        burst.makeMeshInvisibleTime = 0.5f;
        burst.totalPlayTime = 1.5f;
        ++data.generation;
    }
    ~ScopedFighterBurst()
    {
        ExplosionData& data = GetExplosionData();
        data.groups.Clear();
        ++data.generation;
    }
    ScopedFighterBurst(const ScopedFighterBurst&) = delete;
    ScopedFighterBurst& operator=(const ScopedFighterBurst&) = delete;
};

class FighterDeath : public testing::Test {
protected:
    FighterDeath()
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
        scenario.World().Start();
    }

    // The fighter definition plays the explosion of the name.
    void PlayExplosion(std::u16string_view name)
    {
        EntityDefName fighter(u"FighterInterceptor");
        auto* definition = static_cast<FighterDef*>(scenario.Definitions().FindDefinition(fighter));
        ASSERT_NE(definition, nullptr);
        definition->explosionName = ExplosionEffectDefGroupRef(name);
    }
    Entity* Fighter()
    {
        Entity* fighter = scenario.PlaceShip(u"FighterInterceptor", *planet, {2000.0f, 0.0f, 0.0f}, 1);
        fighter->GetIFighter()->ApplyMesh();
        fighter->GetIDamage()->RestoreToMaximum();
        scenario.Flush();
        return fighter;
    }
    std::vector<int32_t> DebrisIds() { return TestKit::IdsOf(scenario.World().EntitiesOfType(EntityType::Debris)); }
    // Ticks until the fighter has left, at most the count.
    int32_t TicksToLeave(int32_t id, int32_t most)
    {
        for (int32_t tick = 0; tick < most; ++tick) {
            if (!scenario.World().FindEntityByID(id))
                return tick;
            scenario.RunTicks(1);
        }
        return most;
    }

    GalaxyScenario scenario;
    Entity* planet = nullptr;
};

TEST_F(FighterDeath, TheExplosionThrowsOutTheDebrisAsItHidesTheMeshAndEndsTheFighter)
{
    ScopedFighterBurst burst;
    PlayExplosion(u"FighterBurst");
    Entity* fighter = Fighter();
    const auto& explosion = static_cast<class Fighter*>(fighter)->DeathExplosion();
    EXPECT_EQ(explosion.variant, 0);
    EXPECT_FALSE(explosion.active);
    const int32_t id = fighter->id;
    fighter->GetIDamage()->DestroyBy(nullptr, true);
    EXPECT_TRUE(explosion.active);
    // 0.5 s is 50 ticks of 0.01 s: no debris before.
    scenario.RunTicks(45);
    EXPECT_TRUE(DebrisIds().empty());
    scenario.RunTicks(10);
    const std::vector<int32_t> pieces = DebrisIds();
    ASSERT_EQ(pieces.size(), 1u) << "one small piece of the owner's race";
    Entity* piece = scenario.World().FindEntityByID(pieces[0]);
    EXPECT_EQ(piece->GetIPlayerOwned()->GetPlayerIndex(), 1);
    EXPECT_EQ(piece->GetIChild()->GetParent(), planet);
    EXPECT_EQ(piece->GetIDebris()->Mesh().Name().View(), u"DebrisOrvaneHullSmall");
    // The rest of the explosion, 1 s, then the fighter leaves.
    EXPECT_NE(scenario.World().FindEntityByID(id), nullptr);
    const int32_t ticks = TicksToLeave(id, 200);
    EXPECT_GE(ticks, 90);
    EXPECT_LE(ticks, 100);
    EXPECT_EQ(DebrisIds().size(), 1u) << "thrown out once";
}

TEST_F(FighterDeath, WithoutAnExplosionAFighterBreaksUpAndLeavesAtOnce)
{
    Entity* fighter = Fighter();
    const int32_t id = fighter->id;
    fighter->GetIDamage()->DestroyBy(nullptr, true);
    EXPECT_LE(TicksToLeave(id, 10), 2);
    EXPECT_EQ(DebrisIds().size(), 1u);
}

TEST_F(FighterDeath, AFighterDestroyedUnseenLeavesNoDebris)
{
    Entity* fighter = Fighter();
    const int32_t id = fighter->id;
    fighter->GetIDamage()->DestroyBy(nullptr, false);
    EXPECT_LE(TicksToLeave(id, 10), 2);
    EXPECT_TRUE(DebrisIds().empty());
}

TEST_F(FighterDeath, ASavedExplosionPlaysOnAlike)
{
    ScopedFighterBurst burst;
    PlayExplosion(u"FighterBurst");
    Entity* fighter = Fighter();
    const int32_t id = fighter->id;
    fighter->GetIDamage()->DestroyBy(nullptr, true);
    scenario.RunTicks(20);
    const int32_t sum = fighter->GetICheckSum()->ComputeSum();
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        auto* loaded = static_cast<class Fighter*>(scenario.World().FindEntityByID(id));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->ComputeSum(), sum);
        EXPECT_TRUE(loaded->DeathExplosion().active);
        EXPECT_EQ(loaded->DeathExplosion().variant, 0);
    }
}

TEST_F(FighterDeath, APlanetModuleThrowsOutItsDebrisAsItsExplosionHidesIt)
{
    ScopedFighterBurst burst;
    EntityDefName hangar(u"PlanetModuleHangarDefense");
    auto* definition = static_cast<PlanetModuleOrbitDef*>(scenario.Definitions().FindDefinition(hangar));
    ASSERT_NE(definition, nullptr);
    const ExplosionEffectDefGroupRef kept = definition->explosionName;
    definition->explosionName = ExplosionEffectDefGroupRef(u"FighterBurst");
    Entity* module = scenario.PlaceModule(u"PlanetModuleHangarDefense", *planet, {0.0f, 0.0f, 4000.0f}, 1);
    scenario.Flush();
    const int32_t id = module->id;
    module->GetIDamage()->DestroyBy(nullptr, true);
    scenario.RunTicks(45);
    EXPECT_TRUE(DebrisIds().empty());
    scenario.RunTicks(10);
    // Two large and six small pieces of the owner's race.
    EXPECT_EQ(DebrisIds().size(), 8u);
    EXPECT_NE(scenario.World().FindEntityByID(id), nullptr) << "until the explosion is over";
    EXPECT_LE(TicksToLeave(id, 200), 100);
    EXPECT_EQ(DebrisIds().size(), 8u) << "thrown out once";
    definition->explosionName = kept;
}

// The debris system's death debris for a Lancer frigate: one large and six
// small pieces of its owner's race, none of its own.
using DeathDebris = FighterDeath;

std::vector<std::u16string> MeshNamesOf(GalaxyScenario& scenario)
{
    std::vector<std::u16string> names;
    for (Entity* piece : scenario.World().EntitiesOfType(EntityType::Debris))
        names.emplace_back(piece->GetIDebris()->Mesh().Name().View());
    return names;
}

TEST_F(DeathDebris, SmallPiecesComeFirstThenLargeFromTheOwnersRace)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    scenario.World().Debris().SpawnDebrisForEntity(*frigate);
    scenario.Flush();
    const std::vector<std::u16string> names = MeshNamesOf(scenario);
    ASSERT_EQ(names.size(), 7u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(names[i], u"DebrisOrvaneHullSmall");
    EXPECT_TRUE(names[6] == u"DebrisOrvaneHullLargeA" || names[6] == u"DebrisOrvaneHullLargeB") << "one of the two";
}

TEST_F(DeathDebris, WithoutAnOwnerThereAreNoRandomPiecesAndADamagedCountIsHeld)
{
    Entity* unowned = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, -1);
    scenario.Flush();
    scenario.World().Debris().SpawnDebrisForEntity(*unowned);
    scenario.Flush();
    EXPECT_TRUE(MeshNamesOf(scenario).empty());

    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *planet, {-3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    auto& debris = const_cast<IDamageDefinition&>(frigate->GetIDamage()->Definition());
    debris.numRandomDebrisSmall = 1000000000;
    debris.numRandomDebrisLarge = -5;
    scenario.World().Debris().SpawnDebrisForEntity(*frigate);
    scenario.Flush();
    EXPECT_EQ(MeshNamesOf(scenario).size(), static_cast<size_t>(DebrisSystem::kMaxRandomPieces));
}

// A saved piece is outside data: a mesh name nothing holds leaves it without
// a mesh, and a spent lifetime takes it away at its next visit.
TEST_F(DeathDebris, ADamagedSavedPieceLoadsAndLeavesAtItsNextVisit)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    Entity* piece = scenario.World().Debris().SpawnDebrisPiece(*frigate, u"DebrisOrvaneHullSmall");
    ASSERT_NE(piece, nullptr);
    scenario.Flush();
    const int32_t id = piece->id;
    std::string saved = scenario.Save(false);
    const auto replaceLine = [&saved](const std::string& label, const std::string& line) {
        const size_t at = saved.find("\t" + label + " ", saved.find("\"Debris\""));
        ASSERT_NE(at, std::string::npos) << label;
        saved.replace(at + 1, saved.find('\r', at) - at - 1, line);
    };
    replaceLine("lifetime", "lifetime -1.00 Bits=-1082130432");
    replaceLine("meshName", "meshName \"NoSuchMesh\"");
    scenario.Load(saved);
    Entity* loaded = scenario.World().FindEntityByID(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetISpatial()->GetRadius(), 0.0f);
    EXPECT_EQ(loaded->GetIDebris()->Lifetime(), -1.0f);
    scenario.RunTicks(60);
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
}

// A capital ship's or frigate's death, seen or unseen, with the data
// folder's explosions.
class ShipDeath : public FighterDeath {
protected:
    ShipDeath()
    {
        EXPECT_TRUE(scenario.LoadExplosions());
        scenario.NameFrigateExplosion(u"FrigateLancer", u"ShipBurst");
    }
};

const ExplosionEffect& ShipExplosion(Entity& ship)
{
    return dynamic_cast<BuiltShip&>(ship).Explosion();
}

bool ShipMeshShown(Entity& ship)
{
    ExplosionEffect explosion = ShipExplosion(ship);
    return explosion.IsMeshVisible();
}

TEST_F(ShipDeath, TheLancersExplosionThrowsOutItsDebrisAsItHidesTheShipAndEndsIt)
{
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    const int32_t id = lancer->id;
    EXPECT_EQ(ShipExplosion(*lancer).variant, 0) << "the group's one explosion";
    lancer->GetIDamage()->DestroyBy(nullptr, true);
    EXPECT_TRUE(ShipExplosion(*lancer).active);
    // 0.5 s is 50 ticks: the ship is still shown and whole before.
    scenario.RunTicks(45);
    EXPECT_TRUE(DebrisIds().empty());
    EXPECT_TRUE(ShipMeshShown(*lancer));
    scenario.RunTicks(10);
    EXPECT_EQ(DebrisIds().size(), 7u) << "six small pieces and a large one of the owner's race";
    EXPECT_FALSE(ShipMeshShown(*lancer));
    // The second half second, then the lancer leaves.
    const int32_t ticks = TicksToLeave(id, 200);
    EXPECT_GE(ticks, 40);
    EXPECT_LE(ticks, 50);
    EXPECT_EQ(DebrisIds().size(), 7u) << "thrown out once";
}

TEST_F(ShipDeath, AShipWithoutAnExplosionBreaksUpAtOnceAndOneDyingUnseenLeavesNoDebris)
{
    struct Case {
        bool seen;
        size_t pieces;
    };
    // The cruiser: four large and sixteen small pieces, of which the race
    // gives small and large ones.
    for (const Case& c : {Case{true, 20u}, Case{false, 0u}}) {
        SCOPED_TRACE(c.seen);
        const size_t before = DebrisIds().size();
        Entity* cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 3000.0f, 0.0f}, 1);
        scenario.Flush();
        const int32_t id = cruiser->id;
        EXPECT_EQ(ShipExplosion(*cruiser).variant, -1);
        cruiser->GetIDamage()->DestroyBy(nullptr, c.seen);
        EXPECT_LE(TicksToLeave(id, 10), 2);
        EXPECT_EQ(DebrisIds().size() - before, c.pieces);
    }
}

TEST_F(ShipDeath, ASavedShipExplosionPlaysOnAlike)
{
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    const int32_t id = lancer->id;
    lancer->GetIDamage()->DestroyBy(nullptr, true);
    scenario.RunTicks(20);
    const int32_t sum = lancer->GetICheckSum()->ComputeSum();
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetICheckSum()->ComputeSum(), sum);
        EXPECT_TRUE(ShipExplosion(*loaded).active);
        EXPECT_EQ(ShipExplosion(*loaded).variant, 0);
    }
    // It breaks up and leaves on time after the load.
    scenario.RunTicks(35);
    EXPECT_EQ(DebrisIds().size(), 7u);
    EXPECT_LE(TicksToLeave(id, 100), 50);
}

} // namespace
} // namespace Tarv
