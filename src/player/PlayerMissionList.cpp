#include "player/PlayerMissionList.h"

#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/orders/IMission.h"

namespace Tarv {

void PlayerMissionList::DropEntriesNamingNoMission(int32_t playerIndex)
{
    EntityList kept;
    for (Entity* entity : missions) {
        const IMission* mission = entity ? entity->GetIMission() : nullptr;
        if (mission && mission->playerOwnerIndex == playerIndex && !kept.Contains(entity))
            kept.PushBack(entity);
    }
    missions.Swap(kept);
}

} // namespace Tarv
