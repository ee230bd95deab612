/*
 * Plans and orders ships for one computer player, working on two prototype lists and a skipped
 * flag kept in the BuildAI record. RefreshBuildLists rebuilds the priority list from missions,
 * owned ships and queued requests, and RefillWhenEmpty fills the extra list once the priority list
 * is empty. TryBuild hands both lists to BuildAI::WorkLists, which gets ListStep as its callback
 * to turn entries from the front into requests at a planet's ship builder. Order within a list
 * matters: the research and supply checks look at the head alone, so one blocked head holds back
 * the entries behind it.
 */
#include "ai/build/BuildShipsAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "ai/missions/MissionManagement.h"
#include "ai/missions/TargetOrdering.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityType.h"
#include "facets/Price.h"
#include "facets/combat/IAttacker.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/AttackCapableShip.h"
#include "facets/orders/IMission.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IShipBuilder.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigateDefinition.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/FleetInfo.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "player/race/IPlayerDef.h"
#include "player/race/PlayerDefEntities.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

using namespace BuildPlanning;

// Counter-ships are added while the own fleet would last at most this many times as long as it
// needs to destroy the enemy. With 300 to destroy the enemy and 400 to be destroyed, 1.33 still
// counts as losing; 460 gives 1.53 and does not.
constexpr float kCounterRatio = 1.5f;
// Upper limit for clearing the enemy's non-combat hit points; above it planning goes on even when
// the fight itself is won.
constexpr float kSecondHitPointsSeconds = 300.0f;
// Multiplied by the number of counted attacks in RawWantedOfRole; the priority list asks for one
// attack's worth at most.
constexpr int32_t kSiegeShipsPerAttack = 5;

bool IsCapital(const Entity& prototype)
{
    return prototype.definition->GetICapitalShipDefinition() != nullptr;
}

// A null group lists nothing, so callers can pass the result of FrigatesOfRole unchecked.
bool ListsName(const GroupedEntityDefNames* group, const EntityDefName& name)
{
    if (!group)
        return false;
    for (const EntityDefName& entry : group->names)
        if (entry.Equals(name))
            return true;
    return false;
}

// A random owned planet with a finished factory of the kind.
Entity* ChooseFactoryPlanet(PlayerFacet& player, bool capital)
{
    EntityList planets;
    EntityList factories;
    const PlanetModuleRoleType type =
        capital ? PlanetModuleRoleType::CAPITALSHIPFACTORY : PlanetModuleRoleType::FRIGATEFACTORY;
    for (Entity* planet : player.entities.ownedPlanets) {
        PlanetModules* modules = planet->GetIPlanet() ? planet->GetIPlanet()->GetModules() : nullptr;
        // Requiring a ship builder here is what lets ListStep dereference GetIShipBuilder on the
        // returned planet without a test.
        if (!modules || !planet->GetIShipBuilder())
            continue;
        factories.Clear();
        CollectModulesOfType(modules->ModulesOwnedByPlanet(), factories, type, true);
        // A planet enters the draw once however many factories it has; the factory list is only
        // scratch space, cleared for each planet.
        if (!factories.IsEmpty())
            planets.PushBack(planet);
    }
    return DrawEntity(planets);
}

// The enemy as this player last recorded it at the mission's target, not as it stands now. Null as
// soon as one link is absent: mission facet, target, orbit body or record. The pointer leads into
// the record itself, so it must not outlive it.
const FleetInfo* EnemyAtTarget(const PlayerFacet& player, const Entity& mission)
{
    const IMission* facet = const_cast<Entity&>(mission).GetIMission();
    Entity* target = facet ? facet->target : nullptr;
    const IOrbitBody* body = target ? target->GetIOrbitBody() : nullptr;
    const PlayerOrbitBodyInfo* record = body ? body->Knowledge().GetPlayerInfo(player.index) : nullptr;
    return record ? &record->lastDetectedFleetInfoOfEnemyEntities : nullptr;
}

// A mission without the attack facet reads as kNone, which matches neither of the ally request
// kinds tested by the callers.
int32_t AttackTypeOf(const Entity& mission)
{
    const IMissionAttackPlanet* attack = const_cast<Entity&>(mission).GetIMissionAttackPlanet();
    return attack ? attack->attackType : AttackObjective::kNone;
}

} // namespace

PlayerFacet& BuildShipsAI::Player() const
{
    return ai_.Player();
}

bool& BuildShipsAI::StateSkipped()
{
    return ai_.Record().buildShipsAI.stateSkipped;
}

// Returns the stored list itself, not a copy. ListStep relies on this: it compares addresses to
// learn which list it was given.
EntityList& BuildShipsAI::List(bool priority)
{
    BuildShipsState& state = ai_.Record().buildShipsAI;
    return priority ? state.priorityBuildList : state.extraBuildList;
}

int32_t BuildShipsAI::CountMissions(MissionType type) const
{
    EntityList missions;
    MissionManagement(Player().Self()).CollectMissionsOfType(missions, type);
    return missions.Count();
}

// Counts requests still waiting at builders, so that a ship ordered earlier is not ordered again
// before it is finished. Stars are searched as well as owned planets, since they too can carry a
// ship builder.
int32_t BuildShipsAI::CountQueuedOfRole(FrigateRoleType role) const
{
    const GroupedEntityDefNames* names = FrigatesOfRole(Player(), role);
    int32_t queued = 0;
    const auto countAt = [&](Entity* body) {
        const IShipBuilder* builder = body->GetIShipBuilder();
        if (!builder)
            return;
        // A builder's queue can hold requests of several players, hence the test of the player
        // index.
        for (const IShipBuilder::ShipRequest& request : builder->Requests())
            if (request.playerIndex == Player().index && request.IsFrigate() && ListsName(names, request.frigateType))
                ++queued;
    };
    for (Entity* planet : Player().entities.ownedPlanets)
        countAt(planet);
    if (const EntityGalaxyCallback* galaxy = Player().Self().galaxy)
        for (Entity* star : galaxy->EntitiesOfType(EntityType::Star))
            countAt(star);
    return queued;
}

// The wanted count before WantedOfRole deducts what exists. Support, StarBaseConstructor and
// MineLayer already look at existing ships in their own cases, so their result is final.
int32_t BuildShipsAI::RawWantedOfRole(FrigateRoleType role, bool priority)
{
    PlayerFacet& player = Player();
    const int32_t planets = player.entities.ownedPlanets.Count();
    // Draws one of the race's resource capturer types at random and tells whether it also belongs
    // to the other role. The answer can therefore change from call to call when several types are
    // listed.
    const auto capturerIs = [&](FrigateRoleType other) {
        const GroupedEntityDefNames* capturers = FrigatesOfRole(player, FrigateRoleType::ResourceCapturer);
        if (!capturers || capturers->names.Count() == 0)
            return false;
        const EntityDefName& chosen = capturers->names[DrawIndex(capturers->names.Count())];
        return ListsName(FrigatesOfRole(player, other), chosen);
    };
    switch (role) {
    case FrigateRoleType::Colony:
        // The root is truncated and capped: no planets give 0, one to three give 1, four or more
        // give 2.
        if (!priority)
            return std::min(static_cast<int32_t>(std::sqrt(static_cast<double>(planets))), 2);
        return (planets < 4 ? 1 : 2) +
               (capturerIs(FrigateRoleType::Colony) && CountMissions(MissionType::CaptureResources) > 0 ? 1 : 0);
    case FrigateRoleType::Scout: {
        if (priority)
            return CountMissions(MissionType::Explore) +
                   (capturerIs(FrigateRoleType::Scout) ? CountMissions(MissionType::CaptureResources) : 0);
        // The extra list wants one scout per unmanned attack whose target the player can't see at
        // present. Attacks made at an ally's request are left out.
        EntityList attacks;
        MissionManagement(player.Self()).CollectMissionsOfType(attacks, MissionType::AttackPlanet);
        int32_t wanting = 0;
        for (Entity* mission : attacks) {
            const int32_t type = AttackTypeOf(*mission);
            const IMission* facet = mission->GetIMission();
            if (type != AttackObjective::kAllyRequestAttackPlanet && type != AttackObjective::kAllyRequestDefendPlanet &&
                facet->roster.IsEmpty() && facet->target && !player.entities.CanSeeEntity(*facet->target))
                ++wanting;
        }
        return wanting;
    }
    case FrigateRoleType::Siege: {
        int32_t count = 0;
        MissionManagement missions(player.Self());
        for (int32_t kind : {AttackObjective::kAttackPlanet, AttackObjective::kAllyRequestAttackPlanet}) {
            EntityList attacks;
            missions.CollectAttackMissionsOfKind(attacks, kind);
            for (Entity* mission : attacks) {
                const IMission* facet = mission->GetIMission();
                const IMissionAttackPlanet* attack = mission->GetIMissionAttackPlanet();
                const bool ready = attack && attack->isRosterComplete;
                // An attack counts only against a hostile target, and only once its roster is
                // complete or at least has a ship in it.
                if (!facet->target || !player.IsHostileToEntity(facet->target) || (!ready && facet->roster.IsEmpty()))
                    continue;
                const PlayerFacet* owner = GetOwnerPlayerFacet(facet->target);
                // The first attack counts even with an incomplete roster, unless the target's
                // owner is a pirate raider; later ones must be ready. A manned but incomplete
                // attack, another like it and a ready one give 1, 1, 2, so the extra list wants 10
                // siege ships. The priority list returns 5 as soon as the count reaches 1.
                if (count == 0 && !(owner && owner->ai.isPirateRaider))
                    count = 1;
                else if (ready)
                    ++count;
                if (priority && count == 1)
                    return kSiegeShipsPerAttack;
            }
        }
        return count * kSiegeShipsPerAttack;
    }
    case FrigateRoleType::Support: {
        EntityList supports;
        player.entities.GetFrigatesWithRole(FrigateRoleType::Support, supports);
        if (priority || supports.IsEmpty())
            return 0;
        int32_t armed = player.entities.ownedCapitalShips.Count();
        for (Entity* frigate : player.entities.ownedFrigates)
            if (IsArmedEntity(*frigate))
                ++armed;
        // One support frigate per five armed ships, in whole numbers: 14 armed ships and one
        // support frigate give 2 - 1 = 1. The lower bound keeps a surplus from going negative.
        return std::max(armed / 5 - supports.Count(), 0);
    }
    case FrigateRoleType::StarBaseConstructor: {
        if (CountMissions(MissionType::BuildStarBase) == 0)
            return 0;
        EntityList constructors;
        player.entities.GetFrigatesWithRole(role, constructors);
        const int32_t have = constructors.Count() + CountQueuedOfRole(role);
        const int32_t starBases = player.entities.ownedStarBases.Count();
        // Priority asks for a single constructor, and only while none is built or queued. The star
        // base limit is a third of the planets but at least one: two planets allow one star base,
        // nine allow three.
        if (priority)
            return have == 0 && starBases < std::max(planets / 3, 1) ? 1 : 0;
        // Each constructor is counted as a star base to come, so constructors and star bases
        // together stay within the number of planets.
        return have + starBases < planets ? 1 : 0;
    }
    case FrigateRoleType::MineLayer: {
        EntityList layers;
        player.entities.GetFrigatesWithRole(role, layers);
        // One mine layer at a time, and the priority flag makes no difference here.
        return CountMissions(MissionType::BuildMines) > 0 && layers.IsEmpty() && CountQueuedOfRole(role) == 0 ? 1 : 0;
    }
    default: return 0;
    }
}

int32_t BuildShipsAI::WantedOfRole(FrigateRoleType role, bool priority)
{
    const int32_t raw = RawWantedOfRole(role, priority);
    // These roles have allowed for existing ships already; deducting again below would count them
    // twice. For the others, 5 wanted siege ships with 2 built and 1 queued leave 2.
    if (role == FrigateRoleType::Support || role == FrigateRoleType::StarBaseConstructor ||
        role == FrigateRoleType::MineLayer || raw <= 0)
        return std::max(raw, 0);
    EntityList built;
    Player().entities.GetFrigatesWithRole(role, built);
    return std::max(raw - built.Count() - CountQueuedOfRole(role), 0);
}

// Draws among the role's types that have a prototype. With a mission the candidates must also pass
// PassesAttackFilter, which includes the research test; without one the caller has to make that
// test itself, as AppendWanted does.
Entity* BuildShipsAI::ChooseFrigate(FrigateRoleType role, const Entity* attackMission)
{
    const GroupedEntityDefNames* names = FrigatesOfRole(Player(), role);
    if (!names)
        return nullptr;
    EntityList found;
    for (const EntityDefName& name : names->names) {
        Entity* prototype = Prototype(name, Player().index);
        if (prototype && (!attackMission || PassesAttackFilter(*prototype, *attackMission)))
            found.PushBack(prototype);
    }
    return DrawEntity(found);
}

void BuildShipsAI::AppendWanted(EntityList& list, FrigateRoleType role, bool priority)
{
    const int32_t wanted = WantedOfRole(role, priority);
    for (int32_t unit = 0; unit < wanted; ++unit) {
        // Drawn anew for each unit, so one role can yield a mix of types. A draw that fails the
        // research test is not repeated, and the list may end up shorter than the wanted count.
        Entity* frigate = ChooseFrigate(role, nullptr);
        if (frigate && PassesResearchTest(Player(), *frigate))
            list.PushBack(frigate);
    }
}

bool BuildShipsAI::WantsNewCapitalShip()
{
    PlayerFacet& player = Player();
    // One capital ship request at a time: a pending one blocks the next.
    const int32_t queued = player.economy.shipSlots.numCapitalShipRequests.value;
    if (queued > 0)
        return false;
    // The first capital ship skips the slot, supply and experience conditions below.
    if (player.entities.ownedCapitalShips.IsEmpty())
        return true;
    if (!IsCapitalShipSlotFree(player) || !IsSupplyMostlyUsed(player))
        return false;
    for (Entity* ship : player.entities.ownedCapitalShips) {
        const ICapitalShip* capital = ship->GetICapitalShip();
        // One capital ship below level 2 is enough to hold back a new one.
        if (capital && capital->GetExperienceLevel() < 2)
            return false;
    }
    return true;
}

void BuildShipsAI::RefreshBuildLists()
{
    EntityList& list = List(true);
    // Kept only for the comparison at the end, where a changed head lifts the skipped flag.
    Entity* first = list.IsEmpty() ? nullptr : list.Front();
    list.Clear();
    PlayerFacet& player = Player();
    if (WantsNewCapitalShip()) {
        EntityList capitals;
        if (const GroupedEntityDefNames* names = CapitalShips(player))
            for (const EntityDefName& name : names->names)
                if (Entity* prototype = Prototype(name, player.index))
                    capitals.PushBack(prototype);
        // Unlike the frigates in AppendWanted, capital ships get no research test here. One with
        // unmet research still takes the head, where GetFirstUnmetResearch reports what it lacks
        // and ListStep waits for it.
        if (Entity* chosen = DrawEntity(capitals))
            list.PushBack(chosen);
    }
    for (FrigateRoleType role : {FrigateRoleType::Scout, FrigateRoleType::Colony, FrigateRoleType::Siege,
                                 FrigateRoleType::StarBaseConstructor, FrigateRoleType::MineLayer})
        AppendWanted(list, role, true);
    // Counter-ships join only while less than three quarters of the maximum supply is used: with
    // 400 slots, below 300. They come last, behind the ships the missions need.
    if (player.economy.shipSlots.maxSupplySlots * 0.75f > UsedSupply(player))
        AppendCounterShips(list);
    // The flag belongs to the head that was skipped. While the same prototype stays in front it is
    // kept, so HasPriorityBuild goes on answering false; a new head gets a fresh try.
    if ((list.IsEmpty() ? nullptr : list.Front()) != first)
        StateSkipped() = false;
}

void BuildShipsAI::RefillWhenEmpty()
{
    // The extra list is left untouched while priority entries remain.
    if (!List(true).IsEmpty())
        return;
    EntityList& extra = List(false);
    extra.Clear();
    for (FrigateRoleType role : {FrigateRoleType::Scout, FrigateRoleType::Colony, FrigateRoleType::Siege,
                                 FrigateRoleType::Support, FrigateRoleType::StarBaseConstructor})
        AppendWanted(extra, role, false);
    AppendWanted(List(true), FrigateRoleType::MineLayer, false);
    AppendCounterShips(extra);
}

bool BuildShipsAI::PassesAttackFilter(const Entity& prototype, const Entity& mission)
{
    const FleetInfo* enemy = EnemyAtTarget(Player(), mission);
    const int32_t attackType = AttackTypeOf(mission);
    const bool allyRequest = attackType == AttackObjective::kAllyRequestAttackPlanet ||
                             attackType == AttackObjective::kAllyRequestDefendPlanet;
    AttackAllowances allowed;
    // Module and mine specialists are allowed only if the enemy's last recorded fleet has weight
    // in those target types. With no record, or for an ally's request, the allowances stay as
    // constructed.
    if (enemy && !allyRequest) {
        // Turret, star base and structure are the last three target types.
        allowed.antiModule = enemy->targetTypeWeight[11] > 0.0f || enemy->targetTypeWeight[12] > 0.0f ||
                             enemy->targetTypeWeight[13] > 0.0f;
        allowed.antiMine = enemy->targetTypeWeight[FleetInfo::kMineTargetType] > 0.0f;
    }
    return IsAttackCapableShip(prototype, allowed) && PassesResearchTest(Player(), prototype);
}

Entity* BuildShipsAI::ChooseCounterShip(const FleetInfo& own, const FleetInfo& hostile, const Entity& mission)
{
    const TargetTypeCounterData& table = GetGameplayConstants().targetTypeCounterData;
    EntityList collected;
    // Limits how much of a specialist role is planned, as a multiple of one drawn frigate's slot
    // cost; -1 means no limit. An anti-mine frigate costing 4 slots gives a cap of 20, after which
    // that role is passed over however many mines are known.
    const auto capOf = [&](FrigateRoleType role) {
        const auto capOfList = [&](FrigateRoleType listRole, float factor) {
            Entity* frigate = ChooseFrigate(listRole, nullptr);
            return frigate ? SlotCost(*frigate) * factor : -1.0f;
        };
        if (role == FrigateRoleType::AntiMine)
            return capOfList(FrigateRoleType::AntiMine, 5.0f);
        if (role == FrigateRoleType::AntiModule)
            return capOfList(FrigateRoleType::AntiModule, 10.0f);
        return -1.0f;
    };
    for (int32_t row = 0; row < TargetTypeCounterData::kUnitKindCount; ++row) {
        for (FrigateRoleType role : table.counters[row]) {
            const float cap = capOf(role);
            const float have = own.frigateRoleWeight[static_cast<int32_t>(role)];
            // A role is still needed only while its own weight is below both its cap and the
            // enemy's weight in this row. Rows where the enemy has weight 0 drop out even when the
            // own weight is 0.
            if ((cap >= 0.0f && have >= cap) || have >= hostile.targetTypeWeight[row])
                continue;
            // A role that counters several rows can be collected several times, which gives it
            // more entries in the final draw.
            if (Entity* frigate = ChooseFrigate(role, &mission))
                collected.PushBack(frigate);
        }
    }
    // When no counter role is needed or available, the choice widens to any frigate of the race
    // that passes the attack filter.
    if (collected.IsEmpty() && Player().Race()) {
        for (const EntityDefName& name : Player().Race()->entities.frigateInfo.allFrigates) {
            Entity* prototype = Prototype(name, Player().index);
            if (prototype && PassesAttackFilter(*prototype, mission))
                collected.PushBack(prototype);
        }
    }
    return DrawEntity(collected);
}

// Simulates the fight for the first unmanned attack, adding planned ships to a summary until the
// enemy can be beaten in time or no ship can be chosen. Only then is the plan cut to the style's
// count.
void BuildShipsAI::AppendCounterShips(EntityList& list)
{
    PlayerFacet& player = Player();
    EntityList attacks;
    MissionManagement(player.Self()).CollectMissionsOfType(attacks, MissionType::AttackPlanet);
    Entity* mission = nullptr;
    for (Entity* candidate : attacks) {
        if (candidate->GetIMission()->roster.IsEmpty()) {
            mission = candidate;
            break;
        }
    }
    const FleetInfo* hostile = mission ? EnemyAtTarget(player, *mission) : nullptr;
    // With no mission or no record of the enemy there is nothing to measure against, and the list
    // stays as it was.
    if (!hostile)
        return;
    FleetInfo own;
    own.AddEntityList(mission->GetIMission()->roster, &player.Self());
    EntityList side;
    // Bounded by the player's supply: each planned ship adds to the summary.
    for (int32_t planned = 0; planned < 64; ++planned) {
        const float toDestroyEnemy = FleetInfo::GetTimeToDestroy(hostile->combatHitPoints, own);
        const float toDestroyOwn = FleetInfo::GetTimeToDestroy(own.combatHitPoints, *hostile);
        // The test for a positive time comes first and keeps the division from running with zero.
        // The loop then goes on for either of two reasons: the fight is too close, or the
        // non-combat targets would take too long.
        const bool losing = toDestroyEnemy > 0.0f && toDestroyOwn / toDestroyEnemy <= kCounterRatio;
        if (!losing && !(FleetInfo::GetTimeToDestroy(hostile->nonCombatHitPoints, own) > kSecondHitPointsSeconds))
            break;
        Entity* ship = ChooseCounterShip(own, *hostile, *mission);
        if (!ship)
            break;
        // Each chosen ship must enter the summary before the next round, or the times and role
        // weights would never change and the loop would run to its limit of 64.
        own.AddEntity(*ship, true, &player.Self(), false);
        side.PushBack(ship);
    }
    // Shuffled before the cut, so the ships kept aren't simply those chosen first. With 20 planned
    // and a style count of 3, any three of them may reach the list.
    ShuffleEntities(side);
    int32_t room = StyleCount(player, AIBuildType::BuildShip);
    for (Entity* ship : side) {
        if (room-- <= 0)
            break;
        list.PushBack(ship);
    }
}

// Null means either an empty list or a head with nothing left to research; callers who need the
// difference must check the list.
Entity* BuildShipsAI::GetFirstUnmetResearch(bool priority)
{
    EntityList& list = List(priority);
    if (list.IsEmpty())
        return nullptr;
    const ResearchPrerequisites* prerequisites = PrerequisitesOf(*list.Front());
    return prerequisites ? FirstUnmetResearch(Player(), *prerequisites) : nullptr;
}

bool BuildShipsAI::ExceedsFreeSupply(bool priority)
{
    EntityList& list = List(priority);
    // A ship costing exactly the free supply still fits.
    return !list.IsEmpty() && SlotCost(*list.Front()) > FreeSupply(Player());
}

bool BuildShipsAI::HasPriorityBuild()
{
    return !List(true).IsEmpty() && !StateSkipped();
}

bool BuildShipsAI::TryBuild()
{
    return ai_.WorkLists(List(true), List(false), [this](EntityList& list) { return ListStep(list); });
}

// Works from the front: each pass of the loop erases the entry or returns. False comes back only
// when resources are short, with the entry kept; true covers a blocked head, any other refusal and
// an emptied list.
bool BuildShipsAI::ListStep(EntityList& list)
{
    const bool priority = &list == &List(true);
    // Checked once on entry, for the head alone. Ships that move up during the loop are judged by
    // the builder's request status instead.
    if (GetFirstUnmetResearch(priority) || ExceedsFreeSupply(priority))
        return true;
    PlayerFacet& player = Player();
    for (auto it = list.Begin(); it != list.End();) {
        Entity* prototype = *it;
        const bool capital = IsCapital(*prototype);
        Entity* planet = ChooseFactoryPlanet(player, capital);
        if (!planet) {
            // Without a finished factory of its kind the entry is dropped rather than waited for,
            // so it can't block the list. Erase yields the next entry, hence no increment in the
            // loop header.
            it = list.Erase(it);
            continue;
        }
        IShipBuilder& builder = *planet->GetIShipBuilder();
        EntityDefName type = prototype->definition->name;
        EntityDefName none;
        // The price call takes a name for each kind; the one that doesn't apply is bound to the
        // default-constructed name.
        EntityDefName& frigate = capital ? none : type;
        EntityDefName& capitalShip = capital ? type : none;
        // Has to run before the status is asked, since that answer depends on the resources at
        // hand.
        ai_.TopUpResourcesForPrice(builder.GetShipPrice(player.index, frigate, capitalShip, false, false));
        const CanRequestShipStatus status =
            capital ? builder.GetCanRequestCapitalShipStatus(type, player.index, false, false, false, false)
                    : builder.GetCanRequestFrigateStatus(type, player.index, false, false, false, false);
        if (status == CanRequestShipStatus::CanRequest) {
            // Read again after the top-up and before the request is queued, so the spending
            // recorded below is the price at the moment of ordering. Only the credits are
            // recorded.
            const Price price = builder.GetShipPrice(player.index, frigate, capitalShip, false, false);
            if (capital)
                builder.AddCapitalShipRequest(type, player.index);
            else
                builder.AddFrigateRequest(type, player.index);
            ai_.AddSpending(capital ? AISpendingType::CapitalShip : AISpendingType::Frigate, price.credits);
            it = list.Erase(it);
            continue;
        }
        // The refused entry is still in the list, so this yields false.
        if (status == CanRequestShipStatus::NotEnoughCredits || status == CanRequestShipStatus::NotEnoughMetal ||
            status == CanRequestShipStatus::NotEnoughCrystal)
            return list.IsEmpty();
        // Any other refusal leaves the entry in front for a later step.
        return true;
    }
    return list.IsEmpty();
}

} // namespace Tarv
