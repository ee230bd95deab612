/*
 * Re-arms a mine for a new owner and then decides what it may chase. A change of owner restarts
 * the activation delay and refills hull, shields and abilities, and the countdown lowers that
 * delay afterwards. The target search walks the children of the mine's orbit body and puts each
 * through the ability's filter, the move check and the start range. FindTarget does not look at
 * the delay and no chosen target is stored here, so callers see to both.
 */
#include "facets/spawned/ISpaceMine.h"

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/TargetFilter.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/spawned/ISpaceMineDef.h"

namespace Tarv {

void ISpaceMine::ChangeOwner(int32_t playerIndex)
{
    remainingActivationDelay = definition_.spawnActivationDelay;
    // The owner is set before CreateAbilities runs below, so that the abilities are made for the
    // new player and not the old one.
    if (IPlayerOwned* owned = mine_.GetIPlayerOwned())
        owned->SetPlayerIndex(playerIndex, false);
    if (IDamage* damage = mine_.GetIDamage()) {
        damage->hullPoints = damage->GetMaxHullPoints();
        if (damage->hullPoints <= 0.0f)
            damage->Destroy();
        damage->shieldPoints = damage->GetMaxShieldPoints();
    }
    if (IAbilityContainer* abilities = mine_.GetIAbilityContainer())
        abilities->CreateAbilities(true);
}

void ISpaceMine::CountDown(float seconds)
{
    // The last step may carry the delay below 0: 0.1 left less a step of 0.25 gives -0.15, which
    // IsActive also takes as armed.
    if (remainingActivationDelay > 0.0f)
        remainingActivationDelay -= seconds;
}

bool ISpaceMine::CanMove() const
{
    const IShipPhysics* physics = mine_.GetIShipPhysics();
    if (!physics)
        return false;
    const IShipPhysicsDefinition& definition = physics->GetShipPhysicsDefinition();
    return definition.maxAccelerationLinear > 0.0f || definition.maxAccelerationStrafe > 0.0f;
}

Entity* ISpaceMine::FirstAbility() const
{
    const IAbilityContainer* abilities = mine_.GetIAbilityContainer();
    return abilities ? abilities->GetAbility(0) : nullptr;
}

bool ISpaceMine::AreAbilitiesDisabled() const
{
    const IBuffContainer* buffs = mine_.GetIBuffContainer();
    return buffs && buffs->AreAbilitiesDisabled();
}

Entity* ISpaceMine::FindTarget() const
{
    Entity* body = GetEntityOrbitBody(&mine_);
    const IParent* children = body ? body->GetIParent() : nullptr;
    if (!children || GetEntityPlayerIndex(&mine_) == -1 || !FirstAbility() || AreAbilitiesDisabled())
        return nullptr;
    for (Entity* child : children->Children()) {
        if (CanTarget(child) && IsWithinStartFollowRange(*child))
            return child;
    }
    return nullptr;
}

bool ISpaceMine::CanTarget(Entity* entity) const
{
    const Entity* ability = FirstAbility();
    const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
    if (!entity || !facet || !facet->Definition())
        return false;
    if (!IsTargetValid(entity, facet->Definition()->targetFilter, false, &mine_, GetEntityPlayer(mine_), &mine_,
                       false, TargetRangeRequirement()))
        return false;
    const IMove* move = mine_.GetIMove();
    // Only a result of 0 lets the mine go, and a mine without IMove can target nothing even when
    // the filter passes.
    return move && move->CheckCanMoveTo(entity, false, false) == 0;
}

bool ISpaceMine::IsWithinStartFollowRange(const Entity& entity) const
{
    return GetEntityDistance(mine_, entity, true) <= definition_.targetStartFollowRange;
}

// With a start range of 1000 and a maximum of 1500, an entity at 1200 is not picked, yet one
// already followed is not given up.
bool ISpaceMine::IsBeyondMaxFollowRange(const Entity& entity) const
{
    return GetEntityDistance(mine_, entity, true) > definition_.targetMaxFollowRange;
}

} // namespace Tarv
