// Pings: the mark on the target for the constant "pingTime" seconds of
// real time, the message that tells the local player no more than it
// knows of the target, and the effect on it.
#include "facets/display/IPing.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityType.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/FakeTicks.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class PingWorld final : public PingCallback {
public:
    bool IsDetectedByLocalPlayer(const Entity& entity) const override { return detected.count(&entity) != 0; }
    std::u16string_view GetPlayerName(int32_t playerIndex) const override
    {
        return playerIndex == 1 ? u"Vesna" : u"";
    }
    std::u16string_view GetDisplayName(const Entity& entity) const override
    {
        return entity.GetIOrbitBody() ? u"Kell" : u"Cruiser";
    }
    void PlayPingEffect(Entity& target) override { effects.push_back(&target); }

    std::set<const Entity*> detected;
    std::vector<Entity*> effects;
};

// Player 0 is the local player; two planets of a star joined by a phase
// lane, none explored yet; a ship of player 1 at the second planet.
class Pings : public testing::Test {
protected:
    Pings()
    {
        scenario.PlaceTravellingPlayers(2);
        scenario.LoadStrings();
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        near = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        far = scenario.PlacePlanet(u"PlanetTerran", *star, {-30000.0f, 0.0f, 0.0f});
        scenario.Connect(*near, *far);
        scenario.Flush();
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *far, {3000.0f, 0.0f, 0.0f}, 1);
        scenario.Flush();
        for (Entity* body : {near, far})
            Record(*body).isExplored = false;
    }

    static PlayerOrbitBodyInfo& Record(Entity& body)
    {
        return *body.GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
    }

    // The text and focus of the one event a ping by player 1 posts.
    std::pair<std::string, Entity*> PingedBy1(Entity& target)
    {
        TestKit::RecordedGameEvents events;
        IPing ping;
        ping.Ping(target, 1, true, world);
        EXPECT_EQ(events.events.size(), 1u);
        if (events.events.empty())
            return {};
        EXPECT_EQ(events.events[0].type, GameEventType::Ping);
        return {TestKit::Narrow(events.events[0].contextString.View()), events.events[0].focusEntity};
    }

    TestKit::FakeTicks ticks;
    GalaxyScenario scenario;
    PingWorld world;
    Entity* star = nullptr;
    Entity* near = nullptr;
    Entity* far = nullptr;
    Entity* ship = nullptr;
};

// What the local player knows picks the words and the focus: a detected
// target, an explored body or a star by name; a body shown on the map
// unnamed; an undetected entity by the explored body it is at; else
// nothing but an unknown place.
TEST_F(Pings, TheMessageTellsWhatTheLocalPlayerKnows)
{
    using Result = std::pair<std::string, Entity*>;
    EXPECT_EQ(PingedBy1(*far), (Result{"Vesna pinged an unknown location.", nullptr}));
    EXPECT_EQ(PingedBy1(*ship), (Result{"Vesna pinged an unknown location.", nullptr}));
    EXPECT_EQ(PingedBy1(*star), (Result{"Vesna pinged Kell.", star}));

    Record(*near).isExplored = true;
    EXPECT_EQ(PingedBy1(*near), (Result{"Vesna pinged Kell.", near}));
    EXPECT_EQ(PingedBy1(*far), (Result{"Vesna pinged an unexplored planet.", far}));

    Record(*far).isExplored = true;
    EXPECT_EQ(PingedBy1(*ship), (Result{"Vesna pinged something at Kell.", far}));
    world.detected.insert(ship);
    EXPECT_EQ(PingedBy1(*ship), (Result{"Vesna pinged Cruiser.", ship}));
}

// The local player's own ping posts nothing, nor does one not reported;
// both mark the target and play the effect.
TEST_F(Pings, TheLocalPlayersOwnPingPostsNothingButStillMarks)
{
    TestKit::RecordedGameEvents events;
    IPing ping;
    EXPECT_FLOAT_EQ(ping.pingTime, -1.0f);
    ping.Ping(*ship, 0, true, world);
    ping.Ping(*ship, 1, false, world);
    EXPECT_TRUE(events.events.empty());
    EXPECT_FLOAT_EQ(ping.pingTime, 10.0f);
    EXPECT_EQ(world.effects, (std::vector<Entity*>{ship, ship}));
}

// No effect on a target queued for removal.
TEST_F(Pings, ATargetOnItsWayOutShowsNoEffect)
{
    IPing ping;
    scenario.World().QueueEntityRemoval(ship);
    ping.Ping(*ship, 0, true, world);
    EXPECT_TRUE(world.effects.empty());
    EXPECT_FLOAT_EQ(ping.pingTime, 10.0f);
    scenario.Flush();
}

// Units, structures, planets, stars and resource asteroids answer the ping
// facet; nothing else does. The galaxy's definitions hold every kind that
// answers it.
TEST(PingAnswers, TheThirteenPingableClassesAnswerThePingFacet)
{
    using E = EntityType;
    const std::set<EntityType> pingable{
        E::Squad, E::CapitalShip, E::Frigate, E::Planet, E::PlanetModuleHangarDefense, E::PlanetModuleShipFactory,
        E::PlanetModuleStandard, E::PlanetModuleTradePort, E::PlanetModuleRefinery, E::PlanetModuleWeaponDefense,
        E::ResourceAsteroid, E::Star, E::StarBase};
    GalaxyScenario scenario;
    std::set<EntityType> answered;
    for (const EntityManifest& entry : scenario.Definitions().Manifest()) {
        if (!entry.prototype)
            continue;
        const EntityType type = entry.definition->entityType;
        const bool answers = entry.prototype->GetIPing() != nullptr;
        EXPECT_EQ(answers, pingable.count(type) != 0) << TestKit::Narrow(entry.definition->name.View());
        if (answers)
            answered.insert(type);
    }
    EXPECT_EQ(answered, pingable);
}

// Each entity keeps its own mark.
TEST_F(Pings, APingMarksTheEntityPinged)
{
    TestKit::ScopedGameplayConstants constants;
    constants->pingTime = 5.0f;
    for (Entity* entity : {ship, far, star})
        EXPECT_FALSE(entity->GetIPing()->IsPingActive());
    ship->GetIPing()->Ping(*ship, 1, false, world);
    far->GetIPing()->Ping(*far, 0, true, world);
    EXPECT_TRUE(ship->GetIPing()->IsPingActive());
    EXPECT_TRUE(far->GetIPing()->IsPingActive());
    EXPECT_FALSE(star->GetIPing()->IsPingActive());
    EXPECT_FALSE(near->GetIPing()->IsPingActive());
    EXPECT_EQ(world.effects, (std::vector<Entity*>{ship, far}));
}

// Active from the ping for less than "pingTime" seconds; never before one.
TEST_F(Pings, APingIsActiveForThePingTime)
{
    const float saved = GetGameplayConstants().pingTime;
    GetGameplayConstants().pingTime = 5.0f;
    IPing ping;
    EXPECT_FALSE(ping.IsPingActive());
    ping.Ping(*ship, 0, false, world);
    EXPECT_TRUE(ping.IsPingActive());
    ticks.Advance(4.9);
    EXPECT_TRUE(ping.IsPingActive());
    ticks.Advance(0.1);
    EXPECT_FALSE(ping.IsPingActive());
    GetGameplayConstants().pingTime = saved;
}

} // namespace
} // namespace Tarv
