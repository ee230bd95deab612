#include "game/commands/UnitSettingCommands.h"

#include "entity/model/Entity.h"
#include "facets/IScuttle.h"
#include "facets/buffs/IAbility.h"
#include "facets/combat/IAttacker.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IName.h"
#include "facets/units/ICapitalShip.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"
#include "game/commands/LocalReservation.h"

#include <utility>
#include <vector>

namespace Tarv {

void RenameEntityCommand::Execute(Galaxy* galaxy)
{
    Entity* entity = galaxy ? FindSenderEntity(*galaxy, entityID, senderPlayerIndex) : nullptr;
    IName* name = entity ? entity->GetIName() : nullptr;
    if (!name)
        return;
    name->SetName(newName.View());
    name->OnNameChanged();
}

void ToggleCapitalShipItemCommand::Execute(Galaxy* galaxy)
{
    Entity* ship = galaxy ? FindSenderEntity(*galaxy, shipID, senderPlayerIndex) : nullptr;
    ICapitalShip* capitalShip = ship ? ship->GetICapitalShip() : nullptr;
    if (capitalShip && item == kAutoSpendAbilityPoints)
        capitalShip->isAutoSpendEnabled = !capitalShip->isAutoSpendEnabled;
}

void ToggleScuttleCapitalShipCommand::Execute(Galaxy* galaxy)
{
    Entity* entity = galaxy ? FindSenderEntity(*galaxy, entityID, senderPlayerIndex) : nullptr;
    if (IScuttle* scuttle = entity ? entity->GetIScuttle() : nullptr)
        scuttle->ToggleScuttle();
}

void DisbandFleetCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    for (Entity* ship : FindSenderEntities(*galaxy, shipIDs, senderPlayerIndex)) {
        const IFleetMember* member = ship->GetIFleetMember();
        if (IFleet* fleet = member ? member->GetFleetFacet() : nullptr)
            fleet->RemoveMember(ship, true);
    }
}

// --- Settings over a list of units ---------------------------------------------------------

namespace {

int32_t LocalIndex(Galaxy& galaxy)
{
    return galaxy.Players().localPlayerIndex;
}

// The facets the player's listed entities have, in list order, duplicates
// kept.
template <class Get>
auto SenderFacets(Galaxy& galaxy, const CommandIdList& ids, int32_t player, Get get)
{
    std::vector<decltype(get(std::declval<Entity&>()))> facets;
    for (Entity* entity : FindSenderEntities(galaxy, ids, player))
        if (auto* facet = get(*entity))
            facets.push_back(facet);
    return facets;
}

std::vector<IAttacker*> Attackers(Galaxy& galaxy, const CommandIdList& ids, int32_t player)
{
    return SenderFacets(galaxy, ids, player, [](Entity& entity) { return entity.GetIAttacker(); });
}

std::vector<IFleetMember*> FleetMembers(Galaxy& galaxy, const CommandIdList& ids, int32_t player)
{
    return SenderFacets(galaxy, ids, player, [](Entity& entity) { return entity.GetIFleetMember(); });
}

// A fleet once for every listed member of it.
std::vector<IFleet*> Fleets(Galaxy& galaxy, const CommandIdList& ids, int32_t player)
{
    return SenderFacets(galaxy, ids, player, [](Entity& entity) { return GetMemberFleet(entity); });
}

// An ability is the player's when the unit holding it is.
std::vector<IAbility*> Abilities(Galaxy& galaxy, const CommandIdList& ids, int32_t player)
{
    std::vector<IAbility*> abilities;
    for (Entity* entity : FindCommandEntities(galaxy, ids)) {
        IAbility* ability = entity->GetIAbility();
        if (ability && ability->owner && IsOwnedBySender(*ability->owner, player))
            abilities.push_back(ability);
    }
    return abilities;
}

// The next of the three ranges.
template <class Range>
Range NextRange(Range range)
{
    return static_cast<Range>((static_cast<int32_t>(range) + 1) % 3);
}

template <class Facet, class T>
void Reserve(const std::vector<Facet*>& units, DynamicVector<T> Facet::*list, T value)
{
    for (Facet* unit : units)
        (unit->*list).PushBack(value);
}

template <class Facet, class T>
void TakeBack(const std::vector<Facet*>& units, DynamicVector<T> Facet::*list)
{
    for (Facet* unit : units)
        TakeBackOldest(unit->*list);
}

} // namespace

void SetAbilityAutoCastCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    for (IAbility* ability : Abilities(*galaxy, abilityEntityIDs, senderPlayerIndex))
        ability->isAutoCastEnabled = isAutoCastEnabled;
}

void SetAbilityAutoCastCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    if (galaxy)
        Reserve(Abilities(*galaxy, abilityEntityIDs, LocalIndex(*galaxy)), &IAbility::pendingAutoCastValues,
                isAutoCastEnabled);
}

void SetAbilityAutoCastCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (galaxy)
        TakeBack(Abilities(*galaxy, abilityEntityIDs, LocalIndex(*galaxy)), &IAbility::pendingAutoCastValues);
}

void ChangeAutoAttackRangeCommand::Execute(Galaxy* galaxy)
{
    const std::vector<IAttacker*> units = galaxy ? Attackers(*galaxy, entityIDs, senderPlayerIndex)
                                                 : std::vector<IAttacker*>();
    if (units.empty())
        return;
    const AutoAttackRangeType range = NextRange(units.front()->autoAttackRange);
    for (IAttacker* unit : units)
        unit->autoAttackRange = range;
}

void ChangeAutoAttackRangeCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    const std::vector<IAttacker*> units = galaxy ? Attackers(*galaxy, entityIDs, LocalIndex(*galaxy))
                                                 : std::vector<IAttacker*>();
    if (!units.empty())
        Reserve(units, &IAttacker::pendingAutoAttackRanges,
                static_cast<int32_t>(NextRange(units.front()->GetAutoAttackRange(true))));
}

void ChangeAutoAttackRangeCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (galaxy)
        TakeBack(Attackers(*galaxy, entityIDs, LocalIndex(*galaxy)), &IAttacker::pendingAutoAttackRanges);
}

// A fleet named by two of its members advances once.
void ChangeCohesionRangeCommand::Execute(Galaxy* galaxy)
{
    const std::vector<IFleet*> fleets = galaxy ? Fleets(*galaxy, entityIDs, senderPlayerIndex)
                                               : std::vector<IFleet*>();
    if (fleets.empty())
        return;
    const CohesionRangeType range = NextRange(fleets.front()->cohesionRange);
    for (IFleet* fleet : fleets)
        fleet->cohesionRange = range;
}

void ChangeCohesionRangeCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    const std::vector<IFleet*> fleets = galaxy ? Fleets(*galaxy, entityIDs, LocalIndex(*galaxy))
                                               : std::vector<IFleet*>();
    if (!fleets.empty())
        Reserve(fleets, &IFleet::pendingCohesionRanges,
                static_cast<int32_t>(NextRange(fleets.front()->GetCohesionRange(true))));
}

void ChangeCohesionRangeCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (galaxy)
        TakeBack(Fleets(*galaxy, entityIDs, LocalIndex(*galaxy)), &IFleet::pendingCohesionRanges);
}

// A unit engaged with mines counts as on, and so turns off.
void ToggleAutoAttackCommand::Execute(Galaxy* galaxy)
{
    const std::vector<IAttacker*> units = galaxy ? Attackers(*galaxy, entityIDs, senderPlayerIndex)
                                                 : std::vector<IAttacker*>();
    if (units.empty())
        return;
    const bool on = units.front()->IsAutoAttackOn(false);
    for (IAttacker* unit : units)
        unit->autoAttackEnabled = !on;
}

void ToggleAutoAttackCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    const std::vector<IAttacker*> units = galaxy ? Attackers(*galaxy, entityIDs, LocalIndex(*galaxy))
                                                 : std::vector<IAttacker*>();
    if (!units.empty())
        Reserve(units, &IAttacker::pendingAutoAttackSwitches, !units.front()->IsAutoAttackOn(true));
}

void ToggleAutoAttackCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (galaxy)
        TakeBack(Attackers(*galaxy, entityIDs, LocalIndex(*galaxy)), &IAttacker::pendingAutoAttackSwitches);
}

void ToggleAutoJoinFleetCommand::Execute(Galaxy* galaxy)
{
    const std::vector<IFleetMember*> units = galaxy ? FleetMembers(*galaxy, entityIDs, senderPlayerIndex)
                                                    : std::vector<IFleetMember*>();
    if (units.empty())
        return;
    const bool enabled = !units.front()->isAutoJoinFleetEnabled;
    for (IFleetMember* unit : units)
        unit->isAutoJoinFleetEnabled = enabled;
}

void ToggleAutoJoinFleetCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    const std::vector<IFleetMember*> units = galaxy ? FleetMembers(*galaxy, entityIDs, LocalIndex(*galaxy))
                                                    : std::vector<IFleetMember*>();
    if (!units.empty())
        Reserve(units, &IFleetMember::pendingAutoJoinValues, !units.front()->IsAutoJoinFleetEnabled(true));
}

void ToggleAutoJoinFleetCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (galaxy)
        TakeBack(FleetMembers(*galaxy, entityIDs, LocalIndex(*galaxy)), &IFleetMember::pendingAutoJoinValues);
}

// --- Fleets ---------------------------------------------------------------------------------

// The leader leads only when it is one of the sender's ships named;
// otherwise the fleet's leader is chosen among them.
void CreateFleetCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    EntityList ships;
    for (Entity* ship : FindSenderEntities(*galaxy, shipIDs, senderPlayerIndex))
        if (ship->GetIFleetMember())
            ships.PushBack(ship);
    if (ships.IsEmpty())
        return;
    Entity* leader = FindSenderEntity(*galaxy, leaderID, senderPlayerIndex);
    CreateFleet(ships, leader && ships.Contains(leader) ? leader : nullptr);
}

} // namespace Tarv
