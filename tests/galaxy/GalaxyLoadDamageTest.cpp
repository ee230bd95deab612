// Saved galaxies edited or cut short as an attacker would: each fault is
// reported, and what the load keeps holds up through the ticks after it and
// the galaxy's teardown (under the sanitizers, a dangling entry fails there).
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderSegment.h"
#include "facets/production/IShipBuilder.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IResourceAsteroid.h"
#include "foundation/math/SameBits.h"
#include "galaxy/market/Market.h"
#include "galaxy/PirateRaidSystem.h"
#include "galaxy/systems/DamageSystem.h"
#include "media/scene/SkyboxRenderer.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerSensorInfo.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::FindSavedEntity;
using TestKit::GalaxyScenario;
using TestKit::IdsOf;
using TestKit::ReplaceInSavedEntity;
using TestKit::ReportCapture;
using TestKit::SavedEntityText;

// The ids the fixture's entities are given: the ten players and their
// research subjects come first, then the star and its four pip clouds, the
// planet and its four, the cruiser, its two weapons and its shield ability.
constexpr int32_t kStarId = 40;
constexpr int32_t kPlanetId = 45;
constexpr int32_t kCruiserId = 50;
constexpr int32_t kFirstWeaponId = 51;
constexpr int32_t kSecondWeaponId = 52;
constexpr int32_t kAbilityId = 53;
// One of the planet's pip clouds, which a damaged save names where it may not.
constexpr int32_t kPipCloudId = 46;

// The first id list of the label inside the entity's state, whatever its
// count, holds the ids given instead; false when there is none.
bool ReplaceIdsInEntity(std::string& saved, int32_t id, const std::string& label, const std::vector<int32_t>& ids)
{
    const SavedEntityText entity = FindSavedEntity(saved, id);
    const size_t at = entity.start == std::string::npos ? entity.start : saved.find("\t" + label + " ", entity.start);
    if (at == std::string::npos || at >= entity.end)
        return false;
    const size_t lineStart = saved.rfind('\n', at) + 1;
    const std::string indent = saved.substr(lineStart, at + 1 - lineStart);
    const int32_t count = std::stoi(saved.substr(at + label.size() + 2));
    size_t end = saved.find('\n', at) + 1;
    for (int32_t i = 0; i < count; ++i)
        end = saved.find('\n', end) + 1;
    std::string lines = indent + label + " " + std::to_string(ids.size()) + "\r\n";
    for (const int32_t entry : ids)
        lines += indent + "id " + std::to_string(entry) + "\r\n";
    saved.replace(lineStart, end - lineStart, lines);
    return true;
}

// Replaces the whole line that starts (after its tabs) with the label, the
// first one after `after`; false when there is none.
bool ReplaceLineAfter(std::string& saved, const std::string& after, const std::string& label,
                      const std::string& line)
{
    const size_t anchor = saved.find(after);
    const size_t at = anchor == std::string::npos ? anchor : saved.find("\t" + label + " ", anchor);
    if (at == std::string::npos)
        return false;
    const size_t end = saved.find("\r\n", at);
    saved.replace(at + 1, end - at - 1, line);
    return true;
}

// A cruiser of player 0, with its shield ability, at a terran world, ten
// ticks into the game.
class GalaxyLoadDamage : public testing::Test {
protected:
    GalaxyLoadDamage()
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}),
                                                   {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, {2000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        scenario.World().Start();
        scenario.RunTicks(10);
        saved = scenario.Save(false);
    }
    ~GalaxyLoadDamage() override { GetSkyboxRenderer().SelectByName(u""); }

    Entity& Find(int32_t id)
    {
        Entity* entity = scenario.World().FindEntityByID(id);
        EXPECT_NE(entity, nullptr) << id;
        return *entity;
    }

    // The entity leaves; the galaxy runs on, is summed and is saved, which
    // under the sanitizers follows every link that still names it.
    void Leaves(int32_t id, int32_t ticks)
    {
        Galaxy& galaxy = scenario.World();
        galaxy.QueueEntityRemoval(&Find(id));
        scenario.Flush();
        scenario.RunTicks(ticks);
        galaxy.ComputeChecksum(true);
        scenario.Save(true);
    }
    void PipCloudLeaves(int32_t ticks) { Leaves(kPipCloudId, ticks); }

    // The saved game holds the saved galaxy section of that name instead of
    // the fixture's (the checksum, the fixture's, then no longer matches).
    void HoldSection(const std::string& name)
    {
        const std::string section = TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/galaxy-sections/" + name);
        const std::string galaxy = "\r\ngalaxy\r\n";
        saved = saved.substr(0, saved.find(galaxy) + 2) + section.substr(section.find(galaxy) + 2) +
                saved.substr(saved.find("\r\nrandomStream") + 2);
    }

    GalaxyScenario scenario;
    std::string saved;
};

TEST_F(GalaxyLoadDamage, TheFixtureHoldsTheIdsNamed)
{
    EXPECT_EQ(Find(kStarId).definition->entityType, EntityType::Star);
    EXPECT_EQ(Find(kPlanetId).definition->entityType, EntityType::Planet);
    EXPECT_EQ(Find(kCruiserId).GetIAbilityContainer()->GetAbility(0), &Find(kAbilityId));
    ASSERT_TRUE(scenario.Load(saved));
    EXPECT_TRUE(scenario.SectionReadWhole());
}

// A parent's saved lists naming a child twice, or a kind list naming an
// entity that is no live child, are held to one entry of each live child:
// removing the child takes one entry from each list, and one left over
// would name it once it is gone.
TEST_F(GalaxyLoadDamage, AChildListedTwiceIsHeldOnce)
{
    ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "numChildren", {kPlanetId, kPlanetId}));
    ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "numCapitalShips", {kCruiserId, kCruiserId}));
    scenario.Load(saved);
    const IParent& star = *Find(kStarId).GetIParent();
    const IParent& planet = *Find(kPlanetId).GetIParent();
    EXPECT_EQ(IdsOf(star.Children()), std::vector<int32_t>{kPlanetId});
    EXPECT_EQ(IdsOf(planet.List(IParent::kCapitalShips)), std::vector<int32_t>{kCruiserId});

    scenario.World().QueueEntityRemoval(&Find(kCruiserId));
    scenario.Flush();
    EXPECT_TRUE(planet.List(IParent::kCapitalShips).IsEmpty());
    EXPECT_TRUE(planet.Children().IsEmpty());
    scenario.RunTicks(100);
}

TEST_F(GalaxyLoadDamage, AKindEntryOfADeadChildOnlyIsDropped)
{
    // The cruiser is listed among the planet's dead children and its
    // capital ships, but not among its children.
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kPlanetId, "numChildren 1\r\n\tid 50\r\n", "numChildren 0\r\n"));
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kPlanetId, "numDeadChildren 0\r\n", "numDeadChildren 1\r\n\tid 50\r\n"));
    scenario.Load(saved);
    const IParent& planet = *Find(kPlanetId).GetIParent();
    EXPECT_EQ(IdsOf(planet.List(IParent::kDeadChildren)), std::vector<int32_t>{kCruiserId});
    EXPECT_TRUE(planet.List(IParent::kCapitalShips).IsEmpty());
    EXPECT_TRUE(planet.List(IParent::kSensorShips).IsEmpty());

    scenario.World().QueueEntityRemoval(&Find(kCruiserId));
    scenario.Flush();
    EXPECT_TRUE(planet.List(IParent::kDeadChildren).IsEmpty());
    scenario.RunTicks(100);
}

// So for each player's knowledge of the body (here player 0's, the
// cruiser's owner): an entity listed twice, or in a narrower list that its
// wider list or its class does not lead the removal to (the cruiser is no
// star base or colony ship, and no attackable enemy of its owner), is held
// once or not at all.
TEST_F(GalaxyLoadDamage, AnOrbitBodysKnowledgeHoldsWhatItsRemovalReaches)
{
    struct Case {
        const char* label;
        EntityList PlayerOrbitBodyInfo::*list;
        std::vector<int32_t> saved;
        std::vector<int32_t> loaded;
    };
    const std::vector<int32_t> twice = {kCruiserId, kCruiserId};
    const std::vector<int32_t> once = {kCruiserId};
    const std::vector<Case> cases = {
        {"ownedChildren", &PlayerOrbitBodyInfo::ownedChildren, twice, once},
        {"ownedCapitalShips", &PlayerOrbitBodyInfo::ownedCapitalShips, twice, once},
        {"ownedCapitalShipsAndFrigates", &PlayerOrbitBodyInfo::ownedCapitalShipsAndFrigates, twice, once},
        {"ownedStarBases", &PlayerOrbitBodyInfo::ownedStarBases, once, {}},
        {"attackableEnemyChildren", &PlayerOrbitBodyInfo::attackableEnemyChildren, twice, once},
        {"enemyCapitalShips", &PlayerOrbitBodyInfo::enemyCapitalShips, twice, {}},
        {"attackableEnemyColonyShips", &PlayerOrbitBodyInfo::attackableEnemyColonyShips, once, {}},
    };
    const std::string original = saved;
    for (const Case& item : cases) {
        saved = original;
        ASSERT_TRUE(ReplaceIdsInEntity(saved, kPlanetId, item.label, item.saved)) << item.label;
        scenario.Load(saved);
        PlayerOrbitBodyInfo& record = *Find(kPlanetId).GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
        EXPECT_EQ(IdsOf(record.*item.list), item.loaded) << item.label;
        scenario.World().QueueEntityRemoval(&Find(kCruiserId));
        scenario.Flush();
        EXPECT_TRUE((record.*item.list).IsEmpty()) << item.label;
        scenario.RunTicks(100);
    }
}

// An ability whose saved owner is not the ship that lists it leaves the
// galaxy, and the ship's slot lets it go: the slot must not name what is
// gone. The owner goes missing when it is -1, or when the ship's own id is
// changed (here to the largest id), so that nothing is found under it.
TEST_F(GalaxyLoadDamage, AShipLetsGoOfAnAbilityThatNamesAnotherOwner)
{
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        int32_t cruiserId;
    };
    const std::vector<Case> cases = {
        {"owner -1", "owner\r\n\t\tentityID 50\r\n", "owner\r\n\t\tentityID -1\r\n", kCruiserId},
        {"ship 2147483647", "\tentityID 50\r\n", "\tentityID 2147483647\r\n", std::numeric_limits<int32_t>::max()},
    };
    const std::string original = saved;
    for (const Case& item : cases) {
        saved = original;
        const int32_t inEntity = item.cruiserId == kCruiserId ? kAbilityId : kCruiserId;
        ASSERT_TRUE(ReplaceInSavedEntity(saved, inEntity, item.from, item.to)) << item.name;
        scenario.Load(saved);
        Entity& cruiser = Find(item.cruiserId);
        EXPECT_EQ(cruiser.GetIAbilityContainer()->GetAbility(0), nullptr) << item.name;
        scenario.RunTicks(100);
        EXPECT_TRUE(scenario.World().EntitiesOfType(EntityType::Ability).IsEmpty()) << item.name;
        EXPECT_EQ(cruiser.GetIAbilityContainer()->GetAbility(0), nullptr) << item.name;
    }
}

// A weapon that its owner does not hold leaves the galaxy, reported: the
// owner takes only the weapons it holds along when it leaves, and one left
// behind would name it once it is gone. The owner does not hold it when its
// list leaves it out, or when the weapon names another owner: the shield
// ability, which the teardown takes before the weapons.
TEST_F(GalaxyLoadDamage, AWeaponItsOwnerDoesNotHoldIsDropped)
{
    struct Case {
        const char* name;
        int32_t inEntity;
        std::string from;
        std::string to;
    };
    const std::vector<Case> cases = {
        {"left out", kCruiserId, "NumWeapons 2\r\n\tWeapon 51\r\n\tWeapon 52\r\n", "NumWeapons 1\r\n\tWeapon 51\r\n"},
        {"owner the ability", kSecondWeaponId, "owner\r\n\t\tentityID 50\r\n", "owner\r\n\t\tentityID 53\r\n"},
    };
    const std::string original = saved;
    for (const Case& item : cases) {
        saved = original;
        ASSERT_TRUE(ReplaceInSavedEntity(saved, item.inEntity, item.from, item.to)) << item.name;
        ReportCapture reports;
        scenario.Load(saved);
        EXPECT_TRUE(reports.Contains("Galaxy: the saved weapon (id 52) is held by no owner; it is dropped\n"))
            << item.name << reports.Text();
        scenario.Flush();
        Galaxy& galaxy = scenario.World();
        EXPECT_EQ(galaxy.FindEntityByID(kSecondWeaponId), nullptr) << item.name;
        const IWeaponOwner& weapons = *Find(kCruiserId).GetIWeaponOwner();
        ASSERT_EQ(weapons.Weapons().Count(), 1) << item.name;
        EXPECT_EQ(weapons.Weapons()[0], &Find(kFirstWeaponId)) << item.name;
        // The cruiser leaves with the weapon it holds; the galaxy runs on
        // and is torn down with nothing naming it.
        galaxy.QueueEntityRemoval(&Find(kCruiserId));
        scenario.Flush();
        EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::Weapon).IsEmpty()) << item.name;
        scenario.RunTicks(10);
    }
}

// An orbit body lists connections, and ships jumping toward it, that do
// not leave the galaxy while it holds them; only a saved list could name
// anything else. So the load keeps a connection end only where it is an
// orbit body (reported), a body's connections only where they run from it
// to another end, and its incoming ships only where they are in hyperspace:
// the cruiser named in any of them would be named after it had gone.
TEST_F(GalaxyLoadDamage, AnOrbitBodyKeepsOnlyConnectionsAndIncomingShipsThatStayWhileItHoldsThem)
{
    Entity* lane = scenario.Connect(Find(kStarId), Find(kPlanetId));
    ASSERT_NE(lane, nullptr);
    scenario.Flush();
    const int32_t laneId = lane->id;
    saved = scenario.Save(false);
    ASSERT_TRUE(ReplaceInSavedEntity(saved, laneId, "\tendPointB 45\r\n", "\tendPointB 50\r\n"));
    ASSERT_TRUE(ReplaceIdsInEntity(saved, kPlanetId, "allConnections", {laneId, kCruiserId, kCruiserId}));
    ASSERT_TRUE(ReplaceIdsInEntity(saved, kPlanetId, "phaseLaneConnections", {kCruiserId}));
    ASSERT_TRUE(ReplaceIdsInEntity(saved, kPlanetId, "incomingHyperspacers", {kCruiserId}));
    ReportCapture reports;
    scenario.Load(saved);
    EXPECT_TRUE(reports.Contains("Galaxy: the saved connection (id " + std::to_string(laneId) +
                                 ") ends at entity 50, which is no orbit body; that end is forgotten\n"))
        << reports.Text();
    EXPECT_EQ(Find(laneId).GetIPlanetConnection()->endPointB, nullptr);
    for (const int32_t body : {kStarId, kPlanetId}) {
        IOrbitBody& orbitBody = *Find(body).GetIOrbitBody();
        EXPECT_TRUE(orbitBody.AllConnections().IsEmpty()) << body;
        EXPECT_TRUE(orbitBody.PhaseLaneConnections().IsEmpty()) << body;
        EXPECT_TRUE(orbitBody.IncomingHyperspacers().IsEmpty()) << body;
    }
    // The path finder and the culture walk the connections after the
    // cruiser has gone.
    Galaxy& galaxy = scenario.World();
    galaxy.QueueEntityRemoval(&Find(kCruiserId));
    scenario.Flush();
    scenario.RunTicks(100);
    const std::string resaved = scenario.Save(false);
    scenario.Load(resaved);
    EXPECT_TRUE(scenario.Save(false) == resaved) << "a second load changed what the galaxy saves";
}

// An attacker hears only of a hull's or a squad's leaving, the kinds it
// targets: a saved target of any other kind (here one of the planet's pip
// clouds) is forgotten at the load, or the attacker would still weigh it
// (is it armed, is it a scout) once it had gone.
TEST_F(GalaxyLoadDamage, AnAttackerForgetsATargetOfAKindItCannotAttack)
{
    ASSERT_EQ(Find(kPipCloudId).definition->entityType, EntityType::PipCloud);
    struct Case {
        const char* name;
        std::string from;
        std::string to;
    };
    const std::vector<Case> cases = {
        {"user target", "m_UserTarget\r\n\t\tentityID -1\r\n", "m_UserTarget\r\n\t\tentityID 46\r\n"},
        {"ai target", "m_aiTarget\r\n\t\tentityID -1\r\n", "m_aiTarget\r\n\t\tentityID 46\r\n"},
        {"taunt target", "\ttauntTarget -1\r\n", "\ttauntTarget 46\r\n"},
        {"bank target", "BankTargets:0\r\n\t\tnumEntities 0\r\n",
         "BankTargets:0\r\n\t\tnumEntities 2\r\n\t\tid 46\r\n\t\tid 46\r\n"},
    };
    const std::string original = saved;
    for (const Case& item : cases) {
        saved = original;
        ASSERT_TRUE(ReplaceInSavedEntity(saved, kCruiserId, item.from, item.to)) << item.name;
        scenario.Load(saved);
        const IAttacker& attacker = *Find(kCruiserId).GetIAttacker();
        EXPECT_EQ(attacker.GetCurrentTarget(), nullptr) << item.name;
        EXPECT_TRUE(attacker.BankTargets()[0].IsEmpty()) << item.name;
        PipCloudLeaves(100);
    }
}

// An order queue hears only of a place's leaving, and only through an
// order's target: a saved order is its owner's, and one naming a pip cloud
// as its target, its return target or its gravity-well exit target (which
// is always an orbit body) forgets it at the load, reported; else the
// queue would name it in every checksum and save after it had gone.
TEST_F(GalaxyLoadDamage, AnOrderForgetsWhatItsQueueWouldNotHearHasGone)
{
    IOrder& orders = *Find(kCruiserId).GetIOrder();
    orders.IssueExitGravityWellOrder(&Find(kPlanetId), &Find(kPlanetId));
    orders.SetPreAutoActionPosition(&Find(kPlanetId), GalaxyPositionOffset());
    saved = scenario.Save(false);
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"owner", "m_owner\r\n\t\t\tentityID 50\r\n", "m_owner\r\n\t\t\tentityID 46\r\n", nullptr},
        {"target", "m_target\r\n\t\t\tentityID 45\r\n", "m_target\r\n\t\t\tentityID 46\r\n", "place"},
        {"exit target", "m_exitGravityWellTarget\r\n\t\t\tentityID 45\r\n",
         "m_exitGravityWellTarget\r\n\t\t\tentityID 50\r\n", "orbit body"},
        {"return target", "\tpreAutoActionTarget 45\r\n", "\tpreAutoActionTarget 46\r\n", "place"},
    };
    const std::string original = saved;
    for (const Case& item : cases) {
        saved = original;
        ASSERT_TRUE(ReplaceInSavedEntity(saved, kCruiserId, item.from, item.to)) << item.name;
        ReportCapture reports;
        scenario.Load(saved);
        if (item.report) {
            const std::string named = item.to.find("46") != std::string::npos ? "46" : "50";
            EXPECT_TRUE(reports.Contains("IOrder: a saved order names entity " + named + ", which is no " +
                                         item.report + "; it is forgotten\n"))
                << item.name << reports.Text();
        }
        const IOrder& loaded = *Find(kCruiserId).GetIOrder();
        ASSERT_FALSE(loaded.Segments().IsEmpty()) << item.name;
        const OrderSegment& front = *loaded.Segments().Begin();
        EXPECT_EQ(front.owner, &Find(kCruiserId)) << item.name;
        for (const Entity* named : {front.target, front.exitGravityWellTarget, loaded.GetPreAutoActionTarget()})
            EXPECT_TRUE(!named || named == &Find(kPlanetId)) << item.name << " names " << named->id;
        PipCloudLeaves(100);
    }
}

// So for a buff: its holder hears of a spawner's or a target's leaving
// only for a holder of buffs or a cannon shell (players and orbit bodies
// never leave), and its player fields name players. A saved buff naming a
// pip cloud in any of them forgets it at the load, reported.
TEST_F(GalaxyLoadDamage, ABuffForgetsWhatItsHolderWouldNotHearHasGone)
{
    Entity& cruiser = Find(kCruiserId);
    EntityDefName name(u"BuffShielded");
    cruiser.GetIBuffContainer()->ApplyBuff(name, &cruiser, GetEntityPlayer(cruiser), &cruiser, nullptr, 0, 0.0f,
                                           0.0f);
    scenario.RunTicks(1);
    ASSERT_EQ(cruiser.GetIBuffContainer()->Buffs().Count(), 1);
    const int32_t buffId = cruiser.GetIBuffContainer()->Buffs().Front()->id;
    const std::string playerId = std::to_string(GetEntityPlayer(cruiser)->id);
    saved = scenario.Save(false);
    const std::vector<std::pair<std::string, std::string>> fields = {{"firstSpawner", "50"},
                                                                     {"lastSpawner", "50"},
                                                                     {"target", "-1"},
                                                                     {"firstSpawnerPlayerOwner", playerId},
                                                                     {"playerOwnerOnSpawn", playerId}};
    const std::string original = saved;
    for (const auto& [label, value] : fields) {
        saved = original;
        ASSERT_TRUE(ReplaceInSavedEntity(saved, buffId, "\t" + label + " " + value + "\r\n",
                                         "\t" + label + " 46\r\n"))
            << label;
        ReportCapture reports;
        scenario.Load(saved);
        EXPECT_TRUE(reports.Contains("IBuff: the saved buff (id " + std::to_string(buffId) +
                                     ") names entity 46, which it cannot name; it is forgotten\n"))
            << label << reports.Text();
        const IBuff& buff = *Find(buffId).GetIBuff();
        for (const Entity* named :
             {buff.firstSpawner, buff.lastSpawner, buff.target, buff.firstSpawnerPlayer, buff.playerOwnerOnSpawn})
            EXPECT_TRUE(!named || named->id != kPipCloudId) << label;
        PipCloudLeaves(100);
    }
}

// Only a place's leaving clears the rally points aimed at it: a saved rally
// point aimed at a pip cloud is cleared at the load, as it would name the
// cloud in the checksums and saves after it had gone.
TEST_F(GalaxyLoadDamage, ARallyPointAtNoPlaceIsCleared)
{
    Find(kPlanetId).GetIShipBuilder()->SetRallyTarget(&Find(kCruiserId), 0);
    saved = scenario.Save(false);
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kPlanetId, "rallyTarget\r\n\t\t\tentityID 50\r\n",
                                     "rallyTarget\r\n\t\t\tentityID 46\r\n"));
    scenario.Load(saved);
    EXPECT_EQ(Find(kPlanetId).GetIShipBuilder()->GetRallyPoint(0).target, nullptr);
    PipCloudLeaves(0);
}

// An ability's target is let go when what it names leaves for good, if
// that is in space: a saved target of a kind out of space (here a pip
// cloud) is forgotten at the load.
TEST_F(GalaxyLoadDamage, AnAbilityForgetsATargetOutOfSpace)
{
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kAbilityId, "\ttarget\r\n\t\tentityID -1\r\n",
                                     "\ttarget\r\n\t\tentityID 46\r\n"));
    scenario.Load(saved);
    EXPECT_EQ(Find(kAbilityId).GetIAbility()->target, nullptr);
    PipCloudLeaves(10);
}

// Links that only a saved galaxy can make, in saved sections of a raid and
// of planets with resource asteroids, each forgotten at the load: nothing
// would forget them when the entity named (a ship, a cruiser) left.
TEST_F(GalaxyLoadDamage, ALinkNothingForgetsIsDroppedAtTheLoad)
{
    struct Edit {
        int32_t id;
        std::string from;
        std::string to;
    };
    struct Case {
        const char* name;
        const char* section;
        std::vector<Edit> edits;
        int32_t leaving;
        std::function<const Entity*(Galaxy&)> link;
    };
    const std::vector<Case> cases = {
        // A raid returns to the pirates' planet it set out from, and planets
        // never leave: here its return planet is one of its own raiders.
        {"raid's return planet",
         "pirate-raid.txt",
         {{74, "\treturnPlanet 49\r\n", "\treturnPlanet 72\r\n"}},
         72,
         [](Galaxy& galaxy) { return galaxy.FindEntityByID(74)->GetIMissionRaid()->returnPlanet; }},
        // A planet's removals reach the extractors of the asteroids it lists,
        // and only those: here an asteroid cut from its planet's list names
        // a cruiser as its extractor.
        {"unlisted asteroid's extractor",
         "planets.txt",
         {{41, "\t\tresourceAsteroids 5\r\n\t\tid 44\r\n", "\t\tresourceAsteroids 4\r\n"},
          {44, "\textractor -1\r\n", "\textractor 51\r\n"}},
         51,
         [](Galaxy& galaxy) { return galaxy.FindEntityByID(44)->GetIResourceAsteroid()->extractor; }},
    };
    for (const Case& item : cases) {
        saved = scenario.Save(false);
        HoldSection(item.section);
        for (const Edit& edit : item.edits)
            ASSERT_TRUE(ReplaceInSavedEntity(saved, edit.id, edit.from, edit.to)) << item.name;
        scenario.Load(saved);
        ASSERT_TRUE(scenario.SectionReadWhole()) << item.name;
        ASSERT_TRUE(Find(item.leaving).GetIDamage()) << item.name;
        EXPECT_EQ(item.link(scenario.World()), nullptr) << item.name;
        Leaves(item.leaving, 100);
    }
}

// An entity saved under an id already taken is read to stay in step, its
// references naming nothing, and dropped: a squad so dropped, whose
// fighters are then no one, is torn down without following them.
TEST_F(GalaxyLoadDamage, ASquadDroppedForATakenIdIsTornDownWithoutItsFighters)
{
    HoldSection("modules.txt");
    ASSERT_TRUE(ReplaceInSavedEntity(saved, 46, "\tentityID 46\r\n", "\tentityID 45\r\n"));
    ReportCapture reports;
    scenario.Load(saved);
    EXPECT_TRUE(reports.Contains(
        "Galaxy: the saved entity 'SquadInterceptor' has the id 45, which is not free; it is dropped\n"))
        << reports.Text();
    EXPECT_EQ(Find(45).definition->name.View(), u"SquadInterceptor");
    scenario.RunTicks(10);
}

// A player's sensors name the star where the most ships are seen, and its
// trade network its longest route between orbit bodies, each worked out
// anew at its update; orbit bodies never leave. A saved star that is no
// star, or a route's stop that is no orbit body (here the cruiser), is
// forgotten at the load, or the checksums and saves until the next update
// would name the cruiser after it had gone.
TEST_F(GalaxyLoadDamage, APlayersSavedStarAndRouteForgetWhatIsNoOrbitBody)
{
    const int32_t playerId = GetEntityPlayer(Find(kCruiserId))->id;
    ASSERT_TRUE(ReplaceInSavedEntity(saved, playerId, "\tstarWithMostShips -1\r\n", "\tstarWithMostShips 50\r\n"));
    ASSERT_TRUE(ReplaceInSavedEntity(saved, playerId, "\tlongestPath 0\r\n",
                                     "\tlongestPath 3\r\n\tid 45\r\n\tid 50\r\n\tid 40\r\n"));
    scenario.Load(saved);
    PlayerFacet& player = *GetPlayerFacet(&Find(playerId));
    EXPECT_EQ(player.GetSensorInfo()->starWithMostShips, nullptr);
    EXPECT_EQ(IdsOf(player.tradeNetwork.longestPath), (std::vector<int32_t>{45, 40}));
    Leaves(kCruiserId, 0);
}

// The dying go on dying, after a load, in the order they died, as the save
// lists them: listed again as they registered (by id), a second save gave
// other bytes than the first.
TEST_F(GalaxyLoadDamage, TheDyingKeepTheOrderTheyDiedIn)
{
    Entity* later = scenario.PlaceBuiltShip(u"CapitalShipCruiser", Find(kPlanetId), {-2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    const int32_t laterId = later->id;
    ASSERT_GT(laterId, kCruiserId);
    later->GetIDamage()->DestroyBy(nullptr, false);
    Find(kCruiserId).GetIDamage()->DestroyBy(nullptr, false);
    const std::string dying = scenario.Save(false);
    ASSERT_TRUE(scenario.Load(dying));
    EXPECT_EQ(IdsOf(scenario.World().Damage().DeadEntities()), (std::vector<int32_t>{laterId, kCruiserId}));
    EXPECT_TRUE(scenario.Save(false) == dying) << "a second save changed the order of the dying";
}

// Once an entity holds the largest id, no id is left to hand out: nothing
// more is made, rather than a second entity of that id (which the look-up
// by id would confuse with the first) and an id counter that overflows.
TEST_F(GalaxyLoadDamage, NothingIsMadeOnceTheLargestIdIsTaken)
{
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kCruiserId, "\tentityID 50\r\n", "\tentityID 2147483647\r\n"));
    scenario.Load(saved);
    Galaxy& galaxy = scenario.World();
    EXPECT_EQ(galaxy.NextEntityID(), std::numeric_limits<int32_t>::max());
    ReportCapture reports;
    EntityDefName name(u"AbilityShield");
    EXPECT_EQ(galaxy.CreateEntity(name), nullptr);
    EXPECT_TRUE(reports.Contains("Galaxy: every entity id is taken; 'AbilityShield' is not made\n"));
    EXPECT_EQ(galaxy.FindEntityByID(std::numeric_limits<int32_t>::max()), &Find(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(Find(std::numeric_limits<int32_t>::max()).definition->entityType, EntityType::CapitalShip);
    scenario.RunTicks(100);
}

// The carry of a stagger updater is a fraction of an entity: a saved one
// that is not a number, infinite or a count of many is reported and read as
// 0, so the first fast pass visits what the list gives (the damage updater
// covers its 41 entities in 250 frames, 0.164 a frame).
TEST_F(GalaxyLoadDamage, AStaggerCarryOutsideAFractionReadsAsZero)
{
    struct Case {
        const char* bits;
        const char* printed;
    };
    // NaN, infinity and 1e8, by their bit patterns.
    const std::vector<Case> cases = {{"2143289344", "nan"}, {"2139095040", "inf"}, {"1287568416", "1e+08"}};
    const std::string original = saved;
    ReportCapture reports;
    for (const Case& item : cases) {
        saved = original;
        ASSERT_TRUE(ReplaceLineAfter(saved, "damageUpdater", "fastUpdateEntityCount",
                                     std::string("fastUpdateEntityCount 0.00 Bits=") + item.bits));
        reports.Clear();
        scenario.Load(saved);
        EXPECT_TRUE(reports.Contains(std::string("EntityStaggerUpdater: the saved fastUpdateEntityCount ") +
                                     item.printed + " is not a fraction of an entity; it reads as 0\n"))
            << reports.Text();
        EXPECT_EQ(scenario.World().Damage().Updater().FastCarry(), 0.0f) << item.printed;
        scenario.RunTicks(1);
        EXPECT_GE(scenario.World().Damage().Updater().FastCarry(), 0.0f);
        EXPECT_LT(scenario.World().Damage().Updater().FastCarry(), 1.0f);
    }
}

// The market's saved prices, times and states, the players' buckets and
// the raids' state are outside data: each fault is reported and held to
// what the simulation runs on.
TEST_F(GalaxyLoadDamage, SavedMarketAndRaidValuesAreHeldToWhatRuns)
{
    // NaN, infinity, 7 and -5, by their bit patterns.
    ASSERT_TRUE(ReplaceLineAfter(saved, "metalState", "shift", "shift 0.00 Bits=2143289344"));
    ASSERT_TRUE(ReplaceLineAfter(saved, "metalState", "stateEndTime", "stateEndTime 0.00 Bits=2139095040"));
    ASSERT_TRUE(ReplaceLineAfter(saved, "crystalState", "shiftAtLerpEnd", "shiftAtLerpEnd 7.00 Bits=1088421888"));
    ASSERT_TRUE(ReplaceLineAfter(saved, "crystalState", "marketState", "marketState \"Bogus\""));
    ASSERT_TRUE(ReplaceLineAfter(saved, "metalResourceBucket", "amount", "amount -5.00 Bits=-1063256064"));
    ASSERT_TRUE(ReplaceLineAfter(saved, "pirateRaidSystem", "state", "state 9"));
    ReportCapture reports;
    scenario.Load(saved);
    for (const char* report :
         {"Market: the saved \"shift\" is no finite number; it reads 0.5\n",
          "Market: the saved \"stateEndTime\" is no finite number; it reads -1\n",
          "Market: the saved \"shiftAtLerpEnd\" 7 lies outside 0 to 1; it reads 1\n",
          "Market: the saved \"marketState\" is none of Normal, Boom and Crash; it reads Normal\n",
          "PlayerMarketBucket: the saved \"amount\" -5 lies outside 0 to 1e+09; it reads 0\n",
          "PirateRaidSystem: the saved \"state\" 9 is none of 0, 1 and 2; it reads -1\n"})
        EXPECT_TRUE(reports.Contains(report)) << report << reports.Text();
    const Market& market = scenario.World().GetMarket();
    EXPECT_EQ(market.metal.shift, 0.5f);
    EXPECT_EQ(market.metal.stateEndTime, -1.0f);
    EXPECT_EQ(market.crystal.shiftAtLerpEnd, 1.0f);
    EXPECT_EQ(market.crystal.marketState, MarketState::Normal);
    for (int32_t player = 0; player < kNormalPlayerCount; ++player)
        EXPECT_EQ(scenario.PlayerAt(player).economy.marketBucket.metal.amount, 0.0f) << player;
    EXPECT_EQ(scenario.World().PirateRaids().state, PirateRaidSystem::kNone);
    scenario.RunTicks(100);
    EXPECT_GE(scenario.World().GetMarket().crystal.shift, 0.0f);
    EXPECT_LE(scenario.World().GetMarket().crystal.shift, 1.0f);
}

// A skybox mesh named in a save is a file name looked up in the data
// folders: a path is refused with a report and opens nothing, even one
// naming a mesh file that exists.
TEST_F(GalaxyLoadDamage, ASavedSkyboxIsAFileNameInTheDataFolders)
{
    const std::string original = saved;
    const std::string realMesh = GalaxyScenario::DefaultDataFolder() + "/Mesh/DebrisChunk.mesh";
    ReportCapture reports;
    for (const std::string& name : {realMesh, std::string("../../"), std::string("/etc/passwd")}) {
        saved = original;
        ASSERT_TRUE(ReplaceLineAfter(saved, "skyboxRenderer", "meshName", "meshName \"" + name + "\""));
        reports.Clear();
        scenario.Load(saved);
        EXPECT_EQ(GetSkyboxRenderer().chosenMesh, nullptr) << name;
        EXPECT_TRUE(reports.Contains("Refused mesh '" + name +
                                     "': a mesh is named by its file name alone, found in the data folders.\n"))
            << reports.Text();
    }
    // The mesh's own name finds it there.
    saved = original;
    ASSERT_TRUE(ReplaceLineAfter(saved, "skyboxRenderer", "meshName", "meshName \"DebrisChunk\""));
    scenario.Load(saved);
    ASSERT_NE(GetSkyboxRenderer().chosenMesh, nullptr);
    EXPECT_EQ(GetSkyboxRenderer().chosenName, u"DebrisChunk");
}

// The skybox chosen by name is saved with the galaxy but held by the
// renderer: a save cut off before its skybox loads the same after a galaxy
// that chose one as after one that chose none, as a new galaxy.
TEST_F(GalaxyLoadDamage, ASkyboxChosenByAGalaxyGoneIsNotTheNextOnes)
{
    const size_t skybox = saved.find("\tskyboxRenderer");
    ASSERT_NE(skybox, std::string::npos);
    const std::string cut = saved.substr(0, skybox);
    std::string chosen = saved;
    ASSERT_TRUE(ReplaceLineAfter(chosen, "skyboxRenderer", "meshName", "meshName \"DebrisChunk\""));
    const ReportCapture reports;
    scenario.Load(cut);
    const std::string first = scenario.Save(false);
    scenario.Load(chosen);
    ASSERT_EQ(GetSkyboxRenderer().chosenName, u"DebrisChunk");
    scenario.Load(cut);
    EXPECT_EQ(scenario.Save(false), first);
    EXPECT_EQ(GetSkyboxRenderer().chosenMesh, nullptr);
}

// A text save cut off inside an entity is read as far as it goes, reported,
// and not a whole read: the loader of saved games refuses it.
TEST_F(GalaxyLoadDamage, ASaveCutOffInsideAnEntityIsReported)
{
    const SavedEntityText cruiser = FindSavedEntity(saved, kCruiserId);
    const size_t cut = saved.find("\tCurrentHullPoints", cruiser.start);
    ASSERT_NE(cut, std::string::npos);
    saved.resize(cut);
    ReportCapture reports;
    scenario.Load(saved);
    EXPECT_FALSE(scenario.SectionReadWhole());
    // The players and their subjects, the star, the planet, their clouds
    // and the cruiser.
    EXPECT_TRUE(reports.Contains("Galaxy: the saved entities end before their list does, after 51 entities; the "
                                 "galaxy keeps what was read\n"))
        << reports.Text();
    EXPECT_EQ(Find(kCruiserId).definition->entityType, EntityType::CapitalShip);
    scenario.RunTicks(100);
}

// A position or hull that is no finite number is reported, and the read is
// not whole; the entity stands at its sector's origin with its full hull
// (the cruiser's 4200), which the ticks after can run on.
// And an orientation a turn would make no finite number of (a row of 1.7e38
// squares to infinity), and a physics state that is no finite number, which
// a step would carry into the position: a galaxy saved after would not read
// back.
TEST_F(GalaxyLoadDamage, NonFinitePositionsOrientationsMotionAndHullsAreReported)
{
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kCruiserId, "Bits=[ 1201678336 ,", "Bits=[ 2143289344 ,"));
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kCruiserId, "CurrentHullPoints 4200.00 Bits=1166229504",
                                "CurrentHullPoints 4200.00 Bits=2139095040"));
    const SavedEntityText entity = FindSavedEntity(saved, kCruiserId);
    const size_t rotation = saved.find("\t\tRot\r\n\t\t\t [", entity.start);
    const size_t bits = saved.find("Bits=[ ", rotation) + 7;
    ASSERT_LT(rotation, entity.end);
    saved.replace(bits, saved.find(' ', bits) - bits, "2130706688");
    ASSERT_TRUE(ReplaceInSavedEntity(saved, kCruiserId, "\tforce [ 0.00 0.00 0.00 ] Bits=[ 0 ,",
                                     "\tforce [ 0.00 0.00 0.00 ] Bits=[ 2143289344 ,"));
    ReportCapture reports;
    scenario.Load(saved);
    EXPECT_FALSE(scenario.SectionReadWhole());
    for (const char* report :
         {"Galaxy: the saved entity 'CapitalShipCruiser' (id 50) has a position that is no finite number; it stands at "
          "its sector's origin\n",
          "Galaxy: the saved entity 'CapitalShipCruiser' (id 50) has an orientation that is no finite number; it faces "
          "along the axes\n",
          "IRigidBody: the saved physics state of entity 50 has a value that is no finite number; the body stands "
          "still\n",
          "Galaxy: the saved entity 'CapitalShipCruiser' (id 50) has a hull that is no finite number; it is whole\n"})
        EXPECT_TRUE(reports.Contains(report)) << report << reports.Text();
    Entity& cruiser = Find(kCruiserId);
    EXPECT_EQ(cruiser.GetISpatial()->GetBasis().position, GalaxyPosition(0, 0, 0, {}));
    EXPECT_TRUE(SameBits(cruiser.GetISpatial()->GetBasis().orientation, IdentityMatrix3()));
    EXPECT_EQ(cruiser.GetIDamage()->hullPoints, 4200.0f);
    scenario.RunTicks(100);
    // What ran from there saves and reads back whole.
    const std::string resaved = scenario.Save(false);
    EXPECT_TRUE(scenario.Load(resaved));
    EXPECT_TRUE(scenario.SectionReadWhole());
}

// The damage facet's saved shield, bonus, pending damage, times and queued
// amounts reach its hull and shield through the updates (a time through the
// seconds elapsed since it): each that is no finite number is reported and
// read as a new facet's, so the hull stays a number past the slow update
// (the damage updater visits its 41 entities in 250 frames) and what runs
// from there saves and reads back whole.
TEST_F(GalaxyLoadDamage, ADamageFacetsSavedNumbersReachNoHullAsNone)
{
    struct Case {
        const char* label;
        const char* report;
    };
    const Case cases[] = {
        {"CurrentShieldPoints", "IDamage: the saved \"CurrentShieldPoints\" is no finite number; it reads 0\n"},
        {"shieldBonus", "IDamage: the saved \"shieldBonus\" is no finite number; it reads 0\n"},
        {"ExpiryTime", "IDamage: the saved \"ExpiryTime\" is no finite number; it reads -1\n"},
        {"lastTimeDamaged", "IDamage: the saved \"lastTimeDamaged\" is no finite number; it reads -1\n"},
        {"totalPendingDamage", "IDamage: the saved \"totalPendingDamage\" is no finite number; it reads 0\n"},
        {"lastFastUpdateTime", "IDamage: the saved \"lastFastUpdateTime\" is no finite number; it reads 0\n"},
        {"lastSlowUpdateTime", "IDamage: the saved \"lastSlowUpdateTime\" is no finite number; it reads 0\n"},
        {"damageDealt", "DamageApplier: the saved \"damageDealt\" is no finite number; it reads 0\n"},
    };
    // Worn down, so that both restore, and a delivery queued to land in
    // 1 s, so that the save holds it.
    IDamage& damage = *Find(kCruiserId).GetIDamage();
    damage.hullPoints = 1000.0f;
    damage.shieldPoints = 0.0f;
    DamageInfo hit;
    hit.m_damageAmount = 100.0f;
    damage.QueueDamage(nullptr, hit, 1.0f, 0.0f, false);
    const std::string original = scenario.Save(false);
    ReportCapture reports;
    for (const Case& item : cases) {
        saved = original;
        const SavedEntityText cruiser = FindSavedEntity(saved, kCruiserId);
        const size_t at = saved.find(std::string("\t") + item.label + " ", cruiser.start);
        ASSERT_LT(at, cruiser.end) << item.label;
        saved.replace(at + 1, saved.find("\r\n", at) - at - 1, std::string(item.label) + " 0.00 Bits=2143289344");
        reports.Clear();
        scenario.Load(saved);
        EXPECT_TRUE(reports.Contains(item.report)) << item.label << reports.Text();
        scenario.RunTicks(300);
        EXPECT_TRUE(std::isfinite(Find(kCruiserId).GetIDamage()->hullPoints)) << item.label;
        EXPECT_TRUE(std::isfinite(Find(kCruiserId).GetIDamage()->shieldPoints)) << item.label;
        EXPECT_TRUE(scenario.Load(scenario.Save(false))) << item.label;
        EXPECT_TRUE(scenario.SectionReadWhole()) << item.label;
    }
}

// A physics state that is finite but overflows in a step (an inverse
// inertia of 1.7e38 against a turning ship's momentum) lets the body
// stand still there rather than turn it to no finite orientation: what ran
// from there saves and reads back whole.
TEST_F(GalaxyLoadDamage, AStepThatWouldOverflowLetsTheBodyStandStill)
{
    // Under way to the star, so that it turns.
    Find(kCruiserId).GetIMove()->QueueGoTo(&Find(kStarId), true, 300.0f, true, true);
    scenario.RunTicks(2);
    saved = scenario.Save(false);
    const SavedEntityText entity = FindSavedEntity(saved, kCruiserId);
    const size_t inertia = saved.find("\tinertiaTensorInverse\r\n", entity.start);
    ASSERT_LT(inertia, entity.end);
    const size_t bits = saved.find("Bits=[ ", inertia) + 7;
    saved.replace(bits, saved.find(' ', bits) - bits, "2130706688");
    scenario.Load(saved);
    scenario.RunTicks(20);
    const GalaxyBasis& basis = Find(kCruiserId).GetISpatial()->GetBasis();
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_TRUE(IsFinite(basis.orientation.Row(row))) << row;
    const std::string resaved = scenario.Save(false);
    const ReportCapture reports;
    EXPECT_TRUE(scenario.Load(resaved));
    EXPECT_TRUE(scenario.SectionReadWhole()) << reports.Text();
}

} // namespace
} // namespace Tarv
