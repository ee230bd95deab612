#include "facets/orders/OrderAI.h"

#include "entity/model/Entity.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderKind.h"
#include "foundation/CheckSum.h"

namespace Tarv {

namespace {

// An idle ship farther than this many radii from where it belongs goes
// back.
constexpr float kIdleReturnRadii = 4.0f;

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

bool OrderAI::CanActOnItsOwn(bool) const
{
    // The operational status of ships built over time joins once building
    // is built.
    const IBuffContainer* buffs = owner_.GetIBuffContainer();
    if (buffs && buffs->HasActiveChannellingBuff())
        return false;
    return !IsInHyperspaceState(owner_);
}

void OrderAI::FastUpdate(float timeStep)
{
    if (IMove* mover = owner_.GetIMove())
        mover->Update();
    if (!CanActOnItsOwn(true))
        return;
    // The attacker's target refresh and combat bookkeeping join once
    // attackers are built.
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
    // Squads, ability levelling and auto-cast, automatic attacks and
    // bombings, escorts joining a fight, space mines and idle facing join
    // the automatic step as their facets are built.
    if (CanActOnItsOwn(true))
        ReturnAfterAutomaticAction();
}

void OrderAI::ReturnAfterAutomaticAction()
{
    IOrder* order = owner_.GetIOrder();
    if (!order || !owner_.GetIMove() || !owner_.GetISpatial())
        return;
    const GalaxyPosition back = order->GetPreAutoActionPosition();
    const int32_t front = order->GetCurrentOrderKind();
    bool returning = false;
    if (IsAutomaticOrderKind(front) && order->Segments().Count() == 1) {
        // An attacker that may move to attack keeps to its leash once
        // attackers are built.
        const Entity* leader = IsFleetFollower(owner_) ? owner_.GetIFleetMember()->GetFleetLeader() : nullptr;
        returning = leader && GetKnownOrbitBody(*leader, *leader, true) != GetEntityOrbitBody(&owner_);
    } else if (front == OrderKind::kNone) {
        returning = Vector3Length(EntityPosition(owner_).GetOffsetTo(back)) > kIdleReturnRadii * EntityRadius(owner_);
    }
    Entity* target = order->GetPreAutoActionTarget();
    if (!returning || !target || !target->GetISpatial())
        return;
    // A formation member's slot is added by the move itself.
    const Vector3 offset = GetMemberFormation(owner_) ? Vector3{}
                                                      : order->GetPreAutoActionOffset().ToWorld(EntityBasis(*target).orientation);
    order->IssueAutoMoveArbitraryOrder(target, offset, IOrder::kReplace);
}

int32_t OrderAI::CheckSum() const
{
    return CheckSumTotal()
        .Add(attack.CheckSum())
        .Add(bomb.CheckSum())
        .Add(explore.CheckSum())
        .Add(move.CheckSum())
        .Add(useAbility.CheckSum())
        .Add(fighterAttack.CheckSum())
        .Value();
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
