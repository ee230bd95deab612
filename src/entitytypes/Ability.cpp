/*
 * Builds an ability from its definition, which must be an AbilityDef and serves both the ability
 * and HUD facets.
 */
#include "entitytypes/Ability.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/AbilityDef.h"

namespace Tarv {

Ability::Ability(EntityDef& definition)
    : Entity(definition), IAbility(static_cast<Entity&>(*this), static_cast<AbilityDef&>(definition).abilityDefinition),
      IHUD(&static_cast<AbilityDef&>(definition).hudDefinition)
{
}

} // namespace Tarv
