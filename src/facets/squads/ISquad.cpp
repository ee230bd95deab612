/*
 * Keeps a squad's fighter list and what must agree with it: the fighters' back links, their
 * parents, the build and loss statistics. Fighters enter through AddFighter and leave through
 * RemoveFighter, which also retires a squad left with neither owner nor fighters. The owner
 * pointer steers much of the rest: the fighter limit, the parent, the decay and the fallback for
 * the last known place. Walks that may destroy fighters run over a copy of the list, because a
 * fighter's destructor calls back into RemoveFighter.
 */
#include "facets/squads/ISquad.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerCombat.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/units/ISquadDefinition.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"

#include <cmath>

namespace Tarv {

namespace {

// Accepts null, so that callers can pass list entries and parameters unchecked; the cast lets
// const queries share it with methods that change the facet.
IFighter* SquadMemberFacet(const Entity* fighter)
{
    return fighter ? const_cast<Entity*>(fighter)->GetIFighter() : nullptr;
}

} // namespace

ISquad* GetFighterSquad(const Entity* fighter)
{
    const IFighter* facet = SquadMemberFacet(fighter);
    return facet && facet->squad ? facet->squad->GetISquad() : nullptr;
}

int32_t ISquad::GetMaxFighters() const
{
    const ISquadOwner* facet = owner ? owner->GetISquadOwner() : nullptr;
    const float bonus = facet ? facet->GetBonusFightersPerSquad() : 0.0f;
    // A fraction of a bonus gives nothing until it adds up to a whole fighter: base 4 with bonus
    // 1.5 yields 5.
    return static_cast<int32_t>(std::floor(static_cast<float>(definition_->baseMaxNumFighters) + bonus));
}

int32_t ISquad::CountLiveFighters() const
{
    int32_t count = 0;
    for (const Entity* fighter : fighters) {
        const IFighter* facet = SquadMemberFacet(fighter);
        count += facet && !facet->isIllusion ? 1 : 0;
    }
    return count;
}

Entity* ISquad::GetFirstFighter() const
{
    return fighters.IsEmpty() ? nullptr : fighters.Front();
}

Entity* ISquad::GetFirstUndockedFighter() const
{
    for (Entity* fighter : fighters) {
        if (const IFighter* facet = SquadMemberFacet(fighter); facet && !facet->docked)
            return fighter;
    }
    return nullptr;
}

void ISquad::MoveToParent(Entity* newParent)
{
    MoveEntityToParent(*squad_, newParent);
}

void ISquad::CountForSquadAndOwner(int32_t stat) const
{
    const StatType type = static_cast<StatType>(stat);
    if (IStats* stats = squad_->GetIStats())
        stats->Add(type, 1.0f);
    if (IStats* stats = owner ? owner->GetIStats() : nullptr)
        stats->Add(type, 1.0f);
}

void ISquad::AddFighter(Entity* fighter)
{
    IFighter* facet = SquadMemberFacet(fighter);
    // A second add is ignored, or the fighter would be listed twice and counted as built twice.
    if (!facet || fighters.Contains(fighter))
        return;
    fighters.PushBack(fighter);
    facet->squad = squad_;
    facet->InitFormationOffset();
    MoveEntityToParent(*fighter, squad_);
    CountForSquadAndOwner(static_cast<int32_t>(StatType::NumFightersBuilt));
}

void ISquad::RemoveFighter(Entity* fighter, Entity* killer)
{
    // The back link goes even when the list no longer holds the fighter; a link to another squad
    // is left alone.
    if (IFighter* facet = SquadMemberFacet(fighter); facet && facet->squad == squad_)
        facet->squad = nullptr;
    // Past this point the fighter is a member, so a repeated call can't count the loss twice.
    if (!fighters.Contains(fighter))
        return;
    fighters.EraseValue(fighter);
    const IChild* child = squad_->GetIChild();
    MoveEntityToParent(*fighter, child ? child->GetOrbitBody() : nullptr);
    CountForSquadAndOwner(static_cast<int32_t>(StatType::NumFightersLost));
    // An owned squad outlives its last fighter, since its owner builds new ones; the pending check
    // keeps removal and credit from happening twice.
    if (owner || fighters.Count() > 0 || !squad_->galaxy || squad_->galaxy->IsEntityPendingRemoval(squad_))
        return;
    squad_->galaxy->QueueEntityRemoval(squad_);
    PlayerCombat* recorder = GetOwnerCombat(*squad_);
    // The record goes through the squad's own player where there is one, else through the
    // killer's.
    if (!recorder && killer)
        recorder = GetOwnerCombat(*killer);
    if (recorder)
        recorder->RecordDestroyed(*squad_, killer);
}

void ISquad::SetOwner(Entity* newOwner)
{
    owner = newOwner;
    // Must follow the assignment, since UpdateParent takes the anchor from owner.
    UpdateParent();
    if (IPlayerOwned* owned = squad_->GetIPlayerOwned())
        owned->SetPlayerIndex(GetEntityPlayerIndex(newOwner), false);
    if (IAbilityContainer* abilities = squad_->GetIAbilityContainer())
        abilities->CreateAbilities(true);
}

void ISquad::DestroyAllFighters()
{
    // RemoveFighter may shorten the list while the fighters are destroyed, so the walk needs its
    // own copy.
    const EntityList copy = fighters;
    for (Entity* fighter : copy) {
        // A list read from a damaged save, not yet sorted out (or dropped
        // with its squad), may name nothing, or something that is no
        // fighter.
        IFighter* facet = SquadMemberFacet(fighter);
        if (!facet)
            continue;
        if (IDamage* damage = fighter->GetIDamage())
            damage->DestroyBy(nullptr, true);
        // Cuts the link in case the destruction left it, so that the fighter's destructor doesn't
        // call back into this squad.
        if (facet->squad == squad_)
            facet->squad = nullptr;
    }
}

void ISquad::SetFightersPlayerIndex()
{
    const int32_t index = GetEntityPlayerIndex(squad_);
    for (Entity* fighter : fighters) {
        if (IPlayerOwned* owned = fighter->GetIPlayerOwned())
            owned->SetPlayerIndex(index, false);
    }
}

void ISquad::DockAllFighters()
{
    for (Entity* fighter : fighters) {
        if (IFighter* facet = SquadMemberFacet(fighter); facet && !facet->docked)
            facet->SetDocked(true);
    }
}

float ISquad::GetTotalHullPoints() const
{
    float total = 0.0f;
    for (const Entity* fighter : fighters) {
        if (const IDamage* damage = fighter->GetIDamage())
            total += damage->GetHullPoints();
    }
    return total;
}

float ISquad::GetTotalMaxHullPoints() const
{
    float total = 0.0f;
    for (const Entity* fighter : fighters) {
        if (const IDamage* damage = fighter->GetIDamage())
            total += damage->GetMaxHullPoints();
    }
    // With a maximum of 6, 4 fighters present and a prototype of 100 points, 200 is added, so the
    // hull fraction falls with lost fighters as well as with damage.
    const int32_t missing = GetMaxFighters() - fighters.Count();
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (missing <= 0 || !definitions)
        return total;
    auto& name = const_cast<EntityDefName&>(definition_->fighterEntityDef);
    Entity* prototype = definitions->GetPrototypeEntity(name, GetEntityPlayerIndex(squad_));
    const IDamage* damage = prototype ? prototype->GetIDamage() : nullptr;
    for (int32_t i = 0; damage && i < missing; ++i)
        total += damage->GetMaxHullPoints();
    return total;
}

float ISquad::GetHullFraction() const
{
    const float maximum = GetTotalMaxHullPoints();
    return maximum > 0.0f ? GetTotalHullPoints() / maximum : 0.0f;
}

float ISquad::GetRadius() const
{
    Entity* leader = GetFirstFighter();
    const IShipPhysics* physics = leader ? leader->GetIShipPhysics() : nullptr;
    const IRigidBody* body = leader ? leader->GetIRigidBody() : nullptr;
    if (!physics || !body || physics->GetPhysicsState().destination.goal != IShipPhysics::kGoThruPosition)
        return kBaseRadius;
    const float speed = Vector3Length(body->LinearVelocity());
    return speed >= kBaseRadius ? speed : kBaseRadius;
}

void ISquad::UpdateLastKnownBasis()
{
    // A squad out flying is where its leader is; with all docked it is where its owner is, and
    // with neither the old value stays.
    if (Entity* leader = GetFirstUndockedFighter()) {
        if (const ISpatial* spatial = leader->GetISpatial())
            lastKnownBasis.AssignOrthonormalized(spatial->GetBasis());
        return;
    }
    if (const ISpatial* spatial = owner ? owner->GetISpatial() : nullptr)
        lastKnownBasis = spatial->GetBasis();
}

void ISquad::DecayWithoutOwner(float seconds)
{
    if (owner)
        return;
    // A share of each fighter's maximum, not of what is left: rate 0.01 over 2 seconds takes 10
    // points from a maximum of 500.
    const float rate = definition_->decayWithoutOwnerRate * seconds;
    const EntityList copy = fighters;
    for (Entity* fighter : copy) {
        const IFighter* facet = SquadMemberFacet(fighter);
        IDamage* damage = fighter->GetIDamage();
        // Illusions are passed over, as they end by their expiry time.
        if (!facet || facet->isIllusion || !damage)
            continue;
        damage->hullPoints -= rate * damage->GetMaxHullPoints();
        if (damage->hullPoints <= 0.0f)
            damage->Destroy();
    }
}

void ISquad::RemoveExpiredFighters()
{
    const float now = static_cast<float>(GetGameTime());
    const EntityList copy = fighters;
    for (Entity* fighter : copy) {
        const IFighter* facet = SquadMemberFacet(fighter);
        IDamage* damage = fighter->GetIDamage();
        if (facet && facet->isIllusion && facet->illusionExpiryTime < now && damage && !damage->IsDying())
            damage->DestroyBy(nullptr, false);
    }
}

void ISquad::UpdateParent()
{
    Entity* newParent = nullptr;
    if (GetFirstUndockedFighter()) {
        // Reached with a fighter out; a squad wholly in the hangar gets no parent. Without either
        // owner the squad's own orbit body is used, so it stays where it is.
        Entity* anchor = owner ? owner : (illusionOwner ? illusionOwner : squad_);
        const IChild* child = anchor->GetIChild();
        newParent = child ? child->GetOrbitBody() : nullptr;
    }
    MoveToParent(newParent);
}

void ISquad::DropUnlinkedMembers()
{
    EntityList kept;
    for (Entity* fighter : fighters) {
        const IFighter* facet = SquadMemberFacet(fighter);
        if (facet && facet->squad == squad_ && !kept.Contains(fighter))
            kept.PushBack(fighter);
    }
    fighters = kept;
    const ISquadOwner* facet = owner ? owner->GetISquadOwner() : nullptr;
    // An owner must list the squad as well; an illusion owner doesn't list it, so there just the
    // facet is asked for.
    if (owner && (!facet || !facet->Squads().Contains(squad_)))
        owner = nullptr;
    if (illusionOwner && !illusionOwner->GetISquadOwner())
        illusionOwner = nullptr;
}

void ISquad::Teardown()
{
    // The owner is still set here, so a RemoveFighter call on the way counts the losses for it and
    // doesn't queue the squad's removal.
    DestroyAllFighters();
    if (ISquadOwner* facet = owner ? owner->GetISquadOwner() : nullptr)
        facet->RemoveSquad(squad_);
    owner = nullptr;
    fighters.Clear();
}

template <class Fields>
void ISquad::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"owner", owner);
    ArchiveEntityReference(fields, u"illusionOwner", illusionOwner);
    if constexpr (Fields::kReading)
        fighters.Clear();
    ArchiveEntityReferences(fields, u"numFighters", fighters);
    fields(u"lastKnownBasis", lastKnownBasis);
    fields(u"fighterConstructionPerc", fighterConstructionPerc);
    if constexpr (Fields::kReading) {
        // Written as a negated range so that NaN, for which both comparisons fail, is reset as
        // well.
        if (!(fighterConstructionPerc >= 0.0f && fighterConstructionPerc < 1.0f))
            fighterConstructionPerc = 0.0f;
    }
}

TARV_SUMMED_STATE(ISquad)

} // namespace Tarv
