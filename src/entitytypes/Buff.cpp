/*
 * Builds a buff around its facet; the definition must be a BuffDef, as the cast is unchecked.
 */
#include "entitytypes/Buff.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/BuffDef.h"

namespace Tarv {

Buff::Buff(EntityDef& definition)
    : Entity(definition), IBuff(static_cast<Entity&>(*this), static_cast<BuffDef&>(definition).buffDefinition)
{
}

} // namespace Tarv
