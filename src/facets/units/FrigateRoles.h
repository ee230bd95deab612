#pragma once
// The role questions the computer player, the target filters and the
// auto-cast rules ask of frigates and their definitions.

#include "entity/model/DefinitionEnums.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class IFrigateDefinition;

// Some role of the list is one of the definition's.
bool SharesRoleType(std::span<const FrigateRoleType> roles, const IFrigateDefinition& definition);
// How many roles of the list are the definition's.
int32_t CountSharedRoleTypes(std::span<const FrigateRoleType> roles, const IFrigateDefinition& definition);
// False for a null entity or one without a frigate facet.
bool IsFrigateOfRoleType(const Entity* entity, FrigateRoleType role);

} // namespace Tarv
