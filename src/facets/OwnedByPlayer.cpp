#include "facets/OwnedByPlayer.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"

namespace Tarv {

void OwnedByPlayer::SetPlayerIndex(int32_t playerIndex, bool notify)
{
    playerIndex_ = playerIndex;
    if (notify && owner_.galaxy)
        owner_.galaxy->OnEntityOwnerChanged(&owner_, playerIndex);
}

Entity* GetEntityPlayer(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    if (!owned || owned->GetPlayerIndex() == -1 || !entity.galaxy)
        return nullptr;
    return entity.galaxy->GetPlayerEntity(owned->GetPlayerIndex());
}

} // namespace Tarv
