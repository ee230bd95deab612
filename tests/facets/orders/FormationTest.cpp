// Formations and fleets in a galaxy: ships of player 0 at planet P of star
// S, facing the galaxy's forward axis (z) with the planet's up axis (y), so
// that a formation's frame is the galaxy's own.
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kFormationStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class Formations : public testing::Test {
protected:
    Formations()
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kFormationStarPlace);
        p = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
    }

    // Ships in a row along x, 2000 apart, in the order given.
    EntityList Place(std::u16string_view definition, int32_t count, int32_t owner = 0, float z = 0.0f)
    {
        EntityList ships;
        for (int32_t i = 0; i < count; ++i) {
            const float x = 2000.0f * static_cast<float>(placed_++);
            ships.PushBack(scenario.PlaceShip(definition, *p, {x, 0.0f, z + 20000.0f}, owner));
        }
        scenario.Flush();
        return ships;
    }
    static std::vector<Vector3> Offsets(const EntityList& ships)
    {
        std::vector<Vector3> offsets;
        for (Entity* ship : ships)
            offsets.push_back(ship->GetIFormationMember()->offset);
        return offsets;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* p = nullptr;

private:
    int32_t placed_ = 0;
};

// Eight frigates of rank 0: two columns and four rows 250 apart, shifted
// by -375 in x; the leader's own slot then taken from every slot.
TEST_F(Formations, EightFrontRankFrigatesStandInTwoColumnsOfFour)
{
    const EntityList ships = Place(u"FrigatePicket", 8);
    Entity* formation = CreateFormation(ships, ships.Front());
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->GetIFormation()->GetLeader(), ships.Front());
    // Placed along x in order, the frigates keep their order by frame x:
    // entry i stands at x = (i div 2) * 250 - 375, y = (i mod 2) * 250.
    const Vector3 leader{-375.0f, 0.0f, 0.0f};
    std::vector<Vector3> expected;
    for (int32_t i = 0; i < 8; ++i)
        expected.push_back(Vector3{static_cast<float>(i / 2) * 250.0f - 375.0f, static_cast<float>(i % 2) * 250.0f,
                                   0.0f} -
                           leader);
    EXPECT_EQ(Offsets(ships), expected);
    EXPECT_EQ(ships.Front()->GetIFormationMember()->offset, Vector3{});
}

// Four capital ships of rank 1: one column (floor(sqrt(4 / 4)) = 1), four
// rows 1000 apart, 1500 behind the front rank, which stays empty.
TEST_F(Formations, FourCapitalShipsOfTheSecondRankStandInOneColumn)
{
    const EntityList ships = Place(u"CapitalShipCruiser", 4);
    ASSERT_NE(CreateFormation(ships, ships.Front()), nullptr);
    // x = i * 1000 - 1500, z = -1500; less the leader's (-1500, 0, -1500).
    EXPECT_EQ(Offsets(ships), (std::vector<Vector3>{{0.0f, 0.0f, 0.0f},
                                                    {1000.0f, 0.0f, 0.0f},
                                                    {2000.0f, 0.0f, 0.0f},
                                                    {3000.0f, 0.0f, 0.0f}}));
}

// A cruiser (rank 1) leading two lancers (rank 2): the lancers stand one
// rank, 1500, behind it.
TEST_F(Formations, RanksStandOneBehindAnother)
{
    EntityList ships = Place(u"CapitalShipCruiser", 1);
    const EntityList lancers = Place(u"FrigateLancer", 2);
    for (Entity* lancer : lancers)
        ships.PushBack(lancer);
    ASSERT_NE(CreateFormation(ships, ChooseFormationLeader(ships)), nullptr);
    for (Entity* lancer : lancers)
        EXPECT_EQ(lancer->GetIFormationMember()->offset.z, -1500.0f);
    // The leader by the ordering is the capital ship, wherever it stands.
    EntityList reversed;
    for (auto it = ships.ConstEnd(); it != ships.ConstBegin();)
        reversed.PushBack(*--it);
    EXPECT_EQ(ChooseFormationLeader(reversed), ships.Front());
}

// Of two capital ships the one of the higher experience level leads; of two
// frigates the one whose weapons deal more a second: a lancer of weapon
// level 1 (40 x 1.25 every 5 x 0.9 s, 11.1 a second) before one of level 0
// (40 every 5 s, 8), wherever each stands in the list.
TEST_F(Formations, TheMostExperiencedCapitalShipOrTheStrongestFrigateLeads)
{
    const EntityList cruisers = Place(u"CapitalShipCruiser", 2);
    cruisers.Back()->GetICapitalShip()->RaiseLevelTo(2, false);
    EXPECT_EQ(ChooseFormationLeader(cruisers), cruisers.Back());
    const EntityList lancers = Place(u"FrigateLancer", 2);
    lancers.Back()->GetIFrigate()->InitializeAtLevel(0, 1);
    for (Entity* lancer : lancers)
        scenario.ArmShip(*lancer);
    scenario.Flush();
    EXPECT_FLOAT_EQ(lancers.Front()->GetIWeaponOwner()->GetTotalDamagePerSecond(), 8.0f);
    EXPECT_FLOAT_EQ(lancers.Back()->GetIWeaponOwner()->GetTotalDamagePerSecond(), 50.0f / 4.5f);
    EXPECT_EQ(ChooseFormationLeader(lancers), lancers.Back());
    // The move command's formation at the planet is led so.
    EntityList bodies;
    bodies.PushBack(p);
    EntityList formations;
    CreateFormationsForGroups(formations, bodies, lancers);
    ASSERT_EQ(formations.Count(), 1);
    EXPECT_EQ(formations.Front()->GetIFormation()->GetLeader(), lancers.Back());
}

// The leader leaves: the next one by the ordering leads and the other slots
// stay as they were.
TEST_F(Formations, ALeaderThatLeavesIsReplacedAndTheSlotsStay)
{
    EntityList ships = Place(u"FrigateLancer", 2);
    Entity* cruiser = Place(u"CapitalShipCruiser", 1).Front();
    ships.PushBack(cruiser);
    ships.PushBack(Place(u"CapitalShipCruiser", 1).Front());
    Entity* formation = CreateFormation(ships, cruiser);
    const std::vector<Vector3> before = Offsets(ships);
    formation->GetIFormation()->RemoveMember(cruiser, true);
    EXPECT_EQ(formation->GetIFormation()->GetLeader(), ships.Back());
    EXPECT_EQ(cruiser->GetIFormationMember()->GetFormation(), nullptr);
    EntityList rest;
    std::vector<Vector3> kept;
    int32_t i = 0;
    for (Entity* ship : ships) {
        if (ship != cruiser) {
            rest.PushBack(ship);
            kept.push_back(before[static_cast<size_t>(i)]);
        }
        ++i;
    }
    EXPECT_EQ(Offsets(rest), kept);
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(formation));
    formation->GetIFormation()->RemoveAllMembers(true);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(formation));
}

TEST_F(Formations, OneShipMakesNoFormationAndLeavesItsOwn)
{
    const EntityList ships = Place(u"FrigateLancer", 2);
    Entity* pair = CreateFormation(ships, ships.Front());
    ASSERT_NE(pair, nullptr);
    EntityList one;
    one.PushBack(ships.Front());
    EXPECT_EQ(CreateFormation(one, ships.Front()), nullptr);
    EXPECT_EQ(ships.Front()->GetIFormationMember()->GetFormation(), nullptr);
    EXPECT_EQ(pair->GetIFormation()->Ships().Count(), 1);
}

// Ten lancers of equal slots: ready with nine of them under way, not with
// eight; a member that does not move with its formation is always ready.
TEST_F(Formations, AFormationIsReadyWithNineTenthsOfItsSlots)
{
    const EntityList ships = Place(u"FrigateLancer", 10);
    Entity* formation = CreateFormation(ships, ships.Front());
    const IFormation& facet = *formation->GetIFormation();
    Entity& member = *ships.Back();
    EXPECT_FALSE(IsFormationReady(member, facet));
    int32_t charging = 0;
    for (Entity* ship : ships) {
        if (charging == 8)
            break;
        ship->GetIHyperspace()->state = IHyperspace::kCharging;
        ++charging;
    }
    EXPECT_FALSE(IsFormationReady(member, facet));
    ships.Back()->GetIHyperspace()->state = IHyperspace::kCharging;
    EXPECT_TRUE(IsFormationReady(member, facet));
    for (Entity* ship : ships)
        ship->GetIHyperspace()->state = IHyperspace::kNone;
    member.GetIFormationMember()->moveWithFormation = false;
    EXPECT_TRUE(IsFormationReady(member, facet));
}

// The slowest top speed caps the formation: the cruiser's.
TEST_F(Formations, TheSlowestMemberSetsTheFormationsSpeed)
{
    EntityList ships = Place(u"FrigateLancer", 2);
    Entity* cruiser = Place(u"CapitalShipCruiser", 1).Front();
    ships.PushBack(cruiser);
    Entity* formation = CreateFormation(ships, cruiser);
    const float cruiserSpeed = cruiser->GetIShipPhysics()->GetMaxSpeedLinear();
    EXPECT_LT(cruiserSpeed, ships.Front()->GetIShipPhysics()->GetMaxSpeedLinear());
    EXPECT_EQ(GetFormationSpeed(*formation->GetIFormation()), cruiserSpeed);
}

// --- Fleets --------------------------------------------------------------------

// The leader of three leaves: the next by the ordering leads (the other
// cruiser before the lancer) and the fleet's formation follows.
TEST_F(Formations, AFleetWhoseLeaderLeavesChoosesAnother)
{
    EntityList ships = Place(u"FrigateLancer", 1);
    ships.PushBack(Place(u"CapitalShipCruiser", 1).Front());
    ships.PushBack(Place(u"CapitalShipCruiser", 1).Front());
    Entity* fleet = CreateFleet(ships);
    ASSERT_NE(fleet, nullptr);
    IFleet& facet = *fleet->GetIFleet();
    Entity* first = *std::next(ships.Begin());
    Entity* second = ships.Back();
    ASSERT_EQ(facet.GetLeader(), first);
    EXPECT_EQ(fleet->GetIPlayerOwned()->GetPlayerIndex(), 0);
    facet.RemoveMember(first, true);
    EXPECT_EQ(facet.GetLeader(), second);
    EXPECT_EQ(GetMemberFormation(*second)->GetLeader(), second);
    EXPECT_EQ(ships.Front()->GetIOrder()->GetPreAutoActionTarget(), second);
    // The one that left remembers where it is.
    EXPECT_EQ(first->GetIOrder()->GetPreAutoActionTarget(), p);
}

TEST_F(Formations, AFleetEmptiedIsQueuedForRemovalOnlyWhenAsked)
{
    const EntityList ships = Place(u"FrigateLancer", 2);
    Entity* fleet = CreateFleet(ships);
    scenario.Flush();
    IFleet& facet = *fleet->GetIFleet();
    facet.RemoveAllMembers(false);
    EXPECT_TRUE(facet.Ships().IsEmpty());
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(fleet));
    facet.AddMember(ships.Front());
    facet.SetLeader(ships.Front());
    facet.RemoveMember(ships.Front(), true);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(fleet));
    EXPECT_EQ(scenario.World().PendingRemovals().Count(), 1);
}

// A new fleet takes the player's next icon; one whose leader led another
// fleet keeps that fleet's.
TEST_F(Formations, FleetIcons)
{
    const EntityList first = Place(u"FrigateLancer", 2);
    const EntityList second = Place(u"FrigateLancer", 2);
    EXPECT_EQ(CreateFleet(first)->GetIFleet()->iconIndex, 0);
    Entity* other = CreateFleet(second);
    EXPECT_EQ(other->GetIFleet()->iconIndex, 1);
    EntityList regrouped = second;
    regrouped.PushBack(first.Back());
    EXPECT_EQ(CreateFleet(regrouped)->GetIFleet()->iconIndex, 1);
    EXPECT_EQ(scenario.PlayerAt(0).nextFleetIconIndex, 1);
}

// A cruiser arriving where a fleet of lancers and a fleet with a cruiser
// wait joins the one with the cruiser (capital ships share 1); a lancer
// joins the lancers, whose two roles it shares with each of them (6
// against 2). A scout, which shares no role with anyone, joins the larger.
TEST_F(Formations, ArrivingShipsJoinTheFleetTheyHaveMostAffinityWith)
{
    const EntityList lancers = Place(u"FrigateLancer", 3);
    EntityList mixed = Place(u"CapitalShipCruiser", 1);
    mixed.PushBack(Place(u"FrigateLancer", 1).Front());
    Entity* lancerFleet = CreateFleet(lancers);
    Entity* mixedFleet = CreateFleet(mixed);
    Entity* cruiser = Place(u"CapitalShipCruiser", 1).Front();
    AutoJoinFleet(*cruiser);
    EXPECT_EQ(cruiser->GetIFleetMember()->GetFleet(), mixedFleet);
    Entity* lancer = Place(u"FrigateLancer", 1).Front();
    AutoJoinFleet(*lancer);
    EXPECT_EQ(lancer->GetIFleetMember()->GetFleet(), lancerFleet);
    EXPECT_EQ(lancerFleet->GetIFleet()->Ships().Count(), 4);
    Entity* scout = Place(u"FrigatePicket", 1).Front();
    AutoJoinFleet(*scout);
    EXPECT_EQ(scout->GetIFleetMember()->GetFleet(), lancerFleet);
}

TEST_F(Formations, AComputerPlayersShipNeverJoinsOnItsOwn)
{
    const EntityList theirs = Place(u"FrigateLancer", 2, 1);
    CreateFleet(theirs);
    scenario.PlayerAt(1).ai.isPlayerAIControlActive = true;
    Entity* lancer = Place(u"FrigateLancer", 1, 1).Front();
    EXPECT_FALSE(CanAutoJoinFleet(*lancer));
    AutoJoinFleet(*lancer);
    EXPECT_EQ(lancer->GetIFleetMember()->GetFleet(), nullptr);
    scenario.PlayerAt(1).ai.isPlayerAIControlActive = false;
    lancer->GetIFleetMember()->isAutoJoinFleetEnabled = false;
    EXPECT_FALSE(CanAutoJoinFleet(*lancer));
}

// What the commands ask of fleets: whether the ships share a leader or
// include their leaders; ships whose leader is not commanded leave, unless
// that leader is where they are sent; one fleet and one formation per body.
TEST_F(Formations, CommandedShipsAndTheirFleets)
{
    const EntityList first = Place(u"FrigateLancer", 2);
    const EntityList second = Place(u"FrigateLancer", 2);
    Entity* one = CreateFleet(first);
    CreateFleet(second);
    EXPECT_TRUE(AllShareOneFleetLeader(first));
    EntityList mixed;
    mixed.PushBack(first.Front());
    mixed.PushBack(second.Back());
    EXPECT_FALSE(AllShareOneFleetLeader(mixed));
    EXPECT_FALSE(AllFleetLeadersIncluded(mixed));
    EntityList leaders;
    leaders.PushBack(first.Front());
    leaders.PushBack(second.Front());
    EXPECT_TRUE(AllFleetLeadersIncluded(leaders));
    // The follower of the first fleet is sent to its own body, where its
    // leader is: it stays. Sent to the star, it leaves.
    EntityList follower;
    follower.PushBack(first.Back());
    LeaveFleetsNotLedByCommanded(follower, p);
    EXPECT_EQ(first.Back()->GetIFleetMember()->GetFleet(), one);
    LeaveFleetsNotLedByCommanded(follower, star);
    EXPECT_EQ(first.Back()->GetIFleetMember()->GetFleet(), nullptr);
    EXPECT_EQ(one->GetIFleet()->Ships().Count(), 1);

    EntityList bodies;
    bodies.PushBack(star);
    bodies.PushBack(p);
    EntityList all = Place(u"FrigateLancer", 3);
    EntityList fleets;
    CreateFleetsForGroups(fleets, bodies, all);
    ASSERT_EQ(fleets.Count(), 1);
    EXPECT_EQ(fleets.Front()->GetIFleet()->Ships().Count(), 3);
    EntityList formations;
    CreateFormationsForGroups(formations, bodies, all);
    ASSERT_EQ(formations.Count(), 1);
    EXPECT_EQ(GetMemberFormation(*all.Front()), formations.Front()->GetIFormation());
    // A ship set into another formation leaves its own.
    Entity* other = first.Front()->GetIFormationMember()->GetFormation();
    ASSERT_NE(other, nullptr);
    SetFormation(other, *all.Back());
    EXPECT_EQ(formations.Front()->GetIFormation()->Ships().Count(), 2);
    EXPECT_EQ(all.Back()->GetIFormationMember()->GetFormation(), other);
}

// The cohesion range is not saved: a loaded fleet has its definition's.
TEST_F(Formations, ALoadedFleetKeepsItsMembersAndHasItsDefinitionsCohesionRange)
{
    const EntityList ships = Place(u"FrigateLancer", 3);
    Entity* fleet = CreateFleet(ships);
    fleet->GetIFleet()->cohesionRange = CohesionRangeType::Far;
    scenario.Flush();
    const int32_t fleetId = fleet->id;
    std::vector<int32_t> ids;
    for (Entity* ship : ships)
        ids.push_back(ship->id);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(fleetId);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetIFleet()->cohesionRange, CohesionRangeType::Near);
        EXPECT_EQ(TestKit::IdsOf(loaded->GetIFleet()->Ships()), ids);
        Entity* leader = scenario.World().FindEntityByID(ids[0]);
        EXPECT_EQ(loaded->GetIFleet()->GetLeader(), leader);
        EXPECT_EQ(leader->GetIFleetMember()->GetFleet(), loaded);
        ASSERT_NE(GetMemberFormation(*leader), nullptr);
        EXPECT_EQ(GetMemberFormation(*leader)->Ships().Count(), 3);
    }
}

// Saved memberships are outside data: a ship that names a fleet which does
// not list it, or an entity that is no fleet, is in no fleet after a load.
TEST_F(Formations, MembershipsThatDoNotAgreeAreDroppedOnLoad)
{
    const EntityList ships = Place(u"FrigateLancer", 2);
    Entity* fleet = CreateFleet(ships);
    scenario.Flush();
    const int32_t fleetId = fleet->id;
    const int32_t first = ships.Front()->id;
    const int32_t second = ships.Back()->id;
    std::string saved = scenario.Save(false);
    // The fleet's list names an entity that does not exist in place of the
    // second ship, which still names the fleet.
    const size_t at = saved.find("iconIndex");
    ASSERT_NE(at, std::string::npos);
    const std::string entry = "id " + std::to_string(second);
    const size_t listed = saved.rfind(entry, at);
    ASSERT_NE(listed, std::string::npos);
    saved.replace(listed, entry.size(), "id 4711");
    scenario.Load(saved);
    Entity* loaded = scenario.World().FindEntityByID(fleetId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(TestKit::IdsOf(loaded->GetIFleet()->Ships()), std::vector<int32_t>{first});
    EXPECT_EQ(scenario.World().FindEntityByID(second)->GetIFleetMember()->GetFleet(), nullptr);
}

} // namespace
} // namespace Tarv
