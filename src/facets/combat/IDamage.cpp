#include "facets/combat/IDamage.h"

#include "entity/model/Entity.h"

namespace Tarv {

bool IsEntityAlive(const Entity& entity)
{
    const IDamage* damage = entity.GetIDamage();
    return !damage || !damage->IsDying();
}

} // namespace Tarv
