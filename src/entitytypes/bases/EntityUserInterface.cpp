/*
 * Derives the closest camera distance and the alive test from the owner's spatial and damage
 * facets, with a fallback when either is absent.
 */
#include "entitytypes/bases/EntityUserInterface.h"

#include "entity/model/Entity.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/ISpatial.h"

namespace Tarv {

float EntityUserInterface::GetMinZoomDistance() const
{
    const ISpatial* spatial = owner_.GetISpatial();
    return spatial ? spatial->GetRadius() * GetZoomMultiple() : 0.0f;
}

bool EntityUserInterface::IsAlive() const
{
    const IDamage* damage = owner_.GetIDamage();
    return !damage || !damage->IsDying();
}

} // namespace Tarv
