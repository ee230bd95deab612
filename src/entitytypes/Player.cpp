#include "entitytypes/Player.h"

#include "entitytypes/definitions/PlayerDef.h"
#include "files/OpenedFile.h"

namespace Tarv {

Player::Player(EntityDef& definition)
    : Entity(definition), PlayerFacet(static_cast<Entity&>(*this), definition.GetIPlayerDef())
{
}

void Player::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"Player Checksum: %d\n", ComputeSum());
}

} // namespace Tarv
