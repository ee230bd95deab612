/*
 * Carries out the commands by which a player sets up units and fleets. Each Execute looks for the
 * named entities among the sender's own and asks them for the facet it needs, so a null galaxy or
 * a lacking entity or facet ends in no change. The four list settings share one path: a
 * UnitSetting names the lookup, the value, the pending list and the step to the next value, and
 * VisitSetting picks it for executing, reserving and undoing alike. Executing writes the stored
 * value, while reserving and undoing touch the pending lists of the local player's units.
 */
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
    // FindSenderEntity takes the galaxy by reference, so the null test has to come before the
    // call.
    Entity* entity = galaxy ? FindSenderEntity(*galaxy, entityID, senderPlayerIndex) : nullptr;
    IName* name = entity ? entity->GetIName() : nullptr;
    if (!name)
        return;
    // The name is stored before OnNameChanged runs, so that the call finds the new one in place.
    name->SetName(newName.View());
    name->OnNameChanged();
}

void ToggleCapitalShipItemCommand::Execute(Galaxy* galaxy)
{
    Entity* ship = galaxy ? FindSenderEntity(*galaxy, shipID, senderPlayerIndex) : nullptr;
    ICapitalShip* capitalShip = ship ? ship->GetICapitalShip() : nullptr;
    // An item of -1 passes FieldsAreValid but matches nothing here, so it changes nothing. The
    // flip starts from the current state: two such commands in a row cancel out.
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
        // The fleet is asked for ship by ship, so one command may name ships of several fleets. A
        // ship in no fleet is passed over.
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
    // The element type is the pointer that get returns, worked out without calling it: IAttacker*
    // for Attackers, IFleet* for Fleets.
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
    // Looked up without a player, because ownership is judged below on the ability's owner and not
    // on the listed entity.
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
    // The step is taken on the int, and the remainder wraps it: 0 gives 1, 1 gives 2 and 2 gives
    // 0.
    return static_cast<Range>((static_cast<int32_t>(range) + 1) % 3);
}

// A range is reserved as its int.
template <class Facet, class T, class Value>
void Reserve(const std::vector<Facet*>& units, DynamicVector<T> Facet::*list, Value value)
{
    // A facet that stands in the list twice gets two entries. TakeBack over the same list removes
    // two, which keeps the pending lists in balance.
    for (Facet* unit : units)
        (unit->*list).PushBack(static_cast<T>(value));
}

// Reserve appends and this removes the oldest, so entries leave in the order they came. With true
// and then false pending, the first call leaves false, the value of the later command.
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
    // The command carries the value itself, so an ability listed twice is merely set twice to the
    // same state.
    for (IAbility* ability : Abilities(*galaxy, abilityEntityIDs, senderPlayerIndex))
        ability->isAutoCastEnabled = isAutoCastEnabled;
}

void SetAbilityAutoCastCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    // The reservation is for the player at this machine, hence the local index and not
    // senderPlayerIndex. The stored isAutoCastEnabled stays as it is until Execute.
    if (galaxy)
        Reserve(Abilities(*galaxy, abilityEntityIDs, LocalIndex(*galaxy)), &IAbility::pendingAutoCastValues,
                isAutoCastEnabled);
}

void SetAbilityAutoCastCommand::UndoLocalReservation(Galaxy* galaxy)
{
    // The abilities are looked up again by ID, as the command keeps no pointers between reserving
    // and undoing.
    if (galaxy)
        TakeBack(Abilities(*galaxy, abilityEntityIDs, LocalIndex(*galaxy)), &IAbility::pendingAutoCastValues);
}

namespace {

// One setting over a list of units: the units that have it, its value,
// the values reserved for it, and the value the first unit sets for all
// (with or without the reserved ones).
template <class Facet, class Value, class Pending, class Next>
struct UnitSetting {
    std::vector<Facet*> (*units)(Galaxy&, const CommandIdList&, int32_t);
    Value Facet::*value;
    // Deduced apart from the value's type, since a range is kept pending in another type than its
    // own; Reserve casts to it.
    DynamicVector<Pending> Facet::*pending;
    // Called with a unit and a flag: false when executing, true when reserving.
    Next next;
};
// Lets the settings below leave out their template arguments, which could not be written by hand
// because a lambda's type has no name.
template <class Facet, class Value, class Pending, class Next>
UnitSetting(std::vector<Facet*> (*)(Galaxy&, const CommandIdList&, int32_t), Value Facet::*,
            DynamicVector<Pending> Facet::*, Next) -> UnitSetting<Facet, Value, Pending, Next>;

constexpr UnitSetting kAutoAttackRange{Attackers, &IAttacker::autoAttackRange, &IAttacker::pendingAutoAttackRanges,
                                       [](const IAttacker& unit, bool withPending) {
                                           return NextRange(unit.GetAutoAttackRange(withPending));
                                       }};
// A fleet named by two of its members advances once.
constexpr UnitSetting kCohesionRange{Fleets, &IFleet::cohesionRange, &IFleet::pendingCohesionRanges,
                                     [](const IFleet& fleet, bool withPending) {
                                         return NextRange(fleet.GetCohesionRange(withPending));
                                     }};
// A unit engaged with mines counts as on, and so turns off.
constexpr UnitSetting kAutoAttack{Attackers, &IAttacker::autoAttackEnabled, &IAttacker::pendingAutoAttackSwitches,
                                  [](const IAttacker& unit, bool withPending) {
                                      return !unit.IsAutoAttackOn(withPending);
                                  }};
constexpr UnitSetting kAutoJoinFleet{FleetMembers, &IFleetMember::isAutoJoinFleetEnabled,
                                     &IFleetMember::pendingAutoJoinValues,
                                     [](const IFleetMember& unit, bool withPending) {
                                         return !unit.IsAutoJoinFleetEnabled(withPending);
                                     }};

// The settings differ in type, so visit has to be generic and is instantiated once for each. A
// value outside the enum matches no case and visits nothing.
template <class Visit>
void VisitSetting(UnitListSetting setting, Visit visit)
{
    switch (setting) {
    case UnitListSetting::AutoAttackRange:
        return visit(kAutoAttackRange);
    case UnitListSetting::CohesionRange:
        return visit(kCohesionRange);
    case UnitListSetting::AutoAttack:
        return visit(kAutoAttack);
    case UnitListSetting::AutoJoinFleet:
        return visit(kAutoJoinFleet);
    }
}

} // namespace

void ExecuteUnitListSetting(Galaxy* galaxy, UnitListSetting setting, const CommandIdList& ids, int32_t player)
{
    if (!galaxy)
        return;
    VisitSetting(setting, [&](const auto& kind) {
        const auto units = kind.units(*galaxy, ids, player);
        if (units.empty())
            return;
        // Worked out once, before any write: with units at 2, 0 and 1, the first gives 0 and all
        // three end at 0. A unit listed twice is thus not toggled back. Reserved values are left
        // out, since the outcome has to rest on stored state.
        const auto value = kind.next(*units.front(), false);
        for (auto* unit : units)
            unit->*kind.value = value;
    });
}

void ReserveUnitListSetting(Galaxy* galaxy, UnitListSetting setting, const CommandIdList& ids)
{
    if (!galaxy)
        return;
    VisitSetting(setting, [&](const auto& kind) {
        const auto units = kind.units(*galaxy, ids, LocalIndex(*galaxy));
        // Pending values count here, so a second order given before the first has executed goes on
        // from it: a range of 0 reserves 1 and then 2.
        if (!units.empty())
            Reserve(units, kind.pending, kind.next(*units.front(), true));
    });
}

void UndoUnitListSetting(Galaxy* galaxy, UnitListSetting setting, const CommandIdList& ids)
{
    // Only pending entries go; the stored value is left alone. The lookup is the one used for
    // reserving, with the same local index.
    if (galaxy)
        VisitSetting(setting,
                     [&](const auto& kind) { TakeBack(kind.units(*galaxy, ids, LocalIndex(*galaxy)), kind.pending); });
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
    // Ships without a fleet member facet were left out above, so the list can be empty even when
    // the sender's ships were found.
    if (ships.IsEmpty())
        return;
    Entity* leader = FindSenderEntity(*galaxy, leaderID, senderPlayerIndex);
    // Checked against the filtered list, so a listed ship that cannot be a fleet member does not
    // lead either.
    CreateFleet(ships, leader && ships.Contains(leader) ? leader : nullptr);
}

} // namespace Tarv
