#include "entitytypes/bases/AbilityHolder.h"

#include "facets/combat/IDamage.h"
#include "foundation/CheckSum.h"

namespace Tarv {

AbilityHolder::AbilityHolder(Entity& owner, AbilityNames& names)
    : IAbilityContainer(owner), IAntiMatterPool(owner), IBuffContainer(owner), holder_(owner), names_(names)
{
}

bool AbilityHolder::CanRestore() const
{
    return IsEntityAlive(holder_);
}

int32_t AbilityHolder::AbilityHolderSum() const
{
    return CheckSumTotal()
        .AddFloat(GetAntiMatter())
        .Add(IAbilityContainer::ComputeCheckSum())
        .Add(IBuffContainer::ComputeCheckSum())
        .Value();
}

} // namespace Tarv
