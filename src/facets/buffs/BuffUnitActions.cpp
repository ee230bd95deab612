// The instant actions that act through the owner's orders and attackers,
// the players' economies and the owner's motion: conversion, forced
// attacks and target repicks, bounty, stealing, exploring, teleports and
// tilting. Orders and economies lie above the buffs and are reached
// through BuffPlayerCallback.

#include "entity/model/Entity.h"
#include "facets/EntityLife.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffPlayerCallback.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/math/Matrix3.h"

#include <algorithm>

namespace Tarv {

namespace {

// The order kinds a repick drops from the attackers' queues, in this order
// (the order layer's numbers): ATTACKAUTO, ATTACK, USETARGETABILITYAUTO,
// USETARGETABILITY.
constexpr int32_t kRepickedOrderKinds[] = {2, 1, 10, 9};
// How closely a tilted ship must face its new direction (radians).
constexpr float kTiltFacingTolerance = 0.0174533f;

// Folds a null player, an entity without the player facet and an index outside 0 to 9 into -1, so
// callers need only test for zero or more. Index 9 passes, 10 becomes -1.
int32_t ValidPlayerIndex(const Entity* player)
{
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    const int32_t index = facet ? facet->GetPlayerIndex() : -1;
    return index >= 0 && index <= 9 ? index : -1;
}

// Shifts the position in the spatial basis directly, with no move order or physics step, so the
// entity stands at the new place at once. An entity without a modifiable spatial facet stays where
// it is.
void MoveBy(Entity& entity, const Vector3& step)
{
    if (ISpatialModification* spatial = entity.GetISpatialModification())
        spatial->GetModifiableBasis().position.Add(step);
}

// Needs an owner and a first spawner's player with a player facet. The first spawner itself may be
// null and is handed on as the one whose fleet is joined.
void ChangeToFirstSpawnersPlayer(const BuffInstantActionContext& context)
{
    const IPlayer* player = context.firstSpawnerPlayer ? context.firstSpawnerPlayer->GetIPlayer() : nullptr;
    if (context.owner && player)
        GetBuffPlayers().ChangeOwner(*context.owner, player->GetPlayerIndex(), context.firstSpawner);
}

void ForceAttackSpawner(const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    Entity* spawner = context.firstSpawner;
    // The attack status comes last because it dereferences the owner, which the earlier tests have
    // shown to be there.
    if (!owner || !spawner || !CanEntityAttack(owner) ||
        IAttacker::GetCanAttackStatus(*owner, spawner) != CanAttackStatus::CanAttack)
        return;
    const IBuffContainer* buffs = owner->GetIBuffContainer();
    // An owner with an active interruptable buff is left alone, as is one without orders or no
    // longer alive. Past this point the callback still decides whether the owner's orders allow
    // the attack.
    if ((buffs && buffs->HasActiveInterruptableBuff()) || !owner->GetIOrder() || !IsEntityAlive(*owner))
        return;
    GetBuffPlayers().AutoAttackIfAllowed(*owner, spawner);
}

// Every hostile attacker at the owner's body that has the owner as its
// target lets it go and chooses again.
void RepickAttackTargets(const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    Entity* body = GetEntityOrbitBody(owner);
    const int32_t playerIndex = owner ? GetEntityPlayerIndex(owner) : -1;
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    // The enemies are looked up by the owner's player index, so an owner without an orbit body or
    // a valid player leaves this null and nothing is done.
    const EntityList* hostile =
        orbitBody && playerIndex >= 0 ? orbitBody->Knowledge().GetAttackableEnemies(playerIndex) : nullptr;
    if (!hostile)
        return;
    // The loop runs over a copy, because dropping targets and orders calls into other code, and a
    // change to the body's own list would upset the iteration.
    const EntityList attackers(*hostile);
    for (Entity* entity : attackers) {
        if (IAttacker* attacker = entity->GetIAttacker(); attacker && attacker->GetCurrentTarget() == owner) {
            // Both the AI's target and the user's are cleared, since either one left set could
            // still hold the attacker on the owner.
            attacker->aiTarget = nullptr;
            attacker->SetUserTarget(nullptr);
        }
        // Orders are dropped even when the entity's current target is something else, as a queued
        // order may still name the owner.
        if (entity->GetIOrder()) {
            for (const int32_t kind : kRepickedOrderKinds)
                GetBuffPlayers().RemoveOrdersOnTarget(*entity, *owner, kind);
        }
    }
}

// The owner's player places the bounty on the target's player, at the action's amount for the
// context's level. Two units of the same player, say index 3 on both sides, place nothing.
void PlaceBountyOnTarget(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* ownerPlayer = context.owner ? GetEntityPlayer(*context.owner) : nullptr;
    const Entity* targetPlayer = context.target ? GetEntityPlayer(*context.target) : nullptr;
    const int32_t from = ValidPlayerIndex(ownerPlayer);
    const int32_t on = ValidPlayerIndex(targetPlayer);
    // A valid "from" index also proves that ownerPlayer is not null, which the dereference below
    // relies on.
    if (from >= 0 && on >= 0 && from != on)
        GetBuffPlayers().PlaceBounty(*ownerPlayer, on, action.amount.GetValueForLevel(context.level));
}

void StealFromOwner(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* victim = context.owner ? GetEntityPlayer(*context.owner) : nullptr;
    const auto resource = static_cast<int32_t>(action.resourceToSteal);
    // The enum value doubles as the callback's resource number, so anything outside 0 to 2 ends
    // here. The thief is the first spawner's player, the victim the player of the buff's owner.
    if (!victim || !context.firstSpawnerPlayer || resource < 0 || resource > 2)
        return;
    GetBuffPlayers().StealResource(*victim, *context.firstSpawnerPlayer, resource,
                                   action.amount.GetValueForLevel(context.level));
}

// Moves the owner straight toward the destination of its front move segment, but not past it. With
// a teleportDistance of 1000, a destination 4000 away scales the offset by 0.25, and one 300 away
// scales it by 1 and is reached exactly.
void TeleportToMoveTarget(const BuffInstantAction& action, Entity* owner)
{
    const IMove* move = owner ? owner->GetIMove() : nullptr;
    const MoveSegment* segment = move ? move->GetFrontSegment() : nullptr;
    if (!segment || !owner->GetISpatial())
        return;
    const Vector3 toDestination = GetEntityOffsetToPosition(*owner, move->GetDestinationPosition(*segment, false));
    const float distance = Vector3Length(toDestination);
    if (distance > 0.0f)
        MoveBy(*owner, toDestination * (std::min(distance, action.teleportDistance) / distance));
}

void TeleportToTarget(const BuffInstantAction& action, Entity* owner, Entity* target)
{
    if (!owner || !target || !owner->GetISpatial() || !target->GetISpatial() ||
        GetEntityOrbitBody(owner) != GetEntityOrbitBody(target))
        return;
    // A target without the hyperspace facet skips this test; one that has it must have left
    // hyperspace before it can be teleported to.
    if (target->GetIHyperspace() && !IsOutOfHyperspace(*target))
        return;
    const Vector3 toTarget = GetEntityOffset(*owner, *target);
    const float length = Vector3Length(toTarget);
    if (length <= 0.0f)
        return;
    // The teleport-stop offset is read into the teleport distance.
    const float step = GetEntityDistance(*owner, *target, true) - action.teleportDistance;
    // Dividing by the length leaves a pure direction, which the step then stretches. With a
    // distance of 500 and a stop offset of 100, the owner moves 400 toward the target.
    MoveBy(*owner, toTarget * (step / length));
}

void TiltTowardTarget(const BuffInstantAction& action, Entity* owner, Entity* target)
{
    IShipPhysics* physics = owner ? owner->GetIShipPhysics() : nullptr;
    if (!physics || !target || !owner->GetISpatial() || !target->GetISpatial())
        return;
    // The direction to the target is turned by the action's angle about row 0 of the owner's
    // orientation. The result goes to the physics as the direction to face; the orientation itself
    // is not written here.
    const Vector3 direction = NormalizedVector3(GetEntityOffset(*owner, *target));
    Matrix3 tilt;
    MakeAxisAngleMatrix(tilt, owner->GetISpatial()->GetBasis().orientation.Row(0), action.angle.radians);
    physics->GetPhysicsState().SetFaceDirection(RotateVector3(direction, tilt), kTiltFacingTolerance);
}

} // namespace

// The answer says whether the type belongs to this group, not whether anything happened: a helper
// that returned early still yields true.
bool PerformUnitInstantAction(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    using enum BuffInstantActionType;
    switch (action.actionType) {
    case ChangePlayerIndexToFirstSpawner:
        ChangeToFirstSpawnersPlayer(context);
        return true;
    case ForceAttackFirstSpawner:
        ForceAttackSpawner(context);
        return true;
    case ForceAttackersToRepickAttackTarget:
        RepickAttackTargets(context);
        return true;
    case RetaliateBounty:
        PlaceBountyOnTarget(action, context);
        return true;
    case StealResources:
        StealFromOwner(action, context);
        return true;
    case Explore:
        if (context.owner && context.owner->GetIOrder())
            GetBuffPlayers().IssueExploreOrder(*context.owner);
        return true;
    case TeleportTowardsMoveTarget:
        TeleportToMoveTarget(action, context.owner);
        return true;
    case TeleportTowardsTarget:
        TeleportToTarget(action, context.owner, context.target);
        return true;
    case TiltUpVectorInTargetDirection:
        TiltTowardTarget(action, context.owner, context.target);
        return true;
    default:
        return false;
    }
}

} // namespace Tarv
