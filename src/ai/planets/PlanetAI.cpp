/*
 * Drives the forces at one planet from the knowledge records that players hold of it, so units
 * react to what a record lists. Update first runs GuardFor for the factions beyond the normal
 * players, then DefendAgainstSiege for the owner when its record shows siege ships. Modules, ships
 * and squads in the defence all pass through TryAssignSiegeTarget, which decides whether a unit
 * may be redirected. Nothing is kept between updates, so the code compares a unit's present target
 * with the wanted one to avoid needless new orders.
 */
#include "ai/planets/PlanetAI.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/DebugAISwitches.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/squads/ISquadOwner.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <cstdlib>

namespace Tarv {

namespace {

// Null when the entity is no orbit body, so a record has to be tested before its lists are read.
const PlayerOrbitBodyInfo* PlanetAIRecord(const Entity& planet, int32_t playerIndex)
{
    const IOrbitBody* body = planet.GetIOrbitBody();
    return body ? body->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

bool IsPlanetAIEntityDying(Entity& entity)
{
    const IDamage* damage = entity.GetIDamage();
    return damage && damage->IsDying();
}

bool IsPlanetAIEntityOnMission(Entity& entity)
{
    const IMissionRosterMember* member = entity.GetIMissionRosterMember();
    return member && member->GetMission();
}

// Taunted, else the user's, else its own choice.
Entity* AttackTargetOf(const IAttacker& attacker)
{
    if (attacker.tauntTarget)
        return attacker.tauntTarget;
    return attacker.userTarget ? attacker.userTarget : attacker.aiTarget;
}

// An entity without the build facet has nothing to finish and passes; one that has it must be
// operational.
bool IsOperationalOrWhole(Entity& entity)
{
    const IBuildOverTime* build = entity.GetIBuildOverTime();
    return !build || build->GetOperationalStatus() == IBuildOverTime::kOperational;
}

// Whether the entity now attacks one of the siege ships.
bool TryAssignSiegeTarget(Entity& entity, const EntityList& siegeShips)
{
    if (IsPlanetAIEntityDying(entity) || !IsOperationalOrWhole(entity) || !CanEntityAttack(&entity))
        return false;
    IAttacker* attacker = entity.GetIAttacker();
    IOrder* order = entity.GetIOrder();
    const DebugAISwitches& switches = GetDebugAISwitches();
    // Engagement with mines opens the gate even while auto attack is off, but the debug switches
    // close it for both.
    if (!attacker || !(attacker->autoAttackEnabled || attacker->IsEngagedWithMines()) ||
        !switches.automaticBehaviour || switches.autoAttackDisabled || !order)
        return false;
    const int32_t kind = order->GetCurrentOrderKind();
    // An idle unit may be redirected. A busy one may be only if its order was automatic, so orders
    // given by a player survive, as does an ability use of the kUseTargetAbilityAuto kind.
    if (kind != OrderKind::kNone && (!order->IsCurrentOrderAutomatic() || kind == OrderKind::kUseTargetAbilityAuto))
        return false;
    Entity* current = attacker->GetCurrentTarget();
    // A unit already firing on a listed siege ship keeps its target instead of choosing afresh on
    // each update.
    if (!current || !siegeShips.Contains(current)) {
        Entity* best = IAttacker::ChooseBestTarget(*attacker, siegeShips, nullptr, true);
        if (best && IAttacker::GetCanAttackStatus(entity, best) == CanAttackStatus::CanAttack)
            order->AutoAttackIfAllowed(best);
    }
    // The target is read again because the order may have been refused or no target found; true
    // therefore means the unit really is on a siege ship.
    Entity* now = attacker->GetCurrentTarget();
    return now && siegeShips.Contains(now);
}

// The results are dropped, so squads fight without counting towards the damage share in
// DefendAgainstSiege.
void AssignSquads(Entity& entity, const EntityList& siegeShips)
{
    ISquadOwner* owner = entity.GetISquadOwner();
    if (!owner || !owner->AreSquadsActive())
        return;
    for (Entity* squad : owner->Squads())
        TryAssignSiegeTarget(*squad, siegeShips);
}

float WeaponsDps(Entity& entity)
{
    const IWeaponOwner* weapons = entity.GetIWeaponOwner();
    return weapons ? weapons->GetTotalDamagePerSecond() : 0.0f;
}

} // namespace

void PlanetAI::Update()
{
    EntityGalaxyCallback* galaxy = planet_.galaxy;
    if (!galaxy)
        return;
    for (int32_t index = kNormalPlayerCount; index < galaxy->GetPlayerCount(); ++index) {
        if (galaxy->GetPlayerEntity(index))
            GuardFor(index);
    }
    const int32_t owner = GetEntityPlayerIndex(&planet_);
    // DefendAgainstSiege dereferences this record without a test of its own, so the null check
    // here is its precondition. An owner of -1 means nobody defends.
    const PlayerOrbitBodyInfo* record = owner == -1 ? nullptr : PlanetAIRecord(planet_, owner);
    if (record && !record->attackableEnemySiegeShips.IsEmpty())
        DefendAgainstSiege(owner);
}

void PlanetAI::GuardFor(int32_t factionIndex)
{
    const PlayerOrbitBodyInfo* record = PlanetAIRecord(planet_, factionIndex);
    if (!record)
        return;
    const int32_t owner = GetEntityPlayerIndex(&planet_);
    if (owner != -1 && planet_.galaxy->GetPlayerEntity(owner)) {
        if (owner == factionIndex)
            return;
        // These are the faction's own ships at the planet. A siege frigate already bombing it is
        // passed over, so its order is not replaced by an identical one.
        for (Entity* ship : record->ownedChildren) {
            const IBombPlanet* bomber = ship->GetIBombPlanet();
            if (ship->GetIFrigate() && HasFrigateRole(*ship, FrigateRoleType::Siege) && !IsPlanetAIEntityDying(*ship) &&
                !(bomber && bomber->target == &planet_))
                ship->GetIOrder()->IssueBombOrder(&planet_, IOrder::kReplaceAndLeaveFormation);
        }
        return;
    }
    const EntityList& colonyShips = record->attackableEnemyColonyShips;
    // An empty colony ship list must end here, since its count is the divisor below.
    if (record->ownedChildren.IsEmpty() || colonyShips.IsEmpty())
        return;
    for (Entity* entity : record->ownedChildren) {
        IAttacker* attacker = entity->GetIAttacker();
        if (!attacker || !entity->GetIOrder() || IsPlanetAIEntityDying(*entity) || IsPlanetAIEntityOnMission(*entity) || !CanEntityAttack(entity))
            continue;
        // The id spreads the guards over the colony ships and gives a unit the same one as long as
        // the list stays the same: with 3 colony ships, id 7 takes index 1 and id 9 takes index 0.
        Entity* colonyShip = *colonyShips.ConstIteratorAt(std::abs(entity->id) % colonyShips.Count());
        if (colonyShip != AttackTargetOf(*attacker))
            entity->GetIOrder()->IssueAttackOrder(colonyShip, IOrder::kReplaceAndLeaveFormation);
    }
}

void PlanetAI::DefendAgainstSiege(int32_t ownerIndex)
{
    const PlayerOrbitBodyInfo& record = *PlanetAIRecord(planet_, ownerIndex);
    const EntityList& siegeShips = record.attackableEnemySiegeShips;
    if (const PlanetModules* modules = planet_.GetIPlanet()->GetModules()) {
        for (Entity* module : modules->AllModules()) {
            // An armed module fires itself; an unarmed one can only help through its squads.
            // Modules are all assigned before the ships and never count towards the share.
            if (GetWeaponCount(*module) > 0)
                TryAssignSiegeTarget(*module, siegeShips);
            else
                AssignSquads(*module, siegeShips);
        }
    }
    // Ships are committed until their part of the fleet's damage per second reaches the lost part
    // of the planet's health. At 0.75 health the loss is 0.25, so with a total of 1000, two ships
    // of 125 each (0.125 + 0.125) end the loop. At full health the first ship to engage ends it.
    const float total = record.lastDetectedFleetInfoOfOwnedEntities.GetTotalDps();
    const float damaged = 1.0f - planet_.GetIPlanet()->GetHealthFraction();
    float share = 0.0f;
    for (Entity* entity : record.ownedChildren) {
        // Ships already on a siege ship count too, which keeps the commitment from growing with
        // each update while the damage stays the same.
        if (TryAssignSiegeTarget(*entity, siegeShips)) {
            if (total > 0.0f)
                share += WeaponsDps(*entity) / total;
            if (damaged <= share)
                return;
        }
        AssignSquads(*entity, siegeShips);
    }
}

} // namespace Tarv
