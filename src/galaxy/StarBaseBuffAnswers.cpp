/*
 * Answers buff questions about star bases and carries out three instant actions on the action's
 * owner: pulling debris in, turning debris into hull, and raising a capital ship's level. The
 * dispatcher at the end picks the action by type and turns its bool into 1 or 0. Both debris
 * actions draw on one helper that lists the pieces afresh on each run, then apply their own range
 * test. The two queries only read.
 */
#include "galaxy/StarBaseBuffAnswers.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/production/IStarBase.h"
#include "facets/spawned/IDebris.h"
#include "facets/units/ICapitalShip.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/EffectSounds.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <cmath>

namespace Tarv {

namespace {

// The live debris among the children of the owner's orbit body, in child
// order; empty for an owner at none.
EntityList DebrisAroundOwner(const Entity& owner)
{
    EntityList debris;
    const Entity* body = GetEntityOrbitBody(&owner);
    const IParent* parent = body ? body->GetIParent() : nullptr;
    if (!parent)
        return debris;
    for (Entity* child : parent->Children()) {
        const IDebris* piece = child ? child->GetIDebris() : nullptr;
        // Used-up pieces can still be among the children, so they are filtered here; this keeps a
        // second conversion from being paid for the same piece.
        if (piece && child->GetISpatial() && !piece->IsUsedUp())
            debris.PushBack(child);
    }
    return debris;
}

// Every piece within the surface range is pulled straight at the owner.
bool AttractDebris(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    const Entity* owner = context.owner;
    if (!owner || !owner->GetISpatial())
        return false;
    const float range = action.range.GetValueForLevel(context.level);
    bool pulled = false;
    for (Entity* piece : DebrisAroundOwner(*owner)) {
        // Measured between surfaces, and a piece exactly at the range is still pulled; the
        // conversion below passes false here and leaves out a piece at exactly its range.
        if (GetEntityDistance(*owner, *piece, true) > range)
            continue;
        // The velocity is replaced, not added to, so earlier drift is lost and distance does not
        // change the speed: near and far pieces both move at travelSpeed.
        piece->GetIDebris()->SetLinearVelocity(NormalizedVector3(GetEntityOffset(*piece, *owner)) *
                                               action.travelSpeed);
        pulled = true;
    }
    return pulled;
}

// Every piece within range is used up and mends the owner's hull. A piece
// already used up waits for the debris system and is not counted again.
bool ConvertDebrisToHull(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    IDamage* damage = owner ? owner->GetIDamage() : nullptr;
    if (!damage || !owner->GetISpatial())
        return false;
    const float range = action.range.GetValueForLevel(context.level);
    const float hullPerPiece = action.hull.GetValueForLevel(context.level);
    bool converted = false;
    for (Entity* piece : DebrisAroundOwner(*owner)) {
        if (GetEntityDistance(*owner, *piece, false) >= range)
            continue;
        piece->GetIDebris()->UseUp();
        // Paid per piece, whatever its size: three pieces in range at 40 hull each make three
        // calls of 40.
        damage->AddHullPoints(hullPerPiece);
        const SoundID& sound = action.debrisCleanupSounds.NextSoundID();
        PlayEffectSoundAtEntity(
            *owner, sound.name.View(),
            GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, GetEntityOffset(*owner, *piece)));
        converted = true;
    }
    return converted;
}

// A capital ship comes back to the highest level its player lost a ship of
// its type at, once: the record is spent whether or not it raised the ship.
bool ResurrectCapitalShip(const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    ICapitalShip* ship = owner ? owner->GetICapitalShip() : nullptr;
    PlayerFacet* player = ship ? GetOwnerPlayerFacet(owner) : nullptr;
    if (!player)
        return false;
    PlayerShipResurrection::DeadShipLevelInfo* record =
        player->shipResurrection.FindDeadShipLevelInfo(owner->definition->name);
    if (!record)
        return false;
    // Copied before the record is cleared, because the comparison and the raise below still need
    // it. With a record of 6 and a ship at level 4, the ship goes to 6 and the record to 0, so
    // running the action again changes nothing.
    const int32_t level = record->level;
    record->level = 0;
    if (ship->GetExperienceLevel() >= level)
        return false;
    ship->RaiseLevelToStartOf(level, false);
    return true;
}

} // namespace

int32_t GetStarBaseUpgradeLevelOf(const Entity& owner, StarBaseUpgradePropertyType property)
{
    const IStarBase* starBase = owner.GetIStarBase();
    if (!starBase)
        return -1;
    // The total is floored and shifted to a zero-based level: 3.0 gives 2, 2.7 gives 1, and a
    // total of 0 gives -1, the same answer as for an entity that is no star base.
    return static_cast<int32_t>(std::floor(starBase->GetUpgradePropertyTotal(false, property))) - 1;
}

int32_t CountStarBasesAt(const Entity& player, const Entity& orbitBody)
{
    const IPlayer* facet = player.GetIPlayer();
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    const PlayerOrbitBodyInfo* record = facet && body ? body->Knowledge().GetPlayerInfo(facet->GetPlayerIndex())
                                                      : nullptr;
    return record ? record->ownedStarBases.Count() : 0;
}

int32_t PerformDebrisOrLevelAction(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    switch (action.actionType) {
    case BuffInstantActionType::AttractDebris:
        return AttractDebris(action, context) ? 1 : 0;
    case BuffInstantActionType::ConvertNearbyDebrisToHull:
        return ConvertDebrisToHull(action, context) ? 1 : 0;
    case BuffInstantActionType::ResurrectCapitalShip:
        return ResurrectCapitalShip(context) ? 1 : 0;
    default:
        // Kept apart from 0, which means the action was handled here but had no effect.
        return -1;
    }
}

} // namespace Tarv
