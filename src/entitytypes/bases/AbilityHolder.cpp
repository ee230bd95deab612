/*
 * Binds the three ability facets to one owning entity and permits restoring only while that entity
 * is alive.
 */
#include "entitytypes/bases/AbilityHolder.h"

#include "facets/combat/IDamage.h"

namespace Tarv {

AbilityHolder::AbilityHolder(Entity& owner, AbilityNames& names)
    : IAbilityContainer(owner), IAntiMatterPool(owner), IBuffContainer(owner), holder_(owner), names_(names)
{
}

bool AbilityHolder::CanRestore() const
{
    return IsEntityAlive(holder_);
}

} // namespace Tarv
