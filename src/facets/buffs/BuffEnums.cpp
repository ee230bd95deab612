/*
 * Sorts instant actions by what they aim at and by whether their range is tested. Both functions
 * are plain switches over the type, so a new type gets the default answer, no target and no range,
 * until it is listed.
 */
#include "facets/buffs/BuffEnums.h"

namespace Tarv {

InstantActionTargetKind GetInstantActionTargetKind(BuffInstantActionType type)
{
    using enum BuffInstantActionType;
    switch (type) {
    case ApplyTargettedBuffToSelf:
    case ApplyTargettedBuffToSelfNoRange:
    case ApplyTargettedBuffToSelfNoFilterNoRange:
    case ApplyBuffToTarget:
    case ApplyBuffToTargetWithEntryVehicles:
    case ApplyBuffToTargetWithTravel:
    case ApplyBuffToTargetWithTravelNoFilterNoRange:
    case ApplyBuffToTargetNoRange:
    case ApplyBuffToTargetNoFilterNoRange:
    case ApplyBuffToTargetsInColumn:
    case ApplyBuffToTargetsInRadiusOfTargetWithTravel:
    case ColonizePlanet:
    case CreateFrigateAtTarget:
    case PlayPersistantBeamEffect:
    case TeleportTowardsTarget:
        return InstantActionTargetKind::Entity;
    case ApplyBuffToTargetsInRadius:
    case ApplyBuffToTargetsInRadiusWithTravel:
    case ApplyBuffToTargetsInRadiusWithChainTravel:
        return InstantActionTargetKind::AroundUser;
    case ConvertSquadMembersToMines:
    case CreateSpaceMine:
    case CreateStarBase:
        return InstantActionTargetKind::Location;
    // Also reached by Invalid and by types with "Target" in their names, such as
    // ApplyBuffToTargetOnWeaponFired.
    default:
        return InstantActionTargetKind::None;
    }
}

// Each type listed here also has the Entity target kind, but not the reverse:
// TeleportTowardsTarget and PlayPersistantBeamEffect aim at an entity and are not ranged.
bool IsRangedInstantActionType(BuffInstantActionType type)
{
    using enum BuffInstantActionType;
    switch (type) {
    case ApplyTargettedBuffToSelf:
    case ApplyBuffToTarget:
    case ApplyBuffToTargetWithEntryVehicles:
    case ApplyBuffToTargetWithTravel:
    case ApplyBuffToTargetsInRadiusOfTargetWithTravel:
    case ColonizePlanet:
    case CreateFrigateAtTarget:
        return true;
    default:
        return false;
    }
}

} // namespace Tarv
