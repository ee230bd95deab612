#include "facets/orders/OrderAI.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/EntityLife.h"
#include "facets/OwnedByPlayer.h"
#include "facets/SquadCombatQueries.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderSegment.h"
#include "facets/spawned/ISpaceMine.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"

#include <algorithm>

namespace Tarv {

namespace {

// An idle ship farther than this many radii from where it belongs goes
// back.
constexpr float kIdleReturnRadii = 4.0f;
// An escort joins the fight of the ship it follows within this distance.
constexpr float kChargeAssistDistance = 7500.0f;

// Anti-fighter frigates and hangar defences keep their targets fresh every
// tick; every other attacker at the slow step.
bool RefreshesTargetsEveryTick(const Entity& entity)
{
    return HasFrigateRole(entity, FrigateRoleType::AntiFighter) ||
           entity.definition->entityType == EntityType::PlanetModuleHangarDefense;
}

// A bomber turns on the planet of its orbit body when it has nothing
// better to do: a capital ship with no target worth fighting (or only a
// scout), a siege frigate, and the planet must be one it may bomb.
bool ShouldBomb(const Entity& ship, const Entity* target, Entity* planet)
{
    if (!IsPlanetBomber(&ship))
        return false;
    if (ship.GetICapitalShip()) {
        if (target && IsArmedEntity(*target) && !HasFrigateRole(*target, FrigateRoleType::Scout))
            return false;
    } else if (ship.GetIFrigate() && !HasFrigateRole(ship, FrigateRoleType::Siege)) {
        return false;
    }
    return CanBombPlanet(&ship, planet, true, false);
}

} // namespace

OrderAI::OrderAI(Entity& owner)
    : attack(owner), bomb(owner), explore(owner), move(owner), useAbility(owner), fighterAttack(owner), owner_(owner)
{
}

template <class Visit>
void OrderAI::ForEachRoutine(Visit visit)
{
    visit(attack);
    visit(bomb);
    visit(explore);
    visit(move);
    visit(useAbility);
    visit(fighterAttack);
}

Routine* OrderAI::GetRoutineForKind(int32_t kind)
{
    using namespace OrderKind;
    switch (kind) {
    case kAttack:
    case kAttackAuto:
        // Strike craft attack through their fighters once attackers say
        // which ships they are.
        return &attack;
    case kBomb:
    case kBombAuto:
        return &bomb;
    case kExplore:
        return &explore;
    case kMoveTolerance:
    case kMoveArbitrary:
    case kMoveArbitraryAuto:
    case kForceHyperspace:
    case kExitGravityWell:
    case kRetreat:
        return &move;
    case kUseTargetAbility:
    case kUseTargetAbilityAuto:
        return &useAbility;
    default:
        return nullptr;
    }
}

void OrderAI::OnOrderStarted()
{
    const IOrder* order = owner_.GetIOrder();
    if (Routine* routine = GetRoutineForKind(order ? order->GetCurrentOrderKind() : OrderKind::kNone))
        routine->Start();
    // A squad's fighters take up its order once squads are built.
}

void OrderAI::OnOrdersCleared()
{
    ForEachRoutine([](Routine& routine) { routine.Stop(); });
    if (IBuffContainer* buffs = owner_.GetIBuffContainer())
        buffs->EndChannellingBuffs();
    // A squad's fighters stop too once squads are built.
}

bool OrderAI::CanActOnItsOwn(bool fullBehaviour) const
{
    const IBuffContainer* buffs = owner_.GetIBuffContainer();
    if (buffs && buffs->HasActiveChannellingBuff())
        return false;
    if (IsInHyperspaceState(owner_))
        return false;
    // A structure built over time acts once it is operational; disabled by
    // buffs, it still casts and carries out the abilities it is ordered to.
    const IOrder* order = owner_.GetIOrder();
    switch (order ? order->GetReadiness() : IOrder::Readiness::Ready) {
    case IOrder::Readiness::Ready:
        return true;
    case IOrder::Readiness::DisabledByBuffs: {
        const int32_t kind = order->GetCurrentOrderKind();
        return !fullBehaviour || IsAbilityOrderKind(kind);
    }
    default:
        return false;
    }
}

void OrderAI::FastUpdate(float timeStep)
{
    if (IMove* mover = owner_.GetIMove())
        mover->Update();
    if (!CanActOnItsOwn(true))
        return;
    if (IAttacker* attacker = owner_.GetIAttacker()) {
        if (RefreshesTargetsEveryTick(owner_))
            attacker->UpdateAutoAttackTargets();
        attacker->Update();
    }
    IOrder* order = owner_.GetIOrder();
    Routine* routine = GetRoutineForKind(order ? order->GetCurrentOrderKind() : OrderKind::kNone);
    if (!routine)
        return;
    if (routine->IsDone())
        order->PopFrontOrder();
    else
        routine->Update(timeStep);
}

void OrderAI::SlowUpdate()
{
    if (!GetEntityOrbitBody(&owner_))
        return;
    // The squad recall, ability levelling, bombings and idle facing join
    // the automatic step as their facets are built.
    if (!CanActOnItsOwn(true)) {
        // Disabled by buffs, it only casts. (Cargo and constructor ships,
        // which skip this, are never built over time.)
        const IOrder* order = owner_.GetIOrder();
        if (CanActOnItsOwn(false) && !(order && order->GetCurrentOrderKind() == OrderKind::kAutoDock)) {
            AutoCastTargetAbility();
            AutoCastToggleOff();
        }
        return;
    }
    // A squad whose carrier is gone or dying has nowhere to dock.
    IOrder* order = owner_.GetIOrder();
    if (order && owner_.GetISquad() && order->GetCurrentOrderKind() == OrderKind::kDock) {
        const Entity* carrier = GetSquadCarrier(owner_);
        if (!carrier || !IsEntityAlive(*carrier))
            order->PopFrontOrder();
    }
    // A ship docking on its own does nothing else on its own.
    if (order && order->GetCurrentOrderKind() == OrderKind::kAutoDock)
        return;
    if (FollowAsSpaceMine())
        return;
    IAttacker* attacker = owner_.GetIAttacker();
    if (attacker && !RefreshesTargetsEveryTick(owner_))
        attacker->UpdateAutoAttackTargets();
    AutoCastTargetAbility();
    AutoCastToggleOff();
    AutoAttack();
    FollowCharge();
    ReturnAfterAutomaticAction();
}

namespace {

IAbility* AbilityInSlot(const IAbilityContainer& abilities, int32_t slot)
{
    Entity* held = abilities.GetAbility(slot);
    return held ? held->GetIAbility() : nullptr;
}

} // namespace

void OrderAI::AutoCastTargetAbility()
{
    const IAbilityContainer* abilities = owner_.GetIAbilityContainer();
    IOrder* order = owner_.GetIOrder();
    if (!abilities || !order || !GetEntityPlayer(owner_) || IsAbilityOrderKind(order->GetCurrentOrderKind()))
        return;
    int32_t usable[IAbilityContainer::kSlotCount];
    int32_t count = 0;
    for (int32_t slot = 0; slot < IAbilityContainer::kSlotCount; ++slot) {
        const IAbility* ability = AbilityInSlot(*abilities, slot);
        if (ability && ability->IsAutoCastEnabled(false) &&
            ability->GetCanUseStatus(false, false, false) == CanUseAbilityStatus::CanUse)
            usable[count++] = slot;
    }
    if (count == 0)
        return;
    const float draw = GetCore().SynchronisedRandom().NextFloat();
    const int32_t pick = std::min(count - 1, static_cast<int32_t>(draw * static_cast<float>(count)));
    Entity* target = nullptr;
    Vector3 offset;
    if (IsAutoCastSuccess(AbilityInSlot(*abilities, usable[pick])->FindAutoCastTarget(target, offset, false)))
        order->IssueAutoUseTargetAbilityOrder(offset, usable[pick], target, IOrder::kKeep);
}

bool OrderAI::FollowAsSpaceMine()
{
    ISpaceMine* mine = owner_.GetISpaceMine();
    if (!mine)
        return false;
    IOrder* order = owner_.GetIOrder();
    if (!order || !mine->IsActive() || !mine->CanMove())
        return true;
    const OrderSegment* front = order->GetCurrentSegment();
    if (!front) {
        Entity* target = mine->FindTarget();
        const IAbilityContainer* abilities = owner_.GetIAbilityContainer();
        const IAbility* ability = abilities ? AbilityInSlot(*abilities, 0) : nullptr;
        if (target && ability && ability->IsAutoCastEnabled(false) &&
            ability->GetCanUseStatus(false, false, false) == CanUseAbilityStatus::CanUse)
            order->IssueAutoUseTargetAbilityOrder(Vector3{}, 0, target, IOrder::kKeep);
        return true;
    }
    if (IsAbilityOrderKind(front->kind) && mine->CanTarget(front->target) &&
        (mine->IsBeyondMaxFollowRange(*front->target) || mine->AreAbilitiesDisabled()))
        order->StopAndLeaveFormation();
    return true;
}

void OrderAI::AutoCastToggleOff()
{
    const IAbilityContainer* abilities = owner_.GetIAbilityContainer();
    IOrder* order = owner_.GetIOrder();
    if (!abilities || !order)
        return;
    for (int32_t slot = 0; slot < IAbilityContainer::kSlotCount; ++slot) {
        IAbility* ability = AbilityInSlot(*abilities, slot);
        if (!ability || !ability->IsAutoCastEnabled(false) || !ability->IsToggledOn())
            continue;
        Entity* target = nullptr;
        Vector3 offset;
        const AutoCastResult code = ability->FindAutoCastTarget(target, offset, true);
        const OrderSegment* front = order->GetCurrentSegment();
        const bool ordered = front && IsAbilityOrderKind(front->kind) && front->abilityIndex == slot;
        if (!IsAutoCastSuccess(code) && !ordered)
            order->IssueAutoUseTargetAbilityOrder(offset, slot, target, IOrder::kKeep);
    }
}

void OrderAI::AutoAttack()
{
    // The engine's automatic-behaviour switch and the debug menu's veto
    // stand at their defaults until they are built.
    IAttacker* attacker = owner_.GetIAttacker();
    IOrder* order = owner_.GetIOrder();
    if (!attacker || !order || !attacker->IsAutoAttackOn())
        return;
    Entity* target = attacker->GetCurrentTarget();
    const int32_t front = order->GetCurrentOrderKind();
    const bool ownOrder = front != OrderKind::kNone && !IsAutomaticOrderKind(front);
    if (!ownOrder && front != OrderKind::kUseTargetAbilityAuto) {
        Entity* planet = GetEntityOrbitBody(&owner_);
        if (ShouldBomb(owner_, target, planet)) {
            if (front != OrderKind::kBombAuto)
                order->AutoBombIfAllowed(planet);
            return;
        }
        // Nothing to attack is no order: an empty one would only stop the
        // ship.
        if (target && front != OrderKind::kAttackAuto) {
            order->AutoAttackIfAllowed(target);
            return;
        }
    }
    if (!target)
        return;
    // An automatic attack alone in the queue follows the attacker's choice.
    const OrderSegment* segment = order->GetCurrentSegment();
    if (front == OrderKind::kAttackAuto && order->Segments().Count() == 1 && segment->target &&
        segment->target != target)
        order->AutoAttackIfAllowed(target);
}

void OrderAI::FollowCharge()
{
    IOrder* order = owner_.GetIOrder();
    const IMove* move = owner_.GetIMove();
    const IWeaponOwner* weapons = owner_.GetIWeaponOwner();
    if (!order || !move || !weapons || weapons->Weapons().Count() == 0 ||
        order->GetCurrentOrderKind() != OrderKind::kMoveTolerance)
        return;
    const MoveSegment* segment = move->GetFrontSegment();
    Entity* charge = segment && segment->follow ? segment->target : nullptr;
    if (!charge || !charge->GetISpatial() || GetEntityDistance(owner_, *charge, false) > kChargeAssistDistance)
        return;
    const IAttacker* chargeAttacker = charge->GetIAttacker();
    const IDamage* chargeDamage = charge->GetIDamage();
    const bool fighting = chargeAttacker && chargeAttacker->IsInCombat();
    if (!fighting && !(chargeDamage && chargeDamage->WasRecentlyDamaged()))
        return;
    // An escort of a bomber at work bombs with it.
    const IBombPlanet* chargeBomber = charge->GetIBombPlanet();
    if (chargeBomber && owner_.GetIBombPlanet() && chargeBomber->IsBombingInProgress()) {
        order->IssueAutoBombOrder(chargeBomber->target, IOrder::kKeep, false);
        return;
    }
    Entity* target = chargeAttacker ? chargeAttacker->GetCurrentTarget() : nullptr;
    if (!target && owner_.GetIAttacker())
        target = owner_.GetIAttacker()->GetCurrentTarget();
    if (target)
        order->IssueAutoAttackOrder(target, IOrder::kKeep, false);
}

void OrderAI::ReturnAfterAutomaticAction()
{
    IOrder* order = owner_.GetIOrder();
    if (!order || !owner_.GetIMove() || !owner_.GetISpatial() || owner_.GetISpaceMine())
        return;
    const GalaxyPosition back = order->GetPreAutoActionPosition();
    const int32_t front = order->GetCurrentOrderKind();
    bool returning = false;
    IAttacker* attacker = owner_.GetIAttacker();
    if (IsAutomaticOrderKind(front) && order->Segments().Count() == 1) {
        // A ship that may chase its targets keeps to its leash; a fleet
        // follower keeps to its leader's body.
        if (attacker && attacker->canMoveToAttack) {
            const IShipPhysics* physics = owner_.GetIShipPhysics();
            const float leash =
                std::max(attacker->GetAttackRange(), physics ? physics->GetArrivalTolerance() : 0.0f);
            returning = Vector3Length(EntityPosition(owner_).GetOffsetTo(back)) > leash;
        }
        const Entity* leader = IsFleetFollower(owner_) ? owner_.GetIFleetMember()->GetFleetLeader() : nullptr;
        returning = returning || (leader && GetKnownOrbitBody(*leader, *leader, true) != GetEntityOrbitBody(&owner_));
    } else if (front == OrderKind::kNone) {
        returning = Vector3Length(EntityPosition(owner_).GetOffsetTo(back)) > kIdleReturnRadii * EntityRadius(owner_);
    }
    if (!returning)
        return;
    // A squad's fighters follow once squads are built.
    if (attacker)
        attacker->aiTarget = nullptr;
    Entity* target = order->GetPreAutoActionTarget();
    if (!target || !target->GetISpatial())
        return;
    // A formation member's slot is added by the move itself.
    const Vector3 offset = GetMemberFormation(owner_) ? Vector3{}
                                                      : order->GetPreAutoActionOffset().ToWorld(EntityBasis(*target).orientation);
    order->IssueAutoMoveArbitraryOrder(target, offset, IOrder::kReplace);
}

int32_t OrderAI::CheckSum() const
{
    CheckSumTotal total;
    const_cast<OrderAI*>(this)->ForEachRoutine([&total](const Routine& routine) { total.Add(routine.CheckSum()); });
    return total.Value();
}

void OrderAI::Read(Archive& archive)
{
    ForEachRoutine([&](Routine& routine) { routine.Read(archive); });
}

void OrderAI::Write(Archive& archive)
{
    ForEachRoutine([&](Routine& routine) { routine.Write(archive); });
}

} // namespace Tarv
