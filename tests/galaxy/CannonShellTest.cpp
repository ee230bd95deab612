// Cannon shells at run time: fired at a Terran planet of player 0 (the
// local player) from along the x axis. "CannonShellHeavy" has acceleration
// 0 and starting and maximum speed 2000; "CannonShellRail" starts at 500,
// gains 3000 a second and is capped at 1000. Both strike with
// "BuffShellImpact", which does 400 bombing damage at once. The galaxy
// flies every shell every 10 ticks (0.1 s).
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entitytypes/spawned/CannonShell.h"
#include "facets/ICheckSum.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerMiscStat.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ICannonShell.h"
#include "foundation/CheckSum.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// The 32-bit wrapping sum of the terms.
int32_t WrappedSum(std::initializer_list<int32_t> terms)
{
    // Summed unsigned because unsigned overflow wraps by definition, while signed overflow is
    // undefined: 2147483647 plus 1 becomes -2147483648 once cast back.
    uint32_t sum = 0;
    for (const int32_t term : terms)
        sum += static_cast<uint32_t>(term);
    return static_cast<int32_t>(sum);
}

const GalaxyPosition kShellWorldStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// Each test gets its own galaxy, since the test framework builds a new fixture for every TEST_F.
// Shells are fired with Fire, then stepped either directly through the facet's Update, which moves
// that shell alone, or through RunTicks, which runs the whole galaxy.
class ShellWorld : public testing::Test {
protected:
    ShellWorld()
    {
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kShellWorldStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
        // Makes player 0 the planet's owner before the galaxy starts. Colonising also leaves the
        // buff that later absorbs part of a shell's damage, so the strike test's figure depends on
        // these two calls.
        planet->GetIPlanet()->BeginColonizing(0, 0.0f);
        planet->GetIPlanet()->Colonize(false);
        scenario.Flush();
        scenario.World().Start();
        // Drops whatever the set-up posted, so that tests can count events from zero.
        posted.events.clear();
    }

    // The place the distance out from the planet's centre along x.
    GalaxyPosition Out(float distance) const
    {
        return planet->GetISpatial()->GetBasis().position.Offset({distance, 0.0f, 0.0f});
    }
    float DistanceOut(const Entity& shell) const
    {
        // Positive on the side where Out places things: the offset runs from the argument to the
        // position it is called on. A shell fired from 50000 reads 50000, and the value falls
        // towards 0 as it closes in.
        return shell.GetISpatial()->GetBasis().position.GetOffsetTo(planet->GetISpatial()->GetBasis().position).x;
    }
    Entity* Fire(std::u16string_view name, float distance, int32_t player)
    {
        Entity* shell = scenario.FireCannonShell(name, *planet, Out(distance), player);
        // Flushed before returning, so that a test finds the shell already settled in the galaxy
        // and among its planet's children.
        scenario.Flush();
        return shell;
    }

    GalaxyScenario scenario;
    TestKit::RecordedGameEvents posted;
    Entity* star = nullptr;
    Entity* planet = nullptr;
};

TEST_F(ShellWorld, AShellIsAChildOfItsPlanetOwnedByItsPlayerWithItsMesh)
{
    Entity* shell = Fire(u"CannonShellHeavy", 50000.0f, 1);
    // Must hold before the static_cast further down, which would be undefined for another type;
    // hence an assertion that ends the test.
    ASSERT_NE(dynamic_cast<CannonShell*>(shell), nullptr);
    EXPECT_EQ(shell->GetIChild()->GetParent(), planet);
    EXPECT_TRUE(planet->GetIParent()->Children().Contains(shell));
    EXPECT_EQ(shell->GetIPlayerOwned()->GetPlayerIndex(), 1);
    EXPECT_EQ(shell->GetICannonShell()->GetTargetPlanet(), planet);
    EXPECT_EQ(shell->GetICannonShell()->GetSpeed(), 2000.0f);
    EXPECT_GT(shell->GetISpatial()->GetRadius(), 0.0f);
    EXPECT_TRUE(static_cast<CannonShell*>(shell)->IsMeshDrawn());
    EXPECT_EQ(shell->GetIDamage(), nullptr) << "a shell never takes damage";
    EXPECT_EQ(shell->GetIMove(), nullptr);
}

TEST_F(ShellWorld, WithoutAccelerationAShellMovesItsStartingSpeedPerUpdate)
{
    Entity* shell = Fire(u"CannonShellHeavy", 50000.0f, 1);
    ICannonShell& facet = *shell->GetICannonShell();
    for (const float expected : {48000.0f, 46000.0f, 44000.0f}) {
        // The speed is a distance per update, not per second: half a second still moves the shell
        // the full 2000. The time passed in matters only to acceleration.
        facet.Update(0.5f);
        EXPECT_EQ(DistanceOut(*shell), expected);
        EXPECT_EQ(facet.GetSpeed(), 2000.0f);
    }
    // The galaxy's pass: once in ten ticks.
    scenario.RunTicks(10);
    // Ten ticks hold exactly one pass, so one more 2000 is gone from 44000.
    EXPECT_EQ(DistanceOut(*shell), 42000.0f);
}

TEST_F(ShellWorld, AnAcceleratingShellNeverExceedsItsMaximumSpeed)
{
    Entity* shell = Fire(u"CannonShellRail", 50000.0f, 1);
    ICannonShell& facet = *shell->GetICannonShell();
    // 500 + 3000 x 0.1 = 800, then capped at 1000 for good.
    const float speeds[] = {800.0f, 1000.0f, 1000.0f, 1000.0f};
    float out = 50000.0f;
    for (const float speed : speeds) {
        facet.Update(0.1f);
        // The new speed already applies to the same update's move: the first step ends at 50000 -
        // 800 = 49200, not at 49500, and the next ones at 48200, 47200 and 46200.
        out -= speed;
        EXPECT_EQ(facet.GetSpeed(), speed);
        EXPECT_EQ(DistanceOut(*shell), out);
    }
}

TEST_F(ShellWorld, OnlyAShellOfAnotherPlayerIsAnnounced)
{
    Fire(u"CannonShellHeavy", 50000.0f, 0);
    EXPECT_TRUE(posted.Texts(GameEventType::CannonShellDetected).empty()) << "the local player's own";
    Entity* shell = Fire(u"CannonShellHeavy", 50000.0f, 1);
    // Counts the events of both shots, so the first one posted nothing of any type. It also guards
    // the indexing below.
    ASSERT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(posted.events[0].type, GameEventType::CannonShellDetected);
    EXPECT_EQ(posted.Texts()[0], u"Incoming cannon shell at ");
    EXPECT_EQ(posted.events[0].focusEntity, shell);
}

TEST_F(ShellWorld, AShellPastThePlanetsCentreStrikesItAndLeaves)
{
    Entity* shell = Fire(u"CannonShellHeavy", 3000.0f, 1);
    // Kept because the shell is looked up by id once the flush has taken it out.
    const int32_t id = shell->id;
    shell->GetICannonShell()->Update(0.5f);
    EXPECT_EQ(DistanceOut(*shell), 1000.0f) << "not past the centre yet";
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(shell));
    // This move would carry the shell from 1000 to -1000, across the centre. The removal is only
    // queued here and takes effect at the flush.
    shell->GetICannonShell()->Update(0.5f);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(shell));
    scenario.Flush();
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    EXPECT_FALSE(planet->GetIParent()->Children().Contains(shell));
    // The buff strikes at its first step: 400 less the 30 % absorbed by
    // the planet's recently-colonised buff. The shell has left by then, so
    // no player is the bomber.
    scenario.RunTicks(60);
    IPlanet& struck = *planet->GetIPlanet();
    EXPECT_TRUE(struck.hasBeenBombed);
    EXPECT_EQ(struck.lastBomberPlayerIndex, -1);
    // 400 x 0.7 = 280, booked to player 0 as the owner of the planet that was hit.
    EXPECT_FLOAT_EQ(scenario.PlayerAt(0).stats.playerMiscStats[PlayerMiscStat::PlanetBombingDamageTaken], 280.0f);
}

TEST_F(ShellWorld, AShellThatLandsOnTheCentreStrikesThere)
{
    // 4000 out at 2000 an update: the second update ends on the centre.
    Entity* shell = Fire(u"CannonShellHeavy", 4000.0f, 1);
    shell->GetICannonShell()->Update(0.5f);
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(shell));
    shell->GetICannonShell()->Update(0.5f);
    // Distance 0 already counts as arrival; no further update is needed. The shell can still be
    // read because its removal is merely queued.
    EXPECT_EQ(DistanceOut(*shell), 0.0f);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(shell));
}

TEST_F(ShellWorld, AShellWithoutAPlanetLeavesAtItsNextUpdate)
{
    Entity* shell = Fire(u"CannonShellHeavy", 50000.0f, 1);
    shell->GetICannonShell()->ForgetPlanet(planet);
    shell->GetICannonShell()->Update(0.5f);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(shell));
    EXPECT_FALSE(planet->GetIPlanet()->hasBeenBombed);
}

TEST_F(ShellWorld, APlanetThatLeavesTheGalaxyIsStruckByNoShell)
{
    Entity* other = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
    scenario.Flush();
    // Aimed at the other planet, although Out measures from the fixture's own. The start does not
    // matter, as this shell is never updated.
    Entity* shell = scenario.FireCannonShell(u"CannonShellHeavy", *other, Out(50000.0f), 1);
    scenario.Flush();
    // Moved to another parent, the shell outlives its target.
    MoveEntityToParent(*shell, planet);
    scenario.World().QueueEntityRemoval(other);
    scenario.Flush();
    // The removal must clear the target, or the shell would keep pointing at a planet that is
    // gone.
    EXPECT_EQ(shell->GetICannonShell()->GetTargetPlanet(), nullptr);
    const float speed = 2000.0f;
    // With no target its term is 0, while the parent still adds its id. This tells the two terms
    // apart, which the next test cannot, as both are the same planet there.
    EXPECT_EQ(shell->GetICheckSum()->ComputeSum(),
              WrappedSum({shell->GetISpatial()->GetBasis().ComputeCheckSum(), StateChecksum(&speed, 1), 0, planet->id,
                          1}));
}

TEST_F(ShellWorld, TheChecksumIsBasisSpeedTargetParentAndOwner)
{
    Entity* shell = Fire(u"CannonShellRail", 50000.0f, 1);
    // The starting speed, as no update has run. A sum does not depend on order, so this checks
    // which terms go in, not their sequence.
    const float speed = 500.0f;
    // The target and the parent are both the planet.
    EXPECT_EQ(shell->GetICheckSum()->ComputeSum(),
              WrappedSum({shell->GetISpatial()->GetBasis().ComputeCheckSum(), StateChecksum(&speed, 1), planet->id,
                          planet->id, 1}));
}

TEST_F(ShellWorld, SavedShellsFlyOnAlikeAndTheirTargetIsOutsideData)
{
    Entity* shell = Fire(u"CannonShellRail", 50000.0f, 1);
    // One update lifts the speed from 500 to 800, so a load that fell back to the starting speed
    // would be noticed.
    shell->GetICannonShell()->Update(0.1f);
    // Ids and the sum are taken before loading, because afterwards the entities are looked up
    // afresh by id.
    const int32_t id = shell->id;
    const int32_t planetId = planet->id;
    const int32_t starId = star->id;
    const int32_t sum = shell->GetICheckSum()->ComputeSum();
    // The binary round saves what the text round loaded, so the same sum has to survive both in a
    // row.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetICheckSum()->ComputeSum(), sum);
        EXPECT_EQ(loaded->GetICannonShell()->GetSpeed(), 800.0f);
        // Checked on its own because the radius is not a term of the checksum.
        EXPECT_GT(loaded->GetISpatial()->GetRadius(), 0.0f);
    }
    // A target that is no planet (the star) strikes nothing.
    std::string saved = scenario.Save(false);
    // The text save names the target by its entity id, which allows it to be swapped for the
    // star's.
    const std::string named = "targetPlanet " + std::to_string(planetId);
    const size_t at = saved.find(named);
    ASSERT_NE(at, std::string::npos);
    saved.replace(at, named.size(), "targetPlanet " + std::to_string(starId));
    scenario.Load(saved);
    Entity* loaded = scenario.World().FindEntityByID(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetICannonShell()->GetTargetPlanet(), nullptr);
    // Without a target the shell leaves at its next update, just as one that was told to forget
    // its planet.
    loaded->GetICannonShell()->Update(0.5f);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(loaded));
}

} // namespace
} // namespace Tarv
