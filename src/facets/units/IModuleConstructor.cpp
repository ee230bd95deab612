/*
 * Archives the planet a module constructor is building at and answers two questions about ships.
 * Both tests accept any cargo ship; they differ for constructors, where the second also needs a
 * target planet. Only the first may be given a null entity.
 */
#include "facets/units/IModuleConstructor.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/TradeCombatQueries.h"

namespace Tarv {

template <class Fields>
void IModuleConstructor::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"planet", targetPlanet);
}

TARV_SUMMED_STATE(IModuleConstructor)

bool IsCargoOrConstructorShip(const Entity* entity)
{
    if (!entity)
        return false;
    const IModuleConstructor* constructor = entity->GetIModuleConstructor();
    return IsCargoShip(*entity) || (constructor && constructor->IsModuleConstructor());
}

bool IsNonCombatShipAtWork(const Entity& entity)
{
    const IModuleConstructor* constructor = entity.GetIModuleConstructor();
    return IsCargoShip(entity) || (constructor && constructor->IsModuleConstructor() && constructor->targetPlanet);
}

} // namespace Tarv
