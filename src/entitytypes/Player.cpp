/*
 * Builds a player by giving its facet the entity itself and the definition's player facet.
 */
#include "entitytypes/Player.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/PlayerDef.h"

namespace Tarv {

Player::Player(EntityDef& definition)
    : Entity(definition), PlayerFacet(static_cast<Entity&>(*this), definition.GetIPlayerDef())
{
}

} // namespace Tarv
