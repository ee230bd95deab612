/*
 * Carries out a player's unit orders by turning ids into entities and calling their order facets.
 * Each Execute does nothing without a galaxy, looks up the units through the sender, and passes
 * over a unit that lacks the facet the order needs. The helpers at the top answer the questions
 * the orders share, chiefly which ships must leave their fleet when attack, move or retreat takes
 * them away from it. Nothing is kept between calls: all lasting effect is in the entities.
 */
#include "game/commands/UnitOrderCommands.h"

#include "entity/model/Entity.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IBombPlanetDefinition.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IShipBuilder.h"
#include "facets/squads/ISquadOwner.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

// Attack, ability, launch and dock pass their flag through here. Move does not: it stops its
// movers first and then queues with kKeep.
int32_t QueueModeOf(bool stopAllOrders)
{
    return stopAllOrders ? IOrder::kReplaceAndLeaveFormation : IOrder::kKeep;
}

// An entity without a damage facet cannot be dying, so it counts as alive.
bool IsAlive(Entity& entity)
{
    const IDamage* damage = entity.GetIDamage();
    return !damage || !damage->IsDying();
}

// A missing weapon facet and an empty weapon list mean the same here.
bool HasNoWeapons(Entity& entity)
{
    const IWeaponOwner* weapons = entity.GetIWeaponOwner();
    return !weapons || weapons->Weapons().Count() == 0;
}

// True also proves that GetISquadOwner is not null, and callers use that pointer without testing
// it again.
bool CarriesSquads(Entity& entity)
{
    const ISquadOwner* owner = entity.GetISquadOwner();
    return owner && owner->HasHangar();
}

// Accepts null and gives null for it, as it does for an entity without a child facet, so callers
// can pass a fleet leader without testing it first.
Entity* ParentOf(Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetParent() : nullptr;
}

// Ships ordered away from their fleet leave it, unless their fleet's
// leader was ordered with them or waits at the target's parent.
void DetachFromFleetsWithoutFlagship(const EntityList& ships, Entity* target)
{
    // The led fleets are gathered in a pass of their own because a leader may stand behind its
    // followers. With ships {follower, leader}, a single pass would remove the follower before it
    // saw that the leader was coming along.
    std::vector<Entity*> ledFleets;
    for (Entity* ship : ships) {
        const IFleetMember* member = ship->GetIFleetMember();
        Entity* fleet = member ? member->GetFleet() : nullptr;
        if (fleet && member->GetFleetLeader() == ship)
            ledFleets.push_back(fleet);
    }
    for (Entity* ship : ships) {
        const IFleetMember* member = ship->GetIFleetMember();
        Entity* fleet = member ? member->GetFleet() : nullptr;
        if (!fleet || std::find(ledFleets.begin(), ledFleets.end(), fleet) != ledFleets.end())
            continue;
        // Retreat passes no target, which switches this exemption off; then only a leader among
        // the ships keeps a member in its fleet.
        if (target && ParentOf(member->GetFleetLeader()) == ParentOf(target))
            continue;
        if (IFleet* facet = member->GetFleetFacet())
            facet->RemoveMember(ship, true);
    }
}

void IssueMove(Entity& mover, Entity& target, bool useOffset, const Vector3& offset)
{
    // An entity cannot be sent to itself. The move command takes the target out of its group, but
    // a mover without a formation facet comes here directly and relies on this test.
    if (&mover == &target)
        return;
    IOrder* order = mover.GetIOrder();
    if (!order)
        return;
    if (useOffset) {
        order->IssueMoveArbitraryOrder(&target, offset, IOrder::kKeep);
        return;
    }
    const IMove* move = mover.GetIMove();
    // Without an offset the mover may stop at its own arrival distance from the target; one
    // without a move facet gets 0. The order is added with kKeep because the caller has already
    // cleared the queue if that was wanted.
    order->IssueMoveToleranceOrder(&target, move ? move->GetArrivalDistance(target) : 0.0f, IOrder::kKeep);
}

// False only for a formation member that is not its leader. No formation facet, no formation, or
// being the leader all give true.
bool LeadsOrIsAlone(Entity& entity)
{
    const IFormationMember* member = entity.GetIFormationMember();
    return !member || !member->GetFormation() || member->GetFormationLeader() == &entity;
}

} // namespace

// --- Attack -----------------------------------------------------------------------------

void SetCapitalShipsAttackTargetCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    const int32_t mode = QueueModeOf(stopAllOrders);
    EntityList targets = FindCommandEntities(*galaxy, targetIDs);
    EntityList planets;
    for (Entity* target : targets)
        if (target->GetIPlanet())
            planets.PushBack(target);

    EntityList attackers;
    // Builds the list of those that will really attack, which may hold squads that the sender
    // never named.
    for (Entity* entity : FindSenderEntities(*galaxy, attackerIDs, senderPlayerIndex)) {
        if (!IsAlive(*entity) || !entity->GetIOrder())
            continue;
        // A ship attacks in person if it has guns or has no hangar. A carrier with guns thus goes
        // itself, and its squads get no launch from this command.
        if (!CarriesSquads(*entity) || !HasNoWeapons(*entity)) {
            attackers.PushBack(entity);
            continue;
        }
        // A carrier without guns sends its docked squads instead.
        entity->GetIOrder()->StopAndLeaveFormation();
        const ISquadOwner& hangar = *entity->GetISquadOwner();
        for (int32_t type = 0; type < ISquadOwner::kSquadTypeCount; ++type) {
            for (Entity* squad : hangar.SquadsOfType(type)) {
                IOrder* squadOrder = squad->GetIOrder();
                if (!squadOrder)
                    continue;
                // Squads that are already out are not docked, so they are neither launched nor
                // added to the attackers, and keep the orders they have.
                const int32_t kind = squadOrder->GetCurrentOrderKind();
                if (kind != OrderKind::kDock && kind != OrderKind::kAutoDock)
                    continue;
                squadOrder->IssueLaunchOrder(mode);
                attackers.PushBack(squad);
            }
        }
    }

    for (Entity* attacker : attackers) {
        // Needs no null test: the loop above admits only ships and squads that have an order
        // facet.
        IOrder* order = attacker->GetIOrder();
        const IBombPlanet* bomber = attacker->GetIBombPlanet();
        Entity* planet = nullptr;
        if (bomber && bomber->Definition().canBomb) {
            // The first planet in target order that this attacker can bomb wins, and finding one
            // rules out an ordinary attack for it.
            for (Entity* candidate : planets) {
                if (CanBombPlanet(attacker, candidate, true, false)) {
                    planet = candidate;
                    break;
                }
            }
        }
        if (planet) {
            order->IssueBombOrder(planet, mode);
        } else if (IAttacker* facet = attacker->GetIAttacker()) {
            // The choice is made for each attacker separately, so one command can send ships at
            // different targets. If nothing suits, the attacker gets no attack order.
            if (Entity* target = IAttacker::ChooseBestTarget(*facet, targets, nullptr, true))
                order->IssueAttackOrder(target, mode);
        }
    }
    // The first target stands for all of them when parents are compared, so an empty list must be
    // kept away from Front.
    if (!targets.IsEmpty())
        DetachFromFleetsWithoutFlagship(attackers, targets.Front());
}

// --- Move -------------------------------------------------------------------------------

void SetCapitalShipsMoveToTargetCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    Entity* target = FindCommandEntity(*galaxy, targetID);
    if (!target || !target->GetISpatial())
        return;
    EntityList group;
    for (Entity* mover : FindSenderEntities(*galaxy, moverIDs, senderPlayerIndex)) {
        IOrder* order = mover->GetIOrder();
        // Stopping comes before the test of whether the move is possible, so a mover that cannot
        // reach the target has still been stopped.
        if (order && stopAllOrders)
            order->StopAndLeaveFormation();
        const IMove* move = mover->GetIMove();
        // 0 is the only answer that lets the mover go; any other value is a reason against it.
        if (!move || move->CheckCanMoveTo(target, false, true) != 0)
            continue;
        // Movers that can join a formation wait until the whole group is known; the others get
        // their order at once.
        if (mover->GetIFormationMember())
            group.PushBack(mover);
        else
            IssueMove(*mover, *target, useTargetOffset, targetOffset);
    }
    // Runs while the target is still in the group. If ships are sent to their own fleet leader and
    // it is among them, it still counts as ordered along, and they stay in its fleet.
    DetachFromFleetsWithoutFlagship(group, target);
    group.RemoveValue(target);
    // Formations have to exist before any order goes to the group, because the two passes below
    // ask who leads and who follows.
    EntityList bodies;
    AddOrbitBodiesOfEntities(bodies, group);
    EntityList formations;
    CreateFormationsForGroups(formations, bodies, group);
    // Leaders and single ships first, followers after them. For {F1, L, F2, S}, with L leading F1
    // and F2 and S alone, the orders go to L, S, F1, F2, so a follower's leader already has its
    // own.
    for (Entity* mover : group)
        if (LeadsOrIsAlone(*mover))
            IssueMove(*mover, *target, useTargetOffset, targetOffset);
    for (Entity* mover : group)
        if (!LeadsOrIsAlone(*mover))
            IssueMove(*mover, *target, useTargetOffset, targetOffset);
}

// --- Stop, retreat, squads ----------------------------------------------------------------

void SetCapitalShipsStopCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    for (Entity* mover : FindSenderEntities(*galaxy, moverIDs, senderPlayerIndex)) {
        IOrder* order = mover->GetIOrder();
        if (!order)
            continue;
        // Clears the orders first and then takes the unit out of its formation, if it has one.
        // Fleet membership is left as it is.
        order->ClearOrderQueue(true);
        const IFormationMember* member = mover->GetIFormationMember();
        if (IFormation* formation = member ? member->GetFormationFacet() : nullptr)
            formation->RemoveMember(mover, true);
    }
}

void SetShipsRetreatCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    EntityList retreating;
    for (Entity* mover : FindSenderEntities(*galaxy, moverIDs, senderPlayerIndex)) {
        IOrder* order = mover->GetIOrder();
        if (!order)
            continue;
        // Squads go back to dock instead of jumping. Only units that can jump retreat and join the
        // list for leaving fleets; anything else is passed over.
        if (mover->GetISquad()) {
            order->IssueDockOrder(IOrder::kReplaceAndLeaveFormation);
        } else if (mover->GetIHyperspace()) {
            retreating.PushBack(mover);
            order->Retreat();
        }
    }
    DetachFromFleetsWithoutFlagship(retreating, nullptr);
}

void LaunchOrDockSquadCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    const int32_t mode = QueueModeOf(stopAllOrders);
    // Docking is ordered whatever the squad is doing, but a launch goes only to one whose current
    // order is kDock, so a squad already in flight is not disturbed.
    const auto step = [this, mode](Entity& squad) {
        IOrder* order = squad.GetIOrder();
        if (!order)
            return;
        if (!isLaunch)
            order->IssueDockOrder(mode);
        else if (order->GetCurrentOrderKind() == OrderKind::kDock)
            order->IssueLaunchOrder(mode);
    };
    for (Entity* entity : FindSenderEntities(*galaxy, entityIDs, senderPlayerIndex)) {
        if (CarriesSquads(*entity)) {
            // -1 passes FieldsAreValid because squads named directly need no type. For a carrier
            // it selects nothing, and it must not reach SquadsOfType as an index.
            if (squadTypeIndex < 0)
                continue;
            for (Entity* squad : entity->GetISquadOwner()->SquadsOfType(squadTypeIndex))
                step(*squad);
        } else if (entity->GetISquad()) {
            step(*entity);
        }
    }
}

void SetGroupHyperspaceStateCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    // Sets a flag on each unit and issues no order, so what the units are doing now goes on.
    for (Entity* entity : FindSenderEntities(*galaxy, entityIDs, senderPlayerIndex))
        if (IFormationMember* member = entity->GetIFormationMember())
            member->moveWithFormation = isEnabled;
}

// --- Abilities and rally points ---------------------------------------------------------

// An ability that needs no target is appended to the queue and waits for
// no jump; one aimed at an entity or a spot needs a target in space.
void SetCapitalShipUseAbilityCommand::Execute(Galaxy* galaxy)
{
    Entity* user = galaxy ? FindSenderEntity(*galaxy, targetterID, senderPlayerIndex) : nullptr;
    const IAbilityContainer* abilities = user ? user->GetIAbilityContainer() : nullptr;
    IOrder* order = user ? user->GetIOrder() : nullptr;
    // A slot of 0 or more can come only from a container that is there, with an order facet beside
    // it, so the lines below use both pointers without testing them.
    const int32_t slot = abilities && order ? abilities->FindAbilityIndex(abilityType) : -1;
    Entity* ability = slot >= 0 ? abilities->GetAbility(slot) : nullptr;
    if (!ability || !ability->GetIAbility())
        return;
    const InstantActionTargetKind kind = ability->GetIAbility()->GetInstantActionTargetKind();
    if (kind != InstantActionTargetKind::Entity && kind != InstantActionTargetKind::Location) {
        constexpr float kNoOffset = 3.4028235e38f;
        // Any other hyperspace state drops the order; it is not held back for later. The
        // stopAllOrders flag has no say in this branch, and the largest float in each component
        // stands for no offset.
        if (GetHyperspaceState(*user) == 0)
            order->IssueUseTargetAbilityOrder(Vector3{kNoOffset, kNoOffset, kNoOffset}, slot, nullptr, true,
                                              IOrder::kKeep);
        return;
    }
    Entity* target = FindCommandEntity(*galaxy, targetID);
    if (target && target->GetISpatial())
        order->IssueUseTargetAbilityOrder(offset, slot, target, true, QueueModeOf(stopAllOrders));
}

// A player sets only its own rally point.
void MoveToRallyPointCommand::Execute(Galaxy* galaxy)
{
    // The index must be a real player and the sender itself, so an index of none, which
    // FieldsAreValid lets through, ends here.
    if (!galaxy || !IsPlayerIndex(rallySettingPlayerIndex) || rallySettingPlayerIndex != senderPlayerIndex)
        return;
    Entity* entity = FindCommandEntity(*galaxy, shipBuilderID);
    IShipBuilder* builder = entity ? entity->GetIShipBuilder() : nullptr;
    if (!builder)
        return;
    // The target may be missing; the builder is then called with null, and the offset flag alone
    // decides which of the two setters runs.
    Entity* target = FindCommandEntity(*galaxy, targetID);
    if (useTargetOffset)
        builder->SetRallyOffset(targetOffset, rallySettingPlayerIndex, target);
    else
        builder->SetRallyTarget(target, rallySettingPlayerIndex);
}

} // namespace Tarv
