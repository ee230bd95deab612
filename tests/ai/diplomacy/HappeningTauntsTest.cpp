// The taunts game happenings have a computer send the local player (the
// human of slot 0): its ally's planet attacked, taken or its capital ship
// lost, a planet the human broke taken over, fleets arriving by hyperspace
// or on their way.
// Each comes with the message the human is shown. The texts are the
// scenario's strings; the planets go by their type's name, "Terran".
#include "ai/diplomacy/DiplomacyWorld.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/UnderAttackMessages.h"
#include "facets/movement/HyperspaceMessages.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv::TestKit {
namespace {

class HappeningTaunts : public DiplomacyWorld {
protected:
    HappeningTaunts()
    {
        // Past every cool-down since the start; the rival knows the human too.
        scenario.Clock().seconds = 100.0;
        AllPlayerSensorInfo* sensors = Player(kRival).GetSensorInfo();
        sensors->SetPlayerCount(scenario.World().Players().GetPlayerCount());
        sensors->SetDiscovered(kHuman);
    }

    // The computer and the human keep a cease-fire; the event of it is
    // left out.
    void AllyWithHuman()
    {
        scenario.Ally(kHuman, kComputer, AllianceType::CeaseFire);
        events.events.clear();
    }

    // The type names of the events posted.
    std::vector<std::string> EventTypes() const
    {
        std::vector<std::string> types;
        for (const std::string& line : events.Lines())
            types.push_back(line.substr(0, line.find(':')));
        return types;
    }

    // The human's sensors have the body in sight this frame.
    void HumanSees(Entity& body) { Player(kHuman).entities.detectedOrbitBodies.PushBackUnique(&body); }

    RecordingGameEvents events;
};

TEST_F(HappeningTaunts, AnAllysPlanetUnderAttackHasItsOwnerSaySo)
{
    AllyWithHuman();
    HumanSees(*computerHome);
    computerHome->GetIPlanet()->NotifyUnderAttack();
    EXPECT_EQ(EventTypes(), std::vector<std::string>{"AllyPlanetUnderAttack"});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: They strike at Terran!"});
}

// A module of the ally's planet hit is the planet attacked too.
TEST_F(HappeningTaunts, AnAllysModuleUnderAttackHasItsOwnerNameThePlanet)
{
    AllyWithHuman();
    Entity* vault = scenario.PlaceModule(u"ModuleResearchVault", *computerHome, {8000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    HumanSees(*computerHome);
    PostUnderAttackMessages(*vault);
    EXPECT_EQ(EventTypes(), std::vector<std::string>{"AllyPlanetUnderAttack"});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: They strike at Terran!"});
}

TEST_F(HappeningTaunts, AnAllysPlanetTakenHasItsNewOwnerGloat)
{
    AllyWithHuman();
    HumanSees(*computerHome);
    Settle(*computerHome, kRival);
    EXPECT_EQ(EventTypes(), std::vector<std::string>{"AllyPlanetLost"});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"2: Terran is ours now."});
}

// The human broke the rival's planet; the computer that takes it over
// speaks. Unseen, the human hears nothing.
TEST_F(HappeningTaunts, AHostilePlanetTheHumanBrokeIsClaimedAloud)
{
    rivalHome->GetIPlanet()->lastBomberPlayerIndex = kHuman;
    HumanSees(*rivalHome);
    Settle(*rivalHome, kComputer);
    EXPECT_EQ(EventTypes(), std::vector<std::string>{"HostilePlanetDestroyed"});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: You broke it; we keep it."});
}

TEST_F(HappeningTaunts, AnAllysCapitalShipLostIsToldAndMourned)
{
    AllyWithHuman();
    Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *computerHome, {6000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    HumanSees(*computerHome);
    ship->GetIDamage()->Destroy();
    // The cruiser's type is named "Pioneer"; a new ship is at level 0, told
    // as level 1.
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"AllyCapitalShipLost: An ally lost Pioneer, a level 1 Pioneer."});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: We mourn the Pioneer."});
}

TEST_F(HappeningTaunts, AnUnseenAllysLossIsNeitherToldNorMourned)
{
    AllyWithHuman();
    Entity* ship = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *computerHome, {6000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    Player(kHuman).entities.detectedOrbitBodies.Clear();
    ship->GetIDamage()->Destroy();
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(chat.lines.empty());
}

// An ally's frigate comes to the human's home where a rival's frigate
// stands: backup, and the ally says it arrives.
TEST_F(HappeningTaunts, AnAllysBackUpArrivingAnnouncesItself)
{
    AllyWithHuman();
    scenario.PlaceBuiltShip(u"FrigateLancer", *humanHome, {6000.0f, 0.0f, 0.0f}, kRival);
    Entity* backup = scenario.PlaceBuiltShip(u"FrigateLancer", *humanHome, {-6000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    HumanSees(*humanHome);
    PostArrivalMessage(*backup, 1, *humanHome);
    EXPECT_EQ(EventTypes(), std::vector<std::string>{"AllyBackUpArrived"});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: Hold on: we reach Terran."});
}

// The same backup setting out from the ally's home, both homes in the
// human's sight: the human has a frigate at its home and sees the rival's
// there, so the ally says it is bound for it.
TEST_F(HappeningTaunts, AnAllysBackUpSettingOutAnnouncesItself)
{
    AllyWithHuman();
    scenario.PlaceBuiltShip(u"FrigateLancer", *humanHome, {6000.0f, 0.0f, 0.0f}, kRival);
    scenario.PlaceBuiltShip(u"FrigateLancer", *humanHome, {7000.0f, 0.0f, 0.0f}, kHuman);
    Entity* backup = scenario.PlaceBuiltShip(u"FrigateLancer", *computerHome, {-6000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    HumanSees(*humanHome);
    HumanSees(*computerHome);
    humanHome->GetIOrbitBody()->Knowledge().RecordDetectionNow(kHuman);
    PostAllyBackUpEnRoute(*backup, *humanHome);
    EXPECT_EQ(EventTypes(), std::vector<std::string>{"AllyBackUpEnRoute"});
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: Hold fast: we are bound for Terran."});
}

// The human's frigate on its way to the rival's home: once the rival sees
// it, the check is done and the rival says so; unseen, it goes on looking
// and nothing is said. The human is told nothing of its own ship.
TEST_F(HappeningTaunts, TheHumansFleetSeenOnItsWayIsCalledOut)
{
    Entity* ship = scenario.PlaceBuiltShip(u"FrigateLancer", *rivalHome, {6000.0f, 0.0f, 0.0f}, kHuman);
    scenario.Flush();
    const bool seenCases[] = {false, true};
    for (const bool seen : seenCases) {
        SCOPED_TRACE(seen);
        if (seen)
            Player(kRival).entities.detectedOrbitBodies.PushBackUnique(rivalHome);
        EXPECT_EQ(CheckHostileEnRoute(*ship, *rivalHome), seen);
        EXPECT_TRUE(events.events.empty());
        EXPECT_EQ(chat.lines, seen ? std::vector<std::string>{"2: We see you coming to Terran."}
                                   : std::vector<std::string>{});
    }
}

struct ArrivalCase {
    int32_t defenders;
    int32_t arrivals;
    bool taunted;
};

// Lancers all deal the same damage: the rival boasts when its ships at the
// human's home deal at least what the human's do there (2 against 2), not
// when they deal less (1 against 2).
TEST_F(HappeningTaunts, AHostileFleetArrivingBoastsOnlyWhenAtLeastAsStrong)
{
    // The ships at the home in total; each case adds the ones missing.
    const ArrivalCase cases[] = {{2, 1, false}, {2, 2, true}};
    int32_t placed = 0;
    int32_t defenders = 0;
    int32_t arrivals = 0;
    Entity* last = nullptr;
    for (const ArrivalCase& arrival : cases) {
        SCOPED_TRACE(arrival.arrivals);
        for (; defenders < arrival.defenders; ++defenders)
            scenario.PlaceBuiltShip(u"FrigateLancer", *humanHome, {6000.0f + 500.0f * ++placed, 0.0f, 0.0f}, kHuman);
        for (; arrivals < arrival.arrivals; ++arrivals)
            last = scenario.PlaceBuiltShip(u"FrigateLancer", *humanHome, {-6000.0f - 500.0f * ++placed, 0.0f, 0.0f},
                                           kRival);
        scenario.Flush();
        HumanSees(*humanHome);
        humanHome->GetIOrbitBody()->Knowledge().RecordDetectionNow(kHuman);
        chat.lines.clear();
        events.events.clear();
        // Past the rival's minute since any taunt before.
        scenario.Clock().seconds += 100.0;
        PostArrivalMessage(*last, 1, *humanHome);
        EXPECT_EQ(EventTypes(), std::vector<std::string>{"HostileFleetArrived"});
        EXPECT_EQ(chat.lines, arrival.taunted ? std::vector<std::string>{"2: We are at Terran."}
                                              : std::vector<std::string>{});
    }
}

} // namespace
} // namespace Tarv::TestKit
