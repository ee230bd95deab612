/*
 * Matches frigate roles, either a caller's list against a definition or one role against a live
 * entity's own roles.
 */
#include "facets/units/FrigateRoles.h"

#include "entity/model/Entity.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IFrigateDefinition.h"

#include <algorithm>

namespace Tarv {

bool SharesRoleType(std::span<const FrigateRoleType> roles, const IFrigateDefinition& definition)
{
    return CountSharedRoleTypes(roles, definition) > 0;
}

int32_t CountSharedRoleTypes(std::span<const FrigateRoleType> roles, const IFrigateDefinition& definition)
{
    // Counts entries of the caller's list, so a repeated role counts each time: A, A, B against a
    // definition with only A gives 2.
    return static_cast<int32_t>(
        std::count_if(roles.begin(), roles.end(), [&](FrigateRoleType role) { return definition.HasRoleType(role); }));
}

bool IsFrigateOfRoleType(const Entity* entity, FrigateRoleType role)
{
    const IFrigate* frigate = entity ? entity->GetIFrigate() : nullptr;
    if (!frigate)
        return false;
    const std::span<const FrigateRoleType> roles = frigate->GetRoleTypes();
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

} // namespace Tarv
