#include "facets/units/IModuleConstructor.h"

#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/TradeCombatQueries.h"

namespace Tarv {

template <class Fields>
void IModuleConstructor::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"planet", targetPlanet);
}

template void IModuleConstructor::ArchiveState<FieldReader>(FieldReader&);
template void IModuleConstructor::ArchiveState<FieldWriter>(FieldWriter&);

bool IsCargoOrConstructorShip(const Entity* entity)
{
    if (entity && IsCargoShip(*entity))
        return true;
    const IModuleConstructor* constructor = entity ? entity->GetIModuleConstructor() : nullptr;
    return constructor && constructor->IsModuleConstructor();
}

} // namespace Tarv
